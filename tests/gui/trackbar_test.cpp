// Track bars: drag and release, click-to-position and its guard for tiny bars.
#include "gui_fixture.h"

TEST_F(GuiTest, TrackBarDragPostsDragThenOneChangeOnRelease) {
  gui::TrackBarGadget(1, 10, 10, 350, 30, 0, 255);
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::DragTrackBar(1, 128));
  std::vector<int> types = TypesOf(1);
  ASSERT_GE(types.size(), 2u);
  for (size_t i = 0; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], gui::TypeDrag) << i;
  EXPECT_EQ(types.back(), gui::TypeChange);
  EXPECT_NEAR(gui::GetGadgetState(1), 128, 2);
}

TEST_F(GuiTest, TrackBarClickJumpsToTheClickedPosition) {
  gui::TrackBarGadget(1, 10, 10, 350, 30, 0, 255);
  struct Case { int start, x, want; };
  // value = min + (x - 5) * (max - min) / (width - 13), rounded, limited to min..max.
  for (Case c : {Case{200, 5, 0}, Case{0, 342, 255}, Case{200, 2, 0}, Case{0, 349, 255},
                 Case{255, 100, 72}, Case{0, 173, 127}}) {
    gui::SetGadgetState(1, c.start);
    gui::test::Pump();
    Drain();
    ASSERT_TRUE(gui::test::ClickAt(1, c.x, 15));
    EXPECT_EQ(gui::GetGadgetState(1), c.want) << "x=" << c.x;
    std::vector<int> types = TypesOf(1);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), gui::TypeChange);
  }
}

TEST_F(GuiTest, VerticalTrackBarClickCountsFromTheTop) {
  gui::TrackBarGadget(2, 10, 10, 30, 262, 0, 250, gui::TrackBarVertical);
  gui::SetGadgetState(2, 0);
  gui::test::ClickAt(2, 15, 4);   // top: the maximum
  EXPECT_EQ(gui::GetGadgetState(2), 250);
  gui::SetGadgetState(2, 250);
  gui::test::ClickAt(2, 15, 254);   // y - 4 = h - 12: the minimum
  EXPECT_EQ(gui::GetGadgetState(2), 0);
}

TEST_F(GuiTest, TinyTrackBarIgnoresClickPositions) {
  gui::TrackBarGadget(3, 10, 10, 13, 20, 0, 100);
  gui::SetGadgetState(3, 40);
  gui::test::ClickAt(3, 12, 10);
  EXPECT_GE(gui::GetGadgetState(3), 0);   // no division by zero, value stays in range
  EXPECT_LE(gui::GetGadgetState(3), 100);
}
