// "Reset window size" gives the main window back the inner size it opened with: the menu bar
// comes on top of it, so the page area, the page buttons and the interface buttons stay whole.
#include "app/app_fixture.h"
#include "base/app_state.h"
#include "frame/frame_numbers.h"
#include "gui/layout_query.h"

namespace {

TEST_F(AppTest, ResetWindowSizeKeepsTheContentInside) {
  Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + "win_resize = 1\r\n");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(gui::test::UserResizeWindow(0, 700, 500));
  Turns();
  ASSERT_TRUE(gui::test::ChooseMenuItem(0, 11083));
  Turns();
  gui::test::Pump();
  EXPECT_EQ(gui::WindowWidth(0), App_State.width);
  EXPECT_EQ(gui::WindowHeight(0), App_State.height - 18);
  for (int g : {kPageArea, kPageButtonFirst + 7, kInterfaceButtonFirst + 1}) {
    gui::test::Area rect, seen;
    ASSERT_TRUE(gui::test::GadgetArea(g, &rect, &seen)) << g;
    EXPECT_LE(rect.y + rect.height, gui::WindowHeight(0)) << "gadget " << g << " runs below the window";
  }
}

}  // namespace
