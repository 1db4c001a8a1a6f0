// The update check's published version files: the first three lines are read
// and the installer's name is judged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/update_check.h"
#include "platform/http.h"
#include "platform/smtp.h"
#include "fuzz/fuzz_support.h"
#include "sim/http_sim.h"
#include "sim/smtp_sim.h"
#include "support/temp_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PublishedVersion v = Update_ParseVersionFile(std::string(reinterpret_cast<const char*>(data), size));
  Update_IsNewer(v.version, v.build);
  const int bare = Update_IsBareFileName(v.installer);
  if (bare && (v.installer.find('/') != std::string::npos || v.installer.find("..") != std::string::npos))
    __builtin_trap();
  return 0;
}
