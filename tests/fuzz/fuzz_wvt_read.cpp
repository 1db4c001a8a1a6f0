// The CV-set file: read, stored into the document, written out and read again
// (the same file).

#include "documents/wvt_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A full read sets the whole document, so no reset is needed before it.
  WPR_CVSetParts parts;
  if (WPR_ReadFile_WVT(Fuzz_WriteFile("input.wvt", data, size), parts)) {
    // Saved and read again: the same file, whatever the input's line ends,
    // words in lines and values.
    const std::string once = WvtFile_Build();
    if (WPR_WriteFile_WVT(Fuzz_Folder() + "saved.wvt") != 1) Fuzz_Fail("the save failed");
    if (!WPR_ReadFile_WVT(Fuzz_Folder() + "saved.wvt", parts)) Fuzz_Fail("a saved file cannot be read again");
    if (WvtFile_Build() != once) Fuzz_Fail("save and read again changed the file");
  }
  // A partial read takes its own path through the sections.
  WPR_CVSetParts names;
  names.All = names.CVs = names.Picture = 0;
  WPR_ReadFile_WVT(Fuzz_Folder() + "input.wvt", names);
  return 0;
}
