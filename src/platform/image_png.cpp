// PNG through libpng's simplified reading interface.
#include <png.h>

#include "platform/image_pixels.h"

bool Image_DecodePng(const std::string& bytes, PixelImage* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  if (!Image_SizeAllowed(long(image.width), long(image.height))) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // in memory little-endian words: 0xAARRGGBB
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = int(image.width);
  out->height = int(image.height);
  out->argb = std::move(pixels);
  return true;
}
