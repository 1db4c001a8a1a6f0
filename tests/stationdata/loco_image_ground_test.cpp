// Loco images with transparent pixels: a chosen picture, a picture read from a
// loco-image list's folder and one of the maker's catalogue are all held as they show
// over white, so the cab, the catalogue and every file written show the same pixels.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/app_state.h"
#include "base/settings.h"
#include "platform/base64.h"
#include "stationdata/catalogue_files.h"
#include "stationdata/catalogues.h"
#include "stationdata/wsc_codec.h"
#include "support/png_with_alpha.h"
#include "support/temp_folder.h"

namespace {

// The three first pixels: transparent black, half-covering red, opaque blue.
void ExpectShownOverWhite(const PixelImage& image, const char* path) {
  ASSERT_EQ(image.width, 279) << path;
  ASSERT_EQ(image.height, 92) << path;
  EXPECT_EQ(image.argb[0], 0xFFFFFFFFu) << path;
  EXPECT_EQ(image.argb[1], 0xFFFF7F7Fu) << path;
  EXPECT_EQ(image.argb[2], 0xFF2060C0u) << path;
  // What a file gets is what is held.
  PixelImage written;
  ASSERT_TRUE(Image_Decode(Image_EncodeBmp24(image), &written)) << path;
  EXPECT_EQ(written.argb, image.argb) << path;
}

void ExpectOpaque(const PixelImage& image, const char* path) {
  for (uint32_t p : image.argb)
    if (p >> 24 != 0xFF) {
      ADD_FAILURE() << path << ": a pixel that is not opaque";
      return;
    }
}

TEST(LocoImageGround, EveryWayInHoldsThePictureAsItShowsOverWhite) {
  PixelImage drawn = Image_Filled(279, 92, 0x2060C0);
  drawn.argb[0] = 0x00000000u;
  drawn.argb[1] = 0x80FF0000u;
  const std::string png = Test_PngWithAlpha(drawn);

  // Chosen in the entry editor. A narrower picture stands in a black frame; its
  // own transparent pixels show white there too.
  ExpectShownOverWhite(VK40_LocoImage_Scale(drawn, 0), "chosen");
  PixelImage narrow = Image_Filled(100, 92, 0x2060C0);
  narrow.argb[0] = 0x00000000u;
  const PixelImage framed = VK40_LocoImage_Scale(narrow, 0);
  EXPECT_EQ(framed.argb[0], 0xFFFFFFFFu);
  EXPECT_EQ(framed.argb[1], 0xFF2060C0u);
  EXPECT_EQ(framed.argb[278], 0xFF000000u);
  EXPECT_EQ(framed.argb[91 * 279 + 150], 0xFF000000u);

  // Read from a loco-image list's folder.
  const std::string folder = Test_MakeTempFolder() + "/";
  Test_WriteFile(folder + "p.bmp", png);
  std::vector<VK40_WscRow> rows = VK40_WscParse("[Image]\r\nId=0031\r\nName=P\r\nFile=2|p.bmp\r\n[/Image]\r\n");
  ASSERT_EQ(rows.size(), 1u);
  VK40_WscPictures pictures(folder);
  pictures.Load(rows[0]);
  ExpectShownOverWhite(rows[0].record.image_large.get(), ".wsc");
  ExpectOpaque(rows[0].record.image_small.get(), ".wsc small");

  // The maker's catalogue.
  const std::string root = Test_MakeTempFolder() + "/";
  ASSERT_EQ(mkdir((root + "xml").c_str(), 0755), 0);
  App_State.program_folder = root;
  App_State.viewer = 0;
  Settings.vk40_use = 1;
  Settings.vk40_lpic_wexa = 1;
  VK40_Catalogues_Reset();
  Test_WriteFile(root + "xml/WxaLocoImg.wsx",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><W><FileInfo Num=\"1\" Name=\"W\" Date=\"1.2.2025\" "
                 "Version=\"03.01\"/><LocoImg Num=\"20\" Name=\"P\"><Image Type=\"Png279x092\" Png64=\"" +
                     Base64_Encode(png) + "\"/><Image Type=\"Png150x050\" Png64=\"" +
                     Base64_Encode(Test_PngWithAlpha(Image_Scale(drawn, 150, 50))) + "\"/></LocoImg></W>");
  VK40_LoadXML();
  ASSERT_EQ(VK40_LocoImages.size(), 2u);
  ExpectShownOverWhite(VK40_LocoImages[1].image_large.get(), "catalogue");
  ExpectOpaque(VK40_GetLocoImage(20), "catalogue small (the cab's)");
  VK40_Catalogues_Reset();
}

}  // namespace
