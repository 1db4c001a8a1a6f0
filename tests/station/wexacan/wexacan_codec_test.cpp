/*
 * Checks the WEXACAN message codec without a station: the log text and datagram bytes of built
 * frames, how the decoder maps groups and refuses malformed datagrams, and the conversions between
 * UTF-8 and code page 850 and of firmware words to text. The Decode helper presets the group to
 * 0xEE, so a refused datagram shows as a message the decoder never wrote.
 */
#include <gtest/gtest.h>

#include "sim/vk40_sim.h"
#include "station/wexacan/wexacan_message.h"

namespace {

// Turns the hex text into bytes and decodes them into a message whose group is preset; the decode
// result is only handed back when result is given.
WEXACAN_Message Decode(const std::string& hex, WexacanDecode* result = nullptr) {
  std::string d = Unhex(hex);
  WEXACAN_Message m;
  m.group = 0xEE;  // untouched unless decoded
  WexacanDecode r = WEXACAN_DecodeDatagram(reinterpret_cast<const uint8_t*>(d.data()), int(d.size()), m);
  if (result) *result = r;
  return m;
}

TEST(WexacanCodec, FrameTextOfACvReadIsTheLogFormat) {
  WEXACAN_Message m;
  // Group 0x16, command 0x08, mode 1, 8 data bytes. In the datagram, 08 00 00 00 is the length, 16
  // the group, 21 is 0x08 shifted left by 2 plus mode 1, and 01 C2 is nid 0xC201, all
  // little-endian.
  WEXACAN_InitFrame(m, 0x16, 0x08, 1, 8);
  m.nid = 0xC201;
  WEXACAN_PutU16(m, 0, 0xC001);
  WEXACAN_PutU32(m, 4, 8);
  EXPECT_EQ("-->>" + WEXACAN_FormatFrame(m), "-->>[g=16 c=08 m=01 n=C201 l=  8 :01,C0,00,00,08,00,00,00]");
  EXPECT_EQ(Hex(WEXACAN_EncodeDatagram(m)), "08 00 00 00 16 21 01 C2 01 C0 00 00 08 00 00 00");
  WEXACAN_Message empty;
  WEXACAN_InitFrame(empty, 0x0A, 0x00, 2, 0);
  EXPECT_EQ(WEXACAN_FormatFrame(empty), "[g=0A c=00 m=02 n=0000 l=  0]");
  // A loco object: three digits of length fill the field; every byte is dumped.
  WEXACAN_Message object;
  // With a 182-byte payload, the three-wide length field is filled without padding.
  WEXACAN_InitFrame(object, 0x17, 0x1D, 1, 182);
  object.nid = 0xC001;
  object.data[0] = 0xAB;
  object.data[181] = 0x7F;
  const std::string text = WEXACAN_FormatFrame(object);
  EXPECT_EQ(text.substr(0, 33), "[g=17 c=1D m=01 n=C001 l=182 :AB,");
  EXPECT_EQ(text.substr(text.size() - 4), ",7F]");
  // The 29 characters up to "l=182 " are followed by ":", 182 two-digit bytes, 181 commas and "]",
  // which is 1 + 364 + 181 + 1 = 547 = 182 * 3 + 1.
  EXPECT_EQ(text.size(), 29 + 182 * 3 + 1);
}

TEST(WexacanCodec, ReceiverMapsGroups) {
  struct Case {
    const char* hex;
    int group, cmd, mode;
  } cases[] = {
      {"01 00 00 00 06 08 01 C0 00", 0x16, 0x02, 0},   // 06 -> 16
      {"01 00 00 00 18 21 01 C0 00", 0x08, 0x08, 1},   // 18/08 -> 08
      {"01 00 00 00 18 28 01 C0 00", 0x18, 0x0A, 0},   // 18/0A stays
      {"01 00 00 00 18 00 01 C0 00", 0x18, 0x00, 0},   // 18/00 stays
      {"01 00 00 00 18 30 01 C0 00", 0x18, 0x0C, 0},   // 18/0C stays
  };
  // The second byte splits as command times 4 plus mode, so 0x21 is command 0x08 in mode 1 and
  // 0x28 is command 0x0A in mode 0; nid 01 C0 reads as 0xC001 in every row.
  for (const Case& c : cases) {
    WEXACAN_Message m = Decode(c.hex);
    EXPECT_EQ(m.group, c.group) << c.hex;
    EXPECT_EQ(m.cmd, c.cmd) << c.hex;
    EXPECT_EQ(m.mode, c.mode) << c.hex;
    EXPECT_EQ(m.nid, 0xC001) << c.hex;
  }
}

TEST(WexacanCodec, MalformedDatagramsAreRefused) {
  struct Case {
    const char* hex;
    WexacanDecode result;
  } cases[] = {
      {"04 00 00 00 0A", kWexacanShort},                       // shorter than the header
      {"00 00 00 00 0A 02 01 C0", kWexacanEmpty},              // length 0
      {"05 00 00 00 0A 02 01 C0 01 02", kWexacanTruncated},    // announces more than arrived
      {"59 02 00 00 0A 02 01 C0 00", kWexacanTooLong},         // 601 bytes announced
  };
  // On every refusal the message keeps its preset group 0xEE, so nothing was decoded into it. Here
  // 59 02 is 0x259 = 601, and 05 announces five bytes where two arrived.
  for (const Case& c : cases) {
    WexacanDecode r;
    WEXACAN_Message m = Decode(c.hex, &r);
    EXPECT_EQ(r, c.result) << c.hex;
    EXPECT_EQ(m.group, 0xEE) << c.hex;
  }
  // Extra bytes beyond the length field are ignored.
  WexacanDecode r;
  // The length field says 1, so only 07 is taken; 08 and 09 are dropped, and data[1] stays 0.
  WEXACAN_Message m = Decode("01 00 00 00 0A 02 01 C0 07 08 09", &r);
  EXPECT_EQ(r, kWexacanOk);
  EXPECT_EQ(m.len, 1);
  EXPECT_EQ(m.data[1], 0);
}

TEST(WexacanCodec, CodePage850AndVersionTexts) {
  // A character with no code page 850 byte, such as the euro sign, becomes a space (0x20), and
  // empty text gives 0.
  EXPECT_EQ(WEXACAN_UnicodeToChar("\xC3\xBC"), 0x81);      // u with diaeresis
  EXPECT_EQ(WEXACAN_UnicodeToChar("\xE2\x82\xAC"), 0x20);  // euro sign: not in CP850
  EXPECT_EQ(WEXACAN_UnicodeToChar("A"), 'A');
  EXPECT_EQ(WEXACAN_UnicodeToChar(""), 0);
  EXPECT_EQ(WEXACAN_CharToUnicode(0x81), "\xC3\xBC");
  const uint8_t name[] = {'L', 'o', 'k', 0, 0x81};
  // The 0 byte is left out of the text and 0x81 comes back as the two UTF-8 bytes of ü.
  EXPECT_EQ(WEXACAN_BytesToText(name, 5), "Lok\xC3\xBC");
  // The top byte, the next byte and the low 16 bits are printed in decimal, so 0x01, 0x1C and
  // 0x0001 give 01.28.0001; the short form reads 0x07E7, 0x0C and 0x1F as 2023, 12 and 31.
  EXPECT_EQ(WEXACAN_VersionText(0x011C0001), "01.28.0001");
  EXPECT_EQ(WEXACAN_VersionShort(0x07E70C1F), "31.12.2023");
}

}  // namespace
