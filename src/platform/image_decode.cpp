#include "platform/image_pixels.h"

int Image_SizeAllowed(long width, long height) {
  return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide &&
         width * height <= kImageMaxPixels;
}

namespace {
enum class Format { None, Bmp, Png, Jpeg, Jp2 };

Format FormatOf(const std::string& b) {
  auto starts = [&b](const char* sig, size_t n) { return b.size() >= n && b.compare(0, n, sig, n) == 0; };
  if (starts("BM", 2)) return Format::Bmp;
  if (starts("\x89PNG", 4)) return Format::Png;
  if (starts("\xFF\xD8", 2)) return Format::Jpeg;
  // JPEG 2000: the JP2 box signature or a bare code stream.
  if (starts("\x00\x00\x00\x0CjP  ", 8) || starts("\xFF\x4F\xFF\x51", 4)) return Format::Jp2;
  return Format::None;
}
}  // namespace

bool Image_KnownFormat(const std::string& bytes) { return FormatOf(bytes) != Format::None; }

bool Image_Decode(const std::string& b, PixelImage* out) {
  switch (FormatOf(b)) {
    case Format::Bmp: return Image_DecodeBmp(b, out);
    case Format::Png: return Image_DecodePng(b, out);
    case Format::Jpeg: return Image_DecodeJpeg(b, out);
    case Format::Jp2: return Image_DecodeJp2(b, out);
    case Format::None: break;
  }
  return false;
}

PixelImage Image_Filled(int width, int height, uint32_t rgb) {
  PixelImage img;
  if (!Image_SizeAllowed(width, height)) return img;
  img.width = width;
  img.height = height;
  img.argb.assign(size_t(width) * height, 0xFF000000u | (rgb & 0xFFFFFFu));
  return img;
}

uint32_t Image_PixelOver(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  uint32_t mixed = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t c = (((s >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255;
    mixed |= c << shift;
  }
  return mixed;
}

void Image_Blit(PixelImage& dst, const PixelImage& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst.height) continue;
    for (int sx = 0; sx < src.width; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst.width) continue;
      uint32_t& d = dst.argb[size_t(dy) * dst.width + dx];
      d = Image_PixelOver(src.argb[size_t(sy) * src.width + sx], d);
    }
  }
}

PixelImage Image_OverWhite(const PixelImage& image) {
  PixelImage out = image;
  for (uint32_t& p : out.argb) p = Image_PixelOverWhite(p);
  return out;
}

PixelImage Image_ScaledOverWhite(const PixelImage& image, int width, int height) {
  PixelImage out = Image_OverWhite(image);
  if (out.width == width && out.height == height) return out;
  return Image_Scale(out, width, height);
}
