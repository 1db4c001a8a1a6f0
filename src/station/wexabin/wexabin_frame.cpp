// Checksums, framing and the receive accumulator of the DIDAZ's serial frame.

#include "station/wexabin/wexabin_frame.h"

#include "base/log.h"

uint8_t WEXABIN_Crc8(const uint8_t* data, size_t n, uint8_t crc) {
  // One table lookup per byte, indexed by the running value XOR the byte. The start value is a
  // parameter, so a checksum can be continued over several pieces.
  for (size_t i = 0; i < n; i++) crc = CRC8_Table[crc ^ data[i]];
  return crc;
}

uint16_t WEXABIN_Crc16(const uint8_t* data, size_t n, uint16_t crc) {
  // The 16-bit register is held as two bytes. The incoming byte is XORed with the high byte, and
  // the table entry for that index gives the new high byte (XOR the old low byte) and the new low
  // byte.
  uint8_t hi = uint8_t(crc >> 8), lo = uint8_t(crc);
  for (size_t i = 0; i < n; i++) {
    uint8_t k = hi ^ data[i];
    hi = CRC16_TableHi[k] ^ lo;
    lo = CRC16_TableLo[k];
  }
  return uint16_t(hi << 8 | lo);
}

// Out-of-range input also restarts at 0: -1 and 255 both give 0, while 7 gives 8.
uint8_t WEXABIN_NextSeq(int seq) { return seq >= 255 || seq < 0 ? 0 : uint8_t(seq + 1); }

WEXABIN_Request WEXABIN_MakeRequest(std::initializer_list<uint8_t> bytes) {
  WEXABIN_Request r;
  for (uint8_t b : bytes) {
    // Bytes beyond kWexabinMaxData are not stored; the length then stays at 50.
    if (r.length >= kWexabinMaxData) break;
    r.data[r.length++] = b;
  }
  return r;
}

namespace {

int NeedsEscape(uint8_t b) { return b == kWexabinStart || b == kWexabinEscape || b == kWexabinEnd; }

void PutEscaped(std::vector<uint8_t>& out, uint8_t b) {
  if (NeedsEscape(b)) {
    out.push_back(kWexabinEscape);
    // XOR with 0x20 moves each framing value off itself: 01 goes out as 10 21, 17 as 10 37.
    out.push_back(b ^ 0x20);
  } else {
    out.push_back(b);
  }
}

// The checksum covers the unescaped sequence number and data, and it is escaped too, since its
// value may equal a framing byte. Only the two start bytes and the end byte go out raw.
std::vector<uint8_t> Frame(uint8_t seq, const uint8_t* data, size_t n, int crc16, uint8_t crcXor) {
  std::vector<uint8_t> body;
  body.push_back(seq);
  body.insert(body.end(), data, data + n);
  std::vector<uint8_t> out = {kWexabinStart, kWexabinStart};
  for (uint8_t b : body) PutEscaped(out, b);
  if (crc16) {
    // crcXor is widened from one byte, so under CRC-16 it changes only the low checksum byte.
    uint16_t c = WEXABIN_Crc16(body.data(), body.size()) ^ uint16_t(crcXor);
    PutEscaped(out, uint8_t(c >> 8));
    PutEscaped(out, uint8_t(c));
  } else {
    PutEscaped(out, WEXABIN_Crc8(body.data(), body.size()) ^ crcXor);
  }
  out.push_back(kWexabinEnd);
  return out;
}

}  // namespace

std::vector<uint8_t> WEXABIN_EncodeFrame(const WEXABIN_Request& request, uint8_t seq) {
  return Frame(seq, request.data, request.length, 0, 0);
}

std::vector<uint8_t> WEXABIN_EncodeAnswer(uint8_t seq, const std::vector<uint8_t>& data, uint8_t crcXor) {
  // An empty answer gets CRC-8. The choice mirrors the rule DecodeFrame reads from D0.
  int crc16 = !data.empty() && (data[0] & 0x80);
  return Frame(seq, data.data(), data.size(), crc16, crcXor);
}

WexabinDecode WEXABIN_DecodeFrame(const uint8_t* raw, size_t n, WEXABIN_Answer& a) {
  a = WEXABIN_Answer{};
  if (n < 5 || raw[0] != kWexabinStart || raw[1] != kWexabinStart || raw[n - 1] != kWexabinEnd)
    return kWexabinMalformed;
  uint8_t body[kWexabinRxCapacity];
  size_t m = 0;
  // The loop stops before the final end byte, so an escape must find its partner ahead of that
  // byte.
  for (size_t i = 2; i + 1 < n; i++) {
    uint8_t b = raw[i];
    if (b == kWexabinEscape) {
      if (i + 2 >= n) return kWexabinMalformed;  // the escape has no byte before the end
      b = raw[++i] ^ 0x20;
    } else if (b == kWexabinStart || b == kWexabinEnd) {
      return kWexabinMalformed;  // never unescaped inside a frame
    }
    // Guards the fixed stack buffer: more unescaped bytes than kWexabinRxCapacity count as
    // malformed.
    if (m >= sizeof body) return kWexabinMalformed;
    body[m++] = b;
  }
  // Sequence number and one data byte at least, then the checksum.
  if (m < 3) return kWexabinMalformed;
  // body[1] is D0, and its bit 7 selects the checksum width, as in EncodeAnswer.
  const int crc16 = (body[1] & 0x80) ? 1 : 0;
  const size_t crcLen = crc16 ? 2 : 1;
  // Under CRC-16 this needs four bytes: sequence number, one data byte and two checksum bytes.
  if (m < 2 + crcLen) return kWexabinMalformed;
  const size_t dataLen = m - 1 - crcLen;
  a.seq = body[0];
  a.count = int(dataLen);
  a.crc16 = crc16;
  for (size_t i = 0; i < dataLen; i++) a.data[i] = body[1 + i];
  // Example: 3 data bytes give length 4 under CRC-8 and 3 under CRC-16, while count is 3 in both
  // cases.
  a.length = uint16_t(crc16 ? dataLen : dataLen + 1);
  // The fields are filled before the check, so a frame with a wrong checksum can still be logged
  // with its contents.
  int ok = crc16 ? WEXABIN_Crc16(body, m - 2) == uint16_t(body[m - 2] << 8 | body[m - 1])
                 : WEXABIN_Crc8(body, m - 1) == body[m - 1];
  return ok ? kWexabinFrameOk : kWexabinWrongCrc;
}

namespace {

std::string Format(int length, const uint8_t* bytes, int count) {
  std::string s = "[" + Str_Format("%2b", {length}) + ":";
  for (int i = 0; i < count; i++) s += (i ? "," : "") + Str_Format("%2X", {bytes[i]});
  return s + "]";
}

}  // namespace

std::string WEXABIN_FormatFrame(const WEXABIN_Request& r) { return Format(r.length, r.data, r.length); }

std::string WEXABIN_FormatFrame(const WEXABIN_Answer& a) {
  uint8_t bytes[kWexabinRxCapacity + 1];
  bytes[0] = a.seq;
  for (int i = 0; i < a.count; i++) bytes[1 + i] = a.data[i];
  // The sequence number and data are shown, capped at length entries. A CRC-16 answer with 3 data
  // bytes has length 3, so it shows the sequence number, D0 and D1; a CRC-8 answer shows all 4.
  int shown = a.length < a.count + 1 ? a.length : a.count + 1;
  return Format(a.length, bytes, shown);
}

std::string WEXABIN_Fmt2Digits(int b) {
  // Only the low byte counts, so 265 is shown as "09".
  int v = int(int8_t(uint8_t(b)));
  return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// Receive accumulator -----------------------------------------------------------

int WexabinRx::Push(const uint8_t* data, int n) {
  // Never grows past capacity; the caller learns the accepted count from the result.
  int take = n < Space() ? n : Space();
  if (take <= 0) return 0;
  buf_.insert(buf_.end(), data, data + take);
  return take;
}

void WexabinRx::Clear() { buf_.clear(); }

void WexabinRx::Drop(size_t n) {
  if (n == 0) return;
  // Every drop is counted, including the noise before a start pair, for TakeDropped.
  dropped_ += long(n);
  buf_.erase(buf_.begin(), buf_.begin() + long(n));
}

int WexabinRx::Next(std::vector<uint8_t>& frame) {
  auto isPair = [&](size_t p) { return buf_[p] == kWexabinStart && buf_[p + 1] == kWexabinStart; };
  // The frame in progress starts at the last pair 01 01 before `limit`.
  auto lastPair = [&](size_t limit) -> long {
    for (long p = long(limit) - 2; p >= 0; p--)
      if (isPair(size_t(p))) return p;
    return -1;
  };
  while (!buf_.empty()) {
    size_t end = 0;
    while (end < buf_.size() && buf_[end] != kWexabinEnd) end++;
    if (end < buf_.size()) {
      // The frame starts at the last pair before its end, because an earlier pair belongs to an
      // abandoned frame. For buffer 01 01 05 01 01 00 33 17, end is 7 and start is 3.
      long start = lastPair(end);
      if (start < 0) {
        Drop(end + 1);  // an end byte without a start: noise
        continue;
      }
      Drop(size_t(start));
      // After the drop the frame starts at index 0; it runs to the end byte inclusive.
      frame.assign(buf_.begin(), buf_.begin() + long(end - size_t(start)) + 1);
      buf_.erase(buf_.begin(), buf_.begin() + long(frame.size()));
      return 1;
    }
    long start = lastPair(buf_.size());
    if (start >= 0) {
      Drop(size_t(start));
      // A partial frame that still has room waits for more bytes.
      if (Space() > 0) return 0;
      // A whole buffer without an end byte: give the frame up.
      overflows_++;
      Drop(buf_.size());
      return 0;
    }
    // No start yet: only a last 01 may still begin one.
    Drop(buf_.back() == kWexabinStart ? buf_.size() - 1 : buf_.size());
    return 0;
  }
  return 0;
}
