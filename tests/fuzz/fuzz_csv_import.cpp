// CV import from a CSV file.

#include "config/model/cv_set.h"
#include "documents/documents.h"
#include "fuzz/fuzz_support.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Earlier inputs left only byte values, so the check below holds without a reset.
  WPR_Import_CSV(Fuzz_WriteFile("input.csv", data, size));
  // Whatever the file says, the CV set holds only byte values afterwards.
  for (int n = 1; n <= kCvMax; ++n) {
    const std::string& v = CV_Values[n];
    if (!v.empty() && (Text_Val(v) < 0 || Text_Val(v) > 255)) Fuzz_Fail("CV" + std::to_string(n) + "=" + v);
  }
  return 0;
}
