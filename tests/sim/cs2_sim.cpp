/*
 * Simulates a CS2/CS3 station on its 13-byte frame stream and offers it through two transports and
 * a fixture. Cs2Sim::Handle buffers incoming bytes, cuts them into 13-byte frames, records each
 * one and lets Frame13 build replies from the sim's settings and state (track power, drives, CVs,
 * query parts). Handle then shapes those replies into timed writes. Cs2FakeTcp passes each Send
 * through Handle and queues the writes against the station clock for Receive, while Cs2TcpSim does
 * the same from its own thread on a loopback socket. FakeCs2 swaps the fake transport into
 * MCS_Transport and restores the saved one on destruction.
 */
#include "sim/cs2_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>

#include "base/settings.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"

namespace {

// Wire layout: bytes 0–1 hold the command and the response bit, 2–3 the hash, 4 the dlc and 5–12
// the data. These readers take an offset into the data, so U32(f, 0) reads bytes 5–8 big-endian.
// Nothing is bounds-checked, so callers must pass a full 13-byte frame.
uint32_t U32(const std::string& f, int at) {
  return uint32_t(uint8_t(f[size_t(5 + at)])) << 24 | uint32_t(uint8_t(f[size_t(6 + at)])) << 16 |
         uint32_t(uint8_t(f[size_t(7 + at)])) << 8 | uint8_t(f[size_t(8 + at)]);
}
int U16(const std::string& f, int at) { return uint8_t(f[size_t(5 + at)]) << 8 | uint8_t(f[size_t(6 + at)]); }
uint8_t D(const std::string& f, int at) { return uint8_t(f[size_t(5 + at)]); }
// The command joins bit 0 of byte 0, as bit 7, with the top seven bits of byte 1. For example,
// bytes 0x01 0x03 give command 0x81 with response 1.
int Command(const std::string& f) { return (uint8_t(f[0]) & 1) << 7 | uint8_t(f[1]) >> 1; }
int Response(const std::string& f) { return uint8_t(f[1]) & 1; }
uint16_t Hash(const std::string& f) { return uint16_t(uint8_t(f[2]) << 8 | uint8_t(f[3])); }
int Dlc(const std::string& f) { return uint8_t(f[4]); }

std::vector<uint8_t> Be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Takes the first n data bytes; any n up to 8 stays inside the 13-byte frame.
std::vector<uint8_t> Data(const std::string& f, int n) {
  std::vector<uint8_t> d;
  for (int i = 0; i < n; i++) d.push_back(D(f, i));
  return d;
}

// Eight-byte packets of a text: each part, a zero, padded to eight.
std::vector<std::vector<uint8_t>> TextPackets(const std::vector<std::string>& parts) {
  // Example: {"VOLT", "10.000"} becomes "VOLT\0" + "10.000\0", which is 12 bytes, padded to 16 and
  // so two packets.
  std::string all;
  for (const std::string& p : parts) all += p + std::string(1, '\0');
  while (all.size() % 8) all += '\0';
  std::vector<std::vector<uint8_t>> out;
  for (size_t i = 0; i < all.size(); i += 8) out.emplace_back(all.begin() + long(i), all.begin() + long(i) + 8);
  return out;
}

}  // namespace

// The inverse of Command, Response, Hash and Dlc. The dlc byte takes data.size() even above 8, but
// only the first eight bytes are copied, so the result is always 13 bytes.
std::string Cs2Sim::Frame(int command, int response, uint16_t hash, const std::vector<uint8_t>& data) {
  std::string f(13, '\0');
  f[0] = char((command >> 7) & 1);
  f[1] = char(((command & 0x7F) << 1) | (response & 1));
  f[2] = char(hash >> 8);
  f[3] = char(hash);
  f[4] = char(data.size());
  for (size_t i = 0; i < data.size() && i < 8; i++) f[5 + i] = char(data[i]);
  return f;
}

// Writes one lok block per entry of locos, in order, followed by numloks with the count.
std::string Cs2Sim::LoknamenText() const {
  std::string t = "[lokomotive]\nversion\n .minor=1\n";
  for (const Cs2SimLoco& l : locos) t += "lok\n .nr=" + std::to_string(l.nr) + "\n .name=" + l.name + "\n";
  return t + "numloks\n .wert=" + std::to_string(locos.size()) + "\n";
}

// Numbers are written as lower-case hex with 0x. The function block is fixed: only nr 0, of type
// 1.
std::string Cs2Sim::LokinfoText(const Cs2SimLoco& l) const {
  char uid[16], adr[16], mfx[16];
  std::snprintf(uid, sizeof uid, "0x%x", l.uid);
  std::snprintf(adr, sizeof adr, "0x%x", l.address);
  std::snprintf(mfx, sizeof mfx, "0x%x", l.mfxuid);
  return "[lokomotive]\nlokomotive\n .uid=" + std::string(uid) + "\n .name=" + l.name + "\n .adresse=" + adr +
         "\n .typ=" + l.typ + "\n .mfxuid=" + mfx + "\n .symbol=2\n .volume=100\n .vmax=255\n .funktionen\n ..nr=0\n ..typ=1\n";
}

// A header frame carries the byte length before padding and a CRC over the padded data; eight-byte
// packets follow, all under the requester's hash. Example: an uncompressed 13-byte file gives len
// 13, padding to 16 and two packets.
std::vector<std::string> Cs2Sim::Stream(const std::string& file, uint16_t hash) const {
  std::string data = file;
  // The compressed form is the uncompressed size as four big-endian bytes followed by zlib output
  // at level 9. In that case len counts the prefix plus the compressed bytes.
  if (compressed) {
    uLongf size = compressBound(uLong(file.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(file.data()), uLong(file.size()),
              9);
    z.resize(size);
    uint32_t n = uint32_t(file.size());
    data = std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + z;
  }
  const uint32_t len = uint32_t(data.size());
  while (data.size() % 8) data += '\0';
  const uint16_t crc = MCS_CRC16(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  std::vector<std::string> out;
  out.push_back(Frame(kMcsConfigStream, 0, hash, Join(Be32(len), {uint8_t(crc >> 8), uint8_t(crc)})));
  size_t packets = data.size() / 8;
  // Test variants: half the packets are sent while the header still announces the full length; or
  // the last packet carries fewer bytes; or it carries eight bytes under a dlc above 8, with the
  // dlc byte overwritten after Frame builds it.
  if (truncate_stream) packets /= 2;
  for (size_t i = 0; i < packets; i++) {
    std::vector<uint8_t> d(data.begin() + long(i * 8), data.begin() + long(i * 8 + 8));
    if (i + 1 == packets && stream_last_dlc != 8) d.resize(size_t(std::min(stream_last_dlc, 8)));
    std::string f = Frame(kMcsConfigStream, 0, hash, d);
    if (i + 1 == packets && stream_last_dlc > 8) f[4] = char(stream_last_dlc);
    out.push_back(f);
  }
  return out;
}

// Every frame is recorded first, including responses and frames that arrive while silent, so Count
// and Hex see all traffic.
void Cs2Sim::Frame13(const std::string& f, std::vector<std::string>& out) {
  received.push_back(f);
  // This CV check runs before the silent test, so the request that trips silent_at_cv goes
  // unanswered itself, as does everything after it.
  if (silent_at_cv > 0 && (Command(f) == kMcsReadConfig || Command(f) == kMcsWriteConfig) && !Response(f) &&
      Dlc(f) >= 6 && U16(f, 4) == silent_at_cv)
    silent = 1;
  if (silent) return;
  const int cmd = Command(f), dlc = Dlc(f);
  const uint16_t hash = Hash(f);
  const uint16_t gfp = GfpHash();
  // Every echo sets the response bit and uses the GFP's hash, whoever sent the request.
  auto echo = [&](const std::vector<uint8_t>& data) { out.push_back(Frame(cmd, 1, gfp, data)); };
  if (Response(f)) return;
  // Each entry swallows that many requests of its command, counting down; it stays in the map at 0
  // afterwards.
  auto lost = drop_next.find(cmd);
  if (lost != drop_next.end() && lost->second > 0) {
    lost->second--;
    return;
  }
  switch (cmd) {
    case kMcsPing:
      if (!answer_pings) break;
      // The main unit and the GFP answer a ping separately, each with its UID, its version and a
      // trailing device word.
      if (has_main_unit) out.push_back(Frame(kMcsPing, 1, CsHash(), Join(Be32(cs_uid), {uint8_t(cs_version >> 8), uint8_t(cs_version), 0xFF, 0xFF})));
      if (gfp_pings) out.push_back(Frame(kMcsPing, 1, gfp, Join(Be32(gfp_uid), {uint8_t(gfp_version >> 8), uint8_t(gfp_version), 0x00, 0x50})));
      break;
    case kMcsDescription: {
      // Only requests addressed to the GFP UID that carry an index byte are answered.
      if (dlc < 5 || U32(f, 0) != gfp_uid) break;
      const int index = D(f, 4);
      // announce_channels may differ from the listed channels; an index above channels.size() gets
      // no reply even if it was announced.
      const int count = announce_channels >= 0 ? announce_channels : int(channels.size());
      std::vector<std::vector<uint8_t>> packets;
      if (index == 0) {
        packets.push_back(Join({uint8_t(count), 2, 0, 0}, Be32(serial)));
        std::string a = article;
        a.resize(8, '\0');
        packets.emplace_back(a.begin(), a.end());
        for (auto& p : TextPackets({name})) packets.push_back(p);
      } else if (index <= int(channels.size())) {
        const Cs2SimChannel& c = channels[size_t(index - 1)];
        packets.push_back({uint8_t(c.number), uint8_t(int8_t(c.exponent)), c.colours[0], c.colours[1], c.colours[2],
                           c.colours[3], uint8_t(c.zero >> 8), uint8_t(c.zero)});
        std::vector<uint8_t> ends;
        for (int e : c.ends) ends.insert(ends.end(), {uint8_t(e >> 8), uint8_t(e)});
        packets.push_back(ends);
        for (auto& p : TextPackets({c.name, c.start, c.end, c.unit})) packets.push_back(p);
      } else {
        break;
      }
      // Data packets take consecutive hashes 0x0301, 0x0302 and so on. The closing frame, under
      // the GFP hash, names the index and the packet count. With the default name (18 bytes with
      // its zero, so three text packets), index 0 gives 5.
      for (size_t i = 0; i < packets.size(); i++) out.push_back(Frame(kMcsDescription, 1, uint16_t(0x0301 + i), packets[i]));
      out.push_back(Frame(kMcsDescription, 1, gfp, Join(Be32(gfp_uid), {uint8_t(index), uint8_t(packets.size())})));
      break;
    }
    case kMcsSystem: {
      const uint32_t uid = dlc >= 4 ? U32(f, 0) : 0;
      // dlc 4 addressed to the GFP is a status query answered with track_on. With dlc 5, sub 0 or
      // 1 switches track power, and sub 2 is only echoed.
      if (dlc == 4 && uid == gfp_uid) {
        out.push_back(Frame(kMcsSystem, 1, gfp, Join(Be32(gfp_uid), {uint8_t(track_on ? 1 : 0)})));
      } else if (dlc == 5 && D(f, 4) <= 2) {
        if (D(f, 4) == 0) track_on = 0;
        if (D(f, 4) == 1) track_on = 1;
        echo(Data(f, 5));
      } else if (dlc == 6 && D(f, 4) == kMcsSubLocoProtocol) {
        // The protocol is stored per UID in drives, creating the entry if it is new.
        drives[uid].protocol = D(f, 5);
        echo(Data(f, 6));
      } else if (dlc == 6 && D(f, 4) == kMcsSubStatus && uid == gfp_uid) {
        // Measurement request: each listed channel whose number matches gets a reply carrying the
        // request's six bytes plus raw; unknown numbers get nothing.
        for (const Cs2SimChannel& c : channels)
          if (c.number == D(f, 5))
            out.push_back(Frame(kMcsSystem, 1, gfp, Join(Data(f, 6), {uint8_t(c.raw >> 8), uint8_t(c.raw)})));
      }
      break;
    }
    case kMcsVelocity: {
      // drives[] creates a default drive for an unknown UID, so a query (dlc 4) reports speed 0
      // and direction 1. fn has 256 entries, so any function byte fits as an index.
      Cs2SimDrive& d = drives[U32(f, 0)];
      if (dlc == 6) d.speed = U16(f, 4);
      echo(Join(Data(f, 4), {uint8_t(d.speed >> 8), uint8_t(d.speed)}));
      break;
    }
    case kMcsDirection: {
      Cs2SimDrive& d = drives[U32(f, 0)];
      if (dlc == 5) d.dir = D(f, 4);
      echo(Join(Data(f, 4), {uint8_t(d.dir)}));
      break;
    }
    case kMcsFunction: {
      Cs2SimDrive& d = drives[U32(f, 0)];
      if (dlc == 6) d.fn[D(f, 4)] = D(f, 5);
      echo(Join(Data(f, 5), {d.fn[D(f, 4)]}));
      break;
    }
    case kMcsReadConfig: {
      // With cv_answer at 0, reads and writes go unanswered while other commands still reply.
      if (!cv_answer) break;
      const int cv = U16(f, 4);
      if (foreign_answer_first) {
        // Another device's read of another decoder, answered to it.
        out.push_back(Frame(kMcsReadConfig, 1, uint16_t((0x4711 & 0xFC7F) | 0x0300), Join(Be32(0xC000 + 77), {uint8_t(cv >> 8), uint8_t(cv), 0x77})));
        out.push_back(Frame(kMcsReadConfig, 1, gfp, Join(Data(f, 4), {uint8_t((cv + 1) >> 8), uint8_t(cv + 1), 0x66})));
      }
      // CVs absent from cvs read as 0.
      if (cv_no_value)
        echo(Data(f, 6));
      else
        echo(Join(Data(f, 6), {uint8_t(cvs.count(cv) ? cvs[cv] : 0)}));
      break;
    }
    case kMcsWriteConfig: {
      if (!cv_answer) break;
      // The CV is stored only when write_result has bit 7 or bit 6 set. The answer appends
      // write_result to the first seven data bytes.
      if (write_result & 0xC0) cvs[U16(f, 4)] = D(f, 6);
      echo(Join(Data(f, 7), {uint8_t(write_result)}));
      break;
    }
    case kMcsAccSwitch: echo(Data(f, dlc > 8 ? 8 : dlc)); break;
    case kMcsConfigQuery: {
      std::string t;
      // A query part arrives in up to eight bytes; zero bytes are dropped, so a part shorter than
      // 8 keeps only its text.
      for (int i = 0; i < 8 && i < dlc; i++)
        if (D(f, i)) t += char(D(f, i));
      // "loknamen" or "lokinfo" starts a new query, and any other part is appended. loknamen is
      // complete with one more part; lokinfo needs two, and their joined text must equal the first
      // 16 bytes of a loco name.
      if (t == "loknamen" || t == "lokinfo") query_.clear();
      query_.push_back(t);
      std::string file;
      if (query_[0] == "loknamen" && query_.size() == 2) {
        file = LoknamenText();
      } else if (query_[0] == "lokinfo" && query_.size() == 3) {
        const std::string wanted = query_[1] + query_[2];
        for (const Cs2SimLoco& l : locos)
          if (l.name.substr(0, 16) == wanted) file = LokinfoText(l);
        // An unknown name still gets a stream, holding only the bare header line.
        if (file.empty()) file = "[lokomotive]\n";
      } else {
        // While a query is incomplete nothing is sent and the parts are kept.
        break;
      }
      query_.clear();
      // The acknowledgement copies all eight data bytes under the requester's hash, and the stream
      // uses the same hash.
      if (cs3_ack) out.push_back(Frame(kMcsConfigQuery, 1, hash, Data(f, 8)));
      for (const std::string& s : Stream(file, hash)) out.push_back(s);
      break;
    }
    default: break;
  }
}

// Bytes wait in rx_ until 13 are there, so a frame split across reads is handled once it is
// complete. The lock matters because Cs2TcpSim calls Handle from its own thread while tests read
// received.
std::vector<SimReply> Cs2Sim::Handle(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mu);
  rx_ += bytes;
  std::vector<std::string> frames;
  while (rx_.size() >= 13) {
    Frame13(rx_.substr(0, 13), frames);
    rx_.erase(0, 13);
  }
  std::vector<SimReply> out;
  // Coalesced replies form one write, with no delays and no split.
  if (coalesce && !frames.empty()) {
    std::string all;
    for (const std::string& f : frames) all += f;
    out.push_back({0, all});
    return out;
  }
  int streamFrames = 0;
  for (const std::string& f : frames) {
    // Stream frames are spaced by counting. With stream_packet_ms 10, the header is due at 10 and
    // the packets at 20, 30 and so on; other frames get 0. Cs2FakeTcp adds these delays to one
    // start time, while Cs2TcpSim sleeps each one in turn, so there they add up.
    const int delay = Command(f) == kMcsConfigStream ? stream_packet_ms * ++streamFrames : 0;
    // split_7_6 sends each frame as 7 then 6 bytes, both with the same delay.
    if (split_7_6) {
      out.push_back({delay, f.substr(0, 7)});
      out.push_back({delay, f.substr(7)});
    } else {
      out.push_back({delay, f});
    }
  }
  return out;
}

// A response of -1 counts frames with either bit; otherwise only frames with that response bit are
// counted.
int Cs2Sim::Count(int command, int response) {
  std::lock_guard<std::mutex> lock(mu);
  return int(std::count_if(received.begin(), received.end(), [&](const std::string& f) {
    return Command(f) == command && (response < 0 || Response(f) == response);
  }));
}

std::vector<std::string> Cs2Sim::Hex(int command) {
  std::lock_guard<std::mutex> lock(mu);
  std::vector<std::string> out;
  for (const std::string& f : received) {
    if (Command(f) != command) continue;
    std::string h;
    for (char c : f) {
      char b[4];
      std::snprintf(b, sizeof b, "%02X ", uint8_t(c));
      h += b;
    }
    // Drops the trailing space; frames are never empty, so there is always one to drop.
    h.pop_back();
    out.push_back(h);
  }
  return out;
}

// MAIN keeps every channel default, while VOLT and PROG override some. Loco fields go in the order
// name, nr, uid, address, typ, mfxuid.
void Cs2Sim_Standard(Cs2Sim& sim) {
  Cs2SimChannel mainCh, volt, prog;
  mainCh.number = 1;
  volt.number = 3;
  volt.name = "VOLT";
  volt.exponent = -3;
  volt.start = "10.000";
  volt.end = "27.000";
  volt.unit = "V";
  volt.raw = 1000;  // 10 + 17 * 1000/4000 = 14.25 V
  prog.number = 4;
  prog.name = "PROG";
  prog.end = "2.500";
  prog.raw = 400;   // 0.25 A
  sim.channels = {mainCh, volt, prog};
  sim.locos = {{"BR 86", 1, 0xC003, 3, "dcc", 0}, {"Glaskasten", 2, 0x4006, 6, "mfx", 0x7FFF1234}};
}

// In-process ----------------------------------------------------------------------

int Cs2FakeTcp::StartConnect(const std::string& address, int p) {
  // ip and port are recorded even when the connect is refused, so tests can check what was tried.
  // An empty address counts as refused.
  ip = address;
  port = p;
  if (refuse || address.empty()) return 0;
  open = 1;
  // A new connect clears the reset flag and any undelivered bytes from the previous connection.
  reset_ = 0;
  queue_.clear();
  started_at_ = Station_NowMs();
  // An accept_after_ms of -1 leaves the connect pending forever.
  connect_at_ = accept_after_ms < 0 ? -1 : started_at_ + accept_after_ms;
  return 1;
}

int Cs2FakeTcp::ConnectState() {
  if (!open) return -1;
  // act runs once, from the program's polling, after act_after_ms has passed since StartConnect.
  // It is cleared before it runs, so a nested ConnectState cannot run it again.
  if (act && Station_NowMs() - started_at_ >= act_after_ms) {
    std::function<void()> a = std::move(act);
    act = nullptr;
    a();
  }
  // Returns 0 while pending, 1 once connected, and -1 when not open.
  if (connect_at_ < 0) return 0;
  return Station_NowMs() >= connect_at_ ? 1 : 0;
}

int Cs2FakeTcp::Send(const uint8_t* data, int count) {
  if (!open) return 0;
  // After Reset, writes fail with -1 and never reach the sim.
  if (reset_) return -1;
  const std::string bytes(reinterpret_cast<const char*>(data), size_t(count));
  // Each reply becomes due reply_ms plus its own delay after this Send.
  for (const SimReply& r : sim_.Handle(bytes)) Push(r.datagram, reply_ms + r.delay_ms);
  if (while_waiting) {
    // Taken out while it runs: what the user does may send again.
    auto act = std::move(while_waiting);
    while_waiting = nullptr;
    act(bytes);
    // The callback is restored only if it did not install a new one while running.
    if (!while_waiting) while_waiting = std::move(act);
  }
  return 1;
}

void Cs2FakeTcp::Push(const std::string& bytes, int delayMs) { queue_.push_back({Station_NowMs() + delayMs, bytes}); }

int Cs2FakeTcp::Receive(uint8_t* buffer, int capacity) {
  if (!open) return -1;
  if (at_each_read) {
    auto watch = std::move(at_each_read);   // taken out while it runs, as while_waiting
    at_each_read = nullptr;
    watch();
    if (!at_each_read) at_each_read = std::move(watch);
  }
  const int64_t now = Station_NowMs();
  int n = 0;
  // A read takes what has arrived, as a socket's receive buffer gives it.
  while (!queue_.empty() && queue_.front().due <= now && n < capacity) {
    Item& it = queue_.front();
    const int take = std::min(int(it.bytes.size()), capacity - n);
    std::copy(it.bytes.begin(), it.bytes.begin() + take, buffer + n);
    n += take;
    it.bytes.erase(0, size_t(take));
    if (it.bytes.empty()) queue_.pop_front();
  }
  if (n > 0) return n;
  // Due bytes are delivered before a reset shows as -1; otherwise 0 means nothing has arrived yet.
  return reset_ ? -1 : 0;
}

void Cs2FakeTcp::Close() {
  // closes counts only the closing of an open connection, and queued replies are discarded.
  if (open) closes++;
  open = 0;
  queue_.clear();
}

// Real TCP -------------------------------------------------------------------------

Cs2TcpSim::Cs2TcpSim(Cs2Sim& sim) : sim_(sim) {
  // Parallel test programs each take an address of their own: the port is fixed.
  int start = 2 + int(getpid() % 200);
  for (int i = 0; i < 250 && listen_ < 0; i++) {
    int n = 2 + (start - 2 + i) % 250;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // SO_REUSEADDR lets a new run bind the address again while connections from an earlier one
    // linger.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kMcsPort);
    std::string address = "127.0.0." + std::to_string(n);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 4) == 0) {
      listen_ = fd;
      ip_ = address;
    } else {
      close(fd);
    }
  }
  if (listen_ >= 0) thread_ = std::thread([this] { Run(); });
}

// Run checks stop_ between polls of 20 ms and 5 ms, so the join returns soon after. The connection
// socket is closed by Run itself.
Cs2TcpSim::~Cs2TcpSim() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_ >= 0) close(listen_);
}

void Cs2TcpSim::Inject(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(inject_mu_);
  inject_.push_back(bytes);
}

void Cs2TcpSim::Run() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 20 ms timeout lets stop_ be seen while nobody connects.
    if (poll(&p, 1, 20) <= 0) continue;
    int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, 1 /* TCP_NODELAY */, &one, sizeof one);
    accepted_++;
    while (!stop_) {
      // A zero linger time makes the close below send RST instead of FIN.
      if (reset_) {
        linger l{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        reset_ = false;
        break;
      }
      {
        std::lock_guard<std::mutex> lock(inject_mu_);
        // Injected bytes go out before each read poll, so they reach the program within about 5 ms
        // even while it sends nothing.
        for (const std::string& b : inject_) send(fd, b.data(), b.size(), MSG_NOSIGNAL);
        inject_.clear();
      }
      pollfd c{fd, POLLIN, 0};
      if (poll(&c, 1, 5) <= 0) continue;
      char buf[4096];
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      // A return of 0 or an error ends this connection, and the loop goes back to accept.
      if (n <= 0) {
        closed_by_peer_++;
        break;
      }
      for (const SimReply& r : sim_.Handle(std::string(buf, size_t(n)))) {
        // Replies go out in order, each after sleeping its delay on this thread. Meanwhile further
        // requests are not read.
        if (r.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.delay_ms));
        send(fd, r.datagram.data(), r.datagram.size(), MSG_NOSIGNAL);
      }
    }
    close(fd);
  }
}

// Fixture ---------------------------------------------------------------------------

static TcpTransport* g_savedCs2Transport = nullptr;

// Resets the station and installs the fake clock. It then loads the standard channels and locos
// and creates the fake transport, saving the current MCS_Transport for the destructor.
FakeCs2::FakeCs2() {
  Station_TestReset();
  FakeClock::Install();
  Cs2Sim_Standard(sim);
  tcp = std::make_unique<Cs2FakeTcp>(sim);
  g_savedCs2Transport = MCS_Transport;
  MCS_Transport = tcp.get();
  Net_PingOverride = Z21Test_PingOk;
  Test_AnswerMessages(true);
  Settings.mcs_lan = "127.0.0.1";
  Settings.mcs_use = 1;
}

// Closes the link if it is open, then undoes the constructor's swaps.
FakeCs2::~FakeCs2() {
  if (CS_Interface.link_open) MCS_Close();
  System_ResetRecord(CS_Interface);
  MCS_Transport = g_savedCs2Transport;
  Net_PingOverride = nullptr;
  FakeClock::Remove();
  Test_AnswerMessages(false);
}

// Returns the online flag once the connect path has run.
int FakeCs2::Connect() {
  open_com(4);
  return CS_Interface.online;
}
