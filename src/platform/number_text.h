#pragma once
// The one number reader for texts from files and peers, which may hold "$hex" or
// "%binary" numbers; a number typed into a field is read by base/field_number.h.
// A number too large for where it goes is held at the nearer end of its range,
// never wrapped: a wrapped number could name something real (a small number, an
// entry that exists), a held one stays visibly beyond.

#include <algorithm>
#include <cstdint>
#include <string>

// Optional blanks and sign, then "$" and hexadecimal digits, "%" and binary
// digits, or decimal digits, up to the first character that does not belong to
// the number; 0 when there are none ("12abc" gives 12, "$1F" 31, "abc" and "" 0).
// A digit run beyond 64 bits saturates.
int64_t Text_Val(const std::string& text);

// A field that must be one number and nothing else: the same number, with blanks at most
// around it; false (and *value untouched) for no digits or anything after them ("19x002").
bool Text_WholeNumber(const std::string& text, int64_t* value);

// The same, held to low..high.
inline int64_t Text_HeldValue(const std::string& text, int64_t low, int64_t high) {
  return std::clamp(Text_Val(text), low, high);
}

// The same, held to a 32-bit long ("4294967297" reads as 2147483647, not as 1).
inline int32_t Text_LongValue(const std::string& text) {
  return static_cast<int32_t>(Text_HeldValue(text, INT32_MIN, INT32_MAX));
}
