// Fuzz entry for the catalogue files (.wsx): the bytes are parsed as a whole
// document (or, when that fails, entry by entry as a damaged user catalogue is) and
// read as a symbol catalogue and as a loco-image catalogue of both layouts; the indexes are built and every frame shown once. Every table keeps its
// placeholder at entry 0, and every frame has a picture (a damaged one the grey one).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "stationdata/catalogue_files.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  XmlElement root;
  XmlError error;
  VK40_Catalogues_ResetImages();
  if (!Xml_Parse(bytes, root, error)) {
    // A user catalogue that does not parse whole gives the entries that parse on their own.
    root = XmlElement();
    root.children = VK40_ReadableLocoImages(bytes);
    for (const XmlElement& e : root.children)
      if (e.name != "LocoImg") Fuzz_Fail("a readable entry that is no LocoImg");
  }
  VK40_ReadSymbols(root, VK40_SymbolsInfo);
  VK40_BuildSymbolIndexes();
  VK40_ReadLocoImages(root, 0, VK40_MakerImagesInfo);
  VK40_ReadLocoImages(root, 1, VK40_UserImagesInfo);
  if (VK40_FxIndex.empty() || VK40_TachoIndex.empty() || VK40_LocoImages.empty())
    Fuzz_Fail("a table lost its placeholder");
  for (const VK40_SymbolIndexEntry& e : VK40_FxIndex)
    if (e.frames < 1 || e.frames > kVK40SymbolFrames) Fuzz_Fail("a symbol with " + std::to_string(e.frames) + " frames");
  // Pictures are decoded when first shown: show every frame of both indexes once.
  for (const auto* index : {&VK40_FxIndex, &VK40_TachoIndex})
    for (const VK40_SymbolIndexEntry& e : *index)
      for (int f = 0; f < e.frames; ++f)
        if (!e.frame_image[size_t(f)].Valid()) Fuzz_Fail("a symbol frame without a picture");
  for (const VK40_LocoImage& e : VK40_LocoImages)
    if (e.image_large.Valid() && (e.image_large.get().width != 279 || e.image_large.get().height != 92))
      Fuzz_Fail("a large picture of another size");
  // What the user catalogue writes reads back.
  const std::string written = VK40_UserLocoImagesDocument("2024.01.02");
  XmlElement again;
  if (!Xml_Parse(written, again, error)) Fuzz_Fail("the written user catalogue does not parse: " + error.message);
  return 0;
}
