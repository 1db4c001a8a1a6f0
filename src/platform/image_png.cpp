// PNG through libpng's simplified reading and writing interfaces.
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

std::string Image_EncodePng24(const PixelImage& image) {
  if (!image.Valid()) return {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb;
  rgb.reserve(image.argb.size() * 3);
  for (uint32_t pixel : image.argb) {
    const uint32_t p = Image_PixelOverWhite(pixel);
    rgb.push_back(uint8_t(p >> 16));
    rgb.push_back(uint8_t(p >> 8));
    rgb.push_back(uint8_t(p));
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}
