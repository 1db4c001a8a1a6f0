// The CS2/3's receive handler: every frame that arrives passes here, whether an
// operation waits for it or not. It answers pings and requests for our
// description, records the bus members, and keeps the interface record, the
// cab's loco and the turnout panel in step with what the station reports.

#include "base/log.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

using std::to_string;

namespace {

std::string Hex(uint32_t v, const char* format) { return Str_Format(format, {int64_t(v)}); }

// 1 when the report carries `need` data bytes; else a log line and 0.
int HasDataBytes(const MCS_Frame& f, int need, const char* what) {
  if (f.dlc >= need) return 1;
  MCS_LogLine(std::string("MCS_HandleCommand ") + what + " too short " + MCS_FormatFrame(f));
  return 0;
}

void PingAnswer(const MCS_Frame& f, uint32_t uid) {
  if (f.dlc < 8) return;
  const uint32_t version = MCS_GetU16(f, 4), device = MCS_GetU16(f, 6);
  MCS_LogLine("CAN_CMD_PING UID=0x" + Hex(uid, "%.8X") + " V=" + Hex(version, "%.4X") + " ID=" + Hex(device, "%.4X"));
  MCS_LinkRecord& l = MCS_Link;
  if (device == kMcsDeviceMain) {
    l.cs_found = 1;
    l.cs_uid = uid;
    l.cs_version = int32_t(version);
  } else if (device == kMcsDeviceGfp) {
    l.gfp_found = 1;
    l.gfp_uid = uid;
    l.gfp_version = int32_t(version);
  }
}

void AnswerPing() {
  MCS_Frame a = MCS_Request(kMcsPing, uint16_t(MCS_Link.own_hash), 8);
  a.response = 1;
  MCS_PutU32(a, 0, uint32_t(MCS_Link.own_uid));
  MCS_PutU16(a, 4, uint32_t(MCS_Link.own_version));
  MCS_PutU16(a, 6, kMcsDeviceOwn);
  MCS_LogLine("CAN_CMD_PING answer !");
  MCS_SendFrame(a);
}

// Our description: no measurement and no configuration channels, article
// "88888888", name "WVT", then the closing frame.
void AnswerDescription() {
  MCS_Frame p = MCS_Request(kMcsDescription, 0x0301, 8);
  p.response = 1;
  MCS_PutU32(p, 4, uint32_t(MCS_Link.own_serial));
  MCS_SendFrame(p);
  p = MCS_Request(kMcsDescription, 0x0302, 8);
  p.response = 1;
  MCS_PutText8(p, "88888888");
  MCS_SendFrame(p);
  p = MCS_Request(kMcsDescription, 0x0303, 8);
  p.response = 1;
  MCS_PutText8(p, "WVT");
  MCS_SendFrame(p);
  p = MCS_Request(kMcsDescription, uint16_t(MCS_Link.own_hash), 6);
  p.response = 1;
  MCS_PutU32(p, 0, uint32_t(MCS_Link.own_uid));
  p.data[4] = 0;
  p.data[5] = 3;
  MCS_SendFrame(p);
  MCS_LogLine("CONFIGURATION answer !");
}

void Measured(const MCS_Frame& f, uint32_t uid) {
  const int channel = f.data[5];
  const int raw = int(MCS_GetU16(f, 6));
  MCS_LogLine("#mcs_CMD_SYSSUB_STATUS UID=0x" + Hex(uid, "%.8X") + " i=" + to_string(channel) + " V=" +
              Hex(uint32_t(raw), "%.4X") + "/" + to_string(raw) + " ----------------------");
  CSInterfaceRecord& c = CS_Interface;
  const MCS_LinkRecord& l = MCS_Link;
  struct Target {
    int slot;
    double* value;
  } targets[] = {{l.slot_main, &c.amps[0]}, {l.slot_volt, &c.volts[0]}, {l.slot_prog, &c.amps[1]}};
  for (const Target& t : targets) {
    if (t.slot < 1 || t.slot >= kMcsChannelSlots) continue;
    const MCS_Channel& ch = MCS_Channels[t.slot];
    if (ch.number == 0 || ch.number != channel) continue;
    double y = 0;
    if (MCS_Get_SystemStatus_Value(ch, raw, y)) *t.value = y;
    c.status_dirty = 1;
  }
}

void SystemFrame(const MCS_Frame& f, uint32_t uid) {
  if (f.dlc < 5) return;
  CSInterfaceRecord& c = CS_Interface;
  const int sub = f.data[4];
  const std::string tail = "UID=0x" + Hex(uid, "%.8X") + " SC=" + Hex(uint32_t(sub), "%.2X");
  if (sub == kMcsSubOverload) {
    MCS_LogLine("CMD_SYSSUB_HALT " + tail);
    return;
  }
  if (sub == kMcsSubStatus) {
    if (f.dlc == 8) Measured(f, uid);
    return;
  }
  if (f.dlc != 5) return;
  switch (sub) {
    case kMcsSubStop:
      c.output_on[0] = 0;
      c.estop[0] = 0;
      MCS_LogLine("CMD_SYSSUB_STOP " + tail);
      break;
    case kMcsSubGo:
      c.output_on[0] = 1;
      c.estop[0] = 0;
      MCS_LogLine("CMD_SYSSUB_GO " + tail);
      break;
    case kMcsSubHalt:
      c.estop[0] = 1;
      MCS_LogLine("CMD_SYSSUB_HALT " + tail);
      break;
    default: return;
  }
  c.status_dirty = 1;
}

void LocoReport(const MCS_Frame& f, uint32_t uid) {
  if (!MCS_LocoIdMatches(uid)) return;
  LocoStateRecord& loco = Loco_State;
  switch (f.command) {
    case kMcsVelocity:
      if (!HasDataBytes(f, 6, "CMD_LOCO_VELOCITY")) return;
      Loco_SpeedReported(loco, int(MCS_GetU16(f, 4)), false);
      MCS_LogLine("CMD_LOCO_VELOCITY a=0x" + Hex(uid, "%.8X") + " s=" + to_string(loco.speed));
      break;
    case kMcsDirection:
      if (!HasDataBytes(f, 5, "CMD_LOCO_DIRECTION")) return;
      if (f.data[4] == 1) loco.direction = 0;
      if (f.data[4] == 2) loco.direction = 1;
      MCS_LogLine("#mcs_CMD_LOCO_DIRECTION a=0x" + Hex(uid, "%.8X") + " d=" + to_string(loco.direction));
      break;
    case kMcsFunction: {
      if (!HasDataBytes(f, 6, "CMD_LOCO_FUNCTION")) return;
      const int n = f.data[4];
      if (n > 31) {
        MCS_LogLine("CMD_LOCO_FUNCTION a=0x" + Hex(uid, "%.8X") + " fx=" + to_string(n) + " ignored (F0..F31) !");
        return;
      }
      // The station answers each send at once: a report is the loco's state.
      Loco_FunctionKnown(loco, n, f.data[5] == 1 ? 1 : 0);
      MCS_LogLine("CMD_LOCO_FUNCTION a=0x" + Hex(uid, "%.8X") + " fx=" + to_string(n) + " v=" + to_string(loco.fn[n]));
      break;
    }
    default: return;
  }
  loco.display_dirty = 1;
}

void AccessoryReport(const MCS_Frame& f, uint32_t uid) {
  if (uid < kMcsAccessoryFirst || uid > kMcsAccessoryLast || f.dlc < 5) return;
  const int address = int(uid - (kMcsAccessoryFirst - 1));
  const int state = f.data[4] == 1 ? 1 : 0;
  MCS_LogLine("CMD_ACC_SWITCH a=0x" + Hex(uint32_t(address), "%.8X") + " s=" + to_string(f.data[4]) +
              " w=" + to_string(state));
  Station_Hooks.turnout_state(address, state);
}

}  // namespace

int MCS_LocoIdMatches(uint32_t id) {
  // An id names the cab's loco only as the cab itself names it: a DCC id while the cab
  // drives that DCC address, an mfx id while it drives that mfx loco.
  const bool locoId = (id >= kMcsMfxFirst && id <= kMcsMfxLast) || id >= kMcsDccBase;
  return locoId && id == MCS_LocoId(Loco_State) ? 1 : 0;
}

void MCS_HandleCommand(const MCS_Frame& f) {
  const uint32_t uid = f.dlc >= 4 ? MCS_GetU32(f, 0) : 0;
  switch (f.command) {
    case kMcsPing:
      if (f.response == 1)
        PingAnswer(f, uid);
      else
        AnswerPing();
      break;
    case kMcsSystem: SystemFrame(f, uid); break;
    case kMcsVelocity:
    case kMcsDirection:
    case kMcsFunction:
      if (f.dlc >= 4) LocoReport(f, uid);
      break;
    case kMcsAccSwitch: AccessoryReport(f, uid); break;
    case kMcsDescription:
      // Only a request for our own description is ours to answer: answering one
      // meant for another member would enter us in the station's device list
      // under its UID.
      if (f.response == 0 && f.dlc >= 5 && uid == uint32_t(MCS_Link.own_uid)) AnswerDescription();
      break;
    default: break;  // stream frames are taken by the waits of the loco list
  }
}
