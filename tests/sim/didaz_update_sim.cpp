#include "sim/didaz_update_sim.h"

#include <cstdlib>

#include "sim/didaz_sim.h"

namespace {

// CRC-8 of the Dallas/Maxim polynomial, reflected, bit by bit (apart from the program's table).
uint8_t Crc8(const std::string& bytes, uint8_t c) {
  for (unsigned char x : bytes) {
    c ^= x;
    for (int k = 0; k < 8; k++) c = (c & 1) ? uint8_t((c >> 1) ^ 0x8C) : uint8_t(c >> 1);
  }
  return c;
}

int At(const std::string& s, size_t i) { return uint8_t(s[i]); }

const std::string kLeave = "\rKIRAB_AUS\r";

// The rest may still become the leave command: wait for more bytes.
bool MaybeLeave(const std::string& rx) { return rx[0] == '\r' && rx.size() < kLeave.size() && kLeave.compare(0, rx.size(), rx) == 0; }
bool IsLeave(const std::string& rx) { return rx.compare(0, kLeave.size(), kLeave) == 0; }

}  // namespace

void DidazUpdateSim::Attach(DidazSim& sim) {
  sim.update_mode = [this](const std::string& bytes) { return Feed(bytes); };
}

std::string DidazUpdateSim::BlockAnswer(int block, bool ok, const std::string& positive) {
  blocks_sent.push_back(block);
  if (mute_blocks.count(block)) return "";
  if (block == nak_after_block) nak_after_block = -2;   // the run of negative answers begins
  if (nak_after_block == -2 && nak_count > 0) {
    nak_count--;
    return std::string(1, '\x15');
  }
  auto it = nak.find(block);
  if (it != nak.end() && it->second > 0) {
    it->second--;
    return std::string(1, '\x15');
  }
  if (!ok) {
    bad_frames++;
    return std::string(1, '\x15');
  }
  return positive;
}

std::string DidazUpdateSim::Bits(int value) {
  // The answer to probe bit `probe_bit_` of a running bit-wise read.
  if (probe_bit_ == 7 && probe_fail_) return "";
  return std::string(1, (value >> probe_bit_) & 1 ? '\x1C' : '\x0C');
}

std::vector<std::string> DidazUpdateSim::Feed(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mu);
  std::vector<std::string> out;
  if (silent) return out;
  rx_ += bytes;
  for (bool progress = true; progress && !rx_.empty();) {
    progress = false;
    std::vector<std::string> got;
    const size_t before = rx_.size();
    const Mode was = mode_;
    if (mode_ == kText) {
      const char c = rx_[0];
      rx_.erase(0, 1);
      if (c != '\r') {
        line_ += c;
      } else {
        const std::string line = line_;
        line_.clear();
        if (!line.empty()) text_log += (text_log.empty() ? "" : "\n") + line;
        if (line.empty()) {
          // a lone CR wakes the device up
        } else if (line == "KIRAB_AUS") {
          glt_wait_params_ = 0;
        } else if (glt_wait_params_ > 0) {
          glt_params.push_back(line);
          if (--glt_wait_params_ == 0) {
            got.push_back(start_answer);
            if (start_answer == "FWSTARTOK\r") mode_ = kGltData;
          }
        } else if (line == "KIRAB_EIN") {
          got.push_back(kirab_answer);
          mode_ = kPass;
          selected_ = 0;
          preamble_left_ = 0;
          probe_value_ = -1;
        } else if (line == "SUSIV2") {
          got.push_back(susi_answer);
          mode_ = kSusi;
        } else if (line == "GLTFWPREP") {
          got = prep_lines;
        } else if (line == "GLTFWSTART") {
          glt_wait_params_ = 2;
        }
      }
    } else if (mode_ == kPass) {
      got = Pass();
    } else if (mode_ == kSusi) {
      got = SusiFrames();
    } else {
      got = GltData();
    }
    for (auto& g : got)
      if (!g.empty()) out.push_back(g);
    progress = rx_.size() != before || mode_ != was;
  }
  return out;
}

std::vector<std::string> DidazUpdateSim::Pass() {
  if (IsLeave(rx_)) {
    rx_.erase(0, 1);   // the text parser takes "KIRAB_AUS" and its CR
    mode_ = kText;
    return {};
  }
  if (MaybeLeave(rx_)) return {};
  const int b = At(rx_, 0);
  if (software) {
    if (!selected_) {
      rx_.erase(0, 1);
      if (b == 0xEF || b == 0xBF) return {};
      if (b == (type_code & 0xFF)) {
        selected_ = 1;
        preamble_left_ = 3;
        return {std::string(1, '\x08')};
      }
      return {std::string(1, '\x00')};
    }
    if (preamble_left_ > 0) {
      preamble.push_back(uint8_t(b));
      preamble_left_--;
      rx_.erase(0, 1);
      return {std::string(1, '\x08')};
    }
    const size_t n = size_t(block_size) + 2;
    if (rx_.size() < n) return {};
    const std::string frame = rx_.substr(0, n);
    rx_.erase(0, n);
    uint8_t x = 0;
    for (size_t i = 0; i + 1 < n; i++) x ^= uint8_t(frame[i]);
    const bool ok = x == uint8_t(frame[n - 1]);
    const int block = b;
    if (ok) {
      if (image.size() < size_t(block + 1) * size_t(block_size)) image.resize(size_t(block + 1) * size_t(block_size));
      image.replace(size_t(block) * size_t(block_size), size_t(block_size), frame.substr(1, size_t(block_size)));
    }
    return {BlockAnswer(block, ok, std::string(1, '\x08'))};
  }
  // Sound and CVs through the pass-through link.
  auto need = [&](size_t n) { return rx_.size() >= n; };
  auto startRead = [&](int value, size_t length) {
    rx_.erase(0, length);
    probe_value_ = value;
    probe_bit_ = 0;
    probe_fail_ = 0;
    if (bit_timeouts > 0) {
      bit_timeouts--;
      probe_fail_ = 1;
    }
    return std::vector<std::string>{Bits(value)};
  };
  switch (b) {
    case 0xFF:
      rx_.erase(0, 1);
      if (probe_value_ < 0) return {};   // resynchronisation
      probe_bit_++;
      {
        std::string a = Bits(probe_value_);
        if (probe_bit_ >= 7) probe_value_ = -1;
        return {a};
      }
    case 0x01:
      if (!need(3)) return {};
      {
        const int cv = (At(rx_, 1) << 8 | At(rx_, 2)) + 1;
        return startRead(cvs.count(cv) ? cvs[cv] : 0, 3);
      }
    case 0x04: return startRead(type_code, 1);
    case 0x07: return startRead(loader_variant, 1);
    case 0x02:
      if (!need(5)) return {};
      writes.push_back({(At(rx_, 2) << 8 | At(rx_, 3)) + 1, At(rx_, 4)});
      cvs[writes.back().first] = writes.back().second;
      rx_.erase(0, 5);
      return {std::string(1, '\x08')};
    case 0x06:
      if (!need(6)) return {};
      if (Crc8(rx_.substr(2, 2) + rx_.substr(5, 1), 0) != At(rx_, 4)) bad_frames++;
      writes.push_back({(At(rx_, 2) << 8 | At(rx_, 3)) + 1, At(rx_, 5)});
      cvs[writes.back().first] = writes.back().second;
      rx_.erase(0, 6);
      return {std::string(1, '\x08')};
    case 0x03:
    case 0x05: {
      if (!need(4)) return {};
      if (b == 0x03 && rx_.compare(1, 3, "\x55\xFF\xFF") == 0) {
        rx_.erase(0, 4);
        starts++;
        return {mute_start ? "" : std::string(1, '\x08')};
      }
      if (!need(261)) return {};
      const std::string frame = rx_.substr(0, 261);
      rx_.erase(0, 261);
      const std::string data = frame.substr(4, 256);
      const bool ok = b == 0x03 ? Crc8(data, 0) == At(frame, 260) : Crc8(frame.substr(2, 258), 0x55) == At(frame, 260);
      const int block = At(frame, 2) << 8 | At(frame, 3);
      if (ok) {
        if (image.size() < size_t(block + 1) * 256) image.resize(size_t(block + 1) * 256);
        image.replace(size_t(block) * 256, 256, data);
      }
      return {BlockAnswer(block, ok, std::string(1, '\x08'))};
    }
    case 0x0D:
      mode_ = kText;
      return {};
    default:
      rx_.erase(0, 1);   // wake-up pattern and resynchronisation zeros
      return {};
  }
}

std::vector<std::string> DidazUpdateSim::SusiFrames() {
  if (rx_.size() < 6) return {};
  if (rx_.compare(0, 3, std::string(3, '\0')) != 0) {
    rx_.erase(0, 1);
    return {};
  }
  const int h = At(rx_, 3), i = At(rx_, 4), c = At(rx_, 5);
  size_t n = 0;
  if (h == 2 && i == 1 && c == 1) n = 12;
  else if (h == 0 && i == 1 && c == 2) n = 13;
  else if (h == 0 && i == 1 && c == 4) n = 9;
  else if (h == 0 && i == 1 && c == 5) n = 268;
  else if (h == 0 && i == 0 && c == 7) n = 10;
  if (n == 0) {
    rx_.erase(0, 1);
    return {};
  }
  if (rx_.size() < n) return {};
  const std::string f = rx_.substr(0, n);
  rx_.erase(0, n);
  const bool ok = Crc8(f.substr(5, n - 6), 0) == At(f, n - 1);
  if (!ok) bad_frames++;
  const std::string yes(1, '\x06');
  switch (c) {
    case 1: {
      const int cv = (At(f, 9) << 8 | At(f, 10)) + 1;
      const std::string v(1, char(cvs.count(cv) ? cvs[cv] : 0));
      return {yes + v + char(Crc8(v, 0))};
    }
    case 2:
      writes.push_back({(At(f, 9) << 8 | At(f, 10)) + 1, At(f, 11)});
      cvs[writes.back().first] = writes.back().second;
      return {yes};
    case 4:
      starts++;
      return {mute_start ? "" : std::string(1, char(start_answer_byte))};
    case 5: {
      const uint32_t address = uint32_t(At(f, 7)) << 24 | uint32_t(At(f, 8)) << 16 | uint32_t(At(f, 9)) << 8 | At(f, 10);
      const int block = int(address / 256);
      if (ok) {
        if (image.size() < size_t(block + 1) * 256) image.resize(size_t(block + 1) * 256);
        image.replace(size_t(block) * 256, 256, f.substr(11, 256));
      }
      return {BlockAnswer(block, ok, yes)};
    }
    default:
      mode_ = kText;
      text_log += (text_log.empty() ? "" : "\n") + std::string("SUSI end");
      return {yes};
  }
}

std::vector<std::string> DidazUpdateSim::GltData() {
  if (IsLeave(rx_)) {
    rx_.erase(0, 1);
    mode_ = kText;
    return {};
  }
  if (MaybeLeave(rx_) || rx_.size() < 69) return {};
  const std::string f = rx_.substr(0, 69);
  rx_.erase(0, 69);
  const uint32_t position = uint32_t(At(f, 0)) << 24 | uint32_t(At(f, 1)) << 16 | uint32_t(At(f, 2)) << 8 | At(f, 3);
  const long offset = glt_params.empty() ? 0 : std::strtol(glt_params[0].c_str(), nullptr, 16);
  const int packet = int((long(position) - 1 - offset) / 64);
  if (f[4] != '\r' || packet < 0) {
    bad_frames++;
    return {"NACK\r"};
  }
  const std::string answer = BlockAnswer(packet, true, "ACK\r");
  if (answer == "ACK\r") {
    if (image.size() < size_t(packet + 1) * 64) image.resize(size_t(packet + 1) * 64);
    image.replace(size_t(packet) * 64, 64, f.substr(5, 64));
  }
  return {answer == "\x15" ? "NACK\r" : answer};
}
