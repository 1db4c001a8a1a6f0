// Fuzz entry for the station's GUI file (.vgu): the bytes are the file text.
// The record read, written and read again, must be the same record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "stationdata/loco_objects.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VK40_LocoObject o;
  VK40_GuiFileRead(std::string(reinterpret_cast<const char*>(data), size), o);
  VK40_LocoObject back;
  VK40_GuiFileRead(VK40_GuiFileText(o), back);
  if (back.nid != o.nid || back.count != o.count || back.fxid != o.fxid || back.trac != o.trac)
    Fuzz_Fail("a record written as a GUI file reads back changed");
  return 0;
}
