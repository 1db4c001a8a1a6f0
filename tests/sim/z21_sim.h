#pragma once
// A simulated Roco Z21. Z21Sim holds the station's behaviour and answers one
// datagram at a time (no I/O); Z21FakeUdp runs it in-process on the fake clock;
// Z21UdpSim runs it on 127.0.0.N:21105 (N free) in a thread of its own.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/vk40_sim.h"
#include "station/transport/net.h"
#include "station/transport/udp.h"

struct Z21Loco {
  uint8_t mode = 4;   // DB2: 0 14, 2 28, 4 128 steps
  uint8_t drive = 0;  // DB3
  uint8_t fn[5] = {}; // DB4..DB8
};

struct Z21Sim {
  std::mutex mu;
  uint32_t serial = 0x0001A2B3;
  uint32_t hw_type = 0x203;
  uint8_t fw_low = 0x42, fw_high = 0x01;  // packed decimal: 1.42
  int silent = 0;                  // nothing is answered any more
  // LAN_X requests of these X-headers are neither taken nor answered (0xE3 the loco read,
  // 0x21 track power, 0x80 the emergency stop).
  std::set<int> mute_x;
  int answer_hwinfo = 1;
  // CV access.
  std::map<int, int> cvs;          // the decoder: CV number -> value (absent reads 0)
  std::deque<int> read_script;     // values of the next reads (then the decoder's)
  int cv_nack = 0;                 // answer CV requests with LAN_X_CV_NACK
  int cv_other_first = 0;          // a result for another CV comes first
  int cv_answer = 1;               // send the result at all
  int cv_delay_ms = 0;             // the result's delay
  // Late results for the same CV (a read before) with these values come first.
  std::vector<int> cv_stale_first;
  int loco_info_other_first = 0;  // LOCO_INFO of another loco before the one asked or driven
  int loco_info_delay_ms = 0;     // the delay of the driven loco's own LOCO_INFO
  std::map<int, Z21Loco> locos;
  int prog_mode = 0;               // the station is in service mode
  // Every packet received (wire bytes, one packet each), and turnout commands.
  std::vector<std::string> received;
  uint32_t flags = 0;

  std::vector<SimReply> Handle(const std::string& datagram);
  // The station restarts: it forgets its clients' broadcast flags, every loco and the
  // programming mode.
  void Restart();
  // Packets received with this header (and for LAN_X this X-header, -1 any).
  int Count(int header, int xheader = -1);
  // Wire bytes of a packet; LAN_X data get their checksum appended.
  static std::string Packet(int header, const std::vector<uint8_t>& data);
  static std::string X(const std::vector<uint8_t>& bytes);
  std::string LocoInfo(int address);
};

// In-process transport running the simulator on the station clock.
class Z21FakeUdp : public UdpTransport {
 public:
  explicit Z21FakeUdp(Z21Sim& sim, std::string stationIp = "127.0.0.1") : sim_(sim), ip_(std::move(stationIp)) {}
  int OpenReceiver(int) override { return open_ = 1; }
  int OpenSender(const std::string& ip, int) override { return ip.empty() ? 0 : 1; }
  int Send(const uint8_t* data, int count) override;
  int Receive(uint8_t* buffer, int capacity, std::string* fromIp, int* fromPort = nullptr) override;
  void Close() override { open_ = 0; }
  // A datagram that arrives after delay ms from the given sender ("" = the station).
  void Push(const std::string& datagram, int delayMs = 0, const std::string& from = "", int port = 21105);
  int Pending() const { return int(queue_.size()); }
  int open_ = 0;
  // Answers the link loses on their way to the program.
  SimLoss loss;

 private:
  struct Item {
    int64_t due;
    std::string bytes, from;
    int port;
  };
  Z21Sim& sim_;
  std::string ip_;
  std::deque<Item> queue_;
};

// The simulator on real UDP: bound to 127.0.0.N:21105 for the first free N.
class Z21UdpSim {
 public:
  explicit Z21UdpSim(Z21Sim& sim);
  ~Z21UdpSim();
  const std::string& ip() const { return ip_; }
  int ok() const { return fd_ >= 0; }

 private:
  void Run();
  Z21Sim& sim_;
  int fd_ = -1;
  std::string ip_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Echo replies for the tests: answered, no echo facility, no answer.
int Z21Test_PingOk(const std::string& ip, NetEchoReply* reply, const std::string* data, int timeoutMs);
int Z21Test_PingNoFacility(const std::string& ip, NetEchoReply* reply, const std::string* data, int timeoutMs);
int Z21Test_PingTimeout(const std::string& ip, NetEchoReply* reply, const std::string* data, int timeoutMs);

// The in-process Z21: fake clock + fake transport + answered pings, settings
// pointing at it.
struct FakeZ21 {
  Z21Sim sim;
  std::unique_ptr<Z21FakeUdp> udp;
  FakeZ21();
  ~FakeZ21();
  // Runs the program's connect path (open_com) and returns the online flag.
  int Connect();
};
