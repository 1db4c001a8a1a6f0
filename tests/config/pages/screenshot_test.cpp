// Pictures of both pages, every tab, written to the build folder (offscreen).

#include "base/app_state.h"
#include "config/model/sound_slots.h"
#include "config/pages/scripts_data.h"
#include "documents/wpp_file.h"
#include "pages_fixture.h"
#include "support/temp_folder.h"
#include "../../documents/wpp_bytes.h"

namespace {

TEST_F(PagesTest, ScreenshotsOfEveryTab) {
  for (int family : {0, 1}) {
    SetFamily(family);
    for (int page = 0; page < 2; ++page) {
      const int tabs = page == 0 ? 4 : 3;
      for (int tab = 0; tab < tabs; ++tab) {
        ShowPage(page, tab);
        const std::string path = std::string(WVT_BUILD_DIR) + "/page" + std::to_string(page) + "_tab" +
                                 std::to_string(tab) + "_family" + std::to_string(family) + ".png";
        EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
      }
    }
  }
}

TEST_F(PagesTest, ScreenshotsOfTheServoPage) {
  for (int family : {0, 1, 2}) {
    SetFamily(family);
    for (int tab = 0; tab < 2; ++tab) {
      ShowPage(4, tab);
      const std::string path = std::string(WVT_BUILD_DIR) + "/page4_tab" + std::to_string(tab) +
                               "_family" + std::to_string(family) + ".png";
      EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
    }
  }
}

TEST_F(PagesTest, ScreenshotsOfTheSoundPage) {
  for (int family : {0, 1, 2}) {
    SetFamily(family);
    for (int tab = 0; tab < 5; ++tab) {
      ShowPage(5, tab);
      const std::string path = std::string(WVT_BUILD_DIR) + "/page5_tab" + std::to_string(tab) +
                               "_family" + std::to_string(family) + ".png";
      EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
    }
  }
}

// The sound page and the script list with a sound project open, in the
// install folder's German texts.
class SoundProjectPictures : public PagesTest {
 protected:
  void SetUp() override {
    realTexts_ = true;
    PagesTest::SetUp();
  }
  void TearDown() override {
    App_State = AppStateRecord{};
    WPP_Script_Clear();
    Sound_Init_SampleNames();
    PagesTest::TearDown();
  }
};

TEST_F(SoundProjectPictures, SoundPageAndScriptList) {
  const std::string path = Test_MakeTempFolder() + "/two.wpp";
  Test_WriteFile(path, WppFixture().bytes);
  ASSERT_EQ(Import_WPP(path), 1);
  App_State.soundproject_open = 1;
  Sound_SampleUserNames[1] = "Typhon";
  // A few slots play the project's two samples (decoder numbers 10 and 3).
  for (auto [cv, value] : {std::pair{726, 10}, {727, 2}, {728, 3}, {729, 255}, {573, 3}, {603, 10},
                           {513, 10}, {570, 3}, {744, 3}, {738, 10}})
    CV_SetValue(cv, value);
  Sound_Set_SamplesChanged(1);
  SetFamily(1);
  WPP_Script_FillList();
  for (int tab = 0; tab < 6; ++tab) {
    ShowPage(5, tab);
    const std::string png = std::string(WVT_BUILD_DIR) + "/page5_tab" + std::to_string(tab) + "_soundproject.png";
    EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, png)) << png;
  }
  ShowPage(0, 6);
  EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, std::string(WVT_BUILD_DIR) + "/page0_tab6_soundproject.png"));
}

}  // namespace
