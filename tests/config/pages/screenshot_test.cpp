// Pictures of both pages, every tab, written to the build folder (offscreen).

#include "support/test_paths.h"
#include "pages_fixture.h"

namespace {

// Pages 0 and 1 are captured for families 0 and 1. Each file name holds the page, tab and family,
// so no capture overwrites another, e.g. page1_tab2_family0.png.
TEST_F(PagesTest, ScreenshotsOfEveryTab) {
  for (int family : {0, 1}) {
    SetFamily(family);
    for (int page = 0; page < 2; ++page) {
      // Page 0 has four tabs and page 1 has three, so the loop reaches each tab once.
      const int tabs = page == 0 ? 4 : 3;
      for (int tab = 0; tab < tabs; ++tab) {
        ShowPage(page, tab);
        const std::string path = std::string(WVT_PICTURE_DIR) + "/page" + std::to_string(page) + "_tab" +
                                 std::to_string(tab) + "_family" + std::to_string(family) + ".png";
        // The path is streamed on failure so the report names the picture that could not be
        // grabbed.
        EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
      }
    }
  }
}

// The servo page (4) has two tabs and is captured for families 0 to 2, because its second tab is
// shown for family 1 only.
TEST_F(PagesTest, ScreenshotsOfTheServoPage) {
  for (int family : {0, 1, 2}) {
    SetFamily(family);
    for (int tab = 0; tab < 2; ++tab) {
      ShowPage(4, tab);
      const std::string path = std::string(WVT_PICTURE_DIR) + "/page4_tab" + std::to_string(tab) +
                               "_family" + std::to_string(family) + ".png";
      EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
    }
  }
}

// The sound page (5) is captured on all five of its tabs for the same three families.
TEST_F(PagesTest, ScreenshotsOfTheSoundPage) {
  for (int family : {0, 1, 2}) {
    SetFamily(family);
    for (int tab = 0; tab < 5; ++tab) {
      ShowPage(5, tab);
      const std::string path = std::string(WVT_PICTURE_DIR) + "/page5_tab" + std::to_string(tab) +
                               "_family" + std::to_string(family) + ".png";
      EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
    }
  }
}

}  // namespace
