// Picture decoding from memory: BMP and PNG round trips, Base64, and sizes
// refused before any pixel memory is taken.

#include <gtest/gtest.h>

#include <png.h>

#include "platform/base64.h"
#include "platform/image_pixels.h"

namespace {

PixelImage Pattern(int w, int h) {
  PixelImage img = Image_Filled(w, h, 0);
  for (size_t i = 0; i < img.argb.size(); ++i) img.argb[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  return img;
}

TEST(ImagePixels, BmpAndPngRoundTrips) {
  const PixelImage img = Pattern(7, 3);   // odd width: padded BMP rows
  PixelImage back;
  ASSERT_TRUE(Image_Decode(Image_EncodeBmp24(img), &back));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.argb, img.argb);

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 7;
  png.height = 3;
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, img.argb.data(), 0, nullptr));
  std::string bytes(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, img.argb.data(), 0, nullptr));
  ASSERT_TRUE(Image_Decode(bytes, &back));
  EXPECT_EQ(back.argb, img.argb);
}

TEST(ImagePixels, DamagedAndOversizedPicturesAreRefused) {
  std::string bmp = Image_EncodeBmp24(Pattern(4, 4));
  PixelImage out;
  std::string huge = bmp;
  huge[18] = char(0x28), huge[19] = char(0x23);   // width 9000
  EXPECT_FALSE(Image_Decode(huge, &out));
  EXPECT_FALSE(Image_Decode(bmp.substr(0, 60), &out));   // rows missing
  EXPECT_FALSE(Image_Decode("\x89PNG\r\n\x1a\n garbage", &out));
  EXPECT_FALSE(Image_Decode("\xFF\xD8\xFF garbage", &out));
  EXPECT_FALSE(Image_Decode(std::string("\x00\x00\x00\x0CjP  \r\n\x87\n", 12), &out));
  EXPECT_FALSE(Image_Decode("plain text", &out));
}

TEST(Base64, KnownTextsAndRoundTrip) {
  EXPECT_EQ(Base64_Encode("Man"), "TWFu");
  EXPECT_EQ(Base64_Encode("Ma"), "TWE=");
  EXPECT_EQ(Base64_Encode("M"), "TQ==");
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  std::string back;
  ASSERT_TRUE(Base64_Decode(Base64_Encode(all), &back));
  EXPECT_EQ(back, all);
  ASSERT_TRUE(Base64_Decode("TW\r\nFu", &back));
  EXPECT_EQ(back, "Man");
}

}  // namespace
