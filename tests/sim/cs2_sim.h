#pragma once
// A simulated Maerklin CS2/3. Cs2Sim holds the station's behaviour: bytes of
// the TCP stream in, writes out (no I/O); every frame received is recorded.
// Cs2FakeTcp runs it in-process on the fake clock; Cs2TcpSim runs it on
// 127.0.0.N:15731 (N free) in a thread of its own. Where the program leaves the
// bytes open the simulator follows the published CS2 CAN protocol: hashes from
// the UIDs, ping answers of the main unit (0xFFFF) and the GFP (0x0050),
// descriptions in packets hashed 0x0301... and a closing [UID, index, count],
// configuration queries acknowledged with the requester's hash (as a CS3 does),
// streams as a [len, CRC] header and packets of eight bytes.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/vk40_sim.h"
#include "station/cs2/mcs_frame.h"
#include "station/transport/tcp.h"

struct Cs2SimChannel {
  int number = 1, exponent = -3;
  uint8_t colours[4] = {48, 240, 224, 192};
  int zero = 0, ends[4] = {1000, 2000, 3000, 4000};
  std::string name = "MAIN", start = "0.000", end = "5.000", unit = "A";
  int raw = 2000;  // the value a measurement request reads
};

struct Cs2SimLoco {
  std::string name;      // bytes as the station holds them
  int nr = 0;
  uint32_t uid = 0;      // the station's id of the loco
  int address = 0;
  std::string typ = "dcc";
  uint32_t mfxuid = 0;
};

struct Cs2SimDrive {
  int speed = 0, dir = 1, protocol = -1;
  uint8_t fn[256] = {};
};

struct Cs2Sim {
  std::mutex mu;
  uint32_t cs_uid = 0x63733301, gfp_uid = 0x47465003;
  int has_main_unit = 1;
  uint16_t cs_version = 0x0205, gfp_version = 0x0301;
  std::string name = "Central Station 3", article = "60226";
  uint32_t serial = 123456;
  int announce_channels = -1;  // measurement channels announced (-1: as many as listed)
  std::vector<Cs2SimChannel> channels;
  int track_on = 1;
  // CVs of the decoder on the programming track (absent reads 0) and the reply.
  std::map<int, int> cvs;
  int cv_answer = 1;          // answer CV requests at all
  int cv_no_value = 0;        // answer reads with dlc 6 (no value found)
  int write_result = 0xC0;    // control byte of a write's answer
  int foreign_answer_first = 0;  // another device's CV answer comes first
  std::map<uint32_t, Cs2SimDrive> drives;
  std::vector<Cs2SimLoco> locos;
  // Streams.
  int cs3_ack = 1;            // acknowledge a configuration query (else the stream starts at once)
  int compressed = 0;         // files in the compressed form
  int truncate_stream = 0;    // send only the first half of the packets
  int stream_last_dlc = 8;    // dlc of the last packet
  int stream_packet_ms = 0;   // the frames of a stream come this far apart (Cs2FakeTcp)
  // Writes: each reply frame its own write (default), all replies of one request
  // in one write, or each frame in two writes of 7 and 6 bytes.
  int coalesce = 0;
  int split_7_6 = 0;
  int silent = 0;             // nothing is answered any more; the connection stays open
  int silent_at_cv = 0;       // falls silent at the first read or write of this CV (0: never)
  std::map<int, int> drop_next;  // command -> that many of the next such requests go unanswered
  int answer_pings = 1;
  int gfp_pings = 1;           // the GFP answers pings
  std::vector<std::string> received;  // every frame received, 13 wire bytes each

  // The bytes of one TCP read; the replies as writes (each a SimReply).
  std::vector<SimReply> Handle(const std::string& bytes);
  // Frames received of a command (response -1: either).
  int Count(int command, int response = 0);
  // Hex of the received frames of a command, "00 0E 83 12 07 ..." each.
  std::vector<std::string> Hex(int command);
  uint16_t CsHash() const { return MCS_HashFromUid(cs_uid); }
  uint16_t GfpHash() const { return MCS_HashFromUid(gfp_uid); }
  static std::string Frame(int command, int response, uint16_t hash, const std::vector<uint8_t>& data);
  std::string LoknamenText() const;
  std::string LokinfoText(const Cs2SimLoco& l) const;
  // The frames of a stream of the file for a requester's hash.
  std::vector<std::string> Stream(const std::string& file, uint16_t hash) const;

 private:
  std::string rx_;
  std::vector<std::string> query_;
  void Frame13(const std::string& wire, std::vector<std::string>& out);
};

// In-process transport running the simulator on the station clock.
class Cs2FakeTcp : public TcpTransport {
 public:
  explicit Cs2FakeTcp(Cs2Sim& sim) : sim_(sim) {}
  int StartConnect(const std::string& ip, int port) override;
  int ConnectState() override;
  int Send(const uint8_t* data, int count) override;
  int Receive(uint8_t* buffer, int capacity) override;
  void Close() override;
  // Bytes that arrive after delay ms (one write of the station).
  void Push(const std::string& bytes, int delayMs = 0);
  // The station resets the connection: reads and writes fail from now on.
  void Reset() { reset_ = 1; }
  int refuse = 0;           // the connect fails
  int accept_after_ms = 0;  // the connect completes after this long (-1 never)
  // A user acting while the connect is pending: act runs once, act_after_ms
  // after the start, from inside the program's wait (Cancel, Esc).
  int act_after_ms = 0;
  std::function<void()> act;
  // Every reply arrives this long after its request (the round trip of a network).
  int reply_ms = 0;
  // Runs after each write of the program was answered, on the program's thread: a user
  // acting while the program waits for the station (a click, a key, a close box).
  std::function<void(const std::string& bytes)> while_waiting;
  // Runs at each read of the program, on its thread: someone watching the screen at every step
  // of a wait, however fast the steps run.
  std::function<void()> at_each_read;
  int open = 0;
  int closes = 0;           // Close calls while open
  std::string ip;
  int port = 0;

 private:
  struct Item {
    int64_t due;
    std::string bytes;
  };
  Cs2Sim& sim_;
  std::deque<Item> queue_;
  int64_t connect_at_ = 0, started_at_ = 0;
  int reset_ = 0;
};

// The simulator on real TCP: listening on 127.0.0.N:15731 for the first free N,
// one connection at a time.
class Cs2TcpSim {
 public:
  explicit Cs2TcpSim(Cs2Sim& sim);
  ~Cs2TcpSim();
  const std::string& ip() const { return ip_; }
  int ok() const { return listen_ >= 0; }
  // Writes bytes to the connected program (a station-initiated frame).
  void Inject(const std::string& bytes);
  // Resets the connection (RST).
  void ResetConnection() { reset_ = true; }
  int Accepted() const { return accepted_; }
  int ClosedByPeer() const { return closed_by_peer_; }

 private:
  void Run();
  Cs2Sim& sim_;
  int listen_ = -1;
  std::string ip_;
  std::atomic<bool> stop_{false}, reset_{false};
  std::atomic<int> accepted_{0}, closed_by_peer_{0};
  std::mutex inject_mu_;
  std::vector<std::string> inject_;
  std::thread thread_;
};

// The in-process CS2/3: fake clock + fake transport + answered pings, settings
// pointing at it, a station with MAIN, VOLT and PROG channels and two locos.
struct FakeCs2 {
  Cs2Sim sim;
  std::unique_ptr<Cs2FakeTcp> tcp;
  FakeCs2();
  ~FakeCs2();
  // Runs the program's connect path (open_com) and returns the online flag.
  int Connect();
};

// The channels and locos FakeCs2 starts with.
void Cs2Sim_Standard(Cs2Sim& sim);
