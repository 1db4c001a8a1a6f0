// The CS2/3 link: open, send, receive (whole frames from the TCP stream), the
// wait for an answer, ping, track power, emergency stop, programming-track mode
// and the scaling of measured values.

#include <random>
#include <set>

#include "base/log.h"
#include "base/settings.h"
#include "station/core/link_rules.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/transport/tcp.h"

using std::to_string;

MCS_LinkRecord MCS_Link;
MCS_DeviceRecord MCS_Device;
MCS_Channel MCS_Channels[kMcsChannelSlots];
McsRxBuffer MCS_RxBuffer;
int64_t MCS_LastSend = 0;
int MCS_LinkLost = 0;

static PosixTcp g_tcp;
TcpTransport* MCS_Transport = &g_tcp;

void MCS_LogLine(const std::string& text) { Log_Line(text); }
void MCS_LogAppend(const std::string& text) { Log_Add(text); }

namespace {

constexpr const char* kReadFrame = "MCS_ReadFrame";
constexpr int kSentKept = 16;  // our last frames, to tell an echo of ours from a hash collision

// A ring of our last 16 encoded frames as 13-byte strings. g_sentNext is the slot overwritten
// next.
std::string g_sent[kSentKept];
int g_sentNext = 0;
// Every hash received since the link opened. A new own hash avoids all of them.
std::set<uint16_t> g_hashesSeen;

// Only the first loss after an open logs. Clearing link_open stops further sends and reads, and
// MCS_LinkLost stays set until the next open.
void LinkLost(const std::string& where) {
  if (!CS_Interface.link_open) return;
  MCS_LogLine(where + " connection to the CS2/3 lost !");
  CS_Interface.link_open = 0;
  MCS_LinkLost = 1;
}

// All 13 bytes are compared. A cleared slot is empty, so it never matches.
int IsCopyOfOurs(const uint8_t* bytes) {
  const std::string b(reinterpret_cast<const char*>(bytes), kMcsWireSize);
  for (const std::string& s : g_sent)
    if (s == b) return 1;
  return 0;
}

// Another member sends requests with our hash: we take a new one of the valid
// pattern that no member has used yet.
void HashCollision() {
  // The generator is seeded once from the clock and keeps its state across collisions.
  static std::mt19937 random(uint32_t(Station_NowMs()) ^ 0x5A17u);
  const uint16_t old = uint16_t(MCS_Link.own_hash);
  uint16_t h = old;
  // At most 1000 draws. If every draw was the old hash or a seen one, the last draw is taken
  // anyway.
  for (int i = 0; i < 1000 && (h == old || g_hashesSeen.count(h)); i++) h = MCS_HashFromRandom(random());
  MCS_Link.own_hash = h;
  MCS_LogLine("MCS_ReadFrame we got our hash back !!! 0x" + Str_Format("%.4X", {int(old)}) + " => new hash 0x" +
              Str_Format("%.4X", {int(h)}));
}

// Takes one frame within the caller's budget: from the buffer, else from a new read.
int ReadFrameWithin(MCS_Frame& f, ReceiveBudget& budget) {
  McsRxBuffer& rx = MCS_RxBuffer;
  while (CS_Interface.link_open) {
    uint8_t bytes[kMcsWireSize];
    int first = 0;
    std::string line;
    // Whole frames left from an earlier read are handed out before the socket is read again.
    if (MCS_RxTake(rx, bytes, first, line)) {
      if (!line.empty()) MCS_LogLine(line);
      // A frame with a dlc above 8 is logged and skipped, and the loop goes on to the next one.
      if (!MCS_ParseFrame(bytes, f)) {
        System_LogDropped(kReadFrame, std::string(kReadFrame) + " frame of dlc " + to_string(f.dlc) +
                                          " dropped " + MCS_FormatFrame(f));
        continue;
      }
      // "<-!" marks frames after the first of one read.
      MCS_LogLine((first ? "<-" : "<-!") + MCS_FormatFrame(f));
      System_LinkHeard();
      // Streams come with the hash of their request, whoever sends them.
      if (f.hash == MCS_Link.own_hash && f.response == 0 && f.command != kMcsConfigStream && !IsCopyOfOurs(bytes))
        HashCollision();
      // Recorded after the collision check, so the seen set also covers our own hash.
      g_hashesSeen.insert(f.hash);
      return 1;
    }
    // Each socket read takes from the caller's budget; once it is spent, the call returns 0
    // without reading.
    if (!budget.Take()) return 0;
    int n = MCS_Transport->Receive(MCS_RxReadPos(rx), MCS_RxRoom(rx));
    // A negative count closes the link for every caller.
    if (n < 0) {
      LinkLost(kReadFrame);
      return 0;
    }
    // A read of 0 bytes ends this call with 0 and leaves the link open.
    if (n == 0) return 0;
    MCS_RxAdded(rx, n);
  }
  return 0;
}

}  // namespace

void MCS_SendBytes(const uint8_t* bytes, int count) {
  if (!CS_Interface.link_open) return;
  if (MCS_Transport->Send(bytes, count) < 0) LinkLost("MCS_SendBytes");
}

// The bytes are remembered before sending, so an echo is recognised when it comes back.
void MCS_SendFrame(const MCS_Frame& f) {
  if (!CS_Interface.link_open) return;
  uint8_t bytes[kMcsWireSize];
  MCS_EncodeFrame(f, bytes);
  MCS_LogLine("-->>" + MCS_FormatFrame(f));
  g_sent[g_sentNext] = std::string(reinterpret_cast<const char*>(bytes), kMcsWireSize);
  g_sentNext = (g_sentNext + 1) % kSentKept;
  MCS_SendBytes(bytes, kMcsWireSize);
  MCS_LastSend = Station_NowMs();
}

// Each call gets a fresh budget.
int MCS_ReadFrame(MCS_Frame& f) {
  ReceiveBudget budget;
  return ReadFrameWithin(f, budget);
}

// Every frame goes to the handler until none arrives within the budget or the link closes.
void MCS_Receive_All() {
  ReceiveBudget budget;
  MCS_Frame f;
  while (CS_Interface.link_open && ReadFrameWithin(f, budget)) MCS_HandleCommand(f);
}

// The poll returns 1 on a match, -1 once the link has closed and 0 to keep waiting. Each frame
// passes the handler before matching, so pings and reports are served during the wait.
int MCS_ReadFrameToutHash(int timeoutMs, const MCS_Frame& request, uint16_t requestHash, MCS_Frame& answer,
                          int& abort) {
  MCS_Frame f;
  return System_Wait(
      timeoutMs,
      [&] {
        ReceiveBudget budget;
        while (ReadFrameWithin(f, budget)) {
          MCS_HandleCommand(f);
          if (MCS_AnswerMatches(request, f, requestHash)) {
            answer = f;
            return 1;
          }
        }
        return CS_Interface.link_open ? 0 : -1;
      },
      abort);
}

int MCS_ReadFrameTout(int timeoutMs, const MCS_Frame& request, MCS_Frame& answer, int& abort) {
  // The hash is the current own hash, which a collision may have changed since the request was
  // built.
  return MCS_ReadFrameToutHash(timeoutMs, request, uint16_t(MCS_Link.own_hash), answer, abort);
}

int MCS_Open_Interface() {
  System_ResetRecord(CS_Interface);
  const std::string lan = Settings.mcs_lan;
  MCS_LogLine("MCS_Open_Interface LAN port=" + to_string(kMcsPort));
  NetEchoReply reply;
  // Waits up to 1000 ms for an echo before any TCP connect.
  if (Net_Ping(lan, &reply, nullptr, 1000)) {
    MCS_LogLine("MCS_Open_Interface ping network ok ! " + to_string(reply.rtt_ms) + "ms " +
                Net_IcmpStatusText(reply.status));
  } else if (reply.status == kIcmpGeneralFailure) {
    // No echo facility on this machine: the station may still be there.
    MCS_LogLine("MCS_Open_Interface ping not possible here, going on ! " + Net_IcmpStatusText(reply.status));
  } else {
    MCS_LogLine("MCS_Open_Interface ping network timeout ! " + Net_IcmpStatusText(reply.status));
    return 0;
  }
  MCS_LogAppend("MCS_Open_Interface LAN " + lan + " ... ");
  // If the connect cannot start, state stays -1 and the open fails.
  int state = -1, abort = 0;
  if (MCS_Transport->StartConnect(lan, kMcsPort))
    System_Wait(
        kTcpConnectTimeoutMs,
        [&] {
          // A nonzero state ends the wait, and only 1 counts as connected.
          state = MCS_Transport->ConnectState();
          return state != 0 ? 1 : 0;
        },
        abort);
  if (state != 1) {
    MCS_Transport->Close();
    MCS_LogLine(abort ? "open network connection user abort !" : "open network connection failed !");
    return 0;
  }
  MCS_LogLine("ok");
  // Per-connection state is reset before link_open is set, so bytes, echoes and hashes of an
  // earlier connection don't carry over.
  System_DropLogReset();
  MCS_RxClear(MCS_RxBuffer);
  MCS_LinkLost = 0;
  g_hashesSeen.clear();
  for (std::string& s : g_sent) s.clear();
  CS_Interface.link_open = 1;
  MCS_LastSend = Station_NowMs();
  return 1;
}

int MCS_Ping() {
  MCS_Frame answer, request = MCS_Request(kMcsPing, uint16_t(MCS_Link.own_hash), 0);
  int abort = 0;
  MCS_SendFrame(request);
  if (MCS_ReadFrameTout(kMcsPingMs, request, answer, abort)) {
    MCS_LogLine("MCS_Ping ok");
    return 1;
  }
  MCS_LogLine("MCS_Ping TIMEOUT !");
  return 0;
}

namespace {

// Stop, go or halt to every device; 1 when the station answered.
int SystemCommand(int sub, int& abort) {
  // Id 0 in data[0..3] addresses every device. The answer is matched on sub-command and response
  // bit.
  MCS_Frame answer, request = MCS_Request(kMcsSystem, uint16_t(MCS_Link.own_hash), 5);
  MCS_PutU32(request, 0, 0);
  request.data[4] = uint8_t(sub);
  MCS_SendFrame(request);
  return MCS_ReadFrameTout(kMcsAnswerMs, request, answer, abort);
}

}  // namespace

// The first argument is ignored.
int MCS_TrackPwr(int, int on, int& abort) {
  if (SystemCommand(on ? kMcsSubGo : kMcsSubStop, abort)) {
    MCS_LogLine("MCS_TrackPwr ok status=" + to_string(on));
    return 1;
  }
  MCS_LogLine("MCS_TrackPwr TIMEOUT !");
  return 0;
}

int MCS_E_Stop(int, int& abort) {
  if (SystemCommand(kMcsSubHalt, abort)) {
    MCS_LogLine("MCS_E_Stop ok");
    return 1;
  }
  MCS_LogLine("MCS_E_Stop TIMEOUT !");
  return 0;
}

int MCS_PowerState(int mode) {
  // While CS_PoM is 1, the mode stays as it is and 1 is returned.
  if (CS_PoM == 1) return 1;
  CSInterfaceRecord& c = CS_Interface;
  // Any mode other than 1 means off. An unchanged mode marks nothing dirty.
  mode = mode == 1 ? 1 : 0;
  if (c.prog_track_active == mode) return 1;
  // Leaving programming-track mode switches nothing: track power is the user's to switch, so a
  // stop by the user or the station stays in force.
  c.prog_track_active = mode;
  c.status_dirty = 1;
  Station_Hooks.cab_update_status();
  return 1;
}

int MCS_Get_SystemStatus_Value(const MCS_Channel& c, int raw, double& y) {
  // With range_end4 equal to zero, the division below would be by zero.
  if (c.range_end4 == c.zero) {
    MCS_LogLine("MCS_Get_SystemStatus_Value i=" + to_string(c.number) + " scale without range (end=zero=" +
                to_string(c.zero) + ") !");
    y = 0;
    return 0;
  }
  // This is a linear map. With start 0, end 10, zero 0 and range_end4 4000, a raw of 2000 gives
  // 5.0.
  y = double(c.start_value) +
      (double(c.end_value) - double(c.start_value)) * double(raw - c.zero) / double(c.range_end4 - c.zero);
  MCS_LogLine("MCS_Get_SystemStatus_Value i=" + to_string(c.number) + " y=" + Str_Format("%.4f", {y}));
  return 1;
}
