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
    WEXABIN_SendFrame(WEXABIN_MakeRequest({0x10, 0x02, uint8_t(s)}));
    WEXABIN_Answer a;
    if (WEXABIN_WaitReply(400, a, abort, 1)) {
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
  if (!WEXABIN_WaitReply(3000, a, abort, 1)) {
    LogNoAnswer(abort, write ? "timeout (1) ! " : "timeout (1) !");
    return abort ? -1 : 0;
  }
  if (!a.Holds(2) || a.data[1] != 0x13) {
    Log_Line("wrong answer (1) !");
    return 0;
  }
  Log_Add("! ... ");
  if (!WEXABIN_WaitReply(6000, a, abort, 1)) {
    LogNoAnswer(abort, "timeout (2) !");
    return abort ? -1 : 0;
  }
  const uint8_t* d = a.data;
  if (!a.Holds(2) || d[1] != 0x13 || d[0] != 0x20) {
    Log_Line("wrong answer (2) !");
    return 0;
  }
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
    if (r > 1) WEXABIN_WaitPolling(acc.pause);
    if (PortGone()) return 0;
    std::string text = std::string(acc.who) + prefix + "cv=" + to_string(cv);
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

}  // namespace

int WEXABIN_TrackPwrQuery(int& abort) {
  abort = 0;
  if (CS_Interface.system == 0) return 1;
  if (PortGone()) return 0;
  Log_Add("WEXABIN_TrackPwrQuery ");
  WEXABIN_SendFrame(WEXABIN_MakeRequest({0x10, 0x0B, 0x00}));
  System_KeepAliveSent();
  WEXABIN_Answer a;
  if (!WEXABIN_WaitReply(1000, a, abort, 0)) {
    LogNoAnswer(abort, "timeout !");
    return 0;
  }
  // An answer that is not one to this query tells nothing of the track: it counts as none,
  // and what the program holds of the track stays what the device last told.
  const uint8_t* d = a.data;
  if (!a.Holds(7) || d[1] != 0x0B) {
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
  WEXABIN_SendFrame(WEXABIN_MakeRequest({0x10, 0x08, AddressHigh(loco.address), AddressLow(loco.address)}));
  WEXABIN_Answer a;
  int abort = 0;
  if (!WEXABIN_WaitReply(400, a, abort, 1)) {
    LogNoAnswer(abort, "timeout !");
    return 0;
  }
  if (!WEXABIN_ParseLoco(a, loco)) {
    Log_Line("wrong answer !");
    return 0;
  }
  Log_Line("ok !");
  return 1;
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
  WEXABIN_SendFrame(r);
  WEXABIN_Answer a;
  int abort = 0;
  if (!WEXABIN_WaitReply(1000, a, abort, 1)) {
    LogNoAnswer(abort, "timeout !");
    return 0;
  }
  if (!a.Holds(2) || a.data[1] != 0x03) {
    Log_Line("wrong answer !");
    return 0;
  }
  Log_Line("ok");
  // Acknowledged: the device now holds the request as sent.
  Loco_DriveSent(cab, command);
  for (int f = 0; f <= (longForm ? kWexabinLastUpper : kWexabinFirstUpper - 1); f++)
    Loco_FunctionSent(cab, f, SentState(command, f));
  return 1;
}

int WEXABIN_ReadCV(int address, int cv, int& value, int& abort) { return CvAccessRun(0, address, cv, value, abort); }

int WEXABIN_WriteCV(int address, int cv, int value, int& abort) { return CvAccessRun(1, address, cv, value, abort); }

void WEXABIN_WaitPolling(int ms) {
  const int64_t start = Station_NowMs();
  do {
    int abort = 0;
    WEXABIN_TrackPwrQuery(abort);
    if (!CS_Interface.link_open) return;
  } while (Station_NowMs() - start <= ms);
}
