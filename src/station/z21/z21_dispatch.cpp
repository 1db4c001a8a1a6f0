// The Z21's receive handler: every packet that arrives passes here, whether an
// operation waits for it or not. It keeps the interface record, the cab's loco
// and the turnout panel up to date.

#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "station/z21/z21.h"

using std::to_string;

namespace {

// 1 when the packet carries at least `need` bytes; else a log line and 0.
int Has(const RocoZ21_Packet& p, int need, const char* what) {
  if (p.len >= need) return 1;
  RocoZ21_LogLine(std::string("RocoZ21_Dispatch ") + what + " too short " + RocoZ21_Format_Packet(p));
  return 0;
}

// The station switched its track power (the user's request or another client's): that ends its
// emergency stop and its programming mode, so the program has nothing left to leave.
void TrackSwitched(int on) {
  CSInterfaceRecord& c = CS_Interface;
  c.output_on[0] = on;
  c.estop[0] = 0;
  c.prog_track_active = 0;
  c.prog_state = 0;
  RocoZ21_ProgUse = 0;
}

void TrackPowerReport(int db0) {
  CSInterfaceRecord& c = CS_Interface;
  switch (db0) {
    case 0x00:
    case 0x01: TrackSwitched(db0); break;
    case 0x02:
      if (c.prog_track_active == 0) c.prog_state = 1;
      break;
    case 0x08: c.output_on[0] = 2; break;
    case 0x12:
    case 0x13: c.cv_error = 1; return;
    default: return;
  }
  c.status_dirty = 1;
}

void LanX(const RocoZ21_Packet& p) {
  if (!Has(p, 2, "LAN_X")) return;
  switch (p.data[0]) {
    case 0x43: {
      if (!Has(p, 5, "LAN_X_TURNOUT_INFO")) return;
      int address = int(RocoZ21_GetU16BE(p, 1)) - kZ21TurnoutOffset;
      int position = p.data[3] & 3;
      if (position == 1 || position == 2) Station_Hooks.turnout_state(address, position == 2 ? 1 : 0);
      break;
    }
    case 0x61:
      if (Has(p, 3, "LAN_X_BC")) TrackPowerReport(p.data[1]);
      break;
    case 0x81:
      // The station's emergency stop (the user's or another client's): every loco halted.
      CS_Interface.estop[0] = 1;
      Loco_State.speed = 0;
      Loco_State.display_dirty = 1;
      CS_Interface.status_dirty = 1;
      break;
    case 0xEF:
      if (!RocoZ21_LocoInfoComplete(p)) {
        RocoZ21_LogLine("RocoZ21_Dispatch LAN_X_LOCO_INFO too short " + RocoZ21_Format_Packet(p));
        return;
      }
      if (RocoZ21_LocoInfoAddress(p) == Loco_State.address && RocoZ21_DriveBusy == 0) {
        RocoZ21_ParseLocoInfo(p, Loco_State);
        Loco_State.display_dirty = 1;
      }
      break;
    default: break;  // CV results are taken by the waiting operation
  }
}

void SystemState(const RocoZ21_Packet& p) {
  if (!Has(p, 13, "LAN_SYSTEMSTATE_DATACHANGED")) return;
  CSInterfaceRecord& c = CS_Interface;
  c.status_dirty = 1;
  // The currents are signed: a small negative offset must not read as 65 A.
  c.amps[0] = int16_t(RocoZ21_GetU16(p, 0)) / 1000.0;
  c.amps[1] = int16_t(RocoZ21_GetU16(p, 2)) / 1000.0;
  c.volts[0] = c.volts[1] = RocoZ21_GetU16(p, 10) / 1000.0;
  int state = p.data[12];
  c.output_on[0] = (state & 0x02) ? 0 : (state & 0x04) ? 2 : 1;
  c.estop[0] = state & 0x01;
  if (state & 0x20) {
    if (c.prog_track_active == 0) c.prog_state = 1;
  } else {
    c.prog_track_active = 0;
    c.prog_state = 0;
    RocoZ21_ProgUse = 0;
  }
}

void BroadcastFlags(const RocoZ21_Packet& p) {
  if (Has(p, 4, "LAN_GET_BROADCASTFLAGS") && RocoZ21_GetU32(p, 0) != kZ21BroadcastFlags) RocoZ21_Restarted = 1;
}

void RailCom(const RocoZ21_Packet& p) {
  if (!Has(p, 12, "LAN_RAILCOM_DATACHANGED")) return;
  CS_Interface.status_dirty = 1;
  if (int(RocoZ21_GetU16(p, 0) & 0x3FFF) != Loco_State.address) return;
  Loco_State.railcom_quality = p.data[11];
  Loco_State.railcom_shown = 1;
  CS_Interface.status_tick = Station_NowMs();
}

}  // namespace

void RocoZ21_Dispatch(const RocoZ21_Packet& p) {
  switch (p.header) {
    case 0x40: LanX(p); break;
    case 0x51: BroadcastFlags(p); break;
    case 0x84: SystemState(p); break;
    case 0x88: RailCom(p); break;
    default: break;
  }
}
