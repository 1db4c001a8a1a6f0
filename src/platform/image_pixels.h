#pragma once
// Pictures as plain pixel buffers: decoding BMP, PNG, JPEG and JPEG 2000 from
// memory, writing a 24-bit BMP, and scaling. No toolkit types: the GUI turns a
// buffer into one of its images where it shows it.

#include <cstdint>
#include <string>
#include <vector>

// Pixels row by row from the top, 0xAARRGGBB.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
  bool Valid() const { return width > 0 && height > 0 && argb.size() == size_t(width) * height; }
};

// Decoded pictures larger than this on either side, or holding more pixels than
// the budget (16 MB of pixels: far more than a vehicle picture or a catalogue
// image needs), are refused before any pixel memory is taken. A JPEG is decoded
// at 1/2, 1/4 or 1/8 of its size when that brings it within the budget.
inline constexpr int kImageMaxSide = 8192;
inline constexpr long kImageMaxPixels = 4L * 1024 * 1024;
// JPEG 2000 keeps every component as a plane of its own: at most four of them
// (grey, grey and alpha, colour, colour and alpha).
inline constexpr int kImageMaxComponents = 4;

// Decodes whatever format the bytes carry (found by their signature).
// Returns false for an unknown, damaged or oversized picture.
bool Image_Decode(const std::string& bytes, PixelImage* out);
// Whether the bytes start as a picture Image_Decode knows (nothing is decoded).
bool Image_KnownFormat(const std::string& bytes);
bool Image_DecodeBmp(const std::string& bytes, PixelImage* out);
bool Image_DecodePng(const std::string& bytes, PixelImage* out);
bool Image_DecodeJpeg(const std::string& bytes, PixelImage* out);
bool Image_DecodeJp2(const std::string& bytes, PixelImage* out);

// The 24-bit files hold no alpha: a pixel that is not opaque is written with the
// colour it shows over white (Image_OverWhite), the colour the picture frames are
// filled with, never with the colour its transparent bits happen to carry.
// A BMP file, 24 bits per pixel, bottom-up rows.
std::string Image_EncodeBmp24(const PixelImage& image);
// A PNG file, 24-bit colour; "" when the picture is empty.
std::string Image_EncodePng24(const PixelImage& image);

// A copy scaled to width x height; every target pixel averages the source pixels it covers.
PixelImage Image_Scale(const PixelImage& image, int width, int height);

// A width x height picture filled with one colour (0xRRGGBB, opaque).
PixelImage Image_Filled(int width, int height, uint32_t rgb);
// Draws src into dst with its top-left corner at (x, y), clipped to dst; the
// source's alpha blends it over what is there.
void Image_Blit(PixelImage& dst, const PixelImage& src, int x, int y);
// A pixel blended over an opaque one: opaque. Over white, the colour a pixel shows
// on a white ground.
uint32_t Image_PixelOver(uint32_t pixel, uint32_t ground);
inline uint32_t Image_PixelOverWhite(uint32_t pixel) { return Image_PixelOver(pixel, 0xFFFFFFFFu); }
// The picture as it shows over white, opaque.
PixelImage Image_OverWhite(const PixelImage& image);
// The picture as it shows over white, then scaled to width x height (unscaled
// when it has that size): composed first, so the colour that transparent pixels
// happen to carry never bleeds into the pixels beside them.
PixelImage Image_ScaledOverWhite(const PixelImage& image, int width, int height);
// 1 when the sizes are acceptable for a decoded picture (sides and budget).
int Image_SizeAllowed(long width, long height);
