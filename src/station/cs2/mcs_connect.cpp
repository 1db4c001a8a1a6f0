// Bringing the CS2/3 up: connect, detection by the ping answers of its main
// unit and its track-format processor (GFP), the GFP's description and
// measurement channels, the track state, the loco list; the poll step that asks
// for measured values, and the close.

#include <charconv>

#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "station/core/commlog.h"
#include "station/core/lan_connect.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/station_clock.h"
#include "station/transport/tcp.h"

using std::to_string;

namespace {

constexpr int kTextConnectionFailed = 537;
constexpr int kDetectPings = 10;

std::string Version(int v) { return to_string(v / 256) + "." + to_string(v % 256); }

// A decimal number of the channel's scale texts, whatever the locale says.
float ScaleNumber(const std::string& text) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  const char* begin = text.data() + at;
  if (*begin == '+') begin++;
  double v = 0;
  std::from_chars(begin, text.data() + text.size(), v);
  return float(v);
}

MCS_Frame DescriptionRequest(int index) {
  MCS_Frame r = MCS_Request(kMcsDescription, uint16_t(MCS_Link.own_hash), 5);
  MCS_PutU32(r, 0, uint32_t(MCS_Link.gfp_uid));
  r.data[4] = uint8_t(index);
  return r;
}

int IsClosing(const MCS_Frame& request, const MCS_Frame& a) {
  for (int i = 0; i < 5; i++)
    if (a.data[i] != request.data[i]) return 0;
  return a.dlc >= 5 && a.dlc < 8;
}

// Reads the packets of one description until its closing frame. `packet` gets
// each other answer with its number (1, 2, ...). Result 1, or 0 after the line
// named by `what` + " TIMEOUT !" / " wait for packages TIMEOUT !".
template <typename Packet>
int ReadDescription(int index, const std::string& what, Packet packet) {
  const MCS_Frame request = DescriptionRequest(index);
  MCS_SendFrame(request);
  const int64_t start = Station_NowMs();
  for (int p = 1;; p++) {
    MCS_Frame a;
    int abort = 0;
    if (!MCS_ReadFrameTout(kMcsAnswerMs, request, a, abort)) {
      MCS_LogLine(what + " TIMEOUT !");
      return 0;
    }
    if (IsClosing(request, a)) return 1;
    packet(p, a);
    if (Station_NowMs() - start > kMcsDescriptionMs) {
      MCS_LogLine(what + " wait for packages TIMEOUT !");
      return 0;
    }
  }
}

void AppendText(std::string& text, const MCS_Frame& a) {
  for (int i = 0; i < 8 && i < a.dlc; i++)
    if (a.data[i] != 0) text += char(a.data[i]);
}

void ResetLink() {
  MCS_Link = MCS_LinkRecord{};
  for (MCS_Channel& c : MCS_Channels) c = MCS_Channel{};
  MCS_Device = MCS_DeviceRecord{};
  MCS_RxClear(MCS_RxBuffer);
  MCS_LinkLost = 0;
}

}  // namespace

int MCS_Get_MessChannel(int slot, MCS_Channel& c) {
  c = MCS_Channel{};
  c.number = slot;
  int t = 0;
  std::string pending;
  std::string* texts[4] = {&c.name, &c.start_text, &c.end_text, &c.unit};
  const int ok = ReadDescription(slot, "MCS_Get_MessChannel i=" + to_string(slot), [&](int p, const MCS_Frame& a) {
    if (p == 1) {
      c.number = a.data[0];
      c.exponent = MCS_SignExtend(a.data[1]);
      c.colour1 = a.data[2];
      c.colour2 = a.data[3];
      c.colour3 = a.data[4];
      c.colour4 = a.data[5];
      c.zero = int32_t(MCS_GetU16(a, 6));
    } else if (p == 2) {
      c.range_end1 = int32_t(MCS_GetU16(a, 0));
      c.range_end2 = int32_t(MCS_GetU16(a, 2));
      c.range_end3 = int32_t(MCS_GetU16(a, 4));
      c.range_end4 = int32_t(MCS_GetU16(a, 6));
    } else {
      for (int i = 0; i < 8 && i < a.dlc; i++) {
        if (a.data[i] != 0) {
          if (t <= 3) pending += char(a.data[i]);
          continue;
        }
        if (t > 3) break;
        *texts[t] = pending;
        pending.clear();
        if (t == 3) {
          t = 4;  // the rest of the unit's packet is filling
          break;
        }
        t++;
      }
    }
  });
  if (!ok) {
    c.number = 0;  // a channel half read is no channel
    return 0;
  }
  MCS_LinkRecord& l = MCS_Link;
  if (c.name == "MAIN") l.slot_main = slot;
  if (c.name == "PROG") l.slot_prog = slot;
  if (c.name == "VOLT") l.slot_volt = slot;
  double factor = 1.0;
  for (int i = 0; i < (c.exponent < 0 ? -c.exponent : c.exponent); i++) factor = c.exponent < 0 ? factor / 10 : factor * 10;
  c.factor = float(factor);
  c.start_value = ScaleNumber(c.start_text);
  c.end_value = ScaleNumber(c.end_text);
  const std::string pad(20, ' ');
  MCS_LogLine("MCS_Get_MessChannel name=" + c.name + " ch=" + to_string(c.number) + "/" + to_string(slot) +
              " s=" + to_string(c.exponent) + "/" + Str_Format("%.4f", {double(c.factor)}));
  MCS_LogLine(pad + "start=" + c.start_text + "/" + Str_Format("%.4f", {double(c.start_value)}) + " ende=" +
              c.end_text + "/" + Str_Format("%.4f", {double(c.end_value)}) + " einheit=" + c.unit);
  MCS_LogLine(pad + "zero=" + to_string(c.zero) + " end1=" + to_string(c.range_end1) + " end2=" +
              to_string(c.range_end2) + " end3=" + to_string(c.range_end3) + " end4=" + to_string(c.range_end4));
  MCS_LogLine(pad + "col1=" + to_string(c.colour1) + " col2=" + to_string(c.colour2) + " col3=" +
              to_string(c.colour3) + " col4=" + to_string(c.colour4));
  return 1;
}

int MCS_Get_Configuration() {
  MCS_DeviceRecord& d = MCS_Device;
  d = MCS_DeviceRecord{};
  std::string name;
  const int ok = ReadDescription(0, "MCS_Get_Configuration index=0", [&](int p, const MCS_Frame& a) {
    if (p == 1) {
      d.measure_count = a.data[0] >= 9 ? 9 : a.data[0];
      d.config_count = a.data[1];
      d.serial = MCS_GetU32(a, 4);
    } else if (p == 2) {
      AppendText(d.article, a);
    } else {
      AppendText(name, a);
    }
  });
  if (!ok) return 0;
  d.name = MCS_TextFromStation(name);
  MCS_LogLine("MCS_Get_Configuration name=" + d.name + " snr=" + to_string(d.serial) + " a=" + d.article +
              " m=" + to_string(d.measure_count) + " k=" + to_string(d.config_count));
  for (int i = 1; i <= d.measure_count; i++) {
    if (!MCS_Get_MessChannel(i, MCS_Channels[i])) {
      MCS_LogLine("MCS_Get_Configuration mess channel i=" + to_string(i) + " failed !");
      return 0;
    }
  }
  return 1;
}

int MCS_DetectSys() {
  CommLog_Line(1, 2, "Detect system ... ");
  MCS_LogLine("MCS_DetectSys");
  MCS_LinkRecord& l = MCS_Link;
  // Ping answers that came with the connect's ping count.
  MCS_Receive_All();
  for (int i = 0; i < kDetectPings && l.gfp_found == 0; i++) MCS_Ping();
  auto fail = [](const std::string& text) {
    CommLog_Append(1, 2, text);
    CommLog_Led(1, 0);
    MCS_LogLine(text);
    return 0;
  };
  if (l.gfp_found == 0) return fail("GFP3 / GFP3-1 not found !");
  if (!MCS_Get_Configuration()) return fail("configurationn not found !");
  // The track state: the GFP reports stop or go.
  MCS_Frame answer, request = MCS_Request(kMcsSystem, uint16_t(l.own_hash), 4);
  MCS_PutU32(request, 0, uint32_t(l.gfp_uid));
  MCS_SendFrame(request);
  request.data[4] = kMcsSubTrackState;
  int abort = 0;
  if (!MCS_ReadFrameTout(kMcsAnswerMs, request, answer, abort)) {
    MCS_LogLine("MCS_DetectSys get track status TIMEOUT !");
    return 0;
  }
  CSInterfaceRecord& c = CS_Interface;
  c.output_on[0] = answer.data[4] == kMcsSubGo ? 1 : 0;
  MCS_ReadLocoList();
  c.firmware = uint64_t(l.cs_version);
  if (l.cs_version < kMcsMinFirmware) {
    CommLog_Append(1, 2, "CS2/3 firmware too old/wrong ! Update firmware !");
    CommLog_Led(1, 0);
    return 0;
  }
  c.system = 4;
  c.name = MCS_Device.name;
  c.hw_id = 0;
  c.link_open = 1;
  c.online = 1;
  c.functions = 31;
  c.output_on[1] = 0;
  c.outputs = 2;
  c.can_read_on_main = 0;
  System_LinkWatch(kMcsMeasureEveryMs);
  CommLog_Append(1, 2, "CS2/3 found");
  CommLog_Led(1, 1);
  return 1;
}

int MCS_Connect() {
  if (Settings.mcs_use == 0) return 0;
  ResetLink();
  const std::string lan = Settings.mcs_lan;
  LanConnectSteps steps;
  steps.open_line = "CS2/3 " + lan + " open  ... ";
  steps.ping_line = "CS2/3 ping ... ";
  steps.not_detected = "CS2/3 not detected !";
  steps.open = MCS_Open_Interface;
  steps.ping = MCS_Ping;
  steps.detect = MCS_DetectSys;
  steps.close = MCS_Close;
  steps.ping_ok = [] { return std::string("ok"); };
  steps.device_text = [] { return CS_Interface.name + " " + Version(int(CS_Interface.firmware)); };
  return System_ConnectLan(steps, lan);
}

void MCS_Close() {
  // The connection is closed, not only left: the station would keep a dead
  // member on its bus, and the socket would stay open until the program ends.
  MCS_Transport->Close();
  MCS_RxClear(MCS_RxBuffer);
  MCS_LinkLost = 0;
  if (CS_Interface.link_open) System_ResetRecord(CS_Interface);
}

void MCS_Poll() {
  if (MCS_LinkLost) {
    MCS_LinkLost = 0;
    MCS_LogLine("MCS_Poll link lost: connection released");
    CommLog_Line(1, 1, Lang(kTextConnectionFailed));
    CommLog_Led(1, 0);
    System_Release();
    return;
  }
  MCS_Receive_All();
  const int64_t now = Station_NowMs();
  if (!System_KeepAliveDue(kMcsMeasureEveryMs, MCS_LastSend)) return;
  // The measurement requests are the link's keep-alive: the station answers each, so a
  // station that has gone silent with its connection still open shows in the link watch,
  // also while the program's own frames keep the link busy.
  const MCS_LinkRecord& l = MCS_Link;
  int asked = 0;
  if (l.gfp_found == 1) {
    for (int slot : {l.slot_main, l.slot_volt, l.slot_prog}) {
      if (slot < 1 || slot >= kMcsChannelSlots || MCS_Channels[slot].number == 0) continue;
      MCS_Frame r = MCS_Request(kMcsSystem, uint16_t(l.own_hash), 6);
      MCS_PutU32(r, 0, uint32_t(l.gfp_uid));
      r.data[4] = kMcsSubStatus;
      r.data[5] = uint8_t(MCS_Channels[slot].number);
      MCS_SendFrame(r);
      asked = 1;
    }
  }
  if (asked) System_KeepAliveSent();
  MCS_LastSend = now;
}
