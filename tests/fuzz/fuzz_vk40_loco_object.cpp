// Fuzz entry for the loco object answer: the bytes are the object's 182 data
// bytes (shorter inputs are padded with zeros as a full answer would be). The
// decoded record, written again, must decode to the same record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "station/wexacan/wexacan_data.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t bytes[kLocoObjectBytes] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  VK40_LocoObject o;
  WEXACAN_DecodeLocoObject(bytes, o);
  uint8_t again[kLocoObjectBytes];
  WEXACAN_EncodeLocoObject(o, again);
  if (again[37] != 0) Fuzz_Fail("byte 37 of a written object is not 0");
  // A received name may fill all 32 bytes; a written one keeps 31. From the first
  // write on, reading and writing change nothing.
  VK40_LocoObject back;
  WEXACAN_DecodeLocoObject(again, back);
  uint8_t third[kLocoObjectBytes];
  WEXACAN_EncodeLocoObject(back, third);
  if (std::memcmp(again + 2, third + 2, kLocoObjectBytes - 2) != 0 || back.count != o.count || back.fxid != o.fxid)
    Fuzz_Fail("a written object read and written again changed");
  return 0;
}
