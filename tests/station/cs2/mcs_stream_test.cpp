// Configuration streams and the two files read through them, without a link.

#include <zlib.h>

#include <gtest/gtest.h>

#include "station/cs2/mcs_stream.h"

namespace {

MCS_Frame Packet(const std::string& eight, int dlc = 8) {
  MCS_Frame f = MCS_Request(kMcsConfigStream, 0x8312, dlc);
  for (int i = 0; i < 8 && i < int(eight.size()); i++) f.data[i] = uint8_t(eight[size_t(i)]);
  return f;
}

MCS_Frame Header(uint32_t len, uint16_t crc = 0) {
  MCS_Frame f = MCS_Request(kMcsConfigStream, 0x8312, 6);
  MCS_PutU32(f, 0, len);
  MCS_PutU16(f, 4, crc);
  return f;
}

std::string Compressed(const std::string& text) {
  uLongf size = compressBound(uLong(text.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
  z.resize(size);
  const uint32_t n = uint32_t(text.size());
  return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + z;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  int dropped = 0;
  std::string why;
  EXPECT_EQ(MCS_StreamLines(bytes, lines, dropped, why), 1) << why;
  return lines;
}

TEST(McsStream, CompleteAfterItsLengthAndBrokenByAShortPacket) {
  McsStream s;
  std::string why;
  EXPECT_EQ(MCS_StreamFeed(s, Header(17), why), kMcsStreamMore);
  EXPECT_EQ(MCS_StreamFeed(s, Packet("lok\n .nr"), why), kMcsStreamMore);
  EXPECT_EQ(MCS_StreamFeed(s, Packet("=1\n .nam"), why), kMcsStreamMore);
  EXPECT_EQ(MCS_StreamFeed(s, Packet(std::string("e\0\0\0\0\0\0\0", 8)), why), kMcsStreamComplete);
  EXPECT_EQ(s.bytes.size(), 17u);
  EXPECT_EQ(Lines(s.bytes), (std::vector<std::string>{"lok", " .nr=1"})) << "text after the last line feed is no line";

  McsStream t;
  MCS_StreamFeed(t, Header(17), why);
  EXPECT_EQ(MCS_StreamFeed(t, Packet("lok\n", 4), why), kMcsStreamBroken);
  McsStream big;
  EXPECT_EQ(MCS_StreamFeed(big, Header(0x7FFFFFFF), why), kMcsStreamBroken);
}

TEST(McsStream, CompressedFormGivesTheSameLines) {
  const std::string text = "[lokomotive]\nlok\n .name=BR 86\n";
  EXPECT_EQ(Lines(Compressed(text)), Lines(text));
  EXPECT_TRUE(MCS_StreamIsCompressed(Compressed(text)));
  EXPECT_FALSE(MCS_StreamIsCompressed(text));
  // Broken or oversized compressed data fails the read.
  std::string broken = Compressed(text);
  broken.resize(broken.size() - 6);
  std::vector<std::string> lines;
  int dropped = 0;
  std::string why;
  EXPECT_EQ(MCS_StreamLines(broken, lines, dropped, why), 0);
  std::string bomb = Compressed(std::string(kMcsStreamBytesMax + 10, 'a'));
  EXPECT_EQ(MCS_StreamLines(bomb, lines, dropped, why), 0);
  bomb[0] = 0;  // a length that claims less: the inflate cap still holds
  EXPECT_EQ(MCS_StreamLines(bomb, lines, dropped, why), 0);
}

TEST(McsStream, LinesAreCapped) {
  std::string text;
  for (int i = 0; i < kMcsStreamLinesMax + 5; i++) text += "x\n";
  std::vector<std::string> lines;
  int dropped = 0;
  std::string why;
  ASSERT_EQ(MCS_StreamLines(text, lines, dropped, why), 1);
  EXPECT_EQ(int(lines.size()), kMcsStreamLinesMax);
  EXPECT_EQ(dropped, 5);
}

TEST(McsStream, Loknamen) {
  const std::vector<std::string> lines = {
      "[lokomotive]", "lok", " .nr=5", " .name=BR 86",       // both lines
      "lok ", " .name=not an entry",                          // "lok" with a blank
      "lok", " .name=Glaskasten",                             // name first, no number
      "lok", " .nr=7", "x", " .name=third line is not read",  // the name comes third
      "lok", " .nr=4294967301",                               // held, not wrapped to 5
      "lok"};                                                 // last line: nothing after it
  std::vector<MCS_LocoEntry> list;
  int dropped = 0;
  MCS_ParseLoknamen(lines, list, dropped);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].nr, 5);
  EXPECT_EQ(list[0].name, "BR 86");
  EXPECT_EQ(list[1].name, "Glaskasten");
  EXPECT_EQ(list[1].nr, 0);
  EXPECT_EQ(list[2].nr, 7);
  EXPECT_EQ(list[2].name, "");
  EXPECT_EQ(list[3].nr, INT32_MAX);
  EXPECT_EQ(list[4].name, "");

  std::vector<std::string> many;
  for (int i = 0; i < kMcsLocoMax + 3; i++) many.push_back("lok");
  MCS_ParseLoknamen(many, list, dropped);
  EXPECT_EQ(int(list.size()), kMcsLocoMax);
  EXPECT_EQ(dropped, 3);
}

TEST(McsStream, NamesKeepTheirBytes) {
  // A byte from 0x80 up is the character of that code; UTF-8 stays UTF-8.
  std::vector<MCS_LocoEntry> list;
  int dropped = 0;
  MCS_ParseLoknamen({"lok", " .name=Lok \xE4 1", "lok", " .name=Lok \xC3\xA4 2"}, list, dropped);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Lok \xC3\xA4 1");
  EXPECT_EQ(list[0].name_bytes, "Lok \xE4 1");
  EXPECT_EQ(list[1].name, "Lok \xC3\xA4 2");
}

TEST(McsStream, Lokinfo) {
  MCS_LocoEntry e;
  e.adresse = 99;
  MCS_ParseLokinfo({"lokomotive", " .uid=0x4006", " .name=Glaskasten", " .adresse=0x6", " .typ=mfx",
                    " .mfxuid=0x7fff1234", " .symbol=2", " .volume=100", " .vmax=255", " .funktionen", " ..typ=1"},
                   e);
  EXPECT_EQ(e.uid, 0x4006);
  EXPECT_EQ(e.adresse, 6);
  EXPECT_EQ(e.typ, 2);
  EXPECT_EQ(uint32_t(e.mfxuid), 0x7FFF1234u);
  EXPECT_EQ(e.symbol, 2);
  EXPECT_EQ(e.volume, 100);
  EXPECT_EQ(e.vmax, 255);
  // Numbers beyond their field are held at its end: a wrapped uid 0x100004006
  // would name the mfx loco 0x4006.
  MCS_ParseLokinfo({" .uid=0x100004006", " .adresse=0x100000006", " .mfxuid=0x17fff1234", " .symbol=4294967298",
                    " .volume=-4294967196", " .vmax=99999999999999999999999"},
                   e);
  EXPECT_EQ(e.uid, 0xFFFFFFFFLL);
  EXPECT_EQ(e.adresse, INT32_MAX);
  EXPECT_EQ(e.mfxuid, 0xFFFFFFFFLL);
  EXPECT_EQ(e.symbol, INT32_MAX);
  EXPECT_EQ(e.volume, INT32_MIN);
  EXPECT_EQ(e.vmax, INT32_MAX);
  struct Row {
    const char* typ;
    int value;
    const char* text;
  } rows[] = {{"dcc", 1, "DCC"}, {"mfx", 2, "MFX"}, {"mm2_prg", 0, "??"}, {"DCC", 0, "??"}};
  for (const Row& r : rows) {
    MCS_ParseLokinfo({std::string(" .typ=") + r.typ}, e);
    EXPECT_EQ(e.typ, r.value) << r.typ;
    EXPECT_EQ(MCS_ProtocolText(e.typ), r.text);
    EXPECT_EQ(e.adresse, 0) << "the fields start at 0";
  }
}

}  // namespace
