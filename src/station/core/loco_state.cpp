#include "station/core/loco_state.h"

#include <array>
#include <map>
#include <tuple>

#include "station/transport/station_clock.h"

LocoStateRecord Loco_State;

namespace {

// A station reports a switch within this time; a send not echoed by then awaits nothing.
constexpr int64_t kEchoMs = 1000;

using FunctionsKey = std::tuple<int32_t, int32_t, int32_t>;
std::map<FunctionsKey, std::array<uint8_t, 32>> g_knownFunctions;
// The loco whose functions the cab's record holds (the one recalled last).
FunctionsKey g_heldLoco;
bool g_holdsFunctions = false;

FunctionsKey KeyOf(const LocoStateRecord& rec) { return {rec.protocol, rec.address, rec.cs_uid}; }

void ClearEcho(LocoStateRecord& rec, int f) {
  rec.fn_echo_bits[f] = 0;
  rec.fn_echo_count[f] = 0;
}

int32_t DriveKey(int speed, int direction, int stop) {
  return (speed & 0x3FF) | (direction ? 1 << 10 : 0) | (stop ? 1 << 11 : 0);
}

}  // namespace

void Loco_InitState(LocoStateRecord& rec) {
  rec.address = 3;
  rec.protocol = 1;
  rec.direction = 0;
  rec.speed = 0;
  rec.stop = 0;
  rec.man = 0;
  rec.rg = 0;
  rec.drive_known = 0;
  rec.pressed = -1;
  rec.drive_set = 0;
  for (int f = 0; f < 32; f++) {
    rec.fn_sent[f] = kLocoFnUnknown;
    rec.fn[f] = 0;
    ClearEcho(rec, f);
  }
  rec.drive_echo_count = 0;
  rec.steps_code = 3;
  rec.railcom_shown = 0;
  rec.display_dirty = 0;
  rec.picture = 0;
  for (int& s : rec.fn_symbol) s = 0;
  rec.railcom_voltage = 0;
  rec.railcom_quality = 0;
  rec.cs_uid = 0;
  rec.name.clear();
}

bool Loco_IsListLoco(const LocoStateRecord& rec) { return rec.cs_uid != 0 || rec.protocol != 1; }

void Loco_TakeAddress(LocoStateRecord& rec, int32_t address) {
  rec.address = address;
  rec.dcc_address = address;
  rec.protocol = 1;
  rec.cs_uid = 0;
}

void Loco_TakeListLoco(LocoStateRecord& rec, int32_t address, int32_t protocol, int32_t uid) {
  rec.address = address;
  rec.protocol = protocol;
  rec.cs_uid = uid;
}

void Loco_EndListLoco(LocoStateRecord& rec) {
  if (!Loco_IsListLoco(rec)) return;
  rec.address = rec.dcc_address;
  rec.protocol = 1;
  rec.cs_uid = 0;
}

void Loco_TakeDrive(LocoStateRecord& cab, const LocoStateRecord& from) {
  cab.speed = from.speed;
  cab.direction = from.direction;
  cab.stop = from.stop;
  cab.man = from.man;
  cab.rg = from.rg;
  cab.drive_known = 1;
}

void Loco_DriveSent(LocoStateRecord& cab, const LocoStateRecord& command) {
  Loco_TakeDrive(cab, command);
  constexpr uint8_t kKept = sizeof(cab.drive_echo) / sizeof(cab.drive_echo[0]);
  if (cab.drive_echo_count == kKept) {  // a station that echoes nothing: the oldest goes
    for (int i = 1; i < kKept; i++) cab.drive_echo[i - 1] = cab.drive_echo[i];
    cab.drive_echo_count--;
  }
  cab.drive_echo[cab.drive_echo_count++] = DriveKey(command.speed, command.direction, command.stop);
  cab.drive_echo_ms = Station_NowMs();
}

void Loco_DriveUnanswered(LocoStateRecord& cab, const LocoStateRecord& command, int lastFunction) {
  cab.drive_known = 0;
  for (int f = 0; f <= lastFunction && f <= 31; f++)
    if (cab.fn_sent[f] != command.fn[f]) cab.fn_sent[f] = kLocoFnUnknown;
}

bool Loco_DriveGoesOut(const LocoStateRecord& command, int part) {
  return command.drive_known || (command.drive_set & part) != 0;
}

bool Loco_IsStop(const LocoStateRecord& command) { return (command.drive_set & kDriveSpeed) != 0 && command.stop == 1; }

bool Loco_DriveGoesWhole(const LocoStateRecord& command) { return command.drive_known || Loco_IsStop(command); }

bool Loco_StopPressStops(const LocoStateRecord& rec) { return !(rec.drive_known && rec.stop == 1); }

void Loco_SpeedReported(LocoStateRecord& rec, int speed, bool halted) {
  rec.speed = speed;
  if (halted) rec.stop = 1;
  else if (speed != 0) rec.stop = 0;
}

void Loco_DrivePartsSent(LocoStateRecord& cab, const LocoStateRecord& command, int parts) {
  if (command.drive_known) return;
  const int sent = command.drive_set & parts;
  if (sent & kDriveSpeed) {
    cab.speed = command.speed;
    cab.stop = command.stop;
  }
  if (sent & kDriveDirection) cab.direction = command.direction;
  if (sent & kDriveMan) cab.man = command.man;
  if (sent & kDriveRg) cab.rg = command.rg;
}

bool Loco_DriveReported(LocoStateRecord& rec, int speed, int direction, int stop) {
  if (rec.drive_echo_count > 0 && Station_NowMs() - rec.drive_echo_ms > kEchoMs) rec.drive_echo_count = 0;
  if (rec.drive_echo_count > 0 && rec.drive_echo[0] == DriveKey(speed, direction, stop)) {
    for (int i = 1; i < rec.drive_echo_count; i++) rec.drive_echo[i - 1] = rec.drive_echo[i];
    rec.drive_echo_count--;
    return false;
  }
  rec.drive_echo_count = 0;
  rec.drive_known = 1;
  const bool changed = speed != rec.speed || direction != rec.direction || (stop ? 1 : 0) != rec.stop;
  rec.speed = speed;
  rec.direction = direction;
  rec.stop = uint8_t(stop ? 1 : 0);
  return changed;
}

void Loco_ShowHeldFunction(LocoStateRecord& cab, int f) {
  if (f < 0 || f > 31) return;
  cab.fn[f] = cab.fn_sent[f] == 1 ? 1 : 0;
}

bool Loco_FunctionUnknown(const LocoStateRecord& rec, int f) {
  return f >= 0 && f <= 31 && rec.fn_sent[f] == kLocoFnUnknown;
}

bool Loco_FunctionGoesOut(const LocoStateRecord& command, int f) {
  if (f < 0 || f > 31) return false;
  if (f == command.pressed) return true;
  return !Loco_FunctionUnknown(command, f) && command.fn[f] != command.fn_sent[f];
}

void Loco_FunctionSent(LocoStateRecord& rec, int f, int on) {
  if (f < 0 || f > 31) return;
  rec.fn[f] = on ? 1 : 0;
  rec.fn_sent[f] = rec.fn[f];
  if (rec.fn_echo_count[f] == 32) {  // a station that echoes nothing: the oldest goes
    rec.fn_echo_bits[f] >>= 1;
    rec.fn_echo_count[f]--;
  }
  rec.fn_echo_bits[f] |= uint32_t(rec.fn[f] ? 1 : 0) << rec.fn_echo_count[f];
  rec.fn_echo_count[f]++;
  rec.fn_echo_ms[f] = Station_NowMs();
}

void Loco_FunctionReported(LocoStateRecord& rec, int f, int on) {
  if (f < 0 || f > 31) return;
  const uint8_t v = on ? 1 : 0;
  if (rec.fn_echo_count[f] > 0 && Station_NowMs() - rec.fn_echo_ms[f] > kEchoMs) ClearEcho(rec, f);
  if (rec.fn_echo_count[f] > 0 && (rec.fn_echo_bits[f] & 1) == v) {
    rec.fn_echo_bits[f] >>= 1;
    rec.fn_echo_count[f]--;
    return;
  }
  ClearEcho(rec, f);
  rec.fn[f] = v;
  rec.fn_sent[f] = v;
}

void Loco_FunctionKnown(LocoStateRecord& rec, int f, int on) {
  if (f < 0 || f > 31) return;
  ClearEcho(rec, f);
  rec.fn[f] = on ? 1 : 0;
  rec.fn_sent[f] = rec.fn[f];
}

void Loco_KeepFunctions(const LocoStateRecord& rec) {
  if (!g_holdsFunctions) return;
  auto it = g_knownFunctions.find(g_heldLoco);
  if (it == g_knownFunctions.end()) {
    std::array<uint8_t, 32> none;
    none.fill(kLocoFnUnknown);
    it = g_knownFunctions.emplace(g_heldLoco, none).first;
  }
  // What the cab did not learn this time stays as it was known before.
  for (int f = 0; f < 32; f++)
    if (rec.fn_sent[f] != kLocoFnUnknown) it->second[size_t(f)] = rec.fn_sent[f];
}

void Loco_RecallFunctions(LocoStateRecord& rec, bool answered) {
  g_heldLoco = KeyOf(rec);
  g_holdsFunctions = true;
  if (!answered) return;
  auto it = g_knownFunctions.find(g_heldLoco);
  if (it == g_knownFunctions.end()) return;
  for (int f = 0; f < 32; f++) {
    const uint8_t v = it->second[size_t(f)];
    if (v == kLocoFnUnknown || !Loco_FunctionUnknown(rec, f)) continue;
    rec.fn_sent[f] = v;
    rec.fn[f] = v;
  }
}

void Loco_ForgetFunctions() {
  g_knownFunctions.clear();
  g_holdsFunctions = false;
}
