// Right clicks: a registered gadget posts exactly one context event; others post nothing.
#include "gui_fixture.h"

TEST_F(GuiTest, RightClickOnRegisteredGadgetPostsOneContextEvent) {
  gui::ComboBoxGadget(30, 10, 10, 100, 24);
  gui::SpinGadget(31, 10, 40, 100, 24, 0, 255);
  gui::TrackBarGadget(32, 10, 70, 200, 30, 0, 255);
  gui::StringGadget(33, 10, 110, 100, 24, "");
  for (int g : {30, 31, 32}) gui::SetRightClickEvent(g, true);
  gui::test::Pump();
  Drain();
  for (int g : {30, 31, 32}) {
    ASSERT_TRUE(gui::test::RightClick(g));
    int contexts = 0;
    for (const gui::Event& e : Drain()) {
      if (e.kind == gui::EventKind::Custom) {
        ++contexts;
        EXPECT_EQ(e.custom, 11142);
        EXPECT_EQ(e.gadget, g);
        EXPECT_EQ(e.type, gui::TypeContext);
        EXPECT_EQ(e.window, 0);
      }
      EXPECT_NE(e.kind, gui::EventKind::RightClick);
    }
    EXPECT_EQ(contexts, 1) << g;
  }
  // The unregistered field: no context event.
  ASSERT_TRUE(gui::test::RightClick(33));
  gui::test::Pump();
  for (const gui::Event& e : Drain()) EXPECT_NE(e.kind, gui::EventKind::Custom);
}

TEST_F(GuiTest, RightClickOnTheWindowAreaIsAWindowEvent) {
  gui::test::RightClickWindow(0, 300, 300);
  bool seen = false;
  for (const gui::Event& e : Drain())
    if (e.kind == gui::EventKind::RightClick) {
      seen = true;
      EXPECT_EQ(e.x, 300);
      EXPECT_EQ(e.y, 300);
    }
  EXPECT_TRUE(seen);
}
