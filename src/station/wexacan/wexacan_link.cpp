// The VK40 link: open, identify, detect, close, send, receive, wait, keep alive.

#include <ctime>
#include <functional>

#include "base/app_state.h"
#include "base/log.h"
#include "base/settings.h"
#include "station/core/commlog.h"
#include "station/core/lan_connect.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/transport/udp.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_internal.h"

// Own network id, set by WEXACAN_Open and stamped on every frame WEXACAN_SendFrame sends.
uint16_t WEXACAN_OwnNID = 0;
// The station's network id, 0 until the dispatcher takes it from the station's identity message;
// WEXACAN_Close sends no log-off while it is 0.
uint16_t WEXACAN_StationNID = 0;
uint32_t WEXACAN_SysUID = 0;
uint16_t WEXACAN_AppCode = 0;
int WEXACAN_PortOpen = 0;
// 1 once WEXACAN_Ping read the station's full identity; WEXACAN_DetectSys then skips reading
// release and date.
int WEXACAN_IdentityRead = 0;
// While nonzero the dispatcher ignores the cab loco's speed and function reports;
// WEXACAN_DetectSys clears it.
int WEXACAN_LocoBusy = 0;
// Time of the last send; WEXACAN_KeepAlive measures its quiet spell from it.
int64_t WEXACAN_LastSend = 0;
// Time of the last programming information; a wait pass clears prog_state 1 once this is over 1000
// ms old, and WEXACAN_Open resets it to 0.
int64_t WEXACAN_InfoTime = 0;

static PosixUdp g_udp;
UdpTransport* WEXACAN_Transport = &g_udp;

void WEXACAN_Log(const std::string& text) { Log_Line(text); }
void WEXACAN_LogAdd(const std::string& text) { Log_Add(text); }

int WEXACAN_HasData(const WEXACAN_Message& m, int need) {
  if (m.len >= need) return 1;
  WEXACAN_Log("WEXACAN message too short " + WEXACAN_FormatFrame(m) + " (needs " + std::to_string(need) + ")");
  return 0;
}

uint16_t WEXACAN_ComputeOwnNID(int nidAuto, int nid, const std::string& ownIp) {
  // 0xC200 plus a number, kept to 16 bits: nid 5 gives 0xC205, while nid 0x3E00 wraps to 0. In
  // auto mode the number is the top byte of the parsed IPv4 value.
  if (nidAuto == 1) return uint16_t((0xC200 + (Net_ParseIPv4(ownIp) >> 24)) & 0xFFFF);
  return uint16_t((0xC200 + nid) & 0xFFFF);
}

uint32_t WEXACAN_StationUID() { return WEXACAN_SysUID; }

int WEXACAN_Open() {
  // Reset before any check, so a failed open still leaves the interface record reset and both
  // flags at 0.
  System_ResetRecord(CS_Interface);
  WEXACAN_OwnNID = WEXACAN_ComputeOwnNID(Settings.vk40_nid_auto, Settings.vk40_nid,
                                         Settings.vk40_nid_auto == 1 ? Net_GetAdapterIP(1) : "");
  WEXACAN_PortOpen = 0;
  WEXACAN_IdentityRead = 0;
  const std::string lan = Settings.vk40_lan;
  if (!Net_IsValidIPv4(lan)) {
    WEXACAN_Log("WEXACAN_Open invalid station address '" + lan + "' !");
    return 0;
  }
  NetEchoReply reply;
  // The ping result is only logged; an unanswered ping does not stop the open.
  if (Net_Ping(lan, &reply, nullptr, 1000))
    WEXACAN_Log("WEXACAN_Open ping network ok ! " + std::to_string(reply.rtt_ms) + "ms " +
                Net_IcmpStatusText(reply.status));
  else
    WEXACAN_Log("WEXACAN_Open ping network timeout ! " + Net_IcmpStatusText(reply.status));
  WEXACAN_LogAdd("WEXACAN_Open LAN " + lan + " r=" + std::to_string(Settings.vk40_port_recv) +
                 " s=" + std::to_string(Settings.vk40_port_send) + " ... ");
  if (!WEXACAN_Transport->OpenReceiver(Settings.vk40_port_send)) {
    WEXACAN_Log("send failed !");
    return 0;
  }
  if (!WEXACAN_Transport->OpenSender(lan, Settings.vk40_port_recv)) {
    WEXACAN_Log("recv failed !");
    // The receiver opened just before is closed again through the transport.
    WEXACAN_Transport->Close();
    return 0;
  }
  WEXACAN_Log("ok");
  // Only now may frames go out and come in: WEXACAN_SendFrame and the read loop do nothing while
  // link_open is 0.
  CS_Interface.link_open = 1;
  System_DropLogReset();
  WEXACAN_InfoTime = 0;
  // The first clock text after reopening cannot count as a restart, and stamping the last send now
  // keeps a keep-alive from being due at once.
  WEXACAN_ForgetStationClock();
  WEXACAN_LastSend = Station_NowMs();
  WEXACAN_OpenDebugLog();
  return 1;
}

void WEXACAN_SendFrame(WEXACAN_Message& m) {
  if (!CS_Interface.link_open) return;
  m.nid = WEXACAN_OwnNID;
  std::string d = WEXACAN_EncodeDatagram(m);
  if (Log_IsOpen()) WEXACAN_Log("-->>" + WEXACAN_FormatFrame(m));  // no dump built for a closed log
  WEXACAN_Transport->Send(reinterpret_cast<const uint8_t*>(d.data()), int(d.size()));
  WEXACAN_LastSend = Station_NowMs();
}

namespace {

constexpr const char* kReadFrame = "WEXACAN_ReadFrame";

// Takes datagrams until one is a message of the station, within the budget of
// the caller; foreign and malformed ones are dropped on the way.
int ReadFrameWithin(WEXACAN_Message& m, ReceiveBudget& budget) {
  if (!CS_Interface.link_open) return 0;
  // One buffer serves all calls. A length above its size means the datagram did not fit, and it is
  // dropped whole.
  static uint8_t buffer[kWexacanRecvBuffer];
  // Each datagram taken, dropped ones included, uses up budget, so a stream of foreign or
  // malformed datagrams still ends the loop.
  while (budget.Take()) {
    std::string from;
    int n = WEXACAN_Transport->Receive(buffer, kWexacanRecvBuffer, &from);
    if (n < 0) return 0;
    if (n > kWexacanRecvBuffer) {
      System_LogDropped(kReadFrame, std::string(kReadFrame) + " : datagram of " + std::to_string(n) +
                                        " bytes dropped (too long) !");
      continue;
    }
    // Only the configured station may talk to us.
    if (Net_ParseIPv4(from) != Net_ParseIPv4(Settings.vk40_lan)) {
      System_LogDropped(kReadFrame, std::string(kReadFrame) + " : datagram from " + from + " dropped (not the station)");
      continue;
    }
    switch (WEXACAN_DecodeDatagram(buffer, n, m)) {
      case kWexacanOk:
        // Each good frame from the station tells the link watch it was heard.
        System_LinkHeard();
        if (Log_IsOpen()) WEXACAN_Log("<-" + WEXACAN_FormatFrame(m));
        return 1;
      case kWexacanEmpty:
        // An empty frame ends the read with 0, where a malformed one lets the loop go on.
        System_LogDropped(kReadFrame, std::string(kReadFrame) + " : frame with size 0 !");
        return 0;
      default:
        System_LogDropped(kReadFrame, std::string(kReadFrame) + " : malformed frame of " + std::to_string(n) +
                                          " bytes dropped !");
        continue;
    }
  }
  return 0;
}

}  // namespace

int WEXACAN_ReadFrame(WEXACAN_Message& m) {
  ReceiveBudget budget;
  return ReadFrameWithin(m, budget);
}

// After a quiet spell, and whenever the station was not heard for a period: the program's
// own requests do not show that the station still answers. Also while a request waits, so
// that a station that froze is given up as soon as when nothing waits.
void WEXACAN_KeepAlive() {
  // Runs only once WEXACAN_DetectSys set online and a keep-alive is due. It sends the identity
  // request in mode 2 with the station's UID and 0x3000, and sending it stamps WEXACAN_LastSend
  // anew.
  if (CS_Interface.online != 1 || !System_KeepAliveDue(kWexacanKeepAliveMs, WEXACAN_LastSend)) return;
  WEXACAN_Message m;
  WEXACAN_InitFrame(m, 0x0A, 0x00, 2, 8);
  WEXACAN_PutU32(m, 0, WEXACAN_SysUID);
  WEXACAN_PutU16(m, 4, 0x3000);
  WEXACAN_SendFrame(m);
  System_KeepAliveSent();
}

namespace {

using AnswerTest = std::function<int(const WEXACAN_Message&)>;

// The wait's pass: one frame, dispatched; 1 once it is the awaited one. A frame of the
// request's kind that names something else is not taken, and the wait goes on.
std::function<int()> ReplyPass(const WEXACAN_Message& request, AnswerTest awaited, WEXACAN_Message& answer) {
  // Request and answer are held by reference, so the returned function is valid only while both
  // live, as they do within the waits below.
  return [&request, awaited = std::move(awaited), &answer] {
    WEXACAN_Message m;
    if (WEXACAN_ReadFrame(m)) {
      // Each frame is dispatched before the test, so unasked messages keep updating state during a
      // wait, and the awaited answer passes through the dispatcher too.
      WEXACAN_ProcessMessage(m);
      if (awaited(m)) {
        answer = m;
        return 1;
      }
      if (m.group == request.group && m.cmd == request.cmd && Log_IsOpen())
        WEXACAN_Log("WEXACAN answer not for the request " + WEXACAN_FormatFrame(request) + ", not taken");
    }
    // A programming state with no information for over 1000 ms is dropped, even while waiting for
    // something else.
    if (CS_Interface.prog_state == 1 && Station_NowMs() - WEXACAN_InfoTime > 1000) CS_Interface.prog_state = 0;
    WEXACAN_KeepAlive();
    return 0;
  };
}

AnswerTest AnswerTo(const WEXACAN_Message& request) {
  return [&request](const WEXACAN_Message& m) { return WEXACAN_IsAnswer(request, m); };
}

int SendAndWaitFor(WEXACAN_Message& request, int timeoutMs, AnswerTest awaited, WEXACAN_Message& answer,
                   int& abort) {
  const auto send = [&request] {
    // What already waits is dispatched before the request goes out, so a late answer to an earlier
    // request is not taken for this one.
    WEXACAN_DrainInput();
    WEXACAN_SendFrame(request);
  };
  return System_SendAndWait(send, timeoutMs, ReplyPass(request, std::move(awaited), answer), abort);
}

}  // namespace

int WEXACAN_WaitReply(int timeoutMs, const WEXACAN_Message& request, WEXACAN_Message& answer, int& abort) {
  return System_Wait(timeoutMs, ReplyPass(request, AnswerTo(request), answer), abort);
}

int WEXACAN_SendAndWaitReply(WEXACAN_Message& request, int timeoutMs, WEXACAN_Message& answer, int& abort) {
  return SendAndWaitFor(request, timeoutMs, AnswerTo(request), answer, abort);
}

int WEXACAN_SendAndWaitCvInfo(WEXACAN_Message& request, int timeoutMs, WEXACAN_Message& info, int& abort) {
  // Waits for the programming information that names the request, not for the request's own
  // answer.
  const AnswerTest isInfo = [&request](const WEXACAN_Message& m) { return WEXACAN_IsCvInfo(request, m); };
  return SendAndWaitFor(request, timeoutMs, isInfo, info, abort);
}

// What is waiting, within one receive budget: a flood waits for the next call.
void WEXACAN_DrainInput() {
  ReceiveBudget budget;
  WEXACAN_Message m;
  while (ReadFrameWithin(m, budget)) WEXACAN_ProcessMessage(m);
}

void WEXACAN_Poll() {
  // Each poll dispatches what waits, then sends a keep-alive if one is due.
  WEXACAN_DrainInput();
  WEXACAN_KeepAlive();
}

// Request and wait in one step; the answer lands in `answer`.
int WEXACAN_Ask(WEXACAN_Message& request, int timeoutMs, WEXACAN_Message& answer) {
  int abort = 0;
  return WEXACAN_SendAndWaitReply(request, timeoutMs, answer, abort);
}

namespace {

std::string Hex8(uint32_t v) { return Str_Format("%.8X", {v}); }

// The station's name as its identity message gave it; "VK40" until one arrived.
std::string StationName() { return CS_Interface.name.empty() ? "VK40" : CS_Interface.name; }

void LogIdentityBlock(const WEXACAN_Message& a) {
  // Offsets run up to byte 73; WEXACAN_Ping checks for 74 data bytes before calling this.
  WEXACAN_Log("  Options                  : 0x" + Hex8(WEXACAN_GetU32(a, 0)));
  WEXACAN_Log("  App.Code                 : 0x" + Hex8(WEXACAN_GetU32(a, 4)));
  WEXACAN_Log("  System Ip                : 0x" + Hex8(WEXACAN_GetU32(a, 8)));
  WEXACAN_Log("  VK40 NetWork Id (SysNId) : 0x" + Str_Format("%.4X", {WEXACAN_GetU16(a, 12)}));
  WEXACAN_Log("  VK40 Unique Id (SysUId)  : 0x" + Hex8(WEXACAN_GetU32(a, 14)));
  WEXACAN_Log("  System Name              : " + WEXACAN_BytesToText(a.data + 18, 32));
  WEXACAN_Log("  System Tick              : 0x" + Hex8(WEXACAN_GetU32(a, 50)));
  WEXACAN_Log("  Hardware Build           : 0x" + Hex8(WEXACAN_GetU32(a, 54)));
  uint32_t sw = WEXACAN_GetU32(a, 58), date = WEXACAN_GetU32(a, 62);
  WEXACAN_Log("  Software Build           : 0x" + Hex8(sw) + " - " + WEXACAN_VersionText(sw));
  WEXACAN_Log("  Software Date            : 0x" + Hex8(date) + " - " + WEXACAN_VersionShort(date));
  WEXACAN_Log("  Software Time            : 0x" + Hex8(WEXACAN_GetU32(a, 66)));
  WEXACAN_Log("  MiWi Build               : 0x" + Hex8(WEXACAN_GetU32(a, 70)));
}

}  // namespace

int WEXACAN_Ping() {
  WEXACAN_Message m, a;
  // First the extended open request with the program's name; a 74-byte answer gives firmware and
  // identity at once.
  WEXACAN_InitFrame(m, 0x1A, 0x06, 1, 17);
  WEXACAN_PutU32(m, 0, 0x100);
  m.data[4] = 0x67;
  m.data[5] = 0x04;
  m.data[6] = 0x32;
  m.data[7] = 0x52;
  WEXACAN_PutText(m, 8, kWexacanProgramName);
  uint32_t sw = 0, date = 0;
  if (WEXACAN_Ask(m, 500, a) && WEXACAN_HasData(a, 74)) {
    sw = WEXACAN_GetU32(a, 58);
    date = WEXACAN_GetU32(a, 62);
    // WEXACAN_DataClear and WEXACAN_DetectSys later compare this firmware value.
    CS_Interface.firmware = sw;
    WEXACAN_PortOpen = 1;
    WEXACAN_IdentityRead = 1;
    WEXACAN_Log("PORT OPEN CMD -> ok");
    LogIdentityBlock(a);
  } else {
    WEXACAN_IdentityRead = 0;
    WEXACAN_Log("PORT OPEN CMD -> Timeout");
  }
  if (WEXACAN_IdentityRead == 0) {
    WEXACAN_LogAdd("WEXACAN_Ping OpenPort : ");
    // Without that identity, the short open request is sent instead, with no wait for an answer.
    WEXACAN_InitFrame(m, 0x0A, 0x06, 1, 0);
    WEXACAN_SendFrame(m);
  } else {
    WEXACAN_LogAdd("WEXACAN_Ping : ");
  }
  WEXACAN_InitFrame(m, 0x0A, 0x00, 2, 0);
  // The dispatcher handles this answer and sets the station's NID, UID, application code and name,
  // which StationName below then uses. The return depends only on this answer.
  int answered = WEXACAN_Ask(m, 1000, a);
  // The station's name comes with the identity message that answers the ping.
  if (WEXACAN_IdentityRead == 1)
    System_DeviceText = StationName() + " " + WEXACAN_VersionText(sw) + " (" + WEXACAN_VersionShort(date) + ")";
  if (answered) {
    WEXACAN_Log(" -> ok (UID=0x" + Str_Format("%4X", {WEXACAN_SysUID}) + ")");
    WEXACAN_PortOpen = 1;
    return 1;
  }
  WEXACAN_Log(" -> Timeout");
  return 0;
}

int WEXACAN_ReadValue(int objectId, int tag, uint32_t& value) {
  WEXACAN_Message m, a;
  WEXACAN_InitFrame(m, 0x08, 0x08, 0, 4);
  WEXACAN_PutU16(m, 0, uint32_t(objectId));
  WEXACAN_PutU16(m, 2, uint32_t(tag));
  // Answers of other objects and tags are not taken: the one wait lasts as the three
  // waits they could use up.
  value = 0;
  // value is 0 after any failure; only an answer of at least 8 bytes gives the 32-bit word at
  // offset 4.
  if (!WEXACAN_Ask(m, 3000, a) || !WEXACAN_HasData(a, 8)) return 0;
  value = WEXACAN_GetU32(a, 4);
  return 1;
}

int WEXACAN_DetectSys() {
  CommLog_Line(1, 2, "Detect system ... ");
  WEXACAN_Log("WEXACAN_DetectSys");
  uint32_t v = 0;
  // A missing hardware id is only logged and does not fail the detection.
  if (WEXACAN_ReadValue(WEXACAN_StationNID, 1, v)) {
    CS_Interface.hw_id = v;
    WEXACAN_Log("  get hardware ok (" + Hex8(v) + ")");
  } else {
    WEXACAN_Log("  get hardware tout");
  }
  int failed = 0;
  // Release and date are asked only when the ping did not already read the identity; either read
  // failing fails the detection.
  if (WEXACAN_IdentityRead == 0) {
    System_DeviceText = "-";
    if (WEXACAN_ReadValue(WEXACAN_StationNID, 2, v)) {
      CS_Interface.firmware = v;
      System_DeviceText = StationName() + " " + WEXACAN_VersionText(v);
      if (v >= kWexacanMinFirmware)
        WEXACAN_Log("  get software release ok (" + WEXACAN_VersionText(v) + " - " + Hex8(v) + ")");
      else
        WEXACAN_Log("  get software release wrong firmware (" + Hex8(v) + " / " + System_DeviceText + ")");
      if (WEXACAN_ReadValue(WEXACAN_StationNID, 3, v)) {
        System_DeviceText += " (" + WEXACAN_VersionShort(v) + ")";
        WEXACAN_Log("  get software date " + WEXACAN_VersionShort(v) + " ok !");
      } else {
        WEXACAN_Log("  get software date tout");
        failed = 1;
      }
    } else {
      WEXACAN_Log("  get software release tout");
      failed = 1;
    }
  }
  if (failed) return 0;
  // Too old firmware fails the detection whichever way the release was read; above, the same
  // minimum only chose the log line.
  if (CS_Interface.firmware < kWexacanMinFirmware) {
    CommLog_Append(1, 2, StationName() + " firmware too old/wrong ! Update firmware !");
    CommLog_Led(1, 0);
    return 0;
  }
  // From here the link counts as online, which lets WEXACAN_KeepAlive send, and the link watch
  // uses the keep-alive period.
  CS_Interface.system = 2;
  CS_Interface.link_open = 1;
  CS_Interface.online = 1;
  CS_Interface.functions = 31;
  System_LinkWatch(kWexacanKeepAliveMs);
  CommLog_Append(1, 2, StationName() + " found");
  CommLog_Led(1, 1);

  WEXACAN_Message m, a;
  // Name, date and time are set next; each failure is only logged and the detection still
  // succeeds.
  WEXACAN_InitFrame(m, 0x07, 0x21, 1, 21);
  WEXACAN_PutU16(m, 0, WEXACAN_OwnNID);
  WEXACAN_PutText(m, 12, kWexacanProgramName);
  WEXACAN_Log(WEXACAN_Ask(m, 1000, a) ? "  set name extended ok" : "  set name extended tout");

  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Tag 5 carries day, month and four-digit year; tm counts months from 0 and years from 1900,
  // hence the additions.
  WEXACAN_InitFrame(m, 0x08, 0x08, 1, 8);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, 5);
  m.data[4] = uint8_t(tm.tm_mday);
  m.data[5] = uint8_t(tm.tm_mon + 1);
  WEXACAN_PutU16(m, 6, uint32_t(tm.tm_year + 1900));
  WEXACAN_Log(WEXACAN_Ask(m, 1000, a) ? "  set date ok" : "  set date tout");

  WEXACAN_InitFrame(m, 0x08, 0x08, 1, 8);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, 6);
  // Tag 6 carries seconds, minutes and hours at bytes 5 to 7; byte 4 is not set here.
  m.data[5] = uint8_t(tm.tm_sec);
  m.data[6] = uint8_t(tm.tm_min);
  m.data[7] = uint8_t(tm.tm_hour);
  WEXACAN_Log(WEXACAN_Ask(m, 1000, a) ? "  set time ok" : "  set time tout");

  if (WEXACAN_AppCode == 0x1001) {
    CS_Interface.outputs = 1;
    WEXACAN_Log(StationName() + " detected !");
  } else {
    CS_Interface.outputs = 2;
  }
  WEXACAN_LocoBusy = 0;
  return 1;
}

int WEXACAN_Connect() {
  // With the station switched off in the settings, nothing is opened and 0 returns.
  if (Settings.vk40_use == 0) return 0;
  const std::string lan = Settings.vk40_lan;
  LanConnectSteps steps;
  steps.open_line = "VK40 " + lan + " open port  ... ";
  steps.ping_line = "VK40 ping ... ";
  steps.not_detected = "VK40 not detected !";
  steps.open = WEXACAN_Open;
  steps.ping = WEXACAN_Ping;
  steps.detect = WEXACAN_DetectSys;
  steps.close = WEXACAN_Close;
  steps.ping_ok = [] { return "ok (VK40 UID=0x" + Str_Format("%4X", {WEXACAN_SysUID}) + ")"; };
  steps.device_text = [] { return System_DeviceText; };   // described by the ping and detection
  // The steps run through the common LAN connect; the device text is read from System_DeviceText,
  // which WEXACAN_Ping and WEXACAN_DetectSys build.
  return System_ConnectLan(steps, lan);
}

void WEXACAN_Close() {
  if (!CS_Interface.link_open) return;
  // The log-off names the station, so it is skipped while the station id is unknown.
  if (WEXACAN_PortOpen == 1 && WEXACAN_StationNID == 0) {
    WEXACAN_Log("WEXACAN_Close - station id unknown: no log off");
  } else if (WEXACAN_PortOpen == 1) {
    // Leaving programming mode waits for the station: only worth it when the
    // mode was set and the station still answers. Window events stay queued.
    if (CS_Interface.prog_track_active == 1 && System_LinkHeardWithin(kWexacanCloseHeardMs)) {
      int pump = CS_PumpEvents;
      CS_PumpEvents = 0;
      WEXACAN_ProgTrack(0);
      CS_PumpEvents = pump;
    }
    WEXACAN_LogAdd("WEXACAN_Close - log off ");
    WEXACAN_Message m;
    WEXACAN_InitFrame(m, 0x0A, 0x07, 1, 2);
    WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
    WEXACAN_SendFrame(m);
  }
  WEXACAN_PortOpen = 0;
  WEXACAN_Transport->Close();
  System_ResetRecord(CS_Interface);
  WEXACAN_CloseDebugLog();
}
