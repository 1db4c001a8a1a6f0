// The number reader of files and fields. Plain decimal texts that fit 64 bits
// must read as the C library reads them; longer digit runs saturate instead of
// wrapping into a small or negative number.

#include <cerrno>
#include <cstdlib>

#include "documents/doc_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int64_t v = Text_Val(text);
  Text_LongValue(text);
  if (Doc_TextNumber(text) != v) Fuzz_Fail("the document reader differs from the field reader");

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
