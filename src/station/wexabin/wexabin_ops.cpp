// DIDAZ operations: track power and query, emergency stop, the cab's loco, CVs.

#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "station/wexabin/wexabin.h"
#include "station/wexabin/wexabin_answers.h"

using std::to_string;

namespace {

constexpr int kPowerTries = 4;
constexpr int kPowerRetryPauseMs = 30;

// A drive went unacknowledged: the cab's loco is asked for once the device answers again.
int g_askWhenHeard = 0;
// The loco whose last answer came without F13..F28 (0 none): the device does not tell them.
int g_upperUntold = 0;

// A request is begun (and logged) only while the port is open: after the port
// was lost nothing more is tried.
int PortGone() { return CS_Interface.link_open ? 0 : 1; }

// The end of a debug line whose wait brought no answer. A port lost during the
// wait has ended the line with its own words, and there was no time-out.
void LogNoAnswer(int abort, const char* timeoutText) {
  if (PortGone()) return;
  Log_Line(abort ? "user abort !" : timeoutText);
}

uint8_t AddressHigh(int address) { return uint8_t(((Tools_ClampLocoAddress(address) >> 8) & 0x3F) | 0x80); }
uint8_t AddressLow(int address) { return uint8_t(Tools_ClampLocoAddress(address) & 0xFF); }

// After a CV request the device may have left the track as the programming
// track had it: the next loco access sends the power state first.
void RestorePowerIfNeeded() {
  if (WEXABIN_RestorePower != 1) return;
  int abort = 0;
  WEXABIN_TrackPwr(CS_Interface.output_on[0], abort);
  WEXABIN_RestorePower = 0;
}

// Sends the power request s (0 emergency stop, 1 off, 2 on) up to four times.
int PowerRequest(const std::string& who, int s, int& abort) {
  static const char* kWords[3] = {"e-stop ", "off ", "on "};
  abort = 0;
  for (int t = 0; t < kPowerTries && !PortGone(); t++) {
    Log_Add(who + " " + kWords[s]);
    const WEXABIN_Request request = WEXABIN_MakeRequest({0x10, 0x02, uint8_t(s)});
    WEXABIN_SendFrame(request);
    WEXABIN_Answer a;
    if (WEXABIN_WaitReply(400, request, kWexabinAck, a, abort, 1)) {
      Log_Line("ok");
      return 1;
    }
    LogNoAnswer(abort, "timeout !");
    if (abort || PortGone()) return 0;
    Station_SleepMs(kPowerRetryPauseMs);
  }
  return 0;
}

// The settings of one kind of CV access.
struct CvAccess {
  const char* who;
  int retries, pause;
};

CvAccess AccessFor(int write, int pom) {
  const SettingsRecord& s = Settings;
  if (write) return {"WEXABIN_WriteCV ", pom ? s.vkrb_cv_pom_write_retry : s.vkrb_cv_prog_write_retry,
                     pom ? s.vkrb_cv_pom_write_t : s.vkrb_cv_prog_write_t};
  return {"WEXABIN_ReadCV ", pom ? s.vkrb_cv_pom_read_retry : s.vkrb_cv_prog_read_retry,
          pom ? s.vkrb_cv_pom_read_t : s.vkrb_cv_prog_read_t};
}

// Result of one try: 1 done, 0 failed, -1 aborted (ends the access at once).
int CvTry(int write, int address, int cv, int& value, int& abort) {
  // On the programming track the request carries address 0.
  const uint8_t ah = address == 0 ? 0x80 : AddressHigh(address), al = address == 0 ? 0x00 : AddressLow(address);
  WEXABIN_Request r = WEXABIN_MakeRequest({0x10, 0x13, ah, al, uint8_t((cv >> 8) & 0xFF), uint8_t(cv & 0xFF)});
  if (write) r.data[r.length++] = uint8_t(value & 0xFF);
  WEXABIN_SendFrame(r);
  WEXABIN_Answer a;
  // Until its result came, the try is one the device left unanswered.
  System_CvTimedOut = 1;
  if (!WEXABIN_WaitReply(3000, r, kWexabinAck, a, abort, 1)) {
    LogNoAnswer(abort, write ? "timeout (1) ! " : "timeout (1) !");
    return abort ? -1 : 0;
  }
  Log_Add("! ... ");
  if (!WEXABIN_WaitReply(6000, r, kWexabinResult, a, abort, 1)) {
    LogNoAnswer(abort, "timeout (2) !");
    return abort ? -1 : 0;
  }
  System_CvTimedOut = 0;
  const uint8_t* d = a.data;
  if (a.length == 10 && a.Holds(9)) {
    if (d[8] == 0) {
      if (write) Log_Line("ok");
      else value = d[7];
      return 1;
    }
    Log_Line(" err=" + to_string(d[8]) + " !" + (d[8] == 1 ? " (not a valid address)" : ""));
    return 0;
  }
  if (a.length == 7 && a.Holds(6)) {
    Log_Line(" err=" + to_string(d[5]) + " !");
    return 0;
  }
  Log_Line("wrong answer (2) !");
  return 0;
}

int CvAccessRun(int write, int address, int cv, int& value, int& abort) {
  abort = 0;
  WEXABIN_RestorePower = 1;
  const int pom = CS_PoM == 1;
  if (pom && !write && CS_Interface.firmware < uint64_t(kWexabinMainReadFirmware)) {
    Log_Line("PoM cv read not implemented yet in VKRB !");
    return 0;
  }
  CS_Interface.prog_track_active = pom ? 0 : 1;
  const CvAccess acc = AccessFor(write, pom);
  const int requestAddress = pom ? address : 0;
  const std::string prefix = pom ? "adr=" + to_string(address) + " " : "";
  for (int r = 1;; r++) {
    std::string text = std::string(acc.who) + prefix + "cv=" + to_string(cv);
    // An abort in the pause between tries ends the access: no further try goes out.
    if (r > 1 && WEXABIN_WaitPolling(acc.pause)) {
      abort = 1;
      Log_Line(text + " user abort !");
      return 0;
    }
    if (PortGone()) return 0;
    if (write) text += " v=" + to_string(value);
    Log_Add(text + " r=" + to_string(r - 1) + " ... ");
    int got = CvTry(write, requestAddress, cv, value, abort);
    if (got == 1) {
      if (!write) Log_Line(" v=" + to_string(value) + " r=" + to_string(r) + " ok");
      return 1;
    }
    // An abort ends the access; a lost port brings no answer to further tries.
    if (got < 0 || PortGone()) return 0;
    if (r > acc.retries) {
      Log_Line("  -> abort r=" + to_string(r - 1) + "/" + to_string(acc.retries) + " !");
      return 0;
    }
  }
}

// The track query; an abort ends its wait where `abortAllowed` (the pause between CV tries).
int Query(int& abort, int abortAllowed) {
  abort = 0;
  if (CS_Interface.system == 0) return 1;
  if (PortGone()) return 0;
  Log_Add("WEXABIN_TrackPwrQuery ");
  const WEXABIN_Request query = WEXABIN_MakeRequest({0x10, 0x0B, 0x00});
  WEXABIN_SendFrame(query);
  System_KeepAliveSent();
  WEXABIN_Answer a;
  if (!WEXABIN_WaitReply(1000, query, kWexabinAck, a, abort, abortAllowed)) {
    LogNoAnswer(abort, "timeout !");
    return 0;
  }
  // An answer cut short tells nothing of the track: it counts as none, and what the program
  // holds of the track stays what the device last told.
  const uint8_t* d = a.data;
  if (!a.Holds(7)) {
    Log_Line("wrong answer !");
    return 0;
  }
  CS_Interface.status[0] = d[4] * 256 + d[5];
  CS_Interface.volts[0] = d[6] / 10.0;
  CS_Interface.output_on[0] = d[6] != 0 ? 1 : 0;
  CS_Interface.status_dirty = 1;
  Log_Line(" " + Str_Format("%.2X", {d[4]}) + " " + Str_Format("%.2X", {d[5]}) + " " + Str_Format("%.2X", {d[6]}));
  return 1;
}

}  // namespace

int WEXABIN_TrackPwrQuery(int& abort) { return Query(abort, 0); }

int WEXABIN_TrackPwr(int on, int& abort) {
  abort = 0;
  CS_Interface.prog_track_active = 0;
  if (CS_Interface.system == 0) return 1;
  return PowerRequest("WEXABIN_TrackPwr", on == 1 ? 2 : 1, abort);
}

int WEXABIN_E_Stop(int& abort) {
  abort = 0;
  CS_Interface.prog_track_active = 0;
  if (CS_Interface.system == 0) return 1;
  int s = CS_Interface.estop[0] == 1 ? 0 : CS_Interface.output_on[0] == 1 ? 2 : 1;
  return PowerRequest("WEXABIN_E_Stop", s, abort);
}

namespace {

bool Carried(const LocoStateRecord& loco, int f) { return f == loco.pressed || !Loco_FunctionUnknown(loco, f); }

// The state of function f the request carries: a stop goes out where the device did not tell
// a function, and carries it off.
uint8_t SentState(const LocoStateRecord& loco, int f) { return Carried(loco, f) && loco.fn[f] ? 1 : 0; }

// The drive request carries F13..F28 only all together, and only where the cab knows them
// all: the device would otherwise switch off what it has on and did not report. A press on
// one of them asks the device first (System_AskLoco) and is refused while one stays unknown.
bool SendsUpperFunctions(const LocoStateRecord& loco) {
  for (int f = kWexabinFirstUpper; f <= kWexabinLastUpper; f++)
    if (!Carried(loco, f)) return false;
  return true;
}

}  // namespace

int WEXABIN_GetLoco(LocoStateRecord& loco) {
  CS_Interface.prog_track_active = 0;
  loco.name.clear();
  if (CS_Interface.system == 0) return 1;
  RestorePowerIfNeeded();
  if (PortGone()) return 0;
  Log_Add("WEXABIN_GetLoco ");
  const WEXABIN_Request request =
      WEXABIN_MakeRequest({0x10, 0x08, AddressHigh(loco.address), AddressLow(loco.address)});
  WEXABIN_SendFrame(request);
  WEXABIN_Answer a;
  int abort = 0;
  if (!WEXABIN_WaitReply(400, request, kWexabinAck, a, abort, 1)) {
    LogNoAnswer(abort, "timeout !");
    return 0;
  }
  if (!WEXABIN_ParseLoco(a, loco)) {
    Log_Line("wrong answer !");
    return 0;
  }
  Log_Line("ok !");
  g_askWhenHeard = 0;
  g_upperUntold = a.Holds(14) ? 0 : loco.address;
  return 1;
}

int WEXABIN_TakeUntoldUpper(LocoStateRecord& loco, int pressed) {
  if (g_upperUntold != loco.address || CS_Interface.functions == 12 || pressed < kWexabinFirstUpper ||
      pressed > kWexabinLastUpper || !loco.drive_known)
    return 0;
  for (int f = 0; f < kWexabinFirstUpper; f++)
    if (Loco_FunctionUnknown(loco, f)) return 0;
  int taken = 0;
  for (int f = kWexabinFirstUpper; f <= kWexabinLastUpper; f++) {
    if (!Loco_FunctionUnknown(loco, f)) continue;
    Loco_FunctionKnown(loco, f, 0);
    taken = 1;
  }
  return taken;
}

int WEXABIN_UnknownCarried(const LocoStateRecord& loco, int pressed) {
  int unknown = loco.drive_known ? 0 : 1;
  const bool upper = CS_Interface.functions != 12 && pressed >= kWexabinFirstUpper && pressed <= kWexabinLastUpper;
  for (int f = 0; f <= (upper ? kWexabinLastUpper : kWexabinFirstUpper - 1); f++)
    if (f != pressed && Loco_FunctionUnknown(loco, f)) unknown++;
  return unknown;
}

int WEXABIN_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab) {
  CS_Interface.prog_track_active = 0;
  RestorePowerIfNeeded();
  if (PortGone()) return 0;
  if (!Loco_IsStop(command) && WEXABIN_UnknownCarried(command, command.pressed) > 0) {
    Log_Line("WEXABIN_LocoControl: the loco's state is not known, nothing sent !");
    return 0;
  }
  const int longForm = CS_Interface.functions != 12 && SendsUpperFunctions(command);
  Log_Add("WEXABIN_LocoControl: ... ");
  uint8_t sp = uint8_t((command.speed / 8) & 0x7F);
  if (command.stop) sp = CS_Interface.firmware > uint64_t(kWexabinF12Firmware) ? uint8_t(sp | 0x80) : 0;
  uint8_t fl = command.steps_code == 0 ? 0x04 : (command.steps_code == 1 || command.steps_code == 2) ? 0x08 : 0x0C;
  if (command.man) fl |= 0x80;
  if (command.direction) fl |= 0x20;
  if (SentState(command, 0)) fl |= 0x10;
  auto bits = [&](int first, int count) {
    uint8_t b = 0;
    for (int i = 0; i < count; i++)
      if (SentState(command, first + i)) b |= uint8_t(1 << i);
    return b;
  };
  WEXABIN_Request r = WEXABIN_MakeRequest(
      {0x10, 0x03, AddressHigh(command.address), AddressLow(command.address), sp, fl, bits(1, 8), bits(9, 4)});
  if (longForm) {
    r.data[r.length++] = bits(13, 8);
    r.data[r.length++] = bits(21, 8);
  }
  // The acknowledgement names no loco: the input drained before the request keeps an earlier
  // drive's late acknowledgement out of its wait, unless it comes later still.
  WEXABIN_SendFrame(r);
  WEXABIN_Answer a;
  int abort = 0;
  const int lastFunction = longForm ? kWexabinLastUpper : kWexabinFirstUpper - 1;
  if (!WEXABIN_WaitReply(1000, r, kWexabinAck, a, abort, 1)) {
    LogNoAnswer(abort, "timeout !");
    // The device may carry it out when it resumes: the cab asks it before the next press, and
    // the poll step as soon as the device is heard again.
    Loco_DriveUnanswered(cab, command, lastFunction);
    g_askWhenHeard = 1;
    return 0;
  }
  Log_Line("ok");
  // Acknowledged: the device now holds the request as sent.
  Loco_DriveSent(cab, command);
  for (int f = 0; f <= lastFunction; f++) Loco_FunctionSent(cab, f, SentState(command, f));
  return 1;
}

int WEXABIN_ReadCV(int address, int cv, int& value, int& abort) { return CvAccessRun(0, address, cv, value, abort); }

int WEXABIN_WriteCV(int address, int cv, int value, int& abort) { return CvAccessRun(1, address, cv, value, abort); }

int WEXABIN_WaitPolling(int ms) {
  const int64_t start = Station_NowMs();
  do {
    int abort = 0;
    Query(abort, 1);
    // A query answered at once checks no input: the abort is looked for after each.
    if (abort || !System_CheckAbort()) return 1;
    if (!CS_Interface.link_open) return 0;
  } while (Station_NowMs() - start <= ms);
  return 0;
}

void WEXABIN_DeviceHeard() {
  if (!g_askWhenHeard || PortGone()) return;
  g_askWhenHeard = 0;
  if (Loco_State.drive_known) return;
  System_AskLoco(Loco_State);
  Loco_State.display_dirty = 1;
}
