// The CS2/3 frame codec, its log form, the receive buffer, the hash rule,
// answer matching and the speed-step bytes: byte-exact, without a link.

#include <gtest/gtest.h>

#include "station/cs2/mcs_frame.h"
#include "station/cs2/mcs_stream.h"

namespace {

// Formats each byte as two upper-case hex digits and a space, then drops the last space, so an
// empty string gives "". The cast to uint8_t keeps a byte above 0x7F, such as 0xC0, from
// sign-extending to a wider printout.
std::string Hex(const std::string& bytes) {
  std::string h;
  for (char c : bytes) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", uint8_t(c));
    h += b;
  }
  if (!h.empty()) h.pop_back();
  return h;
}

// Builds a frame through MCS_Request, with the length taken from the data's size, then sets the
// response flag and copies the data bytes. Callers pass at most eight bytes, the most any row here
// uses.
MCS_Frame Make(int command, uint16_t hash, std::vector<uint8_t> data, int response = 0) {
  MCS_Frame f = MCS_Request(command, hash, int(data.size()));
  f.response = uint16_t(response);
  for (size_t i = 0; i < data.size(); i++) f.data[i] = data[i];
  return f;
}

// Each row is checked three ways: the encoded wire bytes, the log form when one is given (rows
// with nullptr skip it), and a parse of the wire bytes that must encode back to the same 13 bytes.
TEST(McsFrame, WireBytesAndLogForm) {
  struct Row {
    MCS_Frame f;
    const char* wire;
    const char* log;
  } rows[] = {
      {Make(0x18, 0x8312, {}), "00 30 83 12 00 00 00 00 00 00 00 00 00", "[P=0 C=0x18 R=0 H=0x8312 L=0]"},
      {Make(0x07, 0x8312, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x1D, 0x01}), "00 0E 83 12 07 00 00 C0 00 00 1D 01 00",
       "[P=0 C=0x07 R=0 H=0x8312 L=7 : 00,00,C0,00,00,1D,01]"},
      {Make(0x08, 0x8312, {0x00, 0x00, 0xC0, 0x03, 0x00, 0x03, 0x0A, 0x80}),
       "00 10 83 12 08 00 00 C0 03 00 03 0A 80", "[P=0 C=0x08 R=0 H=0x8312 L=8 : 00,00,C0,03,00,03,0A,80]"},
      {Make(0x20, 0x8312, {'l', 'o', 'k', 'n', 'a', 'm', 'e', 'n'}), "00 40 83 12 08 6C 6F 6B 6E 61 6D 65 6E",
       "[P=0 C=0x20 R=0 H=0x8312 L=8 : 6C,6F,6B,6E,61,6D,65,6E]"},
      {Make(0x20, 0x8312, {'0', ' ', '9', '9', '9', '9', 0, 0}), "00 40 83 12 08 30 20 39 39 39 39 00 00", nullptr},
      {Make(0x18, 0x8312, {0x83, 0x12, 0x00, 0x99, 0x04, 0x13, 0xEE, 0xEE}, 1),
       "00 31 83 12 08 83 12 00 99 04 13 EE EE", "[P=0 C=0x18 R=1 H=0x8312 L=8 : 83,12,00,99,04,13,EE,EE]"},
      {Make(0x0B, 0x8312, {0x00, 0x00, 0x38, 0x04, 0x00, 0x01, 0x00, 0x05}), "00 16 83 12 08 00 00 38 04 00 01 00 05",
       nullptr},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Hex(MCS_EncodeFrame(r.f)), r.wire);
    if (r.log) {
      EXPECT_EQ(MCS_FormatFrame(r.f), r.log);
    }
    // And back.
    std::string w = MCS_EncodeFrame(r.f);
    MCS_Frame back;
    // The parser reads a raw 13-byte buffer and returns 1 when it accepts the frame.
    ASSERT_EQ(MCS_ParseFrame(reinterpret_cast<const uint8_t*>(w.data()), back), 1);
    EXPECT_EQ(MCS_EncodeFrame(back), w);
  }
  // Text of eight characters: the rest zero, the first eight only.
  MCS_Frame t;
  // Only the first eight characters are kept, so "BR 86 Glaskasten" becomes "BR 86 Gl".
  MCS_PutText8(t, "BR 86 Glaskasten");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t.data), 8), "BR 86 Gl");
}

TEST(McsFrame, HeaderBitsAndOversizedDlc) {
  // The unlisted bytes of each array are zero-initialised, so the data length is 0.
  const uint8_t a[13] = {0x00, 0x81, 0x12, 0x34, 0};
  const uint8_t b[13] = {0x01, 0x30, 0, 0, 0};
  MCS_Frame f;
  // The expected values fit the command being the first two bytes shifted right by one, with the
  // low bit as the response flag: 0x0081 gives command 0x40 and response 1, and 0x0130 gives
  // command 0x98 and response 0.
  ASSERT_EQ(MCS_ParseFrame(a, f), 1);
  EXPECT_EQ(f.command, 0x40);
  EXPECT_EQ(f.response, 1);
  EXPECT_EQ(f.hash, 0x1234);
  ASSERT_EQ(MCS_ParseFrame(b, f), 1);
  EXPECT_EQ(f.command, 0x98);
  EXPECT_EQ(f.response, 0);
  // dlc 9 is no CAN frame: refused, no byte read beyond the 13.
  const uint8_t c[13] = {0x00, 0x08, 0x83, 0x12, 9, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(MCS_ParseFrame(c, f), 0);
  // data[8] still holds the zero left by the previous parse, so the refused frame wrote nothing
  // there.
  EXPECT_EQ(f.data[8], 0);
  EXPECT_EQ(MCS_SignExtend(0xFD), -3);
  EXPECT_EQ(MCS_SignExtend(0x7F), 127);
}

// Bytes of three frames in one read, and a frame split over two reads.
TEST(McsFrame, ReceiveBufferHandsOutWholeFrames) {
  McsRxBuffer rx;
  std::string three;
  for (int i = 0; i < 3; i++) three += MCS_EncodeFrame(Make(0x18, uint16_t(0x0300 + i), {}));
  // Bytes are written at the buffer's read position, and MCS_RxAdded must then record how many
  // arrived before MCS_RxTake can see them. Here that is 39, three frames of 13 bytes.
  std::copy(three.begin(), three.end(), MCS_RxReadPos(rx));
  MCS_RxAdded(rx, 39);
  uint8_t out[13];
  int first = 0;
  std::string log;
  // The first flag is 1 only for the first frame taken from a read. The log shows the frame's end
  // offset within the 39 bytes (13, then 26) and "DONE !" once the last frame is taken.
  ASSERT_EQ(MCS_RxTake(rx, out, first, log), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(log, "MCS_ReadFrame [1] multi-packet-frame n=39 i=13");
  ASSERT_EQ(MCS_RxTake(rx, out, first, log), 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(log, "MCS_ReadFrame [2] multi-packet-frame n=39 i=26");
  ASSERT_EQ(MCS_RxTake(rx, out, first, log), 1);
  EXPECT_EQ(log, "MCS_ReadFrame [2] multi-packet-frame n=39 DONE !");
  // The third frame's hash is 0x0302; byte 3 holds its low byte, as the wire rows above place the
  // hash in bytes 2 and 3.
  EXPECT_EQ(out[3], 0x02);
  EXPECT_EQ(MCS_RxTake(rx, out, first, log), 0);

  // 7 + 6 bytes: one frame, after the second read.
  const std::string f = MCS_EncodeFrame(Make(0x07, 0x1F0B, {0, 0, 0xC0, 0, 0, 0x1D, 6}, 1));
  std::copy(f.begin(), f.begin() + 7, MCS_RxReadPos(rx));
  MCS_RxAdded(rx, 7);
  // After 7 bytes no whole frame is there, so nothing is handed out until the remaining 6 bytes
  // are added.
  EXPECT_EQ(MCS_RxTake(rx, out, first, log), 0);
  std::copy(f.begin() + 7, f.end(), MCS_RxReadPos(rx));
  MCS_RxAdded(rx, 6);
  ASSERT_EQ(MCS_RxTake(rx, out, first, log), 1);
  EXPECT_EQ(first, 1);
  // A frame that filled a read exactly by itself writes no multi-frame log line.
  EXPECT_EQ(log, "");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 13), f);
  EXPECT_EQ(MCS_RxTake(rx, out, first, log), 0);
}

TEST(McsFrame, HashRule) {
  EXPECT_EQ(MCS_HashFromUid(0x83120099), 0x1F0B);
  EXPECT_TRUE(MCS_HashValid(0x8312));
  EXPECT_TRUE(MCS_HashValid(0x1F0B));
  EXPECT_FALSE(MCS_HashValid(0x8392));
  // Each random input, 0 and 0xFFFF included, must give a hash that MCS_HashValid accepts.
  for (uint32_t r : {0u, 0xFFFFu, 0x12345678u, 0x0380u}) EXPECT_TRUE(MCS_HashValid(MCS_HashFromRandom(r))) << r;
  // 0x29B1 is the usual CRC-16/CCITT-FALSE check value for the ASCII string "123456789".
  EXPECT_EQ(MCS_CRC16(reinterpret_cast<const uint8_t*>("123456789"), 9), 0x29B1);
}

TEST(McsFrame, AnswersMatchCommandIdAndCv) {
  const MCS_Frame read = Make(0x07, 0x8312, {0, 0, 0xC0, 0, 0, 29, 1});
  const MCS_Frame fn = Make(0x06, 0x8312, {0, 0, 0xC0, 3, 4});
  MCS_Frame track = Make(0x00, 0x8312, {0x47, 0x46, 0x50, 0x03});
  track.data[4] = 0xFE;
  const MCS_Frame go = Make(0x00, 0x8312, {0, 0, 0, 0, 1});
  const MCS_Frame query = Make(0x20, 0x8312, {'l', 'o', 'k', 'n', 'a', 'm', 'e', 'n'});
  const MCS_Frame stream = Make(0x21, 0x8312, {});
  const MCS_Frame stop = Make(0x04, 0x8312, {0, 0, 0xC0, 3, 0, 0});
  const MCS_Frame forward = Make(0x05, 0x8312, {0, 0, 0xC0, 3, 1});
  const MCS_Frame fnOn = Make(0x06, 0x8312, {0, 0, 0xC0, 3, 4, 1});
  struct Row {
    const MCS_Frame* request;
    MCS_Frame got;
    int match;
    const char* what;
  } rows[] = {
      {&read, Make(0x07, 0x1F0B, {0, 0, 0xC0, 0, 0, 29, 6}, 1), 1, "our CV"},
      {&read, Make(0x07, 0x1F0B, {0, 0, 0xC0, 0, 0, 30, 6}, 1), 0, "another CV"},
      {&read, Make(0x07, 0x1F0B, {0, 0, 0xC0, 77, 0, 29, 6}, 1), 0, "another decoder"},
      {&read, Make(0x07, 0x1F0B, {0, 0, 0xC0, 0, 0, 29, 1}, 0), 0, "a request, not an answer"},
      {&fn, Make(0x06, 0x1F0B, {0, 0, 0xC0, 3, 4, 1}, 1), 1, "our function"},
      {&fn, Make(0x06, 0x1F0B, {0, 0, 0xC0, 3, 5, 1}, 1), 0, "another function"},
      {&track, Make(0x00, 0x1F0B, {0x47, 0x46, 0x50, 0x03, 1}, 1), 1, "go report"},
      {&track, Make(0x00, 0x1F0B, {0, 0, 0, 0, 0}, 0), 1, "stop of anyone"},
      {&track, Make(0x00, 0x1F0B, {0x47, 0x46, 0x50, 0x03, 0x0B, 1, 0, 5}, 1), 0, "measured value"},
      {&go, Make(0x00, 0x1F0B, {0, 0, 0, 0, 1}, 1), 1, "go answered"},
      {&go, Make(0x00, 0x1F0B, {0, 0, 0, 0, 0}, 1), 0, "stop is not go"},
      {&query, Make(0x20, 0x8312, {'l'}, 1), 1, "CS3 acknowledgement"},
      {&query, Make(0x21, 0x8312, {0, 0, 0, 8, 0, 0}), 1, "CS2: the stream at once"},
      {&query, Make(0x21, 0x9A12, {0, 0, 0, 8, 0, 0}), 0, "another's stream"},
      {&stream, Make(0x21, 0x8312, {0, 0, 0, 8, 0, 0}), 1, "stream of our request"},
      {&stream, Make(0x21, 0x9A12, {0, 0, 0, 8, 0, 0}, 1), 0, "stream of another's request"},
      // A request that sets a state is answered with the state set.
      {&stop, Make(0x04, 0x1F0B, {0, 0, 0xC0, 3, 0, 0}, 1), 1, "our stop"},
      {&stop, Make(0x04, 0x1F0B, {0, 0, 0xC0, 3, 0, 40}, 1), 0, "a drive's late answer is not the stop's"},
      {&forward, Make(0x05, 0x1F0B, {0, 0, 0xC0, 3, 1}, 1), 1, "our direction"},
      {&forward, Make(0x05, 0x1F0B, {0, 0, 0xC0, 3, 2}, 1), 0, "backward is not forward"},
      {&fnOn, Make(0x06, 0x1F0B, {0, 0, 0xC0, 3, 4, 1}, 1), 1, "our function on"},
      {&fnOn, Make(0x06, 0x1F0B, {0, 0, 0xC0, 3, 4, 0}, 1), 0, "off is not on"},
  };
  // Answers carry the station's hash and response 1, while 0x8312 is passed as our own hash. A
  // 0x21 stream matches a query or stream only when it carries our hash. A request that sets a
  // state matches only an answer repeating that state.
  for (const Row& r : rows) EXPECT_EQ(MCS_AnswerMatches(*r.request, r.got, 0x8312), r.match) << r.what;
}

TEST(McsFrame, SpeedStepBytes) {
  struct Row {
    int code, address, sent, back;
  } rows[] = {
      {0, 3, 1, 0}, {1, 3, 0, 2}, {2, 3, 0, 2}, {3, 3, 2, 3},
      {0, 128, 3, 2}, {1, 200, 3, 2}, {2, 9999, 3, 2}, {3, 128, 4, 3}, {7, 3, 2, 3},
  };
  // The address changes the byte sent for the same code, as rows 128, 200 and 9999 show. Decoding
  // the byte does not always return the code given: codes 1 and 2 come back as 2, and code 7 is
  // sent like code 3.
  for (const Row& r : rows) {
    EXPECT_EQ(MCS_StepsByte(r.code, r.address), r.sent) << r.code << "/" << r.address;
    EXPECT_EQ(MCS_StepsCodeFromByte(MCS_StepsByte(r.code, r.address)), r.back) << r.code << "/" << r.address;
  }
  // A byte with no known meaning decodes to code 3.
  EXPECT_EQ(MCS_StepsCodeFromByte(99), 3);
}

}  // namespace
