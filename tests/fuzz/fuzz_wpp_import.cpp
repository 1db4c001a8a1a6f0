// The sound project: imported into the document, then the bytes a save writes
// back are built from it.

#include "documents/wpp_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An import sets the CV set and the samples; a failed one changes nothing.
  if (Import_WPP(Fuzz_WriteFile("input.wpp", data, size)) == 1) {
    long cv250 = 0;
    const std::string written = WppFile_Build(&cv250);
    // A write-back patches bytes in place; it never changes the file's length.
    if (written.size() != size) Fuzz_Fail("write-back changed the length");
  }
  return 0;
}
