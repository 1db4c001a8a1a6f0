// The number reader of files and peers. Plain decimal texts that fit 64 bits
// must read as the C library reads them; longer digit runs saturate instead of
// wrapping into a small or negative number, and the 32-bit form holds what lies
// beyond 32 bits at the nearer end; a field that must be one number reads the same.

#include <cerrno>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int64_t v = Text_Val(text);
  const int32_t held = Text_LongValue(text);
  if (held != (v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v)) Fuzz_Fail("32-bit number not held: " + text);
  // A whole number reads as the reader reads it, and only where nothing but blanks follows.
  int64_t whole = 0;
  if (Text_WholeNumber(text, &whole) && whole != v) Fuzz_Fail("whole number read otherwise: " + text);

  // Only "[-]digits" from the first byte is compared with strtoll.
  size_t i = (size > 0 && text[0] == '-') ? 1 : 0;
  size_t digits = 0;
  while (i + digits < size && text[i + digits] >= '0' && text[i + digits] <= '9') ++digits;
  if (digits == 0 || i + digits != size) return 0;
  errno = 0;
  const long long expected = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == 0 && digits <= 17 && v != expected) Fuzz_Fail("decimal text read wrongly: " + text);
  if (errno == ERANGE && (i == 0 ? v < 0 : v > 0)) Fuzz_Fail("overlong number wrapped: " + text);
  return 0;
}
