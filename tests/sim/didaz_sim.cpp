/*
 * Simulates a serial device speaking a framed protocol and offers it in-process and over a
 * pseudo-terminal. Frames open with 0x01 0x01 and close with 0x17; 0x01, 0x10 and 0x17 inside are
 * sent as 0x10 followed by the byte XOR 0x20. The body is a sequence byte plus data, checked by
 * CRC-8, or by CRC-16 when the first data byte has bit 7 set. DidazSim::Feed parses requests,
 * records them and builds answers through Answer and Out. DidazFakeSerial queues those writes on
 * the station clock, while DidazPtySim runs Feed on a thread behind a pty and can make the
 * program's clock wait until the device is idle. FakeDidaz installs the fake port as
 * WEXABIN_Transport and restores the saved one afterwards.
 */
#include "sim/didaz_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "base/settings.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/wexabin/wexabin.h"

// Framing, bit by bit ------------------------------------------------------------

namespace {

// CRC-8 starting from 0xFF, shifting right with polynomial 0x8C for each bit. Feed checks requests
// this way only.
uint8_t Crc8(const std::vector<uint8_t>& b) {
  uint8_t c = 0xFF;
  for (uint8_t x : b) {
    c ^= x;
    for (int k = 0; k < 8; k++) c = (c & 1) ? uint8_t((c >> 1) ^ 0x8C) : uint8_t(c >> 1);
  }
  return c;
}

// CRC-16 starting from 0xFFFF, most significant bit first, with polynomial 0x1021.
uint16_t Crc16(const std::vector<uint8_t>& b) {
  uint16_t c = 0xFFFF;
  for (uint8_t x : b) {
    c ^= uint16_t(x << 8);
    for (int k = 0; k < 8; k++) c = (c & 0x8000) ? uint16_t((c << 1) ^ 0x1021) : uint16_t(c << 1);
  }
  return c;
}

// Example: 0x17 goes out as 0x10 0x37.
void Escaped(std::string& out, uint8_t b) {
  if (b == 0x01 || b == 0x10 || b == 0x17) {
    out += char(0x10);
    out += char(b ^ 0x20);
  } else {
    out += char(b);
  }
}

std::string Hex(const std::vector<uint8_t>& b) {
  std::string s;
  char t[4];
  for (uint8_t x : b) {
    std::snprintf(t, sizeof t, "%02X", x);
    s += (s.empty() ? "" : " ") + std::string(t);
  }
  return s;
}

}  // namespace

// The checksum covers seq plus the unescaped data and is then escaped like any other byte. A
// crcXor of 0 leaves it valid; anything else spoils it on purpose. CRC-16 is chosen by bit 7 of
// data[0] and sent high byte first.
std::string DidazFrame(uint8_t seq, const std::vector<uint8_t>& data, uint8_t crcXor) {
  std::vector<uint8_t> body = {seq};
  body.insert(body.end(), data.begin(), data.end());
  std::string out = "\x01\x01";
  for (uint8_t b : body) Escaped(out, b);
  if (!data.empty() && (data[0] & 0x80)) {
    uint16_t c = Crc16(body) ^ crcXor;
    Escaped(out, uint8_t(c >> 8));
    Escaped(out, uint8_t(c));
  } else {
    Escaped(out, Crc8(body) ^ crcXor);
  }
  out += char(0x17);
  return out;
}

// The device -------------------------------------------------------------------------

std::vector<std::string> DidazSim::Feed(const std::string& bytes) {
  // update_mode replaces all parsing and runs without taking mu.
  if (update_mode) return update_mode(bytes);
  std::lock_guard<std::mutex> lock(mu);
  rx_ += bytes;
  std::vector<std::string> writes;
  for (;;) {
    size_t start = rx_.find("\x01\x01");
    // Without a start marker, every buffered byte is noise and is discarded.
    if (start == std::string::npos) {
      rx_.clear();
      break;
    }
    size_t end = rx_.find('\x17', start + 2);
    // A start without an end keeps everything from the start and waits for more bytes.
    if (end == std::string::npos) {
      rx_.erase(0, start);
      break;
    }
    std::vector<uint8_t> body;
    bool ok = true;
    for (size_t i = start + 2; i < end; i++) {
      uint8_t b = uint8_t(rx_[i]);
      if (b == 0x10) {
        // An escape as the last byte before 0x17 marks the frame bad.
        if (++i >= end) ok = false;
        else b = uint8_t(rx_[i]) ^ 0x20;
      }
      body.push_back(b);
    }
    // The frame is removed from the buffer whether it is valid or not.
    rx_.erase(0, end + 1);
    // A body needs seq, at least one data byte and the CRC. Bad frames are only counted and get no
    // answer.
    if (!ok || body.size() < 3 || Crc8(std::vector<uint8_t>(body.begin(), body.end() - 1)) != body.back()) {
      bad_requests++;
      continue;
    }
    seqs.push_back(body[0]);
    std::vector<uint8_t> req(body.begin() + 1, body.end() - 1);
    requests.push_back(req);
    if (on_request) on_request(req);
    std::vector<std::string> out;
    // Stray frames are keyed by command and go out once, before the answer to the first request of
    // that command.
    if (req.size() >= 2 && stray.count(req[1])) {
      for (const auto& data : stray[req[1]]) out.push_back(Out(data));
      stray.erase(req[1]);
    }
    for (std::string& w : Answer(req)) out.push_back(w);
    for (std::string& w : out) {
      // A split above 0 chops every write into pieces of that many bytes; split 4 on a 10-byte
      // write gives 4, 4 and 2.
      if (split <= 0) {
        writes.push_back(w);
        continue;
      }
      for (size_t i = 0; i < w.size(); i += size_t(split)) writes.push_back(w.substr(i, size_t(split)));
    }
  }
  return writes;
}

std::string DidazSim::Out(const std::vector<uint8_t>& data) {
  // The noise holds start, end and escape bytes, so the reader must resynchronise.
  static const uint8_t kNoise[] = {0xFF, 0x17, 0x01, 0x55, 0x10, 0x00};
  std::string out;
  for (int i = 0; i < garbage; i++) out += char(kNoise[i % sizeof kNoise]);
  uint8_t spoil = 0;
  // bad_crc counts down, and each of the next frames gets its CRC XORed with 0x5A.
  if (bad_crc > 0) {
    bad_crc--;
    spoil = 0x5A;
  }
  // seq_ advances for every frame sent, including strays and acks.
  return out + DidazFrame(seq_++, data, spoil);
}

std::vector<std::string> DidazSim::Answer(const std::vector<uint8_t>& req) {
  // req is the data without seq and CRC, and req[1] is the command; anything shorter than two
  // bytes gets no answer.
  if (silent || req.size() < 2) return {};
  const int cmd = req[1];
  if (mute.count(cmd)) return {};
  // Canned replies are written exactly as stored, without framing by Out.
  if (canned.count(cmd)) return {canned[cmd]};
  // at returns 0 past the end, so short requests still get answers.
  auto at = [&](size_t i) -> uint8_t { return i < req.size() ? req[i] : 0; };
  // short_answer cuts this command's answer data to its length before framing, so the CRC is
  // computed over the shortened data.
  auto cut = [&](std::vector<uint8_t> d) {
    auto it = short_answer.find(cmd);
    if (it != short_answer.end() && size_t(it->second) < d.size()) d.resize(size_t(it->second));
    return d;
  };
  switch (cmd) {
    case 0x0D:
      // The leading 0x80 selects CRC-16 framing.
      return {Out(cut({0x80, 0x0D, 0x02, uint8_t(device_type), 0, 0, 0, 0, uint8_t(firmware >> 16),
                       uint8_t(firmware >> 8), uint8_t(day), uint8_t(month), uint8_t(year_hi), uint8_t(year_lo), 0,
                       uint8_t(firmware)}))};
    case 0x02:
      power = at(2);
      return {Out(cut({0x10, 0x02, at(2)}))};
    case 0x0B:
      return {Out(cut({0x10, 0x0B, 0x00, 0x00, uint8_t(status_word >> 8), uint8_t(status_word),
                       uint8_t(power == 2 ? volts10 : 0)}))};
    case 0x08: {
      // loco_crc16 sets bit 7 of the first byte, which selects CRC-16. loco_long appends f3 and
      // f4, giving 14 data bytes instead of 12.
      std::vector<uint8_t> d = {uint8_t(loco_crc16 ? 0x90 : 0x10), 0x08, at(2), at(3), 0, 0, loco_speed, loco_flags, loco_f1, loco_f2, 0, 0};
      if (loco_long) d.insert(d.end(), {loco_f3, loco_f4});
      return {Out(cut(d))};
    }
    case 0x03:
      loco_speed = at(4);
      loco_flags = at(5);
      loco_f1 = at(6);
      loco_f2 = at(7);
      // f3 and f4 change only for requests of ten or more bytes.
      if (req.size() >= 10) loco_f3 = at(8), loco_f4 = at(9);
      return {Out(cut({0x10, 0x03, 0x00}))};
    case 0x13: {
      // The CV number is read big-endian from bytes 4–5. A request that carries a value byte
      // (seven or more bytes) is a write.
      const int cv = at(4) << 8 | at(5);
      const bool write = req.size() >= 7;
      // The ack is built before the mute check, so even a muted result uses a sequence number and
      // may take a spoiled CRC.
      std::string ack = Out({0x10, 0x13, 0x00});
      if (mute_result.count(cmd)) return {ack};
      // A decoder without page registers does not acknowledge their write.
      const int error = !page_registers && write && (cv == 31 || cv == 32) ? kNoDecoderAck : cv_error;
      // Only writes without an error are stored. The result then reads the stored value back, with
      // an absent CV reading 0.
      if (write && error == 0) cvs[cv] = at(6);
      const uint8_t value = uint8_t(cvs.count(cv) ? cvs[cv] : 0);
      // With cv_error_short, an error comes in a 6-byte result that has no value.
      std::vector<uint8_t> result =
          error && cv_error_short
              ? std::vector<uint8_t>{0x20, 0x13, at(2), at(3), at(4), uint8_t(error)}
              : std::vector<uint8_t>{0x20, 0x13, at(2), at(3), at(4), at(5), 0x00, value, uint8_t(error)};
      std::string res = Out(cut(result));
      // cv_one_write sends the ack and the result as one write, so they arrive together; otherwise
      // they are two writes.
      if (cv_one_write) return {ack + res};
      return {ack, res};
    }
    default:
      return {};
  }
}

// Requests shorter than two bytes are never counted.
int DidazSim::Count(int cmd) {
  std::lock_guard<std::mutex> lock(mu);
  int n = 0;
  for (const auto& r : requests)
    if (r.size() >= 2 && r[1] == cmd) n++;
  return n;
}

// Gives one line per request, holding its data bytes without seq and CRC.
std::vector<std::string> DidazSim::RequestHex() {
  std::lock_guard<std::mutex> lock(mu);
  std::vector<std::string> out;
  for (const auto& r : requests) out.push_back(Hex(r));
  return out;
}

// In-process port ----------------------------------------------------------------------

int DidazFakeSerial::Open(const std::string& dev, const SerialParams& p) {
  device = dev;
  params = p;
  // The device and params are recorded even on failure. fail_open leaves the port closed with a
  // permission-style message.
  if (fail_open) {
    error_ = dev + ": Permission denied (is the user in the group dialout?)";
    return 0;
  }
  error_.clear();
  // Reopening drops any undelivered answers.
  queue_.clear();
  return open_ = 1;
}

int DidazFakeSerial::Write(const uint8_t* data, int count) {
  if (!open_) return 0;
  // When unplugged, the next write fails and closes the port with an I/O error.
  if (unplugged) {
    error_ = "write: Input/output error";
    open_ = 0;
    return 0;
  }
  std::string bytes(reinterpret_cast<const char*>(data), size_t(count));
  // written keeps every byte the program wrote while the port was open.
  written += bytes;
  int i = 0;
  // The writes from one Feed fall due 1 ms apart after answer_delay_ms, so they become readable
  // one by one and in order.
  for (const std::string& w : sim_.Feed(bytes)) Push(w, answer_delay_ms + i++);
  return 1;
}

void DidazFakeSerial::Push(const std::string& bytes, int delayMs) {
  queue_.push_back({Station_NowMs() + delayMs, bytes});
}

int DidazFakeSerial::Read(uint8_t* buffer, int capacity) {
  if (!open_) return -1;
  if (unplugged) {
    error_ = "read: Input/output error";
    open_ = 0;
    return -1;
  }
  int n = 0;
  const int64_t now = Station_NowMs();
  // A read joins due items up to capacity and returns 0 when nothing is due.
  while (n < capacity && !queue_.empty() && queue_.front().due <= now) {
    std::string& b = queue_.front().bytes;
    size_t take = std::min(b.size(), size_t(capacity - n));
    std::copy(b.begin(), b.begin() + long(take), buffer + n);
    n += int(take);
    b.erase(0, take);
    if (b.empty()) queue_.pop_front();
  }
  return n;
}

// Pseudo-terminal ---------------------------------------------------------------------------

DidazPtySim::DidazPtySim(DidazSim& sim) : sim_(sim) {
  char name[256] = {};
  // On failure no thread starts and the slave path stays empty.
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
  // Both ends raw: a cooked terminal would echo and translate bytes.
  termios t{};
  tcgetattr(slave_, &t);
  cfmakeraw(&t);
  tcsetattr(slave_, TCSANOW, &t);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  slave_path_ = name;
  thread_ = std::thread([this] { Run(); });
}

// The program's port: counts what it writes, reads and drops, from its latest opening on.
class DidazPtySim::CountedPort : public PosixSerial {
 public:
  explicit CountedPort(DidazPtySim& device) : device_(device) {}
  int Open(const std::string& path, const SerialParams& params) override {
    const int ok = PosixSerial::Open(path, params);
    // The opening dropped what was on the way: count from here.
    sent = 0;
    received = 0;
    // The device's totals at opening become baselines, so Idle compares only the traffic of this
    // opening.
    takenBase = device_.taken_.load();
    answeredBase = device_.answered_.load();
    return ok;
  }
  int Write(const uint8_t* data, int count) override {
    const int ok = PosixSerial::Write(data, count);
    if (ok) sent += uint64_t(count);
    return ok;
  }
  int Read(uint8_t* buffer, int capacity) override {
    const int n = PosixSerial::Read(buffer, capacity);
    if (n > 0) received += uint64_t(n);
    return n;
  }
  void DiscardInput() override {
    // Only what has arrived can be dropped and counted.
    device_.WaitIdle();
    int waiting = 0;
    // Bytes in the buffer are counted as received before they are dropped, which keeps Idle's
    // balance right.
    if (IsOpen() && ioctl(Fd(), FIONREAD, &waiting) == 0) received += uint64_t(waiting);
    PosixSerial::DiscardInput();
  }
  std::atomic<uint64_t> sent{0}, received{0}, takenBase{0}, answeredBase{0};

 private:
  DidazPtySim& device_;
};

namespace {
DidazPtySim* g_pacing = nullptr;
StationClock* g_clockBeforePacing = nullptr;

int64_t PacedNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SerialTransport* DidazPtySim::PaceProgramClock() {
  // This clock reads steady_clock in milliseconds. Its sleep first waits for the device to be
  // idle, so the program's waits do not run out while answers are still in flight.
  static StationClock clock{PacedNow, [](int ms) {
                              if (g_pacing) g_pacing->WaitIdle();
                              std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                            }};
  // The previous override is saved only when this sim is not already pacing, so repeat calls keep
  // the original for the destructor.
  if (g_pacing != this) g_clockBeforePacing = Station_ClockOverride;
  g_pacing = this;
  Station_ClockOverride = &clock;
  // Every call returns the same port.
  if (!port_) port_ = std::make_unique<CountedPort>(*this);
  return port_.get();
}

// Waits at most about 5000 × 200 µs, roughly one second, then returns even if the device is still
// not idle.
void DidazPtySim::WaitIdle() const {
  // Bounded: a device that hangs must not hang the test.
  for (int i = 0; i < 5000 && !Idle(); ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

bool DidazPtySim::Idle() const {
  // A closed master counts as idle; a busy thread never does.
  if (master_ < 0 || busy_) return master_ < 0;
  int toDevice = 0, toProgram = 0;
  // Bytes still waiting for the device mean it is not idle; a failed ioctl counts as idle.
  if (ioctl(master_, FIONREAD, &toDevice) != 0 || toDevice > 0) return toDevice <= 0;
  if (!port_ || !port_->IsOpen()) return true;
  // The device has not yet read everything the program wrote since the port opened.
  if (taken_ - port_->takenBase < port_->sent) return false;
  if (ioctl(port_->Fd(), FIONREAD, &toProgram) != 0) return true;
  // Idle once every answer byte written since the opening has either been read by the program or
  // is sitting in its buffer. Bytes still in transit through the pty keep it not idle.
  return answered_ - port_->answeredBase <= port_->received + uint64_t(toProgram);
}

DidazPtySim::~DidazPtySim() {
  // The clock is restored before the thread stops.
  if (g_pacing == this) {
    Station_ClockOverride = g_clockBeforePacing;
    g_pacing = nullptr;
  }
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

// Afterwards both descriptors are -1, so Send does nothing and Idle reports idle.
void DidazPtySim::Unplug() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  master_ = slave_ = -1;
}

void DidazPtySim::Send(const std::string& bytes) {
  // write_mu_ keeps writes from the thread and from tests from interleaving.
  std::lock_guard<std::mutex> lock(write_mu_);
  if (master_ < 0) return;
  // answered_ grows only for writes that succeed.
  if (write(master_, bytes.data(), bytes.size()) < 0) std::perror("DidazPtySim::Send");
  else answered_ += bytes.size();
}

void DidazPtySim::Run() {
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    // The 5 ms poll lets stop_ be checked regularly.
    if (poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
    // Busy before the bytes leave the terminal's buffer, until the last answer is written.
    busy_ = true;
    char buf[512];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      // taken_ counts the raw bytes read, which Idle compares with what the port sent.
      taken_ += uint64_t(n);
      std::vector<std::string> writes = sim_.Feed(std::string(buf, size_t(n)));
      for (size_t i = 0; i < writes.size(); i++) {
        // Separate writes of the device reach the program apart.
        if (i > 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
        Send(writes[i]);
      }
    }
    busy_ = false;
  }
}

// Station test fixture ---------------------------------------------------------------------------

namespace {
// The only device name the program's port listing offers.
const std::vector<std::string> kFakeDevices = {"/dev/ttyFAKE0"};
SerialTransport* g_savedPort = nullptr;
}  // namespace

// Resets the station and installs the fake clock and the fake port, saving the current
// WEXABIN_Transport. It then points the port listing at the fake device and sets Settings.com to
// "1".
FakeDidaz::FakeDidaz() {
  Station_TestReset();
  FakeClock::Install();
  port = std::make_unique<DidazFakeSerial>(sim);
  g_savedPort = WEXABIN_Transport;
  WEXABIN_Transport = port.get();
  ComPort_TestDevices = &kFakeDevices;
  Test_AnswerMessages(true);
  Settings.com = "1";
}

FakeDidaz::~FakeDidaz() {
  // Closes the link if it is open, then undoes the constructor's swaps in turn.
  if (CS_Interface.link_open) WEXABIN_Close();
  System_ResetRecord(CS_Interface);
  WEXABIN_Transport = g_savedPort;
  ComPort_TestDevices = nullptr;
  FakeClock::Remove();
  Test_AnswerMessages(false);
}

// Returns the online flag once the connect path has run.
int FakeDidaz::Connect() {
  open_com(1);
  return CS_Interface.online;
}
