// Small stateless utilities.
#include "base/tools.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/log.h"
#include "platform/codepage.h"
#include "platform/number_text.h"

std::string WPR_InfoVersion;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

char32_t Upper(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  return c;
}

std::string ReplaceUmlauts(const std::string& text, bool sharpS) {
  std::string out;
  for (char32_t c : Utf8_Decode(text)) {
    switch (c) {
      case U'ä': out += "ae"; break;
      case U'ö': out += "oe"; break;
      case U'ü': out += "ue"; break;
      case U'Ä': out += "Ae"; break;
      case U'Ö': out += "Oe"; break;
      case U'Ü': out += "Ue"; break;
      case U'ß':
        if (sharpS) out += "ss";
        else Utf8_Append(out, c);
        break;
      default: Utf8_Append(out, c);
    }
  }
  return out;
}

// "a.b.c" split at its first two dots, each part read as a decimal number.
void VersionParts(const std::string& text, int64_t parts[3]) {
  const size_t d1 = text.find('.');
  const size_t d2 = d1 == std::string::npos ? std::string::npos : text.find('.', d1 + 1);
  parts[0] = Text_Val(text.substr(0, d1));
  parts[1] = d1 == std::string::npos ? 0 : Text_Val(text.substr(d1 + 1, d2 - d1 - 1));
  parts[2] = d2 == std::string::npos ? 0 : Text_Val(text.substr(d2 + 1));
}

}  // namespace

int Tools_FileExists(const std::string& path) {
  if (path.empty() || IsSeparator(path.back())) return 0;
  // Asked without opening it: opening a FIFO would wait for a writer. Whether
  // the entry is a file that can be read is then the reader's business, which
  // refuses anything but a regular file with its own message.
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  return ::access(path.c_str(), R_OK) == 0 ? 1 : 0;
}

int Tools_DirExists(const std::string& path) {
  if (path.empty()) return 0;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return 0;
  ::closedir(dir);
  return 1;
}

std::string Tools_GetFilePart(const std::string& path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string Tools_GetPathPart(const std::string& path) {
  const size_t sep = LastSeparator(path);
  // A separator in first place alone does not make a path part.
  if (sep == std::string::npos || sep == 0) return {};
  return path.substr(0, sep + 1);
}

// A name that already ends in the extension, in any letter case, stays exactly
// as it is: on a file system that tells the cases apart, "LOK.WVT" and "LOK.wvt"
// are two files, and the one the user chose is the one to write.
std::string Tools_SetExtension(const std::string& name, const std::string& extension) {
  const std::u32string n = Utf8_Decode(name);
  const std::u32string tail = Utf8_Decode("." + extension);
  if (n.size() >= tail.size()) {
    bool same = true;
    for (size_t k = 0; k < tail.size() && same; ++k) same = Upper(n[n.size() - tail.size() + k]) == Upper(tail[k]);
    if (same) return name;
  }
  return name + "." + extension;
}

std::string Tools_SafeFileName(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '/' || c == ':') c = '_';
  }
  return out;
}

void Tools_WriteLineCP(std::string& out, const std::string& text) {
  out += CodePage_Convert(CodePage::Cp850, text, ' ').bytes;   // a blank for what the station lacks
  out += "\r\n";
}

std::string Tools_TextAfterComma(const std::string& text) {
  const std::u32string t = Utf8_Decode(text);
  const size_t comma = t.find(U',');
  // Drops the comma, the character after it (the opening quote) and the last one.
  if (comma == std::u32string::npos || t.size() - comma - 1 < 3) return {};
  return Utf8_Encode(t.substr(comma + 2, t.size() - comma - 3));
}

int64_t Tools_HexVal(const std::string& text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "0x") == 0) {
      s += '$';
      ++i;
    } else {
      s += text[i];
    }
  }
  return Text_Val(s);
}

std::string Tools_DecimalDigits(int count, int64_t value) {
  std::string out;
  uint64_t v = static_cast<uint64_t>(value < 0 ? -value : value);
  for (int k = 0; k < count; ++k) {
    out.insert(out.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  }
  return out;
}

std::string Tools_ByteToBinText(int64_t value) {
  std::string out;
  for (int bit = 7; bit >= 0; --bit) out += (value >> bit) & 1 ? '1' : '0';
  return out;
}

std::string Tools_TimeText(int64_t seconds) {
  const int64_t minutes = (seconds / 60) % 60;
  const int64_t secs = seconds % 60;
  return std::to_string(seconds / 3600) + "h " + Str_Format("%'02q", {minutes}) + "m " +
         Str_Format("%'02q", {secs}) + "s";
}

std::string Tools_Umlauts_ToAscii(const std::string& text) { return ReplaceUmlauts(text, true); }

std::string Tools_Umlauts_ToAsciiKeepSz(const std::string& text) { return ReplaceUmlauts(text, false); }

std::string Tools_ToOem(const std::string& text) { return CodePage_FromUtf8(CodePage::Cp850, text); }

int Tools_VersionCheck(const std::string& reference, const std::string& version) {
  int64_t ref[3], ver[3];
  VersionParts(reference, ref);
  VersionParts(version, ver);
  for (int k = 0; k < 3; ++k) {
    if (ver[k] != ref[k]) return ver[k] > ref[k] ? 1 : 0;
  }
  return 1;
}

int Tools_VersionCheck(const std::string& reference) { return Tools_VersionCheck(reference, WPR_InfoVersion); }

int Tools_BitTest(int64_t value, int bit) {
  return (static_cast<uint32_t>(value) >> (static_cast<unsigned>(bit) & 31u)) & 1u;
}

int Tools_TestBit(int64_t value, int bit) { return Tools_BitTest(value, bit); }

int32_t Tools_ClampLocoAddress(int64_t address) {
  if (address > 16383) return 16383;
  if (address < 1) return 1;
  return static_cast<int32_t>(address);
}

std::string Tools_TrimBlanks(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}
