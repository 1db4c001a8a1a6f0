// The language file: line n becomes text n.

#include "base/lang.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_WriteFile("lang.en", data, size);
  if (!Tools_LoadLanguage(1, Fuzz_Folder())) Fuzz_Fail("written language file not loaded");
  if (LangText.size() != size_t(kLangTextCount)) Fuzz_Fail("text table changed its size");
  Lang(-1);
  Lang(kLangTextCount);
  return 0;
}
