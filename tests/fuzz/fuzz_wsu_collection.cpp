// Update collections (.wsu): the entry list and the bounds of every item.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "update/wsu_file.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UpdateCollection c;
  std::string why;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!Update_ParseWSU(bytes, &c, &why)) {
    if (!c.items.empty()) Fuzz_Fail("a refused collection keeps items");
    return 0;
  }
  for (const UpdateItem& item : c.items) {
    if (item.offset < 0 || item.size < 3 || int64_t(item.offset) + item.size > int64_t(c.data.size()))
      Fuzz_Fail("an item outside the data");
    Update_VersionText(item);
  }
  return 0;
}
