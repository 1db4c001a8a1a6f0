#pragma once
// A simulated VK40 command station. Vk40Sim holds the station's behaviour and
// answers one datagram at a time (no I/O); Vk40FakeUdp runs it in-process on a
// fake clock; Vk40UdpSim runs it on 127.0.0.1 in a thread of its own.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "station/transport/station_clock.h"
#include "station/transport/udp.h"
#include "station/wexacan/wexacan_message.h"

std::string Hex(const std::string& bytes);  // "0A 00 ..." upper case, blank separated
std::string Unhex(const std::string& text);

// A link that loses a share of the station's answers: percent of them, the same ones
// again for the same seed (a small generator of its own, so a run repeats exactly).
struct SimLoss {
  int percent = 0;
  uint32_t seed = 1;
  int lost = 0;  // answers lost so far
  bool Drops();  // true when the next answer is lost
};

struct SimReply {
  int delay_ms = 0;
  std::string datagram;
  std::string from = "";  // the sender's address; empty: the simulated device itself
};

struct Vk40Sim {
  std::mutex mu;
  // Identity.
  uint16_t nid = 0xC001;
  uint32_t uid = 0x12345678;
  uint16_t app_code = 0x1000;
  uint32_t hardware = 0x00040001;
  uint32_t firmware = 0x011D0300;
  uint32_t sw_date = 0x07E70C1F;
  std::string station_name = "VK40 Sim";
  // What it answers.
  int answer_port_open = 1;
  int answer_ping = 1;
  int answer_values = 1;
  int answer_prog_track = 1;
  int answer_name_date_time = 1;
  int value_answer_group = 0x08;  // 0x18 tests the receiver's group mapping
  // CV access.
  int cv_info = 1;          // send the programming information before the answer
  int cv_info_state = 0;    // its state byte (0xF0 and above: error)
  int cv_answer = 1;        // send the answer itself
  int cv_answer_delay_ms = 0;
  int cv_other_first = 0;   // answer first for another CV (and address)
  int write_ack_len7 = 0;   // acknowledge writes in the short 7-byte form
  // The decoder's pages: while paged is 1, CV257..512 reach `bank2` when CV31 is
  // manufacturer_id and CV32 is 0, else `cvs` like every other CV.
  int paged = 0;
  int manufacturer_id = 13;
  std::map<int, int> bank2;
  // A decoder without page registers (another maker's, or one without a second bank):
  // with page_registers 0 it keeps no write of CV31 or CV32 and does not acknowledge it
  // (the station reports the missing acknowledgement, state 0xF2).
  int page_registers = 1;
  // The station's programming mode: with require_prog_mode 1 a CV access on the
  // programming track fails (information state 0xF3, no answer) unless the mode
  // was set to 4 before.
  int require_prog_mode = 0;
  int prog_mode = 0;
  // A state of 0xF0 and above: every CV access is refused with it (information only).
  int cv_refused_state = 0;
  // The station restarts while the program stays connected: it comes back outside
  // programming mode, its clock from 0, every loco standing with its functions off.
  void Restart() {
    std::lock_guard<std::mutex> hold(mu);
    prog_mode = 0;
    booted_ms = Station_NowMs();
    for (auto& [address, functions] : loco_functions) functions = 0;
    f0.clear();
    drive_words.clear();
  }
  // The station's clock (milliseconds since it started), which its texts carry.
  int64_t booted_ms = 0;
  // A text message of the station, its clock `backMs` earlier than now.
  std::string Text(const std::string& line, int backMs = 0) const;
  std::deque<int> read_script;  // values of the next reads (then the decoder's)
  std::map<int, int> cvs;   // the decoder: CV number -> value (absent reads 0)
  std::vector<std::pair<int, int>> writes;  // (cv, value) in order
  int reads = 0;
  // Faults: a lost datagram, a station that has gone, other devices talking.
  std::map<int, int> drop_next;  // (group << 8) | cmd -> that many of the next such requests are lost
  int silent = 0;                // nothing is answered any more
  int silent_at_cv = 0;          // falls silent at the first read or write of this CV (0: never)
  std::set<int> unanswered_cvs;  // reads and writes of these CVs go unanswered, the others as ever
  // (group << 8) | cmd -> falls silent once that many such requests were answered.
  std::map<int, int> silent_after;
  std::vector<std::string> also_send;  // sent after each answer (other devices on the station's bus)
  // Another host on the network: when set, each answer is sent first from this
  // address with its data spoiled (every byte after the first two inverted, so the
  // id an answer names still matches the request).
  std::string forger_ip;
  // Every datagram it received, as sent.
  std::vector<std::string> received;

  // Data objects: per class (0 locos, 0x3000 accessories, 0xC300, 0xD000 ...) the
  // objects in the order the station lists them (index from 1). A loco object's
  // 182 bytes live in loco_data (the wire form, nid at 0); status bit 15 = deleted.
  struct Object {
    uint16_t id = 0, s = 0, t = 0;
  };
  std::map<int, std::vector<Object>> classes;
  std::map<int, std::vector<uint8_t>> loco_data;
  std::map<int, int> count_answer;   // class -> count answered instead of the real one
  std::map<int, int> f0;             // loco id -> F0 state
  std::map<int, std::string> names;  // loco id -> name of the name messages
  // Locos the station drives: address -> F0..F31 (bit n = Fn on), answered by the loco
  // data request; a function the program switches is kept here too.
  std::map<int, uint32_t> loco_functions;
  // As a real station: a loco it never drove is answered standing, its functions off. Off: only
  // the locos above are answered, so the loco data of any other goes unanswered.
  bool answer_every_loco = true;
  // Reporting a switched function to its clients, the sender included, this many ms after
  // the switch (-1: no report).
  int function_report_ms = -1;
  // The same for a loco's speed word (speed, direction and the flags as driven).
  int drive_report_ms = -1;
  std::map<int, int> output_state;   // output (1 main, 2 programming) -> last state set (1 on, 3 stop, 4 off)
  std::string own_name;              // what the program named itself
  int repeat_next_id = -1;           // the next after this id answers this id again
  std::vector<int> silent_objects;   // object reads of these ids go unanswered
  // Parameter tables per node (0xC001 = the station itself) and the firmware each
  // device answers for tag 2 of the value read.
  struct Param {
    uint32_t tag = 0;
    uint16_t flags = 0, min = 0, max = 0, value = 0;
    std::string unit, name;
  };
  std::map<int, std::vector<Param>> params;
  std::map<int, uint32_t> device_firmware;
  uint32_t repeat_tag = 0;           // the walk after this tag answers this tag again
  // Faults per request ((group << 8) | cmd): never answered, answered late, answered
  // with only that many data bytes.
  std::map<int, int> silence;
  std::map<int, int> late_ms;
  std::map<int, int> short_len;
  // Answers of another key ahead of the right one, per request ((group << 8) | cmd): with
  // previous_first the answers the last request of that kind got come again first (late or
  // repeated); foreign_first names another participant's request of that kind (its datagram)
  // whose answers come first. Either goes out also when the request itself is not answered.
  std::set<int> previous_first;
  std::map<int, std::string> foreign_first;
  std::map<int, std::vector<SimReply>> last_answers;
  // Locos the program drove or set: address -> the speed word and the speed-step mode byte.
  std::map<int, int> drive_words;
  std::map<int, int> loco_modes;

  // A loco object with a name (and picture); returns its 182 bytes.
  void AddLoco(int id, const std::string& name, int picture = 0, uint16_t status = 0);

  std::vector<SimReply> Handle(const std::string& datagram);
  // What the station sends for one request (the lock held).
  std::vector<SimReply> Answer(const std::string& datagram);
  // Received datagrams of a group and command.
  int Count(int group, int cmd);
  // The last datagram received of a group and command, as hex ("" for none).
  std::string LastHex(int group, int cmd);
  std::string Datagram(int group, int cmd, int mode, uint16_t nid, const std::vector<uint8_t>& data) const;
};

// In-process transport running the simulator on the station clock.
class Vk40FakeUdp : public UdpTransport {
 public:
  explicit Vk40FakeUdp(Vk40Sim& sim, std::string stationIp = "127.0.0.1") : sim_(sim), ip_(std::move(stationIp)) {}
  int OpenReceiver(int) override { return open_ = 1; }
  int OpenSender(const std::string& ip, int) override { return ip.empty() ? 0 : 1; }
  int Send(const uint8_t* data, int count) override;
  int Receive(uint8_t* buffer, int capacity, std::string* fromIp, int* fromPort = nullptr) override;
  void Close() override { open_ = 0; }
  // A datagram that arrives after delay ms from the given sender.
  void Push(const std::string& datagram, int delayMs = 0, const std::string& from = "");
  // Datagrams not yet taken by the program.
  int Pending() const { return int(queue_.size()); }
  int open_ = 0;
  // The program's work on each datagram it takes, in microseconds of the fake
  // clock (a flood costs time as it does on a real machine).
  int receive_cost_us = 0;
  // Answers the link loses on their way to the program.
  SimLoss loss;
  // Runs after each datagram the program sent was answered, on the program's thread: a
  // user acting while the program waits for the station (a click, a key, a close box).
  std::function<void(const std::string& datagram)> while_waiting;

 private:
  struct Item {
    int64_t due;
    std::string bytes, from;
  };
  Vk40Sim& sim_;
  std::string ip_;
  std::deque<Item> queue_;
  int cost_left_us_ = 0;
};

// A clock that moves only when the program waits.
struct FakeClock {
  static int64_t now_ms;
  static StationClock clock;
  static void Install(int64_t start = 1000000);
  static void Remove();
};

// The simulator on real UDP sockets: listens on 127.0.0.1 at a free port,
// answers the sender of each datagram.
class Vk40UdpSim {
 public:
  explicit Vk40UdpSim(Vk40Sim& sim);
  ~Vk40UdpSim();
  int port() const { return port_; }
  // Sends a datagram to the program's port from 127.0.0.1 or another local address.
  void PushTo(int programPort, const std::string& datagram, const std::string& fromIp = "127.0.0.1");

 private:
  void Run();
  Vk40Sim& sim_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Answers each datagram arriving at fd with the handler's replies, sent back to
// its sender, until stop is set (the loop of a simulator's own thread).
void Sim_ServeUdp(int fd, const std::atomic<bool>& stop,
                  const std::function<std::vector<SimReply>(const std::string&)>& handle);

// A UDP port that was free a moment ago.
int FreeUdpPort();
