// The CV-set file: read, stored into the document, written out and read again:
// the same document (the CV set, the family, the names, the description, the
// picture and the sample names) and the same file.

#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/wvt_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// What a read gives the document.
struct Held {
  std::vector<std::string> cvs;
  std::vector<int> bank2;
  int family = 0;
  std::vector<std::string> outputs, keys, samples;
  std::string description;
  int pictureIsEmpty = 1;
  std::vector<uint32_t> picture;
  std::string pictureLine;

  static Held Now() {
    Held h{CV_Values, CV_Bank2_Values, Decoder_Typ, {}, {}, Sound_SampleUserNames, VehicleInfo_Description(1),
           VehicleInfo_PictureIsEmpty(), {}, VehicleInfo.pictureLine};
    for (int k = 0; k < kVehicleOutputs; ++k) h.outputs.push_back(FunctionOverview_GetOutputName(k, 1));
    for (int k = 0; k < kVehicleKeys; ++k) h.keys.push_back(VehicleInfo_KeyName(k, 1));
    if (h.pictureIsEmpty == 0) h.picture = VehicleInfo.picture.argb;
    return h;
  }
};

void ExpectSame(const Held& read, const Held& again) {
  // A save writes an empty CV as 0 (and holds it so).
  for (size_t n = 1; n < read.cvs.size(); ++n) {
    const std::string& expected = read.cvs[n].empty() ? std::string("0") : read.cvs[n];
    if (again.cvs[n] != expected)
      Fuzz_Fail("CV" + std::to_string(n) + " was " + expected + ", read back " + again.cvs[n]);
  }
  if (again.bank2 != read.bank2) Fuzz_Fail("the second bank read back differs");
  if (again.family != read.family) Fuzz_Fail("the family read back differs");
  if (again.outputs != read.outputs || again.keys != read.keys) Fuzz_Fail("the names read back differ");
  if (again.samples != read.samples) Fuzz_Fail("the sample names read back differ");
  if (again.description != read.description) Fuzz_Fail("the description read back differs");
  // An untouched picture goes back as its line stood (one holding a word the reader
  // searches for is written anew).
  if (again.pictureIsEmpty != read.pictureIsEmpty || again.picture != read.picture ||
      (!read.pictureLine.empty() && again.pictureLine != read.pictureLine))
    Fuzz_Fail("the picture read back differs");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A full read sets the whole document, so no reset is needed before it.
  WPR_CVSetParts parts;
  if (WPR_ReadFile_WVT(Fuzz_WriteFile("input.wvt", data, size), parts)) {
    // Saved and read again: the same document and the same file, whatever the
    // input's line ends, words in lines and values.
    const Held read = Held::Now();
    const std::string once = WvtFile_Build();
    if (WPR_WriteFile_WVT(Fuzz_Folder() + "saved.wvt") != 1) Fuzz_Fail("the save failed");
    if (!WPR_ReadFile_WVT(Fuzz_Folder() + "saved.wvt", parts)) Fuzz_Fail("a saved file cannot be read again");
    ExpectSame(read, Held::Now());
    if (WvtFile_Build() != once) Fuzz_Fail("save and read again changed the file");
  }
  // A partial read takes its own path through the sections.
  WPR_CVSetParts names;
  names.All = names.CVs = names.Picture = 0;
  WPR_ReadFile_WVT(Fuzz_Folder() + "input.wvt", names);
  return 0;
}
