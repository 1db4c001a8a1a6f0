#pragma once
// The number reader for texts from files that may hold "$hex" or "%binary" numbers;
// a number typed into a field is read by base/field_number.h.

#include <cstdint>
#include <string>

// Optional blanks and sign, then "$" and hexadecimal digits, "%" and binary
// digits, or decimal digits, up to the first character that does not belong to
// the number; 0 when there are none ("12abc" gives 12, "$1F" 31, "abc" and "" 0).
int64_t Text_Val(const std::string& text);

// The same, wrapped to a 32-bit long.
inline int32_t Text_LongValue(const std::string& text) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Text_Val(text))));
}
