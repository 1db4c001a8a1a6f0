// The CV description tables: the input stands for each of the five files, and
// every label and bit text is built from what was read.

#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"CV_Texte.csv", "CV_Texte_VS.csv", "CV_Texte_VS_P.csv", "CV_Bit_Texte.csv",
                           "CV_Bit_Texte_VS.csv"})
    Fuzz_WriteFile(name, data, size);
  CVList_Read_CV_Data_From(Fuzz_Folder());
  if (CV_Info.size() != size_t(kCvMax) + 1) Fuzz_Fail("CV table changed its size");
  for (int n = 0; n <= kCvMax; ++n) {
    CV_Label(n);
    CV_LabelVS(n);
    CV_NameText(n);
    if (CV_Info[size_t(n)].hasBits || CV_Info[size_t(n)].hasBitsVS)
      for (int b = 0; b < 8; ++b) CV_BitTextLine(n, b);
  }
  for (int n = kBank2First; n < kBank2First + kBank2Count; ++n) CV_Bank2_Label(n);
  return 0;
}
