// Str_Format: the program's printf-like formatter with escapes.
#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/log.h"
#include "platform/codepage.h"

namespace {

// Width and precision stop growing here: a format never pads a field beyond
// what a display or log line could use, whatever digits it carries.
constexpr int kFieldMax = 1000;

// The integer value of an argument, or false when it holds a text or a double
// that no 64-bit integer holds (NaN, infinities, beyond +-2^63).
bool IntOf(const FmtArg& arg, int64_t& out) {
  const auto& v = arg.value();
  if (const auto* i = std::get_if<int64_t>(&v)) { out = *i; return true; }
  if (const auto* d = std::get_if<double>(&v)) {
    if (!(*d >= -9223372036854775808.0 && *d < 9223372036854775808.0)) return false;
    out = static_cast<int64_t>(*d);
    return true;
  }
  return false;
}

// The fixed-point text of d with `precision` decimals and a point, whatever the C
// locale says (Qt takes the user's locale at start, where printf would write a comma).
std::string Fixed(double d, int precision) {
  if (precision < 0) precision = 6;
  std::string text(size_t(precision) + 400, '\0');
  const auto r = std::to_chars(text.data(), text.data() + text.size(), d, std::chars_format::fixed, precision);
  if (r.ec != std::errc()) return {};
  text.resize(size_t(r.ptr - text.data()));
  return text;
}

bool DoubleOf(const FmtArg& arg, double& out) {
  const auto& v = arg.value();
  if (const auto* d = std::get_if<double>(&v)) { out = *d; return true; }
  if (const auto* i = std::get_if<int64_t>(&v)) { out = static_cast<double>(*i); return true; }
  return false;
}

size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The first n characters (code points) of s.
std::string FirstChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t count = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == n) break;
  }
  return s.substr(0, i);
}

std::string Hex(uint64_t value, int digits, bool upper) {
  // The digit count also chooses how much of the value is read.
  if (digits <= 2) value &= 0xFF;
  else if (digits <= 4) value &= 0xFFFF;
  else if (digits <= 8) value &= 0xFFFFFFFFu;
  char buf[24];
  std::snprintf(buf, sizeof buf, upper ? "%llX" : "%llx", static_cast<unsigned long long>(value));
  std::string text = buf;
  if (static_cast<int>(text.size()) >= digits) return text.substr(0, static_cast<size_t>(digits));
  return std::string(static_cast<size_t>(digits) - text.size(), '0') + text;
}

// Converts one value by its type letter; false when the letter or value does not fit.
bool Convert(char type, const FmtArg& arg, int width, int precision, std::string& field) {
  int64_t i = 0;
  double d = 0;
  switch (type) {
    case 'a': if (!IntOf(arg, i)) return false; field = std::to_string(static_cast<uint8_t>(i)); return true;
    case 'b': if (!IntOf(arg, i)) return false; field = std::to_string(static_cast<int8_t>(i)); return true;
    case 'u': if (!IntOf(arg, i)) return false; field = std::to_string(static_cast<uint16_t>(i)); return true;
    case 'w': if (!IntOf(arg, i)) return false; field = std::to_string(static_cast<int16_t>(i)); return true;
    case 'l':
    case 'i': if (!IntOf(arg, i)) return false; field = std::to_string(static_cast<int32_t>(i)); return true;
    case 'q': if (!IntOf(arg, i)) return false; field = std::to_string(i); return true;
    case 'f':
    case 'd': {
      if (!DoubleOf(arg, d)) return false;
      // A double beyond float's range is float's infinity, as a float variable would hold.
      if (type == 'f') d = std::isfinite(d) && std::fabs(d) > FLT_MAX ? std::copysign(INFINITY, d) : float(d);
      field = Fixed(d, precision);
      return true;
    }
    case 's': {
      const auto* s = std::get_if<std::string>(&arg.value());
      if (!s) return false;
      field = precision > 0 ? FirstChars(*s, static_cast<size_t>(precision)) : *s;
      return true;
    }
    case 'c':
      if (!IntOf(arg, i)) return false;
      field.clear();
      Utf8_Append(field, static_cast<char32_t>(static_cast<uint32_t>(i)));
      return true;
    case 'X':
    case 'x':
      if (!IntOf(arg, i)) return false;
      field = Hex(static_cast<uint64_t>(i), precision > 0 ? precision : width, type == 'X');
      return true;
  }
  return false;
}

bool IsNumberType(char c) {
  return c == 'a' || c == 'b' || c == 'u' || c == 'w' || c == 'l' || c == 'i' || c == 'q' || c == 'f' ||
         c == 'd';
}

bool IsTypeLetter(char c) { return IsNumberType(c) || c == 's' || c == 'c' || c == 'X' || c == 'x'; }

// Byte length of the UTF-8 character starting at s[i] (1 for a stray byte).
size_t CharLen(const std::string& s, size_t i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  return i + len <= s.size() ? len : 1;
}

}  // namespace

std::string Str_Format(const std::string& format, std::initializer_list<FmtArg> values) {
  std::string out;
  auto next = values.begin();
  const size_t n = format.size();
  size_t i = 0;
  while (i < n) {
    const char c = format[i];
    if (c == '\\') {
      if (i + 1 >= n) break;
      const char e = format[i + 1];
      switch (e) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case '[': out += '\x1B'; break;
        case '\'': out += '"'; break;
        case '%': out += '%'; break;
        default: break;  // unknown escape: both characters are skipped
      }
      i += 1 + CharLen(format, i + 1);
      continue;
    }
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }

    // A conversion.
    std::string field = "?";
    std::string pad = " ";
    int width = 0, precision = 0;
    bool left = false, plus = false, point = false, number = false, ended = false, noField = false;
    ++i;
    while (i < n && !ended) {
      const char f = format[i];
      if (f == '-') { left = true; ++i; }
      else if (f == '+') { plus = true; ++i; }
      else if (f == '.') { point = true; ++i; }
      else if (f == '\'') {
        if (i + 1 >= n) { i = n; break; }
        const size_t len = CharLen(format, i + 1);
        pad = format.substr(i + 1, len);
        i += 1 + len;
      } else if (f >= '0' && f <= '9') {
        int& n = point ? precision : width;
        n = std::min(n * 10 + (f - '0'), kFieldMax);
        ++i;
      } else if (f == '%') {
        out += '%';
        noField = true;
        ended = true;
        ++i;
      } else if (IsTypeLetter(f)) {
        number = IsNumberType(f);
        if (next != values.end()) {
          std::string converted;
          if (Convert(f, *next, width, precision, converted)) field = converted;
        }
        ended = true;
        ++i;
      } else {
        ended = true;  // unknown letter: the field stays "?"
        i += CharLen(format, i);
      }
    }
    if (!ended) break;  // the format ended inside the conversion
    if (noField) continue;
    if (number && plus && (field.empty() || field.front() != '-')) field = "+" + field;
    const size_t count = CharCount(field);
    if (width > 0 && count < static_cast<size_t>(width)) {
      std::string fill;
      for (size_t k = count; k < static_cast<size_t>(width); ++k) fill += pad;
      field = left ? field + fill : fill + field;
    }
    out += field;
    if (next != values.end()) ++next;
  }
  return out;
}
