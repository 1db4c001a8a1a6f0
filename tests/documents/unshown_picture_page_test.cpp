// The Info tab of the general page with a CV set whose picture is too large to show:
// the picture gadget says that the file's picture cannot be shown and is kept, not
// that there is none. A picture of the tab goes to the build folder.

#include "base/app_state.h"
#include "config/pages/pages_fixture.h"
#include "config/pages/vehicle_picture.h"
#include "documents/documents.h"
#include "frame/messages.h"
#include "platform/base64.h"
#include "platform/image_pixels.h"
#include "support/temp_folder.h"
#include "support/when_shown.h"

namespace {

class UnshownPictureTest : public PagesTest {
 protected:
  UnshownPictureTest() { realTexts_ = true; }
  void TearDown() override {
    App_State = AppStateRecord{};   // the document opened here
    PagesTest::TearDown();
  }
};

// The pixels the picture gadget shows.
std::vector<uint32_t> Shown() {
  std::vector<uint32_t> pixels;
  gui::GetImagePixels(gui::GetGadgetState(kPictureGadget), &pixels);
  return pixels;
}

TEST_F(UnshownPictureTest, TheInfoTabSaysTheFilesPictureIsKept) {
  const PixelImage none = VehicleInfo.picture;   // the placeholder of "no picture"
  PixelImage big;
  big.width = big.height = 2100;
  big.argb.assign(size_t(big.width) * size_t(big.height), 0xFF2060C0u);
  std::string text = Test_ReadFile(std::string(WVT_TEST_FIXTURES) + "/documents/handmade.wvt");
  const size_t at = text.find("\r\n[USample]\r\n");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 2, "[Pic]\r\nPIC=0:" + Base64_Encode(Image_EncodePng24(big)) + "\r\n[/Pic]\r\n");
  const std::string path = Test_MakeTempFolder() + "/big.wvt";
  Test_WriteFile(path, text);

  Test_WhenShown(kMessageWindow, kMessageText, [] {
    EXPECT_TRUE(gui::test::GrabWindow(kMessageWindow, std::string(WVT_PICTURE_DIR) + "/message_picture_unshown.png"));
  });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  ASSERT_EQ(WPR_Open_CVSet(1, 0, path), 1);
  EXPECT_EQ(gui::test::PendingSteps(), 0) << "the message was shown and answered";
  Refresh();
  ShowPage(0, 3);
  EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, std::string(WVT_PICTURE_DIR) + "/page0_tab3_picture_unshown.png"));
  EXPECT_EQ(VehicleInfo_PictureIsEmpty(), 1);
  EXPECT_FALSE(VehicleInfo.pictureLine.empty());
  EXPECT_NE(VehicleInfo.picture.argb, none.argb) << "the tab says there is no picture";
  EXPECT_EQ(Shown(), VehicleInfo.picture.argb);

  // Cleared, the picture is gone and the tab says so.
  VehicleInfo_Init();
  VehicleInfo_Show();
  EXPECT_TRUE(VehicleInfo.pictureLine.empty());
  EXPECT_EQ(Shown(), none.argb);
  gui::ClearEvents();
}

}  // namespace
