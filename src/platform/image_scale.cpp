#include "platform/image_pixels.h"

PixelImage Image_Scale(const PixelImage& src, int width, int height) {
  PixelImage out;
  if (!src.Valid() || !Image_SizeAllowed(width, height)) return out;
  out.width = width;
  out.height = height;
  out.argb.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    // Source rows [y0, y1) cover target row y; at least one row when enlarging.
    const int y0 = int(int64_t(y) * src.height / height);
    int y1 = int(int64_t(y + 1) * src.height / height);
    if (y1 <= y0) y1 = y0 + 1;
    for (int x = 0; x < width; ++x) {
      const int x0 = int(int64_t(x) * src.width / width);
      int x1 = int(int64_t(x + 1) * src.width / width);
      if (x1 <= x0) x1 = x0 + 1;
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint32_t* row = &src.argb[size_t(sy) * src.width];
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += (row[sx] >> (c * 8)) & 255;
      }
      const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
      uint32_t p = 0;
      for (int c = 0; c < 4; ++c) p |= uint32_t((sum[c] + n / 2) / n) << (c * 8);
      out.argb[size_t(y) * width + x] = p;
    }
  }
  return out;
}
