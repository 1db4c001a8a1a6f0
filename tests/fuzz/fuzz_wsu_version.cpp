// The maker's version file: its keys and the collection name it gives.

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
  const UpdateVersionFile v = Update_ParseMakerVersion(std::string(reinterpret_cast<const char*>(data), size));
  if (v.lines.size() > kVersionFileMaxLines) Fuzz_Fail("too many lines kept");
  if (Update_IsCollectionName(v.datei) &&
      (v.datei.find('/') != std::string::npos || v.datei.find('\\') != std::string::npos || v.datei[0] == '.'))
    Fuzz_Fail("a path taken for a collection name");
  return 0;
}
