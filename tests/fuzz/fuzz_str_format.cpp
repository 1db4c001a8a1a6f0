// The text formatter with the input as format and as arguments: the format runs
// up to the first zero byte; after it each argument is a kind byte (integer,
// double or text) and its bytes. The number of arguments follows from the input.

#include <cstring>
#include <vector>

#include "base/log.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t left;
  bool Take(void* out, size_t n) {
    if (left < n) return false;
    std::memcpy(out, p, n);
    p += n, left -= n;
    return true;
  }
};

std::vector<FmtArg> Arguments(Reader r) {
  std::vector<FmtArg> args;
  uint8_t kind = 0;
  while (args.size() < 6 && r.Take(&kind, 1)) {
    if (kind % 3 == 0) {
      int64_t v = 0;
      r.Take(&v, sizeof v);
      args.emplace_back(static_cast<long long>(v));
    } else if (kind % 3 == 1) {
      double d = 0;
      r.Take(&d, sizeof d);
      args.emplace_back(d);
    } else {
      uint8_t n = 0;
      r.Take(&n, 1);
      std::string s(n, '\0');
      if (!r.Take(s.data(), n)) s.clear();
      args.emplace_back(s);
    }
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t formatSize = zero ? size_t(zero - data) : size;
  const std::string format(reinterpret_cast<const char*>(data), formatSize);
  Reader rest{data + formatSize, size - formatSize};
  if (zero) ++rest.p, --rest.left;
  const std::vector<FmtArg> a = Arguments(rest);
  // The formatter takes a fixed list; each count has its own call.
  switch (a.size()) {
    case 0: Str_Format(format); break;
    case 1: Str_Format(format, {a[0]}); break;
    case 2: Str_Format(format, {a[0], a[1]}); break;
    case 3: Str_Format(format, {a[0], a[1], a[2]}); break;
    case 4: Str_Format(format, {a[0], a[1], a[2], a[3]}); break;
    case 5: Str_Format(format, {a[0], a[1], a[2], a[3], a[4]}); break;
    default: Str_Format(format, {a[0], a[1], a[2], a[3], a[4], a[5]}); break;
  }
  return 0;
}
