// Z21 loco, CV, programming-track and turnout operations.

#include "base/settings.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "station/z21/z21.h"

using std::to_string;

namespace {

RocoZ21_Packet ExpectX(uint8_t xheader, uint8_t db0 = 0) {
  RocoZ21_Packet e = RocoZ21_Simple(0x40);
  e.len = 2;
  e.data[0] = xheader;
  e.data[1] = db0;
  return e;
}

const RocoZ21_Packet kLocoInfo = ExpectX(0xEF);
const RocoZ21_Packet kCvResult = ExpectX(0x64, 0x14);

std::string Ms(int64_t start) { return to_string(Station_NowMs() - start) + "ms"; }

// CV number and value of a LAN_X_CV_RESULT; 0 when it is too short.
int ResultCv(const RocoZ21_Packet& a, int& cv, int& value) {
  if (a.len < 6) {
    RocoZ21_LogLine("RocoZ21 LAN_X_CV_RESULT too short " + RocoZ21_Format_Packet(a));
    return 0;
  }
  cv = int(RocoZ21_GetU16BE(a, 2)) + 1;
  value = a.data[4];
  return 1;
}

// Waits for the result of `cv` (for a write, with the value written, `written`; -1 for a
// read): results for another CV or value (a late answer to an earlier request) are logged
// and skipped. 1 with the value.
int WaitCvResult(int timeoutMs, int cv, int written, int& value, int& abort) {
  int64_t start = Station_NowMs();
  while (true) {
    int64_t left = timeoutMs - (Station_NowMs() - start);
    if (left < 0) left = 0;
    RocoZ21_Packet a;
    if (!RocoZ21_WaitReply(int(left), kCvResult, a, abort)) return 0;
    int got = 0;
    if (!ResultCv(a, got, value)) continue;
    if (got == cv && (written < 0 || value == written)) return 1;
    const auto v = [written](int x) { return written < 0 ? std::string() : " v=" + to_string(x); };
    RocoZ21_LogLine("RocoZ21 result for cv=" + to_string(got) + v(value) + " while waiting for cv=" + to_string(cv) +
                    v(written) + " skipped");
    if (left == 0) return 0;
  }
}

// Waits for the station's report of loco `address`: other locos' reports pass through the
// handler and the wait goes on. 1 with the report.
int WaitLocoInfo(int timeoutMs, int address, RocoZ21_Packet& info) {
  const int64_t start = Station_NowMs();
  int abort = 0;
  while (true) {
    const int64_t left = timeoutMs - (Station_NowMs() - start);
    if (left < 0 || !RocoZ21_WaitReply(int(left), kLocoInfo, info, abort)) return 0;
    if (RocoZ21_LocoInfoComplete(info) && RocoZ21_LocoInfoAddress(info) == address) return 1;
  }
}

void MarkProgUse() {
  if (CS_PoM == 1) return;
  RocoZ21_ProgUse = 1;
  RocoZ21_ProgUseTick = Station_NowMs();
}

// An access uses the programming track from its start to its end: the time to leave the mode
// counts from its end, so that a read that waited its whole time-out is not followed by a
// leave before the next try of the same CV.
struct ProgUse {
  ProgUse() { MarkProgUse(); }
  ~ProgUse() { MarkProgUse(); }
  ProgUse(const ProgUse&) = delete;
  ProgUse& operator=(const ProgUse&) = delete;
};

}  // namespace

int RocoZ21_ProgTrack(int on) {
  if (CS_PoM == 1) return 1;
  CSInterfaceRecord& c = CS_Interface;
  if (on == 0 && c.prog_track_active == 0) return 0;
  RocoZ21_LogAppend("RocoZ21_ProgTrack ");
  if (on == 1 && c.prog_track_active == 1) {
    RocoZ21_LogLine("=> prog track enabled yet !!");
    return 1;
  }
  if (on == 1 && c.prog_state == 1) {
    RocoZ21_LogLine("=> prog track blocked by other !");
    c.prog_state = 0;
  }
  RocoZ21_LogLine(on == 1 ? " => ON" : " => OFF");
  // The Z21 leaves service mode only when its track power is switched, and switching the
  // power on is the user's alone: leaving the mode sends nothing, and the track stays as the
  // station holds it until the user (or another client) switches it.
  if (on == 0) RocoZ21_ProgUse = 0;
  c.prog_track_active = on == 1 ? 1 : 0;
  c.status_dirty = 1;
  return 1;
}

void RocoZ21_GetLoco(LocoStateRecord& loco) {
  RocoZ21_ProgTrack(0);
  RocoZ21_SendFrame(RocoZ21_LocoInfoRequest(loco.address));
  RocoZ21_Packet a;
  if (WaitLocoInfo(1000, loco.address, a)) RocoZ21_ParseLocoInfo(a, loco);
}

void RocoZ21_SetLoco(const LocoStateRecord& command, LocoStateRecord& cab) {
  RocoZ21_ProgTrack(0);
  RocoZ21_DriveBusy = 1;
  RocoZ21_Packet p, a;
  // Speed and direction travel in one byte: the drive goes out where the station told it, it
  // went out whole before, or the user stops the loco. MAN and RG are the cab's own: the
  // station holds neither.
  if (Loco_DriveGoesWhole(command)) {
    RocoZ21_LocoDrive(command, p);
    RocoZ21_SendFrame(p);
    Loco_DriveSent(cab, command);
    WaitLocoInfo(1000, command.address, a);
  } else {
    Loco_DrivePartsSent(cab, command, kDriveMan | kDriveRg);
  }
  // A group goes out whole where each of its functions is known or chosen; of a group with a
  // state nobody knows, only what goes out travels, one function at a time.
  bool sent = false;
  for (int group : kZ21FunctionGroups) {
    const auto [first, count] = RocoZ21_GroupFunctions(group);
    const int from = first == 1 ? 0 : first, to = first + count - 1;
    bool whole = true;
    for (int f = from; f <= to; f++) whole = whole && (!Loco_FunctionUnknown(command, f) || f == command.pressed);
    if (whole) {
      RocoZ21_LocoFunctions(group, command, p);
      RocoZ21_SendFrame(p);
    }
    for (int f = from; f <= to; f++) {
      if (!whole && !Loco_FunctionGoesOut(command, f)) continue;
      if (!whole) {
        RocoZ21_LocoFunction(command, f, p);
        RocoZ21_SendFrame(p);
      }
      Loco_FunctionSent(cab, f, command.fn[f]);
      sent = true;
    }
  }
  if (sent) WaitLocoInfo(1000, command.address, a);
  RocoZ21_DriveBusy = 0;
}

void RocoZ21_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab) {
  // Leaving the programming track may wait for the station, and its loco reports are
  // applied meanwhile: they change the cab's record, never the command.
  RocoZ21_ProgTrack(0);
  RocoZ21_SetLoco(command, cab);
}

int RocoZ21_ReadCV(int address, int cv, int& value, int& abort) {
  RocoZ21_ProgTrack(1);
  RocoZ21_DrainInput();
  CSInterfaceRecord& c = CS_Interface;
  const int pom = CS_PoM == 1;
  const int attempts = pom ? 2 : 1;
  const ProgUse use;
  int previous = 0;
  abort = 0;
  for (int attempt = 0; attempt < attempts; attempt++) {
    RocoZ21_LogAppend("RocoZ21_ReadCV [r=" + to_string(attempt) + "] - ");
    RocoZ21_LogAppend(pom ? "POM " : "PrgTrk ");
    RocoZ21_SendFrame(pom ? RocoZ21_PomRead(address, cv) : RocoZ21_CvRead(cv));
    c.cv_wait = 1;
    c.cv_error = 0;
    int64_t start = Station_NowMs();
    int got = 0;
    int ok = WaitCvResult(pom ? 2000 : Settings.z21_prog_read, cv, -1, got, abort);
    System_CvTimedOut = !ok && c.cv_error != 1 ? 1 : 0;
    if (!ok) {
      if (c.cv_error == 1)
        RocoZ21_LogLine("-> error ! (t=" + Ms(start) + ")");
      else
        RocoZ21_LogLine("-> timeout ! (cv=" + to_string(cv) + ") (t=" + Ms(start) + ")");
      if (abort) break;
      continue;
    }
    if (c.cv_error == 1) {
      RocoZ21_LogLine("-> error !");
      continue;
    }
    value = got;
    if (attempt == attempts - 1) {
      std::string line = "-> " + std::string(pom ? "adr=" + to_string(address) + " " : "") + "cv=" + to_string(cv) +
                         " v=" + to_string(got) + " r=" + to_string(attempt) + " ok !!!!!!!!!! (t=" + Ms(start) + ")";
      if (attempt > 0 && previous != got)
        line += " ==>> " + to_string(previous) + " <> " + to_string(got) + "??????????????";
      RocoZ21_LogLine(line);
      c.cv_wait = 0;
      return 1;
    }
    RocoZ21_LogLine("-> cv=" + to_string(cv) + " v=" + to_string(got) + " ok");
    previous = got;
  }
  RocoZ21_LogLine("-> abort !");
  c.cv_wait = 0;
  return 0;
}

int RocoZ21_WriteCV(int address, int cv, int value, int& abort) {
  RocoZ21_ProgTrack(1);
  RocoZ21_DrainInput();
  CSInterfaceRecord& c = CS_Interface;
  const int pom = CS_PoM == 1;
  const ProgUse use;
  abort = 0;
  RocoZ21_LogAppend("RocoZ21_WriteCV [1] - ");
  RocoZ21_LogAppend(pom ? "POM " : "PrgTrk ");
  if (pom) {
    // The Z21 sends no answer to a write on the main.
    RocoZ21_SendFrame(RocoZ21_PomWrite(address, cv, value));
    RocoZ21_LogLine("done ! adr=" + to_string(address) + " cv=" + to_string(cv) + " v=" + to_string(value) + ")");
    return 1;
  }
  RocoZ21_SendFrame(RocoZ21_CvWrite(cv, value));
  c.cv_wait = 1;
  c.cv_error = 0;
  int got = 0;
  int ok = WaitCvResult(2000, cv, value, got, abort);
  System_CvTimedOut = !ok && c.cv_error != 1 ? 1 : 0;
  if (ok && c.cv_error == 0) {
    RocoZ21_LogLine("-> ok (cv=" + to_string(cv) + " v=" + to_string(got) + ")");
    c.cv_wait = 0;
    return 1;
  }
  if (c.cv_error == 1)
    RocoZ21_LogLine("-> error !");
  else
    RocoZ21_LogLine("-> timeout ! (cv=" + to_string(cv) + " v=" + to_string(value) + ")");
  RocoZ21_LogLine("-> abort !");
  c.cv_wait = 0;
  return 0;
}

void RocoZ21_Switch(int address, int state) {
  RocoZ21_ProgTrack(0);
  RocoZ21_LogLine("RocoZ21_Switch adr=" + to_string(address) + (state == 1 ? " |" : " /"));
  RocoZ21_SendFrame(RocoZ21_Turnout(address, state, 1));
  Station_SleepMs(kZ21TurnoutPulseMs);
  RocoZ21_SendFrame(RocoZ21_Turnout(address, state, 0));
}
