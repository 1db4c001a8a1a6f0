#include "platform/codepage.h"

#include <cstring>

#include <QString>

namespace {

// Windows-1252, bytes 0x80..0x9F (0xA0..0xFF equal their code points). The five
// bytes the code page leaves undefined map to the C1 control of the same number,
// so every byte survives a round trip.
const char16_t kWin1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// CP850 (DOS Latin-1), bytes 0x80..0xFF.
const char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

}  // namespace

char32_t CodePage_ToUnicode(CodePage cp, unsigned char byte) {
  if (byte < 0x80) return byte;
  if (cp == CodePage::Cp850) return kCp850High[byte - 0x80];
  return byte < 0xA0 ? kWin1252High[byte - 0x80] : char32_t(byte);
}

unsigned char CodePage_FromUnicode(CodePage cp, char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  if (cp == CodePage::Windows1252 && ch >= 0xA0 && ch <= 0xFF) return static_cast<unsigned char>(ch);
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (CodePage_ToUnicode(cp, static_cast<unsigned char>(b)) == ch) return static_cast<unsigned char>(b);
  }
  return '?';
}

std::string CodePage_ToUtf8(CodePage cp, const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) Utf8_Append(out, CodePage_ToUnicode(cp, b));
  return out;
}

namespace {
// Eight bytes at a time: protocol dumps make long lines.
bool IsAscii(const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; left > 0; ++p, --left)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}
}  // namespace

std::string CodePage_FromUtf8(CodePage cp, const std::string& utf8) {
  // Plain ASCII is the same in every code page here: most log lines are.
  if (IsAscii(utf8)) return utf8;
  return CodePage_Convert(cp, utf8).bytes;
}

std::string Text_Composed(const std::string& utf8) {
  if (IsAscii(utf8)) return utf8;
  const std::u32string chars = Utf8_Decode(utf8);
  const QString text = QString::fromUcs4(chars.data(), qsizetype(chars.size()));
  const QString composed = text.normalized(QString::NormalizationForm_C);
  if (composed == text) return Utf8_Encode(chars);
  const QByteArray bytes = composed.toUtf8();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

CodePageText CodePage_Convert(CodePage cp, const std::string& utf8, unsigned char substitute) {
  CodePageText out;
  if (IsAscii(utf8)) {
    out.bytes = out.held = utf8;
    return out;
  }
  out.bytes.reserve(utf8.size());
  // A letter typed with a combining accent is the accented letter the code page may hold.
  for (char32_t ch : Utf8_Decode(Text_Composed(utf8))) {
    unsigned char b = CodePage_FromUnicode(cp, ch);
    // The table answers '?' for a character it lacks; a '?' typed is held.
    if (b == '?' && ch != U'?') {
      b = substitute;
      out.lost = true;
    }
    out.bytes.push_back(static_cast<char>(b));
  }
  out.held = CodePage_ToUtf8(cp, out.bytes);
  return out;
}

void Utf8_Append(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x110000) {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    Utf8_Append(out, 0xFFFD);
  }
}

std::string Utf8_Encode(const std::u32string& text) {
  std::string out;
  for (char32_t ch : text) Utf8_Append(out, ch);
  return out;
}

std::u32string Utf8_Decode(const std::string& utf8) {
  std::u32string out;
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    int len = 0;
    char32_t ch = 0;
    if (b < 0x80) { len = 1; ch = b; }
    else if ((b & 0xE0) == 0xC0) { len = 2; ch = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { len = 3; ch = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { len = 4; ch = b & 0x07; }
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      else ch = (ch << 6) | (c & 0x3F);
    }
    // Reject overlong forms, surrogates and values beyond Unicode.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (ch < kMin[len] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF)) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(ch);
    i += len;
  }
  return out;
}
