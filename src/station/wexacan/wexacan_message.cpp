/*
 * Builds, reads and writes WEXACAN messages, turns them into datagram bytes and back, and supplies
 * the log text, CP850 text conversion and version strings. Data fields are little-endian, and the
 * get and put helpers do nothing outside the 600-byte buffer. A datagram is an 8-byte header
 * (length word, group, cmd and mode packed in one byte, nid) followed by the data bytes. Decoding
 * checks the header before it touches the message, so a rejected datagram leaves it unchanged.
 */
#include "station/wexacan/wexacan_message.h"

#include <cstring>

#include "base/log.h"
#include "platform/codepage.h"

void WEXACAN_ClearFrame(WEXACAN_Message& m) { m = WEXACAN_Message{}; }

// Reads bytes pos and pos+1 low byte first: 0x01 then 0xC2 gives 0xC201. A position whose field
// would pass the end (pos 599 here, since 601 > 600) or a negative one reads 0 rather than
// failing.
uint16_t WEXACAN_GetU16(const WEXACAN_Message& m, int pos) {
  if (pos < 0 || pos + 2 > kWexacanMaxData) return 0;
  return uint16_t(m.data[pos] | (m.data[pos + 1] << 8));
}

uint32_t WEXACAN_GetU32(const WEXACAN_Message& m, int pos) {
  if (pos < 0 || pos + 4 > kWexacanMaxData) return 0;
  return uint32_t(m.data[pos]) | (uint32_t(m.data[pos + 1]) << 8) | (uint32_t(m.data[pos + 2]) << 16) |
         (uint32_t(m.data[pos + 3]) << 24);
}

// Only the low 16 bits of value are stored. An out-of-range position writes nothing.
void WEXACAN_PutU16(WEXACAN_Message& m, int pos, uint32_t value) {
  if (pos < 0 || pos + 2 > kWexacanMaxData) return;
  m.data[pos] = uint8_t(value);
  m.data[pos + 1] = uint8_t(value >> 8);
}

void WEXACAN_PutU32(WEXACAN_Message& m, int pos, uint32_t value) {
  if (pos < 0 || pos + 4 > kWexacanMaxData) return;
  for (int i = 0; i < 4; i++) m.data[pos + i] = uint8_t(value >> (8 * i));
}

// Clearing first keeps data bytes from an earlier use out of the new frame. Cmd is cut to 6 bits
// and mode to 2 because the datagram packs both into one byte. Len is not checked here; encoding
// clamps it.
void WEXACAN_InitFrame(WEXACAN_Message& m, int group, int cmd, int mode, int len) {
  WEXACAN_ClearFrame(m);
  m.group = uint8_t(group);
  m.cmd = uint8_t(cmd & 0x3F);
  m.mode = uint8_t(mode & 3);
  m.len = uint16_t(len);
}

// Bytes past the buffer end are dropped, and len is left as it was, so the caller sizes the frame.
void WEXACAN_PutText(WEXACAN_Message& m, int pos, const std::string& text) {
  for (size_t i = 0; i < text.size() && pos + int(i) < kWexacanMaxData; i++) m.data[pos + i] = uint8_t(text[i]);
}

std::string WEXACAN_EncodeDatagram(const WEXACAN_Message& m) {
  // A len above the buffer is cut to it: len 700 gives a 608-byte datagram. Header bytes 2 and 3
  // stay zero.
  int len = m.len > kWexacanMaxData ? kWexacanMaxData : m.len;
  std::string d(size_t(kWexacanHeader + len), '\0');
  d[0] = char(len & 0xFF);
  d[1] = char(len >> 8);
  d[4] = char(m.group);
  // Cmd fills the top six bits and mode the low two: cmd 0x08 with mode 1 gives 0x21.
  d[5] = char(((m.cmd << 2) | (m.mode & 3)) & 0xFF);
  d[6] = char(m.nid & 0xFF);
  d[7] = char(m.nid >> 8);
  if (len > 0) std::memcpy(&d[kWexacanHeader], m.data, size_t(len));
  return d;
}

// For example, group 0x18 with cmd 0x05 becomes 0x08, while 0x18 with cmd 0x0A stays 0x18.
int WEXACAN_MapGroup(int group, int cmd) {
  if (group == 0x06) return 0x16;
  if (group == 0x18 && cmd != 0x00 && cmd != 0x0A && cmd != 0x0C) return 0x08;
  return group;
}

// Every check runs before ClearFrame. With count 10 the data part is 2 bytes, so a length field of
// 3 returns kWexacanTruncated. A length field of 0 counts as empty even when bytes follow.
WexacanDecode WEXACAN_DecodeDatagram(const uint8_t* bytes, int count, WEXACAN_Message& m) {
  if (count < kWexacanHeader) return kWexacanShort;
  int len = bytes[0] | (bytes[1] << 8);
  if (len == 0) return kWexacanEmpty;
  if (len > kWexacanMaxData) return kWexacanTooLong;
  if (len > count - kWexacanHeader) return kWexacanTruncated;
  WEXACAN_ClearFrame(m);
  m.len = uint16_t(len);
  // Cmd is decoded before group because the group mapping depends on it.
  m.cmd = uint8_t(bytes[5] >> 2);
  m.mode = uint8_t(bytes[5] & 3);
  m.group = uint8_t(WEXACAN_MapGroup(bytes[4], m.cmd));
  m.nid = uint16_t(bytes[6] | (bytes[7] << 8));
  std::memcpy(m.data, bytes + kWexacanHeader, size_t(len));
  return kWexacanOk;
}

// Every sent and received frame is logged, so the dump is built by hand, not by the
// formatter: the fields as "%.2X" / "%.4X" / "%3w" would show them, then the bytes.
std::string WEXACAN_FormatFrame(const WEXACAN_Message& m) {
  static const char kHex[] = "0123456789ABCDEF";
  // The dump shows at most the buffer's bytes, even when len says more.
  const int n = m.len > kWexacanMaxData ? kWexacanMaxData : m.len;
  std::string s;
  s.reserve(32 + size_t(n) * 3);
  auto hex = [&s](unsigned v, int digits) {
    for (int d = digits - 1; d >= 0; --d) s += kHex[(v >> (4 * d)) & 0x0F];
  };
  s += "[g=";
  hex(m.group, 2);
  s += " c=";
  hex(m.cmd, 2);
  s += " m=";
  hex(m.mode, 2);
  s += " n=";
  hex(m.nid, 4);
  s += " l=";
  const std::string len = std::to_string(int16_t(m.len));  // a signed word, right-aligned in 3
  if (len.size() < 3) s.append(3 - len.size(), ' ');
  s += len;
  if (n > 0) {
    s += " :";
    for (int i = 0; i < n; i++) {
      if (i > 0) s += ',';
      hex(m.data[i], 2);
    }
  }
  s += ']';
  return s;
}

std::string WEXACAN_CharToUnicode(uint8_t byte) {
  return CodePage_ToUtf8(CodePage::Cp850, std::string(1, char(byte)));
}

// ASCII passes through unchanged. Any other result below 0x80, such as the '?' for a missing
// character, becomes a blank.
uint8_t WEXACAN_UnicodeToChar(const std::string& text) {
  if (text.empty()) return 0;
  char32_t ch = Utf8_Decode(text)[0];
  if (ch < 0x80) return uint8_t(ch);
  // The code page answers '?' for a character it lacks; the station gets a blank.
  unsigned char b = CodePage_FromUnicode(CodePage::Cp850, ch);
  return b < 0x80 ? 0x20 : b;
}

// Zero bytes are skipped wherever they occur, not only at the end.
std::string WEXACAN_BytesToText(const uint8_t* bytes, int count) {
  std::string raw;
  for (int i = 0; i < count; i++)
    if (bytes[i] != 0) raw += char(bytes[i]);
  return CodePage_ToUtf8(CodePage::Cp850, raw);
}

// Top byte, next byte, then the low word: 0x02050010 gives 02.05.0016.
std::string WEXACAN_VersionText(uint32_t v) {
  return Str_Format("%'02w", {(v >> 24) & 0xFF}) + "." + Str_Format("%'02w", {(v >> 16) & 0xFF}) + "." +
         Str_Format("%'04w", {v & 0xFFFF});
}

// The low byte comes first, then the second byte, then the top two bytes as one number: 0x07E80301
// gives 01.03.2024 (0x07 × 256 + 0xE8 = 2024).
std::string WEXACAN_VersionShort(uint32_t v) {
  return Str_Format("%'02w", {v & 0xFF}) + "." + Str_Format("%'02w", {(v >> 8) & 0xFF}) + "." +
         Str_Format("%'04w", {((v >> 24) & 0xFF) * 256 + ((v >> 16) & 0xFF)});
}
