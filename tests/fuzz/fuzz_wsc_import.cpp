// Fuzz entry for a loco-image list (.wsc) being imported: sections, keys and the
// pictures named by its "File=2|" lines (looked for in an empty folder, so only
// names with a folder part or odd names reach the file system's refusal).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "stationdata/wsc_codec.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool more = false;
  std::vector<VK40_WscRow> rows = VK40_WscParse(std::string(reinterpret_cast<const char*>(data), size), &more);
  if (rows.size() > kVK40WscMaxRows || (more && rows.size() != kVK40WscMaxRows)) Fuzz_Fail("rows beyond the bound");
  VK40_WscPictures pictures("/nonexistent-wvt-fuzz/");
  for (VK40_WscRow& row : rows) {
    if (row.record.user != 1) Fuzz_Fail("an imported row that is no user entry");
    if (row.record.Engine.size() > 4) Fuzz_Fail("an engine of more than one character");
    pictures.Load(row);
    if (row.status != 2) Fuzz_Fail("a picture loaded from nowhere");
  }
  return 0;
}
