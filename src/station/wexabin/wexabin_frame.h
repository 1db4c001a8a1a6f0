#pragma once
// The DIDAZ's binary serial frame as pure functions: checksum tables and
// checksums, request encoding, answer decoding, the frame's log text, and the
// bounded receive accumulator that cuts the byte stream into frames. No I/O.
//
// On the wire: 01 01, sequence number, data bytes, checksum, 17. Every byte
// between start and end whose value is 01, 10 or 17 goes out as 10 (value ^ 20),
// so an end byte 17 never occurs inside a frame. Requests carry a CRC-8; an
// answer carries a CRC-16 (high byte first) when bit 7 of its first data byte
// is set. The update device's link uses the same tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wexabin_detail {

// Reflected CRC-8 of the Dallas/Maxim polynomial (x^8 + x^5 + x^4 + 1).
constexpr std::array<uint8_t, 256> MakeCrc8Table() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; i++) {
    unsigned c = unsigned(i);
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0x8C : c >> 1;
    t[size_t(i)] = uint8_t(c);
  }
  return t;
}

// MSB-first CRC-16 of polynomial 0x1021; high (hi = 1) or low byte of each entry.
constexpr std::array<uint8_t, 256> MakeCrc16Table(int hi) {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; i++) {
    unsigned c = unsigned(i) << 8;
    for (int k = 0; k < 8; k++) c = (c & 0x8000) ? ((c << 1) ^ 0x1021) & 0xFFFF : (c << 1) & 0xFFFF;
    t[size_t(i)] = uint8_t(hi ? c >> 8 : c & 0xFF);
  }
  return t;
}

}  // namespace wexabin_detail

inline constexpr std::array<uint8_t, 256> CRC8_Table = wexabin_detail::MakeCrc8Table();
inline constexpr std::array<uint8_t, 256> CRC16_TableHi = wexabin_detail::MakeCrc16Table(1);
inline constexpr std::array<uint8_t, 256> CRC16_TableLo = wexabin_detail::MakeCrc16Table(0);

static_assert(CRC8_Table[1] == 0x5E && CRC8_Table[128] == 0x8C && CRC8_Table[255] == 0x35);
static_assert(CRC16_TableHi[128] == 0x91 && CRC16_TableLo[128] == 0x88);

// CRC-8, start value FF, no final XOR. "123456789" gives 0B.
uint8_t WEXABIN_Crc8(const uint8_t* data, size_t n, uint8_t crc = 0xFF);
// CRC-16/CCITT-FALSE, start value FFFF, no final XOR. "123456789" gives 29B1.
uint16_t WEXABIN_Crc16(const uint8_t* data, size_t n, uint16_t crc = 0xFFFF);

inline constexpr uint8_t kWexabinStart = 0x01;
inline constexpr uint8_t kWexabinEscape = 0x10;
inline constexpr uint8_t kWexabinEnd = 0x17;
inline constexpr int kWexabinMaxData = 50;     // data bytes of a request
inline constexpr int kWexabinRxCapacity = 50;  // receive buffer: one frame, escaped

// A request: data[0] is 10, data[1] the command.
struct WEXABIN_Request {
  uint16_t length = 0;
  uint8_t data[kWexabinMaxData] = {};
};

// A decoded answer. `length` follows the protocol's rule (data bytes + 1 for a
// CRC-8 answer, data bytes for a CRC-16 answer) and is what the log shows and
// the handlers compare; `count` is the number of data bytes really held.
struct WEXABIN_Answer {
  uint16_t length = 0;
  uint8_t seq = 0;
  int count = 0;
  uint8_t data[kWexabinRxCapacity] = {};
  int crc16 = 0;
  // 1 when data bytes D0..D(n - 1) are present.
  int Holds(int n) const { return count >= n ? 1 : 0; }
};

// Builds a request from its data bytes (at most kWexabinMaxData).
WEXABIN_Request WEXABIN_MakeRequest(std::initializer_list<uint8_t> bytes);
// The escaped frame of a request with its CRC-8.
std::vector<uint8_t> WEXABIN_EncodeFrame(const WEXABIN_Request& request, uint8_t seq);
// The same framing for an answer (the simulated device uses it): CRC-16 when bit 7
// of data[0] is set, else CRC-8; `crcXor` spoils the checksum for fault tests.
std::vector<uint8_t> WEXABIN_EncodeAnswer(uint8_t seq, const std::vector<uint8_t>& data, uint8_t crcXor = 0);
// The sequence number after seq: 255 is followed by 0.
uint8_t WEXABIN_NextSeq(int seq);

enum WexabinDecode { kWexabinFrameOk = 0, kWexabinWrongCrc = 1, kWexabinMalformed = 2 };
// Decodes one raw frame (01 01 ... 17). Malformed: not framed, shorter than
// sequence number, one data byte and checksum, a dangling escape, or more data
// than an answer can hold.
WexabinDecode WEXABIN_DecodeFrame(const uint8_t* raw, size_t n, WEXABIN_Answer& answer);

// "[" length ":" bytes "]" with "%2b" and "%2X": a request's data, or an answer's
// sequence number and data as far as its length reaches.
std::string WEXABIN_FormatFrame(const WEXABIN_Request& request);
std::string WEXABIN_FormatFrame(const WEXABIN_Answer& answer);
// Two digits at least: "0" before a value below 10 (the value read as a signed byte).
std::string WEXABIN_Fmt2Digits(int b);

// The receive accumulator: bytes in, whole frames out. Bytes before a start pair
// 01 01 are dropped, a frame ends at its first 17, bytes after it stay for the
// next frame. As 01 never stands unescaped inside a frame, a later pair 01 01
// starts the frame anew (the bytes before it were noise). It never holds more
// than kWexabinRxCapacity bytes: a frame that would grow beyond is given up and
// the buffer resyncs at the next 01 01.
class WexabinRx {
 public:
  // How many bytes may be appended now.
  int Space() const { return kWexabinRxCapacity - int(buf_.size()); }
  // Appends at most Space() bytes; the rest is not taken (result: bytes taken).
  int Push(const uint8_t* data, int n);
  // Takes the next whole frame (raw, 01 01 ... 17) into `frame`; 0 when none yet.
  int Next(std::vector<uint8_t>& frame);
  void Clear();
  int Size() const { return int(buf_.size()); }
  // Bytes dropped as noise and frames given up for length since the last call.
  long TakeDropped() { long d = dropped_; dropped_ = 0; return d; }
  int TakeOverflows() { int o = overflows_; overflows_ = 0; return o; }

 private:
  void Drop(size_t n);
  std::vector<uint8_t> buf_;
  long dropped_ = 0;
  int overflows_ = 0;
};
