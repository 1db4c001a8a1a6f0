// BMP files: reading the uncompressed kinds (1, 4, 8 bits with palette, 24 and
// 32 bits), writing 24 bits.
#include <cstring>

#include "platform/image_pixels.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t((unsigned char)b[at]) | uint32_t((unsigned char)b[at + 1]) << 8 |
         uint32_t((unsigned char)b[at + 2]) << 16 | uint32_t((unsigned char)b[at + 3]) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return uint16_t((unsigned char)b[at] | (unsigned char)b[at + 1] << 8);
}
void PutLe32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 255);
}
void PutLe16(std::string& b, uint16_t v) {
  b += char(v & 255);
  b += char(v >> 8);
}

}  // namespace

bool Image_DecodeBmp(const std::string& b, PixelImage* out) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t dataOffset = Le32(b, 10);
  const uint32_t headerSize = Le32(b, 14);
  if (headerSize < 40 || 14ull + headerSize > b.size()) return false;
  const int32_t w = int32_t(Le32(b, 18));
  const int32_t hRaw = int32_t(Le32(b, 22));
  const int bpp = Le16(b, 28);
  const uint32_t compression = Le32(b, 30);
  const bool topDown = hRaw < 0;
  const long h = topDown ? -long(hRaw) : long(hRaw);
  // BI_RGB, or BI_BITFIELDS with the usual 32-bit masks.
  if (compression != 0 && !(compression == 3 && bpp == 32)) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  if (!Image_SizeAllowed(w, h)) return false;
  const size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
  if (dataOffset > b.size() || stride * size_t(h) > b.size() - dataOffset) return false;
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    uint32_t colours = Le32(b, 46);
    if (colours == 0 || colours > (1u << bpp)) colours = 1u << bpp;
    const size_t at = 14 + headerSize;
    if (at + colours * 4ull > dataOffset) return false;
    for (uint32_t i = 0; i < colours; ++i) palette.push_back(0xFF000000u | (Le32(b, at + i * 4) & 0xFFFFFF));
    palette.resize(1u << bpp, 0xFF000000u);
  }
  out->width = w;
  out->height = int(h);
  out->argb.assign(size_t(w) * h, 0);
  for (long y = 0; y < h; ++y) {
    const unsigned char* row = (const unsigned char*)b.data() + dataOffset + stride * size_t(topDown ? y : h - 1 - y);
    uint32_t* dst = &out->argb[size_t(y) * w];
    for (int x = 0; x < w; ++x) {
      switch (bpp) {
        case 24: dst[x] = 0xFF000000u | row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]; break;
        case 32: dst[x] = 0xFF000000u | row[4 * x + 2] << 16 | row[4 * x + 1] << 8 | row[4 * x]; break;
        case 8: dst[x] = palette[row[x]]; break;
        case 4: dst[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
        default: dst[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
      }
    }
  }
  return true;
}

std::string Image_EncodeBmp24(const PixelImage& img) {
  if (!img.Valid()) return {};
  const size_t stride = (size_t(img.width) * 3 + 3) / 4 * 4;
  const uint32_t dataSize = uint32_t(stride * img.height);
  std::string b;
  b.reserve(54 + dataSize);
  b += "BM";
  PutLe32(b, 54 + dataSize);
  PutLe32(b, 0);
  PutLe32(b, 54);
  PutLe32(b, 40);
  PutLe32(b, uint32_t(img.width));
  PutLe32(b, uint32_t(img.height));
  PutLe16(b, 1);
  PutLe16(b, 24);
  PutLe32(b, 0);
  PutLe32(b, dataSize);
  PutLe32(b, 2835);  // 72 dpi
  PutLe32(b, 2835);
  PutLe32(b, 0);
  PutLe32(b, 0);
  std::string row(stride, '\0');
  for (int y = img.height - 1; y >= 0; --y) {
    const uint32_t* src = &img.argb[size_t(y) * img.width];
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = Image_PixelOverWhite(src[x]);
      row[3 * x] = char(p & 255);
      row[3 * x + 1] = char((p >> 8) & 255);
      row[3 * x + 2] = char((p >> 16) & 255);
    }
    b += row;
  }
  return b;
}
