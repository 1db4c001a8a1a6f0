// Pictures of every format the program reads, found by their signature; each
// decoder also gets the bytes directly, so a signature check cannot hide one.

#include "fuzz/fuzz_support.h"
#include "platform/image_pixels.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

namespace {

void Check(bool ok, const PixelImage& image) {
  if (!ok) return;
  if (!image.Valid() || image.width > kImageMaxSide || image.height > kImageMaxSide)
    Fuzz_Fail("decoder accepted a picture it cannot hold");
  Image_Scale(image, 24, 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  PixelImage image;
  Check(Image_Decode(bytes, &image), image);
  // The first byte picks the decoder that reads the bytes without a signature test.
  if (size == 0) return 0;
  const std::string rest = bytes.substr(1);
  PixelImage direct;
  switch (data[0] & 3) {
    case 0: Check(Image_DecodeBmp(rest, &direct), direct); break;
    case 1: Check(Image_DecodePng(rest, &direct), direct); break;
    case 2: Check(Image_DecodeJpeg(rest, &direct), direct); break;
    case 3: Check(Image_DecodeJp2(rest, &direct), direct); break;
  }
  return 0;
}
