// Fuzz entry for the parameter walk: the bytes are a sequence of walk answers,
// each a length byte and that many bytes of entry (a length of 0 is a missing
// answer). The walk must end, stay within its limits and never lose a parameter.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "stationdata/device_params.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VK40_ParamWalk walk;
  VK40_ParamWalk_Begin(walk, 0xC301);
  size_t at = 0;
  int steps = 0;
  for (;;) {
    const WEXACAN_ParamEntry* answer = nullptr;
    WEXACAN_ParamEntry e;
    if (at < size) {
      const size_t n = std::min<size_t>(data[at], size - at - 1);
      if (n > 0 && WEXACAN_ParseParamEntry(data + at + 1, int(n), e)) answer = &e;
      at += 1 + n;
    }
    ++steps;
    if (!VK40_ParamWalk_Step(walk, answer, [](uint32_t tag) { return int(tag & 0xFFFF); })) break;
    if (steps > kParamWalkMaxEntries + 2) Fuzz_Fail("the walk does not end");
  }
  for (size_t i = 0; i < VK40_Params.size(); ++i) {
    VK40_Para_RowText(int(i));
    if (VK40_Params[i].group >= int(VK40_ParaGroups.size())) Fuzz_Fail("a parameter of a group not read");
  }
  return 0;
}
