#include "platform/number_text.h"

#include <cstdint>

namespace {

// Reads the number as Text_Val describes; *digits counts its digits, *end is where it stopped.
int64_t ReadNumber(const std::string& text, size_t* digits, size_t* end) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') base = 16, ++i;
  else if (i < text.size() && text[i] == '%') base = 2, ++i;
  // Saturates instead of wrapping, so an absurdly long digit run never turns into a
  // small or negative value.
  constexpr uint64_t kLimit = uint64_t(INT64_MAX) / 16 - 16;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit = 99;
    if (c >= '0' && c <= '9') digit = unsigned(c - '0');
    else if (c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
    if (digit >= base) break;
    if (value < kLimit) value = value * base + digit;
    ++*digits;
  }
  *end = i;
  return static_cast<int64_t>(negative ? ~value + 1 : value);
}

}  // namespace

int64_t Text_Val(const std::string& text) {
  size_t digits = 0, end = 0;
  return ReadNumber(text, &digits, &end);
}

bool Text_WholeNumber(const std::string& text, int64_t* value) {
  size_t digits = 0, end = 0;
  const int64_t v = ReadNumber(text, &digits, &end);
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  if (digits == 0 || end != text.size()) return false;
  *value = v;
  return true;
}
