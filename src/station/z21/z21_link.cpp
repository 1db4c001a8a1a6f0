// The Z21 link: open, detect, close, send, receive, wait, keep alive, power
// and stop.

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "station/core/commlog.h"
#include "station/core/lan_connect.h"
#include "station/core/link_rules.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/transport/udp.h"
#include "station/z21/z21.h"

using std::to_string;

namespace {
constexpr int kTextStationRestarted = 1983;  // the log's line of a restart the keep-alive found
}  // namespace

// Shared by NextPacket and ReadFrameWithin. Open_Interface and Close clear `pending`, so no rest
// of an older datagram is ever split after the link changes.
Z21RxBuffer RocoZ21_RxBuffer;
int64_t RocoZ21_LastSend = 0;
// Set by RocoZ21_SetLoco while it sends. While it is 1, Dispatch leaves the cab's loco record
// alone, and DetectSys and Close reset it.
int RocoZ21_DriveBusy = 0;
// 1 from a CV access until Poll leaves the programming track, once kZ21ProgLeaveMs have passed
// since RocoZ21_ProgUseTick.
int RocoZ21_ProgUse = 0;
int64_t RocoZ21_ProgUseTick = 0;
int RocoZ21_Restarted = 0;

// The default transport. RocoZ21_Transport points here unless a test puts another in first.
static PosixUdp g_udp;
UdpTransport* RocoZ21_Transport = &g_udp;

void RocoZ21_LogLine(const std::string& text) { Log_Line(text); }
void RocoZ21_LogAppend(const std::string& text) { Log_Add(text); }

// A closed link sends nothing. Every send stamps RocoZ21_LastSend, so Poll's keep-alive interval
// counts from the last packet of any kind.
void RocoZ21_SendFrame(const RocoZ21_Packet& p) {
  if (!CS_Interface.link_open) return;
  std::string bytes = RocoZ21_Encode(p);
  RocoZ21_LogLine("-->>" + RocoZ21_Format_Packet(p));
  RocoZ21_Transport->Send(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
  RocoZ21_LastSend = Station_NowMs();
}

namespace {

constexpr const char* kReadFrame = "RocoZ21_ReadFrame";

void Dropped(const std::string& text) { System_LogDropped(kReadFrame, std::string(kReadFrame) + " : " + text); }

// The next packet of the datagram in the receive area; 0 when it holds none
// (any rest that cannot be split is dropped). Packets with a wrong checksum
// and oversized ones are skipped.
int NextPacket(RocoZ21_Packet& p, const char*& prefix) {
  Z21RxBuffer& rx = RocoZ21_RxBuffer;
  // Each pass takes one packet at `offset`. The "<-!" prefix marks the second and later packets of
  // one datagram in the log.
  while (rx.pending) {
    int at = rx.offset, next = 0;
    prefix = at == 0 ? "<-" : "<-!";
    int r = RocoZ21_Split(rx.bytes, rx.count, at, p, next);
    // Fewer than 4 bytes left, or a length field below 4 or past the datagram's end, cannot be
    // split. The rest of the datagram is dropped and the datagram counts as used up.
    if (r == kZ21BadLength) {
      rx.pending = 0;
      if (at < rx.count)
        Dropped("DataLen does not fit at byte " + to_string(at) + " of " + to_string(rx.count) + ": " +
                to_string(rx.count - at) + " bytes dropped !");
      return 0;
    }
    // The offset moves on before the too-long and checksum checks. A skipped packet thus never
    // stalls the loop. Example: in a 10-byte datagram whose first length field is 6, `next` is 6
    // and `pending` stays 1 for the 4 bytes left.
    rx.offset = next;
    rx.pending = next < rx.count;
    if (r == kZ21TooLong) {
      Dropped("packet of " + to_string(next - at) + " bytes dropped (too long) !");
      continue;
    }
    // Only LAN_X packets (header 0x40) carry an XOR byte.
    if (p.header == 0x40 && !RocoZ21_XorValid(p)) {
      Dropped("checksum wrong, dropped " + RocoZ21_Format_Packet(p));
      continue;
    }
    return 1;
  }
  return 0;
}

// Takes one packet: the next of the current datagram, else from new
// datagrams within the caller's budget. Datagrams that are not the station's
// or too long are dropped on the way.
int ReadFrameWithin(RocoZ21_Packet& p, ReceiveBudget& budget) {
  // While the link is closed, nothing is read, not even the rest of a datagram.
  if (!CS_Interface.link_open) return 0;
  Z21RxBuffer& rx = RocoZ21_RxBuffer;
  const char* prefix = "<-";
  while (true) {
    if (NextPacket(p, prefix)) {
      System_LinkHeard();
      RocoZ21_LogLine(prefix + RocoZ21_Format_Packet(p));
      return 1;
    }
    // Each new datagram costs one unit of the caller's budget. When Take fails, the read ends with
    // 0, even though more may wait on the socket.
    if (!budget.Take()) return 0;
    std::string from;
    int port = 0;
    // The datagram goes straight into the receive area. This is safe only because NextPacket just
    // reported it empty (`pending` 0).
    int n = RocoZ21_Transport->Receive(rx.bytes, kZ21DatagramMax, &from, &port);
    if (n < 0) return 0;
    if (n > kZ21DatagramMax) {
      Dropped("datagram of " + to_string(n) + " bytes dropped (too long) !");
      continue;
    }
    // The sender must be the configured station address, compared as parsed IPv4, and port
    // kZ21Port. Anything else is dropped before its size is looked at.
    if (Net_ParseIPv4(from) != Net_ParseIPv4(Settings.z21_lan) || port != kZ21Port) {
      Dropped("datagram from " + from + ":" + to_string(port) + " dropped (not the station)");
      continue;
    }
    if (n == 0) {
      Dropped("empty datagram dropped !");
      continue;
    }
    // A new datagram starts at offset 0. `pending` makes the next loop split it.
    rx.count = n;
    rx.offset = 0;
    rx.pending = 1;
  }
}

}  // namespace

// Each call gets a fresh budget, so a single read takes at most what one budget allows.
int RocoZ21_ReadFrame(RocoZ21_Packet& p) {
  ReceiveBudget budget;
  return ReadFrameWithin(p, budget);
}

// Example: Expect(0x40, 0x61, 1) matches a LAN_X packet 61 01 but not 61 00. An 0xEF expectation
// matches any loco's report, and other headers match on the header alone.
int RocoZ21_Matches(const RocoZ21_Packet& got, const RocoZ21_Packet& expected) {
  if (got.header != expected.header) return 0;
  if (got.header != 0x40) return 1;
  if (got.len < 1 || got.data[0] != expected.data[0]) return 0;
  if (expected.data[0] == 0xEF) return 1;
  return got.len >= 2 && got.data[1] == expected.data[1];
}

// Every packet read during the wait is dispatched before it is compared. Broadcasts therefore
// still update the state, and packets that do not match are used up, not kept for a later wait.
int RocoZ21_WaitReply(int timeoutMs, const RocoZ21_Packet& expected, RocoZ21_Packet& reply, int& abort) {
  RocoZ21_Packet p;
  return System_Wait(
      timeoutMs,
      [&] {
        if (!RocoZ21_ReadFrame(p)) return 0;
        RocoZ21_Dispatch(p);
        if (!RocoZ21_Matches(p, expected)) return 0;
        reply = p;
        return 1;
      },
      abort);
}

// What is waiting, within one receive budget: a flood waits for the next call.
void RocoZ21_DrainInput() {
  // One budget for the whole loop, unlike repeated RocoZ21_ReadFrame calls.
  ReceiveBudget budget;
  RocoZ21_Packet p;
  while (ReadFrameWithin(p, budget)) RocoZ21_Dispatch(p);
}

namespace {

// Sends and waits for the answer that looks like `expected`.
int Ask(const RocoZ21_Packet& request, const RocoZ21_Packet& expected, int timeoutMs, RocoZ21_Packet& reply) {
  // The abort flag is local: nothing outside can end this wait early.
  int abort = 0;
  RocoZ21_SendFrame(request);
  return RocoZ21_WaitReply(timeoutMs, expected, reply, abort);
}

// `len` is 2 so that Matches may read DB0. For headers other than 0x40, only the header counts.
RocoZ21_Packet Expect(uint16_t header, uint8_t xheader = 0, uint8_t db0 = 0) {
  RocoZ21_Packet e = RocoZ21_Simple(header);
  e.len = 2;
  e.data[0] = xheader;
  e.data[1] = db0;
  return e;
}

std::string Hex8(uint32_t v) { return Str_Format("%.8X", {v}); }

// Serial number request; 1 and the number when answered within 1000 ms.
int SerialNumber(uint32_t& serial) {
  RocoZ21_Packet a;
  if (!Ask(RocoZ21_Simple(0x10), Expect(0x10), 1000, a)) return 0;
  // An answer shorter than 4 bytes still counts as answered, with serial 0.
  serial = a.len >= 4 ? RocoZ21_GetU32(a, 0) : 0;
  return 1;
}

}  // namespace

int RocoZ21_Open_Interface() {
  // The record is reset first, so every failure below leaves it reset.
  System_ResetRecord(CS_Interface);
  const std::string lan = Settings.z21_lan;
  RocoZ21_LogLine("RocoZ21_Open_Interface LAN port=" + to_string(kZ21Port));
  NetEchoReply reply;
  if (Net_Ping(lan, &reply, nullptr, 1000)) {
    RocoZ21_LogLine("RocoZ21_Open_Interface ping network ok ! " + to_string(reply.rtt_ms) + "ms " +
                    Net_IcmpStatusText(reply.status));
  } else if (reply.status == kIcmpGeneralFailure) {
    // No echo facility on this machine: the station may still be there.
    RocoZ21_LogLine("RocoZ21_Open_Interface ping not possible here, going on ! " + Net_IcmpStatusText(reply.status));
  } else {
    RocoZ21_LogLine("RocoZ21_Open_Interface ping network timeout ! " + Net_IcmpStatusText(reply.status));
    return 0;
  }
  RocoZ21_LogAppend("RocoZ21_Open_Interface LAN " + lan + " ... ");
  // Both the receiver and the sender must open. If either fails, the transport is closed as a
  // whole.
  if (!RocoZ21_Transport->OpenReceiver(0) || !RocoZ21_Transport->OpenSender(lan, kZ21Port)) {
    RocoZ21_Transport->Close();
    RocoZ21_LogLine("open network connection failed !");
    return 0;
  }
  RocoZ21_LogLine("ok");
  System_DropLogReset();
  RocoZ21_RxBuffer.pending = 0;
  // `link_open` must be set before draining, because ReadFrameWithin reads nothing while it is 0.
  // The drain dispatches whatever was queued before the log-on, and `pending` is cleared again so
  // that no half-taken datagram is split later.
  CS_Interface.link_open = 1;
  RocoZ21_DrainInput();
  RocoZ21_RxBuffer.pending = 0;
  // The keep-alive interval counts from the opening.
  RocoZ21_LastSend = Station_NowMs();
  RocoZ21_ProgUse = 0;
  RocoZ21_Restarted = 0;
  return 1;
}

int RocoZ21_Ping() {
  uint32_t serial = 0;
  if (SerialNumber(serial)) {
    RocoZ21_LogLine("RocoZ21_Ping serial number=" + Hex8(serial));
    return 1;
  }
  RocoZ21_LogLine("RocoZ21_Ping serial number TIMEOUT !");
  return 0;
}

int RocoZ21_DetectSys() {
  RocoZ21_DriveBusy = 0;
  CommLog_Line(1, 2, "Detect system ... ");
  RocoZ21_LogLine("RocoZ21_DetectSys");
  uint32_t serial = 0;
  if (!SerialNumber(serial)) {
    RocoZ21_LogLine("RocoZ21_DetectSys serial number TIMEOUT !");
    return 0;
  }
  // `hw_id` holds the serial number only until the hardware answer overwrites it with the hardware
  // type.
  CS_Interface.hw_id = serial;
  RocoZ21_LogLine("RocoZ21_DetectSys serial number=" + Hex8(serial));
  RocoZ21_Packet a;
  // The answer needs 6 bytes: the type in bytes 0 to 3 and the firmware in bytes 4 and 5.
  if (!Ask(RocoZ21_Simple(0x1A), Expect(0x1A), 1000, a) || a.len < 6) {
    RocoZ21_LogLine("RocoZ21_DetectSys hardware TIMEOUT !");
    return 0;
  }
  uint32_t hwType = RocoZ21_GetU32(a, 0);
  CS_Interface.hw_id = hwType;
  CS_Interface.outputs = 0;
  Z21HardwareInfo hw = RocoZ21_Hardware(hwType);
  CS_Interface.name = hw.name;
  CS_Interface.outputs = hw.outputs;
  // Example: bytes 0x40, 0x01 give 0 + 40 + 100 = 140, shown as "1.40".
  int v = RocoZ21_FirmwareValue(a.data[4], a.data[5]);
  CS_Interface.firmware = uint64_t(v);
  RocoZ21_LogLine("RocoZ21_DetectSys hardware=" + CS_Interface.name + " software=" + RocoZ21_FirmwareText(v) + " " +
                  to_string(v));
  if (v < kZ21MinFirmware) {
    CommLog_Append(1, 2, "Z21 firmware too old/wrong ! Update firmware !");
    CommLog_Led(1, 0);
    return 0;
  }
  CS_Interface.system = 3;
  CS_Interface.link_open = 1;
  CS_Interface.online = 1;
  CS_Interface.functions = 31;
  System_LinkWatch(kZ21KeepAliveMs);
  CommLog_Append(1, 2, "Z21 found");
  CommLog_Led(1, 1);
  // Logs this client on for the broadcasts in kZ21BroadcastFlags, then sends header 0x85. Its
  // answer, like every packet, reaches Dispatch through later reads.
  RocoZ21_SendFrame(RocoZ21_BroadcastFlags(kZ21BroadcastFlags));
  RocoZ21_SendFrame(RocoZ21_Simple(0x85));
  return 1;
}

int RocoZ21_Connect() {
  // A disabled Z21 returns 0 without logging. Otherwise the open, ping, detect and close steps go
  // to System_ConnectLan together with their log texts.
  if (Settings.z21_use == 0) return 0;
  const std::string lan = Settings.z21_lan;
  LanConnectSteps steps;
  steps.open_line = "Z21 " + lan + " open  ... ";
  steps.ping_line = "Z21 ping ... ";
  steps.not_detected = "Z21 not detected !";
  steps.open = RocoZ21_Open_Interface;
  steps.ping = RocoZ21_Ping;
  steps.detect = RocoZ21_DetectSys;
  steps.close = RocoZ21_Close;
  steps.ping_ok = [] { return std::string("ok"); };
  steps.device_text = [] { return CS_Interface.name + " " + RocoZ21_FirmwareText(int(CS_Interface.firmware)); };
  return System_ConnectLan(steps, lan);
}

void RocoZ21_Close() {
  if (!CS_Interface.link_open) return;
  // Leaving programming mode and the log-off (0x30) both come before the transport closes.
  // SendFrame needs `link_open`, which the reset at the end clears.
  RocoZ21_ProgTrack(0);
  RocoZ21_LogAppend("RocoZ21_Close - log off ");
  RocoZ21_SendFrame(RocoZ21_Simple(0x30));
  RocoZ21_Transport->Close();
  RocoZ21_RxBuffer.pending = 0;
  RocoZ21_ProgUse = 0;
  RocoZ21_DriveBusy = 0;
  System_ResetRecord(CS_Interface);
}

namespace {

// A restarted station holds neither this client's broadcasts nor any loco's drive or functions:
// the client logs on again, nothing the cab knew of any loco's functions stays, and the cab's
// loco is read anew, so the cab shows what the fresh station holds.
void TakeRestart() {
  // The flag is cleared first, so a restart is taken once per report.
  RocoZ21_Restarted = 0;
  RocoZ21_LogLine("RocoZ21 station restarted: broadcast flags lost, logging on again");
  CommLog_Line(1, 1, Lang(kTextStationRestarted));
  CS_Interface.prog_track_active = 0;
  CS_Interface.prog_state = 0;
  CS_Interface.status_dirty = 1;
  RocoZ21_ProgUse = 0;
  RocoZ21_SendFrame(RocoZ21_BroadcastFlags(kZ21BroadcastFlags));
  RocoZ21_SendFrame(RocoZ21_Simple(0x85));
  Loco_ForgetFunctions();
  System_GetLoco();
  Loco_State.display_dirty = 1;
}

}  // namespace

void RocoZ21_Poll() {
  // Draining first lets a broadcast-flags answer read in this call trigger the restart handling in
  // the same call.
  RocoZ21_DrainInput();
  if (RocoZ21_Restarted) TakeRestart();
  // The keep-alive asks for this client's broadcast flags too: a station restarted since
  // answers with none.
  if (System_KeepAliveDue(kZ21KeepAliveMs, RocoZ21_LastSend)) {
    RocoZ21_SendFrame(RocoZ21_Simple(0x51));
    // Along with the flags question, the keep-alive asks for RailCom data of the cab's loco;
    // Dispatch takes only reports for that address.
    RocoZ21_SendFrame(RocoZ21_RailComGet(Loco_State.address));
    System_KeepAliveSent();
  }
  // Example: a CV read ending at tick 10000 leaves the programming track on the first poll after
  // tick 14000.
  if (RocoZ21_ProgUse == 1 && Station_NowMs() - RocoZ21_ProgUseTick > kZ21ProgLeaveMs) RocoZ21_ProgTrack(0);
}

// The output number is not used. The reply awaited is LAN_X 81 00.
int RocoZ21_E_Stop(int, int& abort) {
  RocoZ21_Packet a;
  RocoZ21_SendFrame(RocoZ21_Stop());
  if (RocoZ21_WaitReply(1000, Expect(0x40, 0x81, 0x00), a, abort)) {
    RocoZ21_LogLine("RocoZ21_E_Stop sent !");
    return 1;
  }
  RocoZ21_LogLine("RocoZ21_E_Stop TIMEOUT !");
  return 0;
}

int RocoZ21_TrackPwr(int, int on, int& abort) {
  RocoZ21_Packet a;
  // Any value other than 1 means off. The awaited reply is 61 with DB0 equal to that value, for
  // example 61 01 after switching on.
  on = on == 1 ? 1 : 0;
  RocoZ21_SendFrame(RocoZ21_TrackPower(on));
  if (RocoZ21_WaitReply(1000, Expect(0x40, 0x61, uint8_t(on)), a, abort)) {
    RocoZ21_LogLine("RocoZ21_TrackPwr sent ! t=" + to_string(on));
    return 1;
  }
  RocoZ21_LogLine("RocoZ21_TrackPwr TIMEOUT !");
  return 0;
}
