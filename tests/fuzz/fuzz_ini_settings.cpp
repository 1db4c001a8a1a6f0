// Preferences text: parsed for a group, and loaded as the settings file.

#include "base/settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/ini.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* group : {"wvt", "wvt_weichen", ""}) {
    const IniData ini = Ini_Parse(text, group);
    for (const auto& [key, value] : ini.entries) Ini_GetText(ini, key, "");
    Ini_Format(group, ini);
  }
  Fuzz_WriteFile("wvt.ini", data, size);
  Settings_Load();
  return 0;
}
