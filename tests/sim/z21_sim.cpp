/*
 * A simulated Z21 station and the ways tests reach it. Z21Sim::Handle splits a datagram into
 * length-prefixed packets, records each in `received` and answers by header (and by X-bus header
 * inside header 0x40), building replies with Packet, X and LocoInfo, all under `mu`. Z21FakeUdp
 * passes the program's sends through Handle and queues the replies with due times on the station
 * clock for Receive. Z21UdpSim serves Handle from its own thread on a socket bound to the Z21 port
 * of a loopback address. FakeZ21 installs the fake clock, transport and ping override for one test
 * and puts the saved transport back afterwards.
 */
#include "sim/z21_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "base/settings.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "station/z21/z21.h"

// The total length counts the 4 head bytes and is written low byte first, as is the header: 2 data
// bytes under header 0x40 give 06 00 40 00 and then the data.
std::string Z21Sim::Packet(int header, const std::vector<uint8_t>& data) {
  std::string s;
  size_t total = data.size() + 4;
  s += char(total & 0xFF);
  s += char(total >> 8);
  s += char(header & 0xFF);
  s += char(header >> 8);
  s.append(data.begin(), data.end());
  return s;
}

// The last byte is the XOR of all the others: {0x81, 0x00} gets 0x81 appended and becomes 07 00 40
// 00 81 00 81.
std::string Z21Sim::X(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> d = bytes;
  uint8_t x = 0;
  for (uint8_t b : d) x ^= b;
  d.push_back(x);
  return Packet(0x40, d);
}

std::string Z21Sim::LocoInfo(int address) {
  const Z21Loco& l = locos[address];
  // Addresses of 128 and above carry 0xC0 in the high byte: 300 goes out as C1 2C.
  uint8_t hi = uint8_t((address >> 8) | (address >= 128 ? 0xC0 : 0));
  return X({0xEF, hi, uint8_t(address), l.mode, l.drive, l.fn[0], l.fn[1], l.fn[2], l.fn[3], l.fn[4]});
}

namespace {

uint32_t U32(const std::string& s, size_t at) {
  // Little endian; the caller makes sure four bytes follow `at`.
  return uint8_t(s[at]) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}

}  // namespace

std::vector<SimReply> Z21Sim::Handle(const std::string& datagram) {
  std::lock_guard<std::mutex> lock(mu);
  std::vector<SimReply> out;
  auto send = [&](const std::string& d, int delay = 0) { out.push_back({delay, d}); };
  // Each packet's own length moves `at`; a length below 4 or one running past the datagram's end
  // drops the rest of the datagram.
  for (size_t at = 0; at + 4 <= datagram.size();) {
    size_t total = uint8_t(datagram[at]) | size_t(uint8_t(datagram[at + 1])) << 8;
    if (total < 4 || at + total > datagram.size()) break;
    std::string p = datagram.substr(at, total);
    at += total;
    received.push_back(p);
    // A silent station still records what it got, so Count keeps working.
    if (silent) continue;
    int header = uint8_t(p[2]) | uint8_t(p[3]) << 8;
    // Bytes past the packet's end read as 0, so a short packet is answered from zeros instead of
    // reading out of range.
    auto b = [&](size_t i) { return uint8_t(i < p.size() ? p[i] : 0); };
    if (header == 0x10) {
      send(Packet(0x10, {uint8_t(serial), uint8_t(serial >> 8), uint8_t(serial >> 16), uint8_t(serial >> 24)}));
    } else if (header == 0x1A) {
      if (answer_hwinfo)
        send(Packet(0x1A, {uint8_t(hw_type), uint8_t(hw_type >> 8), uint8_t(hw_type >> 16), uint8_t(hw_type >> 24),
                           fw_low, fw_high, 0, 0}));
    } else if (header == 0x50 && p.size() >= 8) {
      // Header 0x50 only stores the flags; 0x51 answers them.
      flags = U32(p, 4);
    } else if (header == 0x51) {
      send(Packet(0x51, {uint8_t(flags), uint8_t(flags >> 8), uint8_t(flags >> 16), uint8_t(flags >> 24)}));
    } else if (header == 0x85) {
      // 1.2 A main, -5 mA programming track, 16.0 V, track on.
      send(Packet(0x84, {0xB0, 0x04, 0xFB, 0xFF, 0xB0, 0x04, 0x20, 0x01, 0x80, 0x3E, 0x80, 0x3E, 0x00, 0x00, 0, 0}));
    } else if (header == 0x89 && p.size() >= 7) {
      int address = b(5) | b(6) << 8;
      send(Packet(0x88, {uint8_t(address), uint8_t(address >> 8), 1, 0, 0, 0, 0, 0, 0, 0, 0, 99, 0}));
    } else if (header == 0x40) {
      uint8_t xh = b(4), db0 = b(5);
      // A muted X header gets no answer at all, and the loop goes on to the next packet.
      if (mute_x.count(xh)) continue;
      if (xh == 0x21 && (db0 == 0x80 || db0 == 0x81)) {
        prog_mode = 0;  // switching the track power either way ends service mode
        send(X({0x61, uint8_t(db0 & 1)}));
      } else if (xh == 0x80) {
        send(X({0x81, 0x00}));
      } else if (xh == 0xE3 && db0 == 0xF0) {
        // Masking the top two bits undoes the 0xC0 that LocoInfo adds to long addresses.
        int address = (b(6) & 0x3F) << 8 | b(7);
        if (loco_info_other_first) send(LocoInfo(address + 1));
        send(LocoInfo(address));
      } else if (xh == 0xE4) {
        int address = (b(6) & 0x3F) << 8 | b(7);
        Z21Loco& l = locos[address];
        if (db0 >= 0x10 && db0 <= 0x13) {
          // 0x12 stores mode 2, 0x13 mode 4, and 0x10 or 0x11 mode 0; the speed byte is kept as
          // sent.
          l.mode = db0 == 0x12 ? 2 : db0 == 0x13 ? 4 : 0;
          l.drive = b(8);
        }
        if (db0 == 0x20) l.fn[0] = b(8);
        // 0x21 and 0x22 set the low and the high nibble of fn[1] on their own, keeping the other.
        if (db0 == 0x21) l.fn[1] = uint8_t((l.fn[1] & 0xF0) | (b(8) & 0x0F));
        if (db0 == 0x22) l.fn[1] = uint8_t((l.fn[1] & 0x0F) | (b(8) & 0x0F) << 4);
        if (db0 == 0x23) l.fn[2] = b(8);
        if (db0 == 0x28) l.fn[3] = b(8);
        if (db0 == 0x29) l.fn[4] = b(8);
        if (db0 == 0xF8) {  // one function: TT (00 off, 01 on, 10 toggle) and its number
          const int f = b(8) & 0x3F, how = b(8) >> 6;
          // Worked: F0 lands in fn[0] bit 4, F7 in fn[1] bit 2, F30 in fn[4] bit 1. A mode of 3
          // clears like 0, and numbers above 31 change nothing.
          const int at = f == 0 ? 0 : f <= 4 ? 0 : f <= 12 ? 1 : f <= 20 ? 2 : f <= 28 ? 3 : 4;
          const int bit = f == 0 ? 4 : f <= 4 ? f - 1 : f <= 12 ? f - 5 : f <= 20 ? f - 13 : f <= 28 ? f - 21 : f - 29;
          const uint8_t mask = uint8_t(1 << bit);
          if (f <= 31) l.fn[at] = uint8_t(how == 1 ? l.fn[at] | mask : how == 2 ? l.fn[at] ^ mask : l.fn[at] & ~mask);
        }
        // The info for the next address goes out undelayed, ahead of the delayed right one.
        if (loco_info_other_first) send(LocoInfo(address + 1));
        send(LocoInfo(address), loco_info_delay_ms);
      } else if ((xh == 0x23 && db0 == 0x11) || (xh == 0x24 && db0 == 0x12) ||
                 (xh == 0xE6 && db0 == 0x30 && (b(8) & 0xFC) == 0xE4)) {
        const int pom = xh == 0xE6;
        // The CV is sent one lower: CV 29 arrives as 0x001C. POM takes the two low bits of b(8) as
        // the high part.
        int cv = pom ? ((b(8) & 3) << 8 | b(9)) + 1 : (b(6) << 8 | b(7)) + 1;
        // The first programming-track access enters service mode and reports it once; only a
        // track-power command or Restart leaves it.
        if (!pom && !prog_mode) {
          prog_mode = 1;
          send(X({0x61, 0x02}));
        }
        // A write is stored before the answer, so the answer echoes it; the read script below is
        // used for reads only.
        if (xh == 0x24) cvs[cv] = b(8);
        // Each stale value comes first, under the same CV, delayed as the right answer is.
        for (int stale : cv_stale_first)
          send(X({0x64, 0x14, uint8_t((cv - 1) >> 8), uint8_t(cv - 1), uint8_t(stale)}), cv_delay_ms);
        // A refused access answers 0x61 0x13 in place of any value.
        if (cv_nack) {
          send(X({0x61, 0x13}), cv_delay_ms);
          continue;
        }
        if (!cv_answer) continue;
        int value = cvs.count(cv) ? cvs[cv] : 0;
        if (xh != 0x24 && !read_script.empty()) {
          value = read_script.front();
          read_script.pop_front();
        }
        if (cv_other_first) {
          int other = cv + 1;
          send(X({0x64, 0x14, uint8_t((other - 1) >> 8), uint8_t(other - 1), 0x77}), cv_delay_ms);
        }
        send(X({0x64, 0x14, uint8_t((cv - 1) >> 8), uint8_t(cv - 1), uint8_t(value)}), cv_delay_ms);
      } else if (xh == 0xE6 && db0 == 0x30 && (b(8) & 0xFC) == 0xEC) {
        // A POM write is kept but not answered.
        cvs[((b(8) & 3) << 8 | b(9)) + 1] = b(10);
      } else if (xh == 0x53) {
        // The station reports the new position once the output is activated.
        if (b(7) & 0x08) send(X({0x43, b(5), b(6), uint8_t((b(7) & 1) ? 2 : 1)}));
      }
    }
  }
  return out;
}

void Z21Sim::Restart() {
  std::lock_guard<std::mutex> lock(mu);
  flags = 0;
  locos.clear();
  prog_mode = 0;
}

int Z21Sim::Count(int header, int xheader) {
  std::lock_guard<std::mutex> lock(mu);
  return int(std::count_if(received.begin(), received.end(), [&](const std::string& p) {
    int h = uint8_t(p[2]) | uint8_t(p[3]) << 8;
    // A negative xheader matches every X header; recorded packets hold at least 4 bytes, so p[2]
    // and p[3] exist.
    return h == header && (xheader < 0 || (p.size() > 4 && uint8_t(p[4]) == xheader));
  }));
}

// In-process ----------------------------------------------------------------------

int Z21FakeUdp::Send(const uint8_t* data, int count) {
  if (!open_) return 0;
  // Loss is drawn once per reply; a lost reply is never queued. Send reports 1 even when nothing
  // came back.
  for (const SimReply& r : sim_.Handle(std::string(reinterpret_cast<const char*>(data), size_t(count))))
    if (!loss.Drops()) Push(r.datagram, r.delay_ms);
  return 1;
}

void Z21FakeUdp::Push(const std::string& datagram, int delayMs, const std::string& from, int port) {
  // An empty sender means the station's own address.
  queue_.push_back({Station_NowMs() + delayMs, datagram, from.empty() ? ip_ : from, port});
}

int Z21FakeUdp::Receive(uint8_t* buffer, int capacity, std::string* fromIp, int* fromPort) {
  if (!open_) return -1;
  int64_t now = Station_NowMs();
  // The first due item in queue order is taken, not the earliest due; a datagram longer than
  // `capacity` is cut, but its full size is returned.
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->due > now) continue;
    int size = int(it->bytes.size());
    std::copy(it->bytes.begin(), it->bytes.begin() + std::min(size, capacity), buffer);
    if (fromIp) *fromIp = it->from;
    if (fromPort) *fromPort = it->port;
    queue_.erase(it);
    return size;
  }
  return -1;
}

// Real UDP -------------------------------------------------------------------------

Z21UdpSim::Z21UdpSim(Z21Sim& sim) : sim_(sim) {
  // Parallel test programs each take an address of their own: the port is fixed.
  int start = 2 + int(getpid() % 200);
  for (int i = 0; i < 250 && fd_ < 0; i++) {
    int n = 2 + (start - 2 + i) % 250;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kZ21Port);
    std::string ip = "127.0.0." + std::to_string(n);
    inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      fd_ = fd;
      ip_ = ip;
    } else {
      close(fd);
    }
  }
  // The thread starts only once a bind succeeded; otherwise fd_ stays -1 and nothing is served.
  if (fd_ >= 0) thread_ = std::thread([this] { Run(); });
}

Z21UdpSim::~Z21UdpSim() {
  // stop_ must be set before the join, or the serving loop would never end.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
}

void Z21UdpSim::Run() {
  Sim_ServeUdp(fd_, stop_, [this](const std::string& d) { return sim_.Handle(d); });
}

// Pings -----------------------------------------------------------------------------

int Z21Test_PingOk(const std::string&, NetEchoReply* reply, const std::string*, int) {
  // Reports success; the two below return 0 with a failure status.
  if (reply) *reply = NetEchoReply{0x0100007F, 0, 1, 5};
  return 1;
}
int Z21Test_PingNoFacility(const std::string&, NetEchoReply* reply, const std::string*, int) {
  if (reply) *reply = NetEchoReply{0, kIcmpGeneralFailure, 0, 0};
  return 0;
}
int Z21Test_PingTimeout(const std::string&, NetEchoReply* reply, const std::string*, int) {
  if (reply) *reply = NetEchoReply{0, kIcmpTimedOut, 0, 0};
  return 0;
}

// Fixture ---------------------------------------------------------------------------

static UdpTransport* g_savedZ21Transport = nullptr;

FakeZ21::FakeZ21() {
  Station_TestReset();
  // Leftovers of an earlier test are cleared before the clock and transport are installed.
  RocoZ21_RxBuffer.pending = 0;
  RocoZ21_ProgUse = 0;
  RocoZ21_DriveBusy = 0;
  FakeClock::Install();
  udp = std::make_unique<Z21FakeUdp>(sim, "127.0.0.1");
  // The previous transport is kept so the destructor can put it back.
  g_savedZ21Transport = RocoZ21_Transport;
  RocoZ21_Transport = udp.get();
  Net_PingOverride = Z21Test_PingOk;
  Test_AnswerMessages(true);
  Settings.z21_lan = "127.0.0.1";
  Settings.z21_use = 1;
}

FakeZ21::~FakeZ21() {
  // The link is closed while the fake transport and clock are still installed.
  if (CS_Interface.link_open) RocoZ21_Close();
  System_ResetRecord(CS_Interface);
  RocoZ21_Transport = g_savedZ21Transport;
  Net_PingOverride = nullptr;
  FakeClock::Remove();
  Test_AnswerMessages(false);
}

int FakeZ21::Connect() {
  // The result is whether the interface came online, not what open_com returned.
  open_com(3);
  return CS_Interface.online;
}
