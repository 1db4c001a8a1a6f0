#pragma once
// A PNG file that keeps its alpha, as another program may store a picture (the program's
// own encoders write 24-bit files only).

#include <png.h>

#include <string>

#include "platform/image_pixels.h"

inline std::string Test_PngWithAlpha(const PixelImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&png, nullptr, &size, 0, image.argb.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&png, bytes.data(), &size, 0, image.argb.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}
