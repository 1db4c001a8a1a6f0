// Fuzz entry for a device parameter entry (answer of the parameter walk): the
// bytes are the answer's data. The texts hold printable ASCII only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "station/wexacan/wexacan_data.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WEXACAN_ParamEntry e;
  const int len = size > 600 ? 600 : int(size);
  const int ok = WEXACAN_ParseParamEntry(data, len, e);
  if (ok != (len >= kParamEntryHead ? 1 : 0)) Fuzz_Fail("an entry of " + std::to_string(len) + " bytes parsed wrongly");
  for (const std::string* t : {&e.unit, &e.name})
    for (char c : *t)
      if (c < 0x21 || c > 0x7E) Fuzz_Fail("a text holds an unprintable byte");
  if (e.unit.size() > 4) Fuzz_Fail("unit text longer than its field");
  return 0;
}
