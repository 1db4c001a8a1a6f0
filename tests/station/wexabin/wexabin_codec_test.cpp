// The DIDAZ frame as bytes: checksums, encoding, decoding, the receive accumulator.

#include <gtest/gtest.h>

#include "sim/vk40_sim.h"
#include "station/wexabin/wexabin_frame.h"

namespace {

// Copies the bytes into a string so that Hex can print them.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
// Turns spaced hex text into raw bytes for the decode calls.
std::vector<uint8_t> Vec(const std::string& hex) {
  std::string b = Unhex(hex);
  return std::vector<uint8_t>(b.begin(), b.end());
}

TEST(WexabinCodec, ChecksumsMeetTheirCheckValuesAndTableSpots) {
  // "123456789" is the customary CRC check input; 0x0B and 0x29B1 are the check values the two
  // routines must yield for it.
  const std::string digits = "123456789";
  const auto* p = reinterpret_cast<const uint8_t*>(digits.data());
  EXPECT_EQ(WEXABIN_Crc8(p, digits.size()), 0x0B);
  EXPECT_EQ(WEXABIN_Crc16(p, digits.size()), 0x29B1);
  struct {
    int i, crc8, crc16;
  } rows[] = {{0, 0x00, 0x0000}, {1, 0x5E, 0x1021}, {2, 0xBC, 0x2042}, {3, 0xE2, 0x3063},
              {128, 0x8C, 0x9188}, {255, 0x35, 0x1EF0}};
  // Spot checks of individual table entries; entry 0 must be zero in both tables.
  for (const auto& r : rows) {
    EXPECT_EQ(CRC8_Table[size_t(r.i)], r.crc8) << r.i;
    // The CRC-16 table is kept as high and low byte halves; since << binds tighter than |, this
    // rebuilds the 16-bit entry.
    EXPECT_EQ(CRC16_TableHi[size_t(r.i)] << 8 | CRC16_TableLo[size_t(r.i)], r.crc16) << r.i;
  }
}

TEST(WexabinCodec, RequestsOnTheWire) {
  struct {
    std::vector<uint8_t> data;
    uint8_t seq;
    const char* wire;
  } rows[] = {
      {{0x10, 0x0D, 0x00}, 0, "01 01 00 10 30 0D 00 28 17"},                     // detect
      {{0x10, 0x02, 0x02}, 1, "01 01 10 21 10 30 02 02 03 17"},                  // track on
      {{0x10, 0x13, 0x80, 0x00, 0x00, 0x08}, 3, "01 01 03 10 30 13 80 00 00 08 33 17"},  // read CV8
  };
  for (const auto& r : rows) {
    WEXABIN_Request q;
    // q.length counts the data bytes as they are filled in.
    for (uint8_t b : r.data) q.data[q.length++] = b;
    // In the track-on row, sequence number 1 goes out as the escaped pair 10 21, the same escape
    // the checksum test expects for 01.
    EXPECT_EQ(Hex(Bytes(WEXABIN_EncodeFrame(q, r.seq))), r.wire);
  }
  // The sequence number wraps from 255 back to 0.
  EXPECT_EQ(WEXABIN_NextSeq(0), 1);
  EXPECT_EQ(WEXABIN_NextSeq(254), 255);
  EXPECT_EQ(WEXABIN_NextSeq(255), 0);
  // The length is printed right-aligned in two places, followed by the data bytes in
  // comma-separated hex.
  EXPECT_EQ(WEXABIN_FormatFrame(WEXABIN_MakeRequest({0x10, 0x0D, 0x00})), "[ 3:10,0D,00]");
}

TEST(WexabinCodec, AnswersDecodeWithTheirChecksumKind) {
  WEXABIN_Answer a;
  // Detect answer: CRC-16, an escaped 17 among the data.
  auto detect = Vec("01 01 00 80 0D 02 04 00 00 00 00 00 40 0F 03 14 10 37 00 51 85 B5 17");
  // The data pair 10 37 on the wire decodes to the single byte 0x17 that is checked at data[13].
  ASSERT_EQ(WEXABIN_DecodeFrame(detect.data(), detect.size(), a), kWexabinFrameOk);
  EXPECT_EQ(a.crc16, 1);
  EXPECT_EQ(a.count, 16);
  EXPECT_EQ(a.length, 16);  // CRC-16: the data bytes
  EXPECT_EQ(a.data[13], 0x17);
  EXPECT_EQ(a.data[15], 0x51);
  // CV result: CRC-8.
  auto result = Vec("01 01 05 20 13 80 00 00 08 00 91 00 7C 17");
  ASSERT_EQ(WEXABIN_DecodeFrame(result.data(), result.size(), a), kWexabinFrameOk);
  // The sequence number is the third byte, 05.
  EXPECT_EQ(a.seq, 5);
  EXPECT_EQ(a.count, 9);
  EXPECT_EQ(a.length, 10);  // CRC-8: data bytes + 1
  EXPECT_EQ(a.data[7], 145);
  // For the CRC-8 answer the formatted list has 10 entries: the sequence byte 05, then the 9 data
  // bytes 20 to 00. That is why length is count + 1, and why data[7] is 0x91 = 145.
  EXPECT_EQ(WEXABIN_FormatFrame(a), "[10:05,20,13,80,00,00,08,00,91,00]");
  // Flipping the lowest bit of the checksum byte, just before the end byte 17, must give
  // kWexabinWrongCrc rather than kWexabinMalformed.
  result[result.size() - 2] ^= 1;
  EXPECT_EQ(WEXABIN_DecodeFrame(result.data(), result.size(), a), kWexabinWrongCrc);
}

TEST(WexabinCodec, AChecksumThatNeedsAnEscape) {
  // Find an answer whose CRC-8 is 01: it goes out as 10 21 before the end byte.
  for (int x = 0; x < 256; x++) {
    std::vector<uint8_t> data = {0x10, 0x0B, uint8_t(x)};
    // The CRC-8 is taken over the sequence byte 7 followed by the data, so the body repeats that
    // layout.
    std::vector<uint8_t> body = {7, 0x10, 0x0B, uint8_t(x)};
    // Tries each third byte in turn until the checksum comes out as 01.
    if (WEXABIN_Crc8(body.data(), body.size()) != 0x01) continue;
    std::vector<uint8_t> wire = WEXABIN_EncodeAnswer(7, data);
    ASSERT_GE(wire.size(), 3u);
    // The escaped checksum fills the two bytes just before the end byte.
    EXPECT_EQ(wire[wire.size() - 3], 0x10);
    EXPECT_EQ(wire[wire.size() - 2], 0x21);
    WEXABIN_Answer a;
    EXPECT_EQ(WEXABIN_DecodeFrame(wire.data(), wire.size(), a), kWexabinFrameOk);
    EXPECT_EQ(a.data[2], x);
    return;
  }
  // Reached only if none of the 256 values gives the checksum 01.
  FAIL() << "no byte gives the checksum 01";
}

TEST(WexabinCodec, MalformedFramesAreRefused) {
  const char* rows[] = {
      "01 01 17",                    // nothing inside
      "01 01 05 7C 17",              // no data byte
      "01 01 05 20 10 17",           // escape without its byte
      "01 01 05 20 01 13 7C 17",     // a bare 01 inside
      "01 01 05 80 0D 17",           // CRC-16 answer without room for its checksum
      "01 01 05 20 13 7C",           // no end byte
      "02 01 05 20 13 7C 17",        // no start pair
  };
  for (const char* hex : rows) {
    auto raw = Vec(hex);
    WEXABIN_Answer a;
    // Every row must be reported as malformed, not as a checksum mismatch.
    EXPECT_EQ(WEXABIN_DecodeFrame(raw.data(), raw.size(), a), kWexabinMalformed) << hex;
  }
}

// Pushes the pieces one after another and collects every frame taken between them.
std::vector<std::string> Stream(WexabinRx& rx, const std::vector<std::string>& pieces) {
  std::vector<std::string> frames;
  std::vector<uint8_t> f;
  for (const std::string& hex : pieces) {
    std::string b = Unhex(hex);
    size_t at = 0;
    while (at < b.size()) {
      // Push returns how many bytes it took, which can be fewer than offered; the rest is pushed
      // again after Next has drained the complete frames.
      at += size_t(rx.Push(reinterpret_cast<const uint8_t*>(b.data()) + at, int(b.size() - at)));
      while (rx.Next(f)) frames.push_back(Hex(Bytes(f)));
      // The buffer must never hold more than its capacity at any point in the stream.
      EXPECT_LE(rx.Size(), kWexabinRxCapacity);
    }
  }
  return frames;
}

TEST(WexabinRx, CutsTheStreamIntoFrames) {
  const std::string ack = "01 01 04 10 30 13 00 16 17", result = "01 01 05 20 13 80 00 00 08 00 91 00 7C 17";
  struct {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> frames;
  } rows[] = {
      {"garbage, then a frame", {"FF 17 55 00 01 " + result}, {result}},
      {"a frame in three pieces", {"01 01 05 20", "13 80 00 00 08 00", "91 00 7C 17"}, {result}},
      {"acknowledgement and result in one write", {ack + " " + result}, {ack, result}},
      {"a false start before the real one", {"01 01 33 44 " + result}, {result}},
      {"the start pair split across writes", {"01", "01 05 20 13 80 00 00 08 00 91 00 7C 17"}, {result}},
  };
  for (const auto& r : rows) {
    WexabinRx rx;
    EXPECT_EQ(Stream(rx, r.pieces), r.frames) << r.what;
    // Garbage and false starts must leave nothing behind once the last frame is taken.
    EXPECT_EQ(rx.Size(), 0) << r.what;
  }
}

TEST(WexabinRx, AFrameWithoutEndIsGivenUpAndTheNextOneTaken) {
  WexabinRx rx;
  std::string longStart = "01 01";
  // The start pair followed by 70 filler bytes and no end byte; this overruns the buffer once, per
  // the overflow count below.
  for (int i = 0; i < 70; i++) longStart += " 42";
  const std::string result = "01 01 05 20 13 80 00 00 08 00 91 00 7C 17";
  EXPECT_EQ(Stream(rx, {longStart, result}), std::vector<std::string>{result});
  EXPECT_EQ(rx.TakeOverflows(), 1);
  // More than the 70 filler bytes are dropped, since the start pair goes too.
  EXPECT_GT(rx.TakeDropped(), 70);
  // A full buffer takes nothing more until a frame or an overflow made room.
  std::string bytes(100, '\x42');
  // 100 bytes with no frame in them: the first Push takes exactly kWexabinRxCapacity bytes and the
  // second takes none.
  EXPECT_EQ(rx.Push(reinterpret_cast<const uint8_t*>(bytes.data()), 100), kWexabinRxCapacity);
  EXPECT_EQ(rx.Push(reinterpret_cast<const uint8_t*>(bytes.data()), 100), 0);
}

}  // namespace
