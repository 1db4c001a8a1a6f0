#pragma once
// A simulated DIDAZ. DidazSim holds the device's behaviour: bytes in, byte
// chunks out (each chunk one write of the device), no I/O. DidazFakeSerial runs
// it in-process on the fake clock; DidazPtySim runs it in a thread on the
// master side of a pseudo-terminal whose slave the program opens as its port.
// FakeDidaz sets up a station test around the in-process one.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "station/transport/serial.h"

// The device's framing, written apart from the program's: "01 01 seq data crc 17"
// with escapes; CRC-16 when bit 7 of data[0] is set, else CRC-8.
std::string DidazFrame(uint8_t seq, const std::vector<uint8_t>& data, uint8_t crcXor = 0);

struct DidazSim {
  std::mutex mu;
  // Identity.
  int device_type = 4;
  int firmware = 0x4051;  // major << 16 | minor << 8 | build
  int year_hi = 20, year_lo = 23, month = 3, day = 15;
  // Track: power state byte (0 e-stop, 1 off, 2 on), status word, volts x 10.
  int power = 1;
  int status_word = 0x0000;
  int volts10 = 160;
  // The cab's loco as the device reports it (get loco): data bytes D6..D9, D12, D13.
  uint8_t loco_speed = 0, loco_flags = 0x0C, loco_f1 = 0, loco_f2 = 0, loco_f3 = 0, loco_f4 = 0;
  int loco_long = 1;  // 14 data bytes (F13..F28 included), else 12
  int loco_crc16 = 0; // the get-loco answer carries a CRC-16 (bit 7 of D0 set)
  // The decoder on the track: CV -> value (absent reads 0).
  std::map<int, int> cvs;
  int cv_error = 0;        // error code of the CV result (0 ok)
  int cv_error_short = 0;  // report the error in the short six-byte result
  int cv_one_write = 0;    // acknowledgement and result in one write
  // A decoder without page registers (another maker's): with page_registers 0 it keeps no
  // write of CV31 or CV32, and the device reports the missing acknowledgement.
  int page_registers = 1;
  static constexpr int kNoDecoderAck = 3;
  // Faults.
  int silent = 0;                   // answers nothing
  std::set<int> mute;               // commands left unanswered
  std::set<int> mute_result;        // CV: acknowledged, but no result
  std::map<int, int> short_answer;  // command -> answer cut to that many data bytes
  int garbage = 0;                  // noise bytes before each answer
  int bad_crc = 0;                  // that many next answers with a spoiled checksum
  int split = 0;                    // answers go out in pieces of this many bytes
  std::map<int, std::string> canned;  // command -> these raw bytes instead of the answer
  // Command -> the data of frames the device sends once, before its answer to the next such
  // request (a late answer to an earlier request, a repeated one, another request's answer).
  std::map<int, std::vector<std::vector<uint8_t>>> stray;
  // Called with each request's data as it arrives (on the feeding thread, the lock held): the
  // in-process device lets a test give input at that moment.
  std::function<void(const std::vector<uint8_t>&)> on_request;
  // What it received: every request's data bytes (sequence number apart).
  std::vector<std::vector<uint8_t>> requests;
  std::vector<int> seqs;
  int bad_requests = 0;  // frames with a wrong checksum or form
  // Update mode: when set, every byte goes here instead of the frame parser.
  std::function<std::vector<std::string>(const std::string&)> update_mode;

  // Takes bytes the program wrote; the device's writes in order.
  std::vector<std::string> Feed(const std::string& bytes);
  int Count(int cmd);
  // Data of the requests as hex lines ("10 0D 00"), in order.
  std::vector<std::string> RequestHex();

 private:
  std::vector<std::string> Answer(const std::vector<uint8_t>& req);
  std::string Out(const std::vector<uint8_t>& data);
  std::string rx_;
  uint8_t seq_ = 0;
};

// In-process port on the station clock: each of the device's writes arrives
// `answer_delay_ms` after the request (pieces of a split answer 1 ms apart).
class DidazFakeSerial : public SerialTransport {
 public:
  explicit DidazFakeSerial(DidazSim& sim) : sim_(sim) {}
  int Open(const std::string& device, const SerialParams& params) override;
  int Read(uint8_t* buffer, int capacity) override;
  int Write(const uint8_t* data, int count) override;
  void Close() override { open_ = 0; }
  int IsOpen() const override { return open_; }
  std::string Error() const override { return error_; }
  // Bytes that arrive after delay ms as one write of the device.
  void Push(const std::string& bytes, int delayMs = 0);
  int answer_delay_ms = 0;
  int fail_open = 0;    // Open fails ("Permission denied")
  int unplugged = 0;    // the next Read or Write fails as an unplugged adapter does
  std::string device;   // last device opened
  SerialParams params;  // and its settings
  int open_ = 0;
  std::string written;  // every byte the program wrote

 private:
  struct Item {
    int64_t due;
    std::string bytes;
  };
  DidazSim& sim_;
  std::deque<Item> queue_;
  std::string error_;
};

// The simulator behind a pseudo-terminal: the program opens slave_path().
class DidazPtySim {
 public:
  explicit DidazPtySim(DidazSim& sim);
  ~DidazPtySim();
  const std::string& slave_path() const { return slave_path_; }
  // Pulls the plug: the master side closes, the program's port fails.
  void Unplug();
  // Writes bytes to the program as the device would.
  void Send(const std::string& bytes);
  // The program's waits run on real time, but each waiting step first lets the device answer
  // all it was sent (until this object goes): a device thread starved by a loaded machine would
  // otherwise miss reply time-outs that a real device meets. A silent device still lets the
  // program's time-outs run out. Returns the port the program must use: it counts the bytes
  // that pass, since the terminal hands them on a moment after a write.
  SerialTransport* PaceProgramClock();
  // Waits (bounded) until the device has taken and answered all it was sent.
  void WaitIdle() const;

 private:
  class CountedPort;
  void Run();
  // The device took all the program wrote, answered it, and its answers reached the program.
  bool Idle() const;
  std::unique_ptr<CountedPort> port_;
  std::atomic<uint64_t> taken_{0}, answered_{0};   // bytes read from and written to the program
  DidazSim& sim_;
  int master_ = -1, slave_ = -1;
  std::string slave_path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> busy_{false};   // taking in bytes and answering them
  std::mutex write_mu_;
  std::thread thread_;
};

// A station test around the in-process device: settings and record reset, the
// fake clock, the fake port as the link's transport, port "1" in the device list.
struct FakeDidaz {
  DidazSim sim;
  std::unique_ptr<DidazFakeSerial> port;
  FakeDidaz();
  ~FakeDidaz();
  // Runs the program's connect path (open_com) and returns the online flag.
  int Connect();
};
