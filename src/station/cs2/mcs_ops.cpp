// CS2/3 loco, CV and accessory operations: a short series of requests, each
// waiting for its answer; a missing answer ends the operation with a line that
// names the command.

#include "base/log.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

using std::to_string;

namespace {

constexpr int kAccessoryTime = 5;

MCS_Frame Request(int command, uint32_t id, int dlc) {
  MCS_Frame r = MCS_Request(command, uint16_t(MCS_Link.own_hash), dlc);
  MCS_PutU32(r, 0, id);
  return r;
}

// 1 answered, 0 not answered in time, -1 the user ended the wait (a stop or Esc given
// meanwhile): the request went out, and its answer comes as a report.
int Ask(const MCS_Frame& request, MCS_Frame& answer, int timeoutMs = kMcsAnswerMs) {
  int abort = 0;
  MCS_SendFrame(request);
  if (MCS_ReadFrameTout(timeoutMs, request, answer, abort)) return 1;
  return abort ? -1 : 0;
}

// The value a part of a drive went out with, as the answer gives it back, or as sent where the
// user ended the wait for it.
std::string Answered(int got, int answered, int sent) {
  return got > 0 ? to_string(answered) : to_string(sent) + " (answer not awaited)";
}

int Fail(const std::string& text) {
  MCS_LogLine(text);
  return 0;
}

}  // namespace

uint32_t MCS_LocoId(const LocoStateRecord& loco) {
  return loco.protocol == 1 ? kMcsDccBase + uint32_t(loco.address) : uint32_t(loco.cs_uid);
}

void MCS_GetLoco(LocoStateRecord& loco) {
  MCS_PowerState(0);
  // The name is the list's: it holds also when the station leaves a question unanswered.
  MCS_NameSuffix(loco);
  const uint32_t id = MCS_LocoId(loco);
  MCS_LogLine("MCS_GetLoco adr=" + to_string(loco.address));
  // No speed-step frame: on the CS2/3 it would set the loco's protocol, not read it.
  MCS_Frame a;
  if (Ask(Request(kMcsVelocity, id, 4), a) <= 0) return void(Fail("MCS_GetLoco CMD_LOCO_VELOCITY TIMEOUT !"));
  Loco_SpeedReported(loco, int(MCS_GetU16(a, 4)), false);
  MCS_LogLine("MCS_GetLoco speed=" + to_string(loco.speed));
  if (Ask(Request(kMcsDirection, id, 4), a) <= 0) return void(Fail("MCS_GetLoco CMD_LOCO_DIRECTION TIMEOUT !"));
  if (a.data[4] == 1) loco.direction = 0;
  if (a.data[4] == 2) loco.direction = 1;
  loco.drive_known = 1;
  MCS_LogLine("MCS_GetLoco dir=" + to_string(a.data[4]) + "/" + to_string(loco.direction));
  for (int n = 0; n <= CS_Interface.functions && n < 32; n++) {
    MCS_Frame r = Request(kMcsFunction, id, 5);
    r.data[4] = uint8_t(n);
    if (Ask(r, a) <= 0) return void(Fail("MCS_GetLoco CMD_LOCO_FUNCTION TIMEOUT !"));
    Loco_FunctionKnown(loco, n, a.data[5] == 1 ? 1 : 0);
    MCS_LogLine("MCS_GetLoco fx=" + to_string(n) + " => " + to_string(a.data[5]) + "/" + to_string(loco.fn[n]));
  }
}

int MCS_SetLoco(const LocoStateRecord& command, LocoStateRecord& cab) {
  MCS_PowerState(0);
  const uint32_t id = MCS_LocoId(command);
  MCS_Frame a;
  if (command.protocol == 1) {
    MCS_Frame r = Request(kMcsSystem, id, 6);
    r.data[4] = kMcsSubLocoProtocol;
    r.data[5] = uint8_t(MCS_StepsByte(command.steps_code, command.address));
    const int got = Ask(r, a);
    if (!got) return Fail("MCS_SetLoco CMD_SYSSUB_LOCODATAP TIMEOUT !");
    const int steps = got > 0 ? a.data[5] : r.data[5];
    cab.steps_code = MCS_StepsCodeFromByte(steps);
    MCS_LogLine("MCS_SetLoco steps=" + to_string(cab.steps_code) + "/" + Answered(got, steps, steps));
  }
  // Each part the station answered reaches the cab's record; a part left unanswered ends
  // the command, and the record keeps what the station held before it. A part whose wait the
  // user ended (a stop given meanwhile) went out: it counts as sent, and the next part follows,
  // so the command goes out whole before the stop. Speed and direction are frames of their
  // own: each goes out where the station told the drive or the user set it now, so that a
  // drive nobody knows goes out only in the part the user set.
  MCS_Frame r;
  // The station has no stop of its own (the cab's stop drives at speed 0), nor MAN and RG:
  // those are the cab's own.
  cab.man = command.man;
  cab.rg = command.rg;
  if (Loco_DriveGoesOut(command, kDriveSpeed)) {
    r = Request(kMcsVelocity, id, 6);
    MCS_PutU16(r, 4, uint32_t(command.speed));
    const int got = Ask(r, a);
    if (!got) return Fail("MCS_SetLoco CMD_LOCO_VELOCITY TIMEOUT !");
    cab.speed = command.speed;
    cab.stop = command.stop;
    MCS_LogLine("MCS_SetLoco speed=" + Answered(got, int(MCS_GetU16(a, 4)), command.speed) + "/" +
                to_string(command.speed));
  }
  if (Loco_DriveGoesOut(command, kDriveDirection)) {
    r = Request(kMcsDirection, id, 5);
    r.data[4] = command.direction == 0 ? 1 : 2;
    const int got = Ask(r, a);
    if (!got) return Fail("MCS_SetLoco CMD_LOCO_DIRECTION TIMEOUT !");
    cab.direction = command.direction;
    if (command.drive_known) cab.drive_known = 1;
    MCS_LogLine("MCS_SetLoco dir=" + Answered(got, a.data[4], r.data[4]) + "/" + to_string(command.direction));
  }
  for (int n = 0; n <= CS_Interface.functions && n < 32; n++) {
    if (!Loco_FunctionGoesOut(command, n)) continue;
    r = Request(kMcsFunction, id, 6);
    r.data[4] = uint8_t(n);
    r.data[5] = command.fn[n];
    const int got = Ask(r, a);
    if (!got) return Fail("MCS_SetLoco CMD_LOCO_FUNCTION TIMEOUT !");
    Loco_FunctionSent(cab, n, command.fn[n]);
    MCS_LogLine("MCS_SetLoco fx=" + to_string(n) + " => " + Answered(got, a.data[5], command.fn[n]) + "/" +
                to_string(command.fn[n]));
  }
  return 1;
}

int MCS_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab) {
  MCS_PowerState(0);
  return MCS_SetLoco(command, cab);
}

int MCS_ReadCV(int, int cv, int& value, int& abort) {
  abort = 0;
  const LocoStateRecord& loco = Loco_State;
  MCS_PowerState(1);
  // On the main only an mfx loco can be read.
  if (CS_PoM == 1 && loco.protocol != 2) return 0;
  const uint32_t id = loco.protocol == 2 ? uint32_t(loco.cs_uid) : kMcsDccBase;
  MCS_LogLine("MCS_ReadCV cv=" + to_string(cv) + " ...");
  MCS_Frame a, r = Request(kMcsReadConfig, id, 7);
  MCS_PutU16(r, 4, uint32_t(cv));
  r.data[6] = 1;
  MCS_SendFrame(r);
  int ok = MCS_ReadFrameTout(kMcsCvMs, r, a, abort);
  if (ok && a.dlc < 7) return 0;  // the station found no value
  if (ok) {
    value = a.data[6];
    MCS_LogLine("MCS_ReadCV cv=" + to_string(cv) + " v" + to_string(value));
  } else {
    MCS_LogLine("MCS_ReadCV CMD_LOCO_READ_CONFIG TIMEOUT !");
  }
  MCS_PowerState(0);
  return ok;
}

int MCS_WriteCV(int address, int cv, int value, int& abort) {
  abort = 0;
  const LocoStateRecord& loco = Loco_State;
  MCS_PowerState(1);
  uint32_t id = kMcsDccBase;
  uint8_t control = 0;
  if (loco.protocol == 2) {
    id = uint32_t(loco.cs_uid);
  } else if (CS_PoM == 1) {
    id = kMcsDccBase + uint32_t(address);
    control = 0x80;
  }
  MCS_LogLine("MCS_WriteCV cv=" + to_string(cv) + " v=" + to_string(value));
  MCS_Frame a, r = Request(kMcsWriteConfig, id, 8);
  MCS_PutU16(r, 4, uint32_t(cv));
  r.data[6] = uint8_t(value);
  r.data[7] = control;
  MCS_SendFrame(r);
  int ok = MCS_ReadFrameTout(kMcsCvMs, r, a, abort);
  if (ok) {
    const int x = a.data[7];
    if ((x & 0xC0) == 0) {
      MCS_LogLine("MCS_WriteCV CMD_LOCO_WRITE_CONFIG cv=" + to_string(cv) + " v" + to_string(value) +
                  " FAILED ! (x=" + to_string(x) + ")");
      return 0;
    }
    MCS_LogLine("MCS_WriteCV cv=" + to_string(cv) + " v" + to_string(value) + " x=" + to_string(x));
  } else {
    MCS_LogLine("MCS_WriteCV CMD_LOCO_WRITE_CONFIG TIMEOUT !");
  }
  MCS_PowerState(0);
  return ok;
}

void MCS_Switch(int address, int state) {
  MCS_PowerState(0);
  MCS_Frame a, r = Request(kMcsAccSwitch, uint32_t(address) + (kMcsAccessoryFirst - 1), 8);
  r.data[4] = state == 1 ? 1 : 0;
  r.data[5] = 1;
  MCS_PutU16(r, 6, kAccessoryTime);
  if (Ask(r, a) <= 0) return void(Fail("MCS_Switch CMD_ACC_SWITCH TIMEOUT !"));
  MCS_LogLine("MCS_Switch adr=" + to_string(address) + " s" + to_string(a.data[4]) + " c" + to_string(a.data[5]) +
              " t=" + to_string(kAccessoryTime));
}
