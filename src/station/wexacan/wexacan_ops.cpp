// VK40 track power, emergency stop, turnouts, loco control and CV access.

#include <functional>
#include <string>

#include "base/settings.h"
#include "station/core/system.h"
#include "station/core/system_protocol.h"
#include "station/transport/station_clock.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_data.h"
#include "station/wexacan/wexacan_internal.h"

using std::to_string;

int WEXACAN_CvInfoState = 0;
WEXACAN_Message WEXACAN_CvAsked;

int WEXACAN_ProgTrack(int on) {
  if (CS_PoM == 1) return 1;
  WEXACAN_LogAdd("WEXACAN_ProgTrack TSE MODE get ");
  if (on == 1 && CS_Interface.prog_track_active == 1) {
    WEXACAN_Log("prog track enabled yet !!");
    return 1;
  }
  WEXACAN_Log("");
  // A stop of the locos does not wait for the answers to leaving: the requests go out, and
  // the stop right after them (an answer that is there at once is still taken).
  const int answerMs = on == 0 && System_LocoStopRuns() ? 0 : 3000;
  WEXACAN_Message m, a;
  WEXACAN_InitFrame(m, 0x16, 0x00, 0, 3);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  m.data[2] = 1;
  if (WEXACAN_Ask(m, answerMs, a) && WEXACAN_HasData(a, 4))
    WEXACAN_Log("WEXACAN_ProgTrack TSE MODE get - ok port=" + to_string(a.data[2]) + " mode=" + to_string(a.data[3]));
  else
    WEXACAN_Log("WEXACAN_ProgTrack TSE MODE get - tout");
  WEXACAN_LogAdd("WEXACAN_ProgTrack TSE MODE set ");
  WEXACAN_LogAdd(on == 1 ? ": 'enable'" : ": 'disable'");
  WEXACAN_Log("");
  WEXACAN_InitFrame(m, 0x16, 0x00, 1, 8);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  m.data[2] = 1;
  m.data[3] = on == 1 ? 4 : 0;
  int confirmed = 0;
  if (WEXACAN_Ask(m, answerMs, a) && WEXACAN_HasData(a, 4)) {
    WEXACAN_Log("WEXACAN_ProgTrack TSE MODE set - ok port=" + to_string(a.data[2]) + " mode=" + to_string(a.data[3]));
    confirmed = a.data[3] == m.data[3];
  } else {
    WEXACAN_Log("WEXACAN_ProgTrack TSE MODE set - tout");
  }
  // Marked on only when the station confirmed it, so that a lost message makes
  // the next CV access ask again instead of failing against a station in the
  // wrong mode.
  CS_Interface.prog_track_active = on == 1 && confirmed ? 1 : 0;
  CS_Interface.status_dirty = 1;
  return 1;
}

namespace {

void SendOutputState(int track, int state) {
  WEXACAN_Message m;
  WEXACAN_InitFrame(m, 0x00, 0x00, 1, 4);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  m.data[2] = uint8_t(track == 0 ? 1 : 2);
  m.data[3] = uint8_t(state);
  WEXACAN_SendFrame(m);
}

}  // namespace

int WEXACAN_TrackPwr(int track, int on, int& abort) {
  WEXACAN_ProgTrack(0);
  abort = 0;
  WEXACAN_LogAdd("WEXACAN_TrackPwr track=" + to_string(track) + " ");
  WEXACAN_Log(on == 1 ? "on" : "off");
  SendOutputState(track, on == 1 ? 1 : 4);
  // No answer comes: the station's report of the output shows what it holds.
  return kStationReports;
}

int WEXACAN_E_Stop(int track, int& abort) {
  WEXACAN_ProgTrack(0);
  abort = 0;
  WEXACAN_LogAdd("WEXACAN_E_Stop track=" + to_string(track) + " ");
  int t = track == 0 ? 0 : 1;
  int state = CS_Interface.estop[t] == 1 ? 3 : CS_Interface.output_on[t] == 1 ? 1 : 4;
  WEXACAN_Log(state == 3 ? "e-stop" : state == 1 ? "on" : "off");
  SendOutputState(track, state);
  return kStationReports;
}

void WEXACAN_Switch(int address, int state) {
  WEXACAN_ProgTrack(0);
  int object = (address - 1) / 4, port = (address - 1) % 4;
  WEXACAN_Log("WEXACAN_Switch adr=" + to_string(address) + " a=" + to_string(object + 1) + " p=" + to_string(port) +
              (state == 1 ? " |" : " /"));
  WEXACAN_Message m;
  WEXACAN_InitFrame(m, 0x01, 0x04, 1, 4);
  WEXACAN_PutU16(m, 0, uint32_t(object + 0x3001));
  m.data[2] = uint8_t(port * 2);
  m.data[3] = state == 1 ? 1 : 2;
  WEXACAN_SendFrame(m);
}

void WEXACAN_SetLoco(LocoStateRecord& loco) {
  WEXACAN_ProgTrack(0);
  WEXACAN_LocoBusy = 1;
  static const int kModes[4] = {1, 2, 3, 4};
  int mode = (loco.steps_code >= 0 && loco.steps_code <= 2) ? kModes[loco.steps_code] : 4;
  WEXACAN_Message m, a;
  WEXACAN_InitFrame(m, 0x02, 0x01, 1, 5);
  WEXACAN_PutU16(m, 0, uint32_t(loco.address));
  m.data[2] = uint8_t(mode + 0x10);
  m.data[3] = 28;
  int ok = WEXACAN_Ask(m, 1000, a);
  WEXACAN_Log("WEXACAN_SetLoco loco=" + to_string(loco.address) + (ok ? " => DONE !" : " => TIMEOUT !"));
  WEXACAN_LocoBusy = 0;
}

void WEXACAN_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab) {
  // Leaving programming-track mode waits for the station, and reports about the cab's loco
  // (of its previous drive, or of another controller) are applied meanwhile: they change the
  // cab's record, while what goes out is the command as the user gave it.
  WEXACAN_ProgTrack(0);
  WEXACAN_LogAdd("WEXACAN_LocoControl loco=" + to_string(command.address));
  WEXACAN_LocoBusy = 1;
  WEXACAN_Message m;
  // Speed, direction, MAN and RG travel in one word: it goes out where the user set a part of
  // the drive and the station told the rest, or the user stops the loco; a function pressed
  // goes out alone, without it.
  if (command.drive_set != 0 && Loco_DriveGoesWhole(command)) {
    uint32_t w = uint32_t(command.speed) & 0x3FF;
    WEXACAN_LogAdd(" speed=" + to_string(w));
    if (w >= 1016) w = 1015;
    WEXACAN_Log(" dir=" + to_string(command.direction));
    if (command.direction) w |= 0x0C00;
    if (command.rg) w |= 0x2000;
    if (command.man) w |= 0x4000;
    if (command.stop) w |= 0x8000;
    WEXACAN_InitFrame(m, 0x02, 0x02, 1, 6);
    WEXACAN_PutU16(m, 0, uint32_t(command.address));
    WEXACAN_PutU16(m, 2, w);
    WEXACAN_SendFrame(m);
    Loco_DriveSent(cab, command);
  } else if (!command.drive_known) {
    // MAN and RG go out alone (WEXACAN_ManRg, after this); the rest waits for a known drive.
    WEXACAN_Log(" drive not known: not sent");
    Loco_DrivePartsSent(cab, command, kDriveMan | kDriveRg);
  }
  for (int f = 0; f <= CS_Interface.functions && f < 32; f++) {
    if (!Loco_FunctionGoesOut(command, f)) continue;
    WEXACAN_Log("WEXACAN_LocoControl function fx=" + to_string(f) + " v=" + to_string(command.fn[f]));
    WEXACAN_LogAdd(to_string(f) + ",");
    WEXACAN_InitFrame(m, 0x02, 0x04, 1, 6);
    WEXACAN_PutU16(m, 0, uint32_t(command.address));
    WEXACAN_PutU16(m, 2, uint32_t(f));
    WEXACAN_PutU16(m, 4, command.fn[f]);
    WEXACAN_SendFrame(m);
    Loco_FunctionSent(cab, f, command.fn[f]);
  }
  WEXACAN_LocoBusy = 0;
}

void WEXACAN_ManRg(LocoStateRecord& loco, int which) {
  int selector = which == 1 ? 1 : 2;
  int value = which == 1 ? (loco.man == 1 ? 1 : 0) : (loco.rg == 1 ? 2 : 0);
  WEXACAN_Log("WEXACAN_ManRg - sxnr=" + to_string(selector) + " fxval=" + to_string(value) +
              " man=" + to_string(loco.man) + " rg=" + to_string(loco.rg));
  WEXACAN_Message m;
  WEXACAN_InitFrame(m, 0x02, 0x05, 1, 6);
  WEXACAN_PutU16(m, 0, uint32_t(loco.address));
  WEXACAN_PutU16(m, 2, uint32_t(selector));
  WEXACAN_PutU16(m, 4, uint32_t(value));
  WEXACAN_SendFrame(m);
}

void WEXACAN_ParseLocoData(const WEXACAN_Message& m, LocoStateRecord& loco) {
  if (!WEXACAN_HasData(m, 46)) return;
  uint16_t w = WEXACAN_GetU16(m, 36);
  loco.speed = w & 0x3FF;
  loco.direction = (w >> 10) & 1;
  uint32_t bits = WEXACAN_GetU32(m, 38);
  for (int f = 0; f <= CS_Interface.functions && f < 32; f++) Loco_FunctionKnown(loco, f, int((bits >> f) & 1));
  uint32_t flags = WEXACAN_GetU32(m, 42);
  loco.man = uint8_t((flags >> 4) & 1);
  loco.rg = uint8_t((flags >> 1) & 1);
  loco.drive_known = 1;
}

void WEXACAN_QueryLocoData(int address, LocoStateRecord& loco) {
  WEXACAN_Message m, a;
  WEXACAN_InitFrame(m, 0x17, 0x08, 0, 6);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, uint32_t(address));
  if (WEXACAN_Ask(m, 1000, a))
    WEXACAN_ParseLocoData(a, loco);
  else
    WEXACAN_Log("[0X17.0X08] TIMEOUT !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
}

void WEXACAN_Get_Fahrzeug(LocoStateRecord& loco) {
  WEXACAN_ProgTrack(0);
  WEXACAN_LocoBusy = 1;
  const uint32_t adr = uint32_t(loco.address);
  WEXACAN_Message m, a;
  WEXACAN_InitFrame(m, 0x02, 0x01, 0, 2);
  WEXACAN_PutU16(m, 0, adr);
  if (!WEXACAN_Ask(m, 1000, a) || !WEXACAN_HasData(a, 3)) {
    WEXACAN_Log("FAHRZEUG MODE tout");
  } else if (a.data[2] != 0) {
    int nib = a.data[2] & 0x0F;
    loco.steps_code = nib == 1 ? 0 : nib == 2 ? 1 : nib == 3 ? 2 : 3;
  } else {
    WEXACAN_InitFrame(m, 0x02, 0x01, 1, 5);
    WEXACAN_PutU16(m, 0, adr);
    m.data[2] = 0x14;
    m.data[3] = 28;
    if (WEXACAN_Ask(m, 1000, a)) loco.steps_code = 3;
  }
  if (CS_Interface.firmware < kWexacanLocoDataFirmware) {
    // Older firmware: item by item; the answers reach the record through the report handlers.
    WEXACAN_InitFrame(m, 0x02, 0x02, 0, 2);
    WEXACAN_PutU16(m, 0, adr);
    if (WEXACAN_Ask(m, 1000, a) && WEXACAN_HasData(a, 4)) WEXACAN_ParseVehicleSpeed(a, loco);
    for (int f = 0; f <= CS_Interface.functions && f < 32; f++) {
      WEXACAN_LogAdd(to_string(f) + ",");
      WEXACAN_InitFrame(m, 0x02, 0x04, 0, 4);
      WEXACAN_PutU16(m, 0, adr);
      WEXACAN_PutU16(m, 2, uint32_t(f));
      if (WEXACAN_Ask(m, 1000, a) && WEXACAN_HasData(a, 5)) WEXACAN_Convert_FAHRZEUG_FUNKTION_SCHALTEN(a, loco);
    }
    for (int sel = 1; sel <= 2; sel++) {
      WEXACAN_InitFrame(m, 0x02, 0x05, 0, 4);
      WEXACAN_PutU16(m, 0, adr);
      WEXACAN_PutU16(m, 2, uint32_t(sel));
      if (WEXACAN_Ask(m, 1000, a) && WEXACAN_HasData(a, 6)) WEXACAN_Convert_FAHRZEUG_Sonder_FUNKTION_SCHALTEN(a, loco);
    }
  } else {
    WEXACAN_QueryLocoData(int(adr), loco);
  }
  WEXACAN_LocoObjectToCab(int(adr), loco);
  WEXACAN_LocoBusy = 0;
}

// CV access -------------------------------------------------------------------

namespace {

constexpr int kRefusedOutsideProgMode = 0xF3;  // the state byte of such a refusal

// The request of one CV try, ready to go out: from now on the access in progress.
WEXACAN_Message& CvRequest(int cmd, int address, int cv, int value) {
  WEXACAN_Message& m = WEXACAN_CvAsked;
  WEXACAN_InitFrame(m, 0x16, cmd, 1, cmd == 0x08 ? 8 : 10);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, CS_PoM == 1 ? uint32_t(address) : 0);
  WEXACAN_PutU32(m, 4, uint32_t(cv));
  if (cmd == 0x09) WEXACAN_PutU16(m, 8, uint32_t(value));
  WEXACAN_CvInfoState = 0;
  CS_Interface.cv_wait = 1;
  CS_Interface.cv_error = 0;
  return m;
}

// Waits up to T for the answer to the CV try (sending the try first when `send`); an
// answer too short to read is not taken. 1 when one came (the station may have refused
// the try meanwhile: the CV-error flag).
int WaitCvAnswer(WEXACAN_Message& request, bool send, int T, WEXACAN_Message& a, int& abort) {
  const int64_t start = Station_NowMs();
  while (true) {
    const int left = int(T - (Station_NowMs() - start));
    if (left < 0) return 0;
    const int got = send ? WEXACAN_SendAndWaitReply(request, left, a, abort) : WEXACAN_WaitReply(left, request, a, abort);
    send = false;
    if (!got) return 0;
    if (CS_Interface.cv_error == 1 || (a.cmd == 0x09 && a.len == 7) || WEXACAN_HasData(a, 10)) return 1;
  }
}

// A try that timed out or that the station refused leaves the programming mode
// in doubt: the next CV access asks for it again.
void ProgModeInDoubt() {
  if (CS_PoM != 1) CS_Interface.prog_track_active = 0;
}

// The station refused the try as outside programming mode: it restarted, or left the
// mode by itself, while the program still took the mode as entered.
int RefusedOutsideProgMode() { return CS_PoM != 1 && WEXACAN_CvInfoState == kRefusedOutsideProgMode; }

// An access the station refused as outside programming mode enters the mode again and
// runs once more, so that one user action does not fail on a state only the program
// remembered. Further tries in the wrong mode would only be refused the same way.
int WithProgModeAgain(const std::string& what, int& abort, const std::function<int()>& access) {
  const int ok = access();
  if (ok || abort || !RefusedOutsideProgMode()) return ok;
  WEXACAN_Log(what + " refused outside programming mode: entering it again");
  return access();
}

int ReadCvAccess(int address, int cv, int& value, int& abort) {
  WEXACAN_ProgTrack(1);
  const int pom = CS_PoM == 1;
  const int R = pom ? Settings.vk40_cv_pom_read_retry : Settings.vk40_cv_prog_read_retry;
  const int T = pom ? 2000 : 4000;
  abort = 0;
  int previous = 0, r = 0;
  for (; r <= R && !abort; r++) {
    WEXACAN_LogAdd("WEXACAN_ReadCV [r=" + to_string(r) + "] - TSE PROG READ " + (pom ? "POM " : "PrgTrk "));
    if (pom) WEXACAN_LogAdd("adr= " + to_string(address));
    WEXACAN_Log(" cv=" + to_string(cv) + " ");
    WEXACAN_Message& request = CvRequest(0x08, address, cv, 0);
    WEXACAN_Message a;
    if (!WEXACAN_SendAndWaitCvInfo(request, T, a, abort)) {
      WEXACAN_Log("-> TSE PROG READ VK40 init no answer !");
      CS_Interface.cv_wait = 0;
      if (!abort) ProgModeInDoubt();
      return 0;
    }
    const int answered = WaitCvAnswer(request, false, T, a, abort);
    if (!answered || CS_Interface.cv_error == 1) {
      WEXACAN_Log(CS_Interface.cv_error == 1 ? "-> TSE PROG READ error !" : "-> TSE PROG READ tout");
      if (answered || !abort) ProgModeInDoubt();
      if (RefusedOutsideProgMode()) break;
      continue;
    }
    const int v = WEXACAN_GetU16(a, 8);
    const std::string head = "adr=" + to_string(WEXACAN_GetU16(a, 2)) + " cv=" + to_string(WEXACAN_GetU32(a, 4)) +
                             " v=" + to_string(v);
    value = v;
    if (r == R) {
      std::string line = "-> TSE PROG READ " + head + " r=" + to_string(r) + " ok !!!!!!!!!!";
      if (r > 0 && v != previous) line += " ==>> " + to_string(previous) + " <> " + to_string(v) + "??????????????";
      WEXACAN_Log(line);
      CS_Interface.cv_wait = 0;
      return 1;
    }
    previous = v;
    WEXACAN_Log("-> TSE PROG READ " + head + " ok +++++ retry=" + to_string(r));
  }
  WEXACAN_Log("-> TSE PROG READ abort (r=" + to_string(r) + ")");
  CS_Interface.cv_wait = 0;
  return 0;
}

int WriteCvAccess(int address, int cv, int value, int& abort) {
  WEXACAN_ProgTrack(1);
  const int pom = CS_PoM == 1;
  const int R = pom ? Settings.vk40_cv_pom_write_retry : Settings.vk40_cv_prog_write_retry;
  const int T = 2000;
  abort = 0;
  int r = 0;
  for (; r <= R && !abort; r++) {
    WEXACAN_LogAdd("WEXACAN_WriteCV [" + to_string(r) + "] - TSE PROG WRITE " + (pom ? "POM " : "PrgTrk "));
    if (pom) WEXACAN_LogAdd("adr= " + to_string(address) + " ");
    WEXACAN_Log("cv=" + to_string(cv) + " v=" + to_string(value) + " ... ");
    WEXACAN_Message& request = CvRequest(0x09, address, cv, value);
    WEXACAN_Message a;
    if (!WaitCvAnswer(request, true, T, a, abort)) {
      WEXACAN_Log((CS_Interface.cv_error == 1 ? "-> TSE PROG WRITE error (r=" : "-> TSE PROG WRITE tout (r=") +
                  to_string(r) + ")");
      if (!abort) ProgModeInDoubt();
      if (RefusedOutsideProgMode()) break;
      continue;
    }
    if (CS_Interface.cv_error == 1) {
      WEXACAN_Log("-> TSE PROG WRITE error");
      ProgModeInDoubt();
      if (RefusedOutsideProgMode()) break;
      continue;
    }
    const int shortForm = a.len == 7;
    const int aa = WEXACAN_GetU16(a, shortForm ? 0 : 2);
    const int c = int(WEXACAN_GetU32(a, shortForm ? 2 : 4) & 0xFFFF);
    const int v = shortForm ? a.data[6] : WEXACAN_GetU16(a, 8);
    WEXACAN_Log("-> TSE PROG WRITE ok (" + (pom ? "adr=" + to_string(aa) + " " : std::string()) + "cv=" +
                to_string(c) + " v=" + to_string(v) + " r=" + to_string(r) + ") ");
    CS_Interface.cv_wait = 0;
    return 1;
  }
  WEXACAN_Log("-> TSE PROG WRITE abort (r=" + to_string(r) + ")");
  CS_Interface.cv_wait = 0;
  return 0;
}

}  // namespace

int WEXACAN_ReadCV(int address, int cv, int& value, int& abort) {
  return WithProgModeAgain("WEXACAN_ReadCV", abort, [&] { return ReadCvAccess(address, cv, value, abort); });
}

int WEXACAN_WriteCV(int address, int cv, int value, int& abort) {
  return WithProgModeAgain("WEXACAN_WriteCV", abort, [&] { return WriteCvAccess(address, cv, value, abort); });
}
