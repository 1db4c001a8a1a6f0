// Everything the station sends without being asked, and the station's own log.

#include <cstdio>

#include "base/log.h"
#include "platform/codepage.h"
#include "station/core/station_hooks.h"
#include "station/core/commlog.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_internal.h"

namespace {

int IsCabLoco(const WEXACAN_Message& m) { return WEXACAN_GetU16(m, 0) == uint16_t(Loco_State.address); }

// The output's status word: on where the bits of `onMask` are clear; its state bits 4..7 hold
// 2 ("SSPe") while the output is in emergency stop, whoever stopped it.
void TrackStatus(int track, uint16_t word, uint16_t mv, uint16_t ma, int onMask) {
  CS_Interface.output_on[track] = (word & onMask) == 0 ? 1 : 0;
  CS_Interface.estop[track] = ((word >> 4) & 0x0F) == 2 ? 1 : 0;
  CS_Interface.status[track] = word;
  CS_Interface.volts[track] = mv / 1000.0;
  CS_Interface.amps[track] = ma / 1000.0;
}

// Data bytes each unasked message needs before its handler may read it.
int NeededBytes(int group, int cmd) {
  switch ((group << 8) | cmd) {
    case 0x0104: return 4;
    case 0x0202: return 4;
    case 0x0204: return 5;
    case 0x0205: return 6;
    case 0x0800: return 8;
    case 0x0805: return 8;
    case 0x0A00: return 6;
    case 0x0A0F: return 2;
    case 0x1600: return 4;
    case 0x1602: return 10;
    case 0x1800: return 14;
    case 0x2F01: return 12;
    default: return 0;
  }
}

}  // namespace

int WEXACAN_ParseVehicleSpeed(const WEXACAN_Message& m, LocoStateRecord& loco) {
  uint16_t w = WEXACAN_GetU16(m, 2);
  int speed = w & 0x3FF, dir = (w >> 10) & 1;
  int changed = (speed != loco.speed || dir != loco.direction) ? 1 : 0;
  loco.speed = speed;
  loco.direction = dir;
  loco.stop = uint8_t((w >> 15) & 1);
  loco.drive_known = 1;
  return changed;
}

int WEXACAN_VehicleSpeedReported(const WEXACAN_Message& m, LocoStateRecord& loco) {
  const uint16_t w = WEXACAN_GetU16(m, 2);
  return Loco_DriveReported(loco, w & 0x3FF, (w >> 10) & 1, (w >> 15) & 1) ? 1 : 0;
}

void WEXACAN_Convert_FAHRZEUG_FUNKTION_SCHALTEN(const WEXACAN_Message& m, LocoStateRecord& loco) {
  int f = WEXACAN_GetU16(m, 2);
  WEXACAN_LogAdd("WEXACAN_Convert_FAHRZEUG_FUNKTION_SCHALTEN i=" + std::to_string(f));
  if (f > 31) {
    WEXACAN_Log(" function above F31 ignored");
    return;
  }
  Loco_FunctionReported(loco, f, m.data[4] != 0 ? 1 : 0);
}

void WEXACAN_Convert_FAHRZEUG_Sonder_FUNKTION_SCHALTEN(const WEXACAN_Message& m, LocoStateRecord& loco) {
  int i = WEXACAN_GetU16(m, 2), v = WEXACAN_GetU16(m, 4);
  WEXACAN_Log("WEXACAN_Convert_FAHRZEUG_Sonder_FUNKTION_SCHALTEN i=" + std::to_string(i) + " v=" + std::to_string(v) +
              " man=" + std::to_string(loco.man) + " rg=" + std::to_string(loco.rg));
  if (i == 1) loco.man = v == 1 ? 1 : 0;
  if (i == 2) loco.rg = v == 2 ? 1 : 0;
}

void WEXACAN_BiDi_Report(const WEXACAN_Message& m) {
  int t = WEXACAN_GetU16(m, 2);
  uint32_t value = WEXACAN_GetU32(m, 4);
  if (t == 0x0300) Loco_State.railcom_quality = int32_t(value);
  if (t == 0x1000) Loco_State.railcom_voltage = float(value) / 10.0f;
}

void WEXACAN_ProcessMessage(const WEXACAN_Message& m) {
  int need = NeededBytes(m.group, m.cmd);
  if (need > 0 && !WEXACAN_HasData(m, need)) return;
  switch ((m.group << 8) | m.cmd) {
    case 0x0104: {
      int object = WEXACAN_GetU16(m, 0), port = m.data[2], state = m.data[3];
      Station_Hooks.turnout_state((object - 0x3001) * 4 + port / 2 + 1, state == 1 ? 1 : 0);
      WEXACAN_Log("ACCESSORY PORT4 adr=" + std::to_string(object - 0x3000) + " port=" + std::to_string(port) +
                  " s=" + Str_Format("%.4X", {state}) + " ");
      break;
    }
    case 0x0202:
      if (IsCabLoco(m) && !WEXACAN_LocoBusy && WEXACAN_VehicleSpeedReported(m, Loco_State)) Loco_State.display_dirty = 1;
      break;
    case 0x0204:
      if (IsCabLoco(m) && !WEXACAN_LocoBusy) {
        WEXACAN_Convert_FAHRZEUG_FUNKTION_SCHALTEN(m, Loco_State);
        Loco_State.display_dirty = 1;
      }
      break;
    case 0x0205:
      if (IsCabLoco(m) && !WEXACAN_LocoBusy) {
        WEXACAN_Convert_FAHRZEUG_Sonder_FUNKTION_SCHALTEN(m, Loco_State);
        WEXACAN_Log("MAN/RG erkannt !!!");
        Loco_State.display_dirty = 1;
      }
      break;
    case 0x0800: {
      int output = m.data[0] & 3;
      if (output == 1 || output == 2)
        TrackStatus(output - 1, WEXACAN_GetU16(m, 2), WEXACAN_GetU16(m, 4), WEXACAN_GetU16(m, 6), 0xFFFF);
      CS_Interface.status_dirty = 1;
      break;
    }
    case 0x0805:
      if (IsCabLoco(m)) {
        Loco_State.railcom_shown = 1;
        WEXACAN_BiDi_Report(m);
        CS_Interface.status_dirty = 1;
        CS_Interface.status_tick = Station_NowMs();
      }
      break;
    case 0x0A00: {
      // Other devices on the station's bus announce themselves too; only the
      // station's own identity counts (its application code decides the outputs).
      uint16_t code = WEXACAN_GetU16(m, 4);
      if (WEXACAN_IsStationIdentity(m)) {
        WEXACAN_AppCode = code;
        WEXACAN_StationNID = m.nid;
        WEXACAN_SysUID = WEXACAN_GetU32(m, 0);
        CS_Interface.name = WEXACAN_AppCode == 0x1001 ? "VK40EC" : "VK40";
      }
      break;
    }
    case 0x0A0F:
      WEXACAN_Log("INTERFACE ERROR option=" + std::to_string(WEXACAN_GetU16(m, 0)));
      break;
    case 0x1600:
      WEXACAN_Log("<<--" + WEXACAN_FormatFrame(m) + " ");
      if (CS_Interface.prog_track_active == 0 && m.data[2] == 1) CS_Interface.prog_state = m.data[3] == 4 ? 1 : 0;
      break;
    case 0x1602:
      WEXACAN_LogAdd("<<--" + WEXACAN_FormatFrame(m) + " ");
      WEXACAN_InfoTime = Station_NowMs();
      WEXACAN_Log("TSE INFO adr=" + std::to_string(WEXACAN_GetU16(m, 2)) +
                  " cv=" + std::to_string(WEXACAN_GetU32(m, 4) & 0xFFFF) + " s=" + Str_Format("%.2X", {m.data[8]}) +
                  " c=" + Str_Format("%.2X", {m.data[9]}));
      // Only the information on the access in progress tells how it goes: one on another CV
      // or loco (a late one of an earlier access, another participant's) says nothing of it.
      if (CS_Interface.cv_wait == 1 && WEXACAN_IsCvInfo(WEXACAN_CvAsked, m)) {
        WEXACAN_CvInfoState = m.data[8];
        if (m.data[8] >= 0xF0) CS_Interface.cv_error = 1;
      }
      break;
    case 0x1800:
      TrackStatus(0, WEXACAN_GetU16(m, 2), WEXACAN_GetU16(m, 4), WEXACAN_GetU16(m, 6), 0x0F);
      TrackStatus(1, WEXACAN_GetU16(m, 8), WEXACAN_GetU16(m, 10), WEXACAN_GetU16(m, 12), 0x0F);
      CS_Interface.status_dirty = 1;
      break;
    case 0x2F01:
      if (m.mode != 2) break;
      WEXACAN_StationClock(m);
      WEXACAN_LogStationText(m);
      break;
    default:
      break;
  }
}

// The station's clock ----------------------------------------------------------

namespace {
bool g_clockKnown = false;
uint32_t g_clock = 0;
// A text that arrives out of order is no restart.
constexpr uint32_t kClockSlack = 1000;
}  // namespace

void WEXACAN_ForgetStationClock() { g_clockKnown = false; }

void WEXACAN_StationClock(const WEXACAN_Message& m) {
  if (m.len < 8 || (WEXACAN_GetU32(m, 4) & 0xFFFF) != WEXACAN_StationNID) return;
  const uint32_t clock = WEXACAN_GetU32(m, 0);
  if (g_clockKnown && clock < g_clock && g_clock - clock > kClockSlack) System_StationRestarted();
  g_clockKnown = true;
  g_clock = clock;
}

// The station's debug log ---------------------------------------------------

namespace {
FILE* g_vk40Log = nullptr;

void Vk40Line(const std::string& text) {
  if (!g_vk40Log) return;
  std::string bytes = CodePage_FromUtf8(CodePage::Windows1252, text) + "\r\n";
  std::fwrite(bytes.data(), 1, bytes.size(), g_vk40Log);
  std::fflush(g_vk40Log);
}
}  // namespace

// The station's log lies beside the program's debug log, and only an instance that keeps that
// log keeps this one: a viewer never starts the full instance's station log anew, and nothing
// is written where no debug log was asked for.
void WEXACAN_OpenDebugLog() {
  if (g_vk40Log || !Log_IsOpen()) return;
  const std::string log = Log_FilePath();
  g_vk40Log = std::fopen((log.substr(0, log.rfind('/') + 1) + "wvtdebug_vk40.log").c_str(), "wb");
  Vk40Line("VK40 - Start " + CommLog_DateStamp());
  Vk40Line("timestamp [system uid] : message");
}

void WEXACAN_CloseDebugLog() {
  if (!g_vk40Log) return;
  Vk40Line("End   " + CommLog_DateStamp());
  std::fclose(g_vk40Log);
  g_vk40Log = nullptr;
}

int WEXACAN_DebugLogIsOpen() { return g_vk40Log ? 1 : 0; }

void WEXACAN_LogStationText(const WEXACAN_Message& m) {
  if (!g_vk40Log) return;
  std::string text;
  for (int i = 12; i < m.len; i++)
    if (m.data[i] != 13 && m.data[i] != 10) text += WEXACAN_CharToUnicode(m.data[i]);
  Vk40Line(Str_Format("%10l", {WEXACAN_GetU32(m, 0)}) + " [0x" + Str_Format("%.4X", {WEXACAN_GetU32(m, 4) & 0xFFFF}) +
           "] : " + text);
}
