// Fixed numbers, replacement of live numbers and numbers chosen by the toolkit.
#include "gui_fixture.h"

TEST_F(GuiTest, CreatingALiveNumberReplacesTheGadgetAndLogs) {
  ASSERT_EQ(gui::ButtonGadget(11000, 10, 10, 80, 20, "first"), 11000);
  ASSERT_EQ(gui::StringGadget(11000, 10, 40, 80, 20, "second"), 11000);
  EXPECT_EQ(gui::GadgetKind(11000), gui::KindString);
  EXPECT_EQ(gui::GetGadgetText(11000), "second");
  EXPECT_EQ(gui::GadgetY(11000), 40);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("11000"), std::string::npos);
}

TEST_F(GuiTest, AnyNumberComesFromTheFreeRangeAndIsDistinct) {
  int a = gui::ButtonGadget(gui::Any, 0, 0, 10, 10, "a");
  int b = gui::TextGadget(gui::Any, 0, 0, 10, 10, "b");
  int w = gui::OpenWindow(gui::Any, 0, 0, 100, 100, "w", 0);
  int img = gui::CreateImage(gui::Any, 4, 4);
  int font = gui::LoadFont(gui::Any, "Sans", 9);
  for (int n : {a, b, w, img, font}) EXPECT_GE(n, gui::FirstFreeNumber);
  EXPECT_NE(a, b);
  EXPECT_TRUE(gui::IsGadget(a) && gui::IsGadget(b) && gui::IsWindow(w) && gui::IsImage(img) && gui::IsFont(font));
  EXPECT_TRUE(log.empty());
}

TEST_F(GuiTest, FreeingAContainerFreesTheGadgetsInside) {
  ASSERT_EQ(gui::ContainerGadget(500, 0, 0, 200, 200), 500);
  gui::ButtonGadget(501, 0, 0, 50, 20, "in");
  gui::CloseGadgetList();
  gui::ButtonGadget(502, 0, 220, 50, 20, "out");
  gui::FreeGadget(500);
  EXPECT_FALSE(gui::IsGadget(500));
  EXPECT_FALSE(gui::IsGadget(501));
  EXPECT_TRUE(gui::IsGadget(502));
  EXPECT_EQ(gui::GadgetWindow(502), 0);
}

TEST_F(GuiTest, GadgetListsNestAndClose) {
  gui::PanelGadget(600, 0, 0, 300, 200);
  gui::AddGadgetItem(600, -1, "one");
  gui::ButtonGadget(601, 5, 5, 50, 20, "tab0");
  gui::AddGadgetItem(600, -1, "two");
  gui::ButtonGadget(602, 5, 5, 50, 20, "tab1");
  gui::CloseGadgetList();
  gui::ButtonGadget(603, 5, 250, 50, 20, "window");
  gui::OpenGadgetList(600, 0);
  gui::ButtonGadget(604, 60, 5, 50, 20, "tab0 again");
  gui::CloseGadgetList();
  gui::test::Pump();
  // Only the tab shown (0) and the window's own gadgets are on screen.
  EXPECT_TRUE(gui::IsGadgetVisible(601));
  EXPECT_FALSE(gui::IsGadgetVisible(602));
  EXPECT_TRUE(gui::IsGadgetVisible(603));
  EXPECT_TRUE(gui::IsGadgetVisible(604));
  gui::SetGadgetState(600, 1);
  gui::test::Pump();
  EXPECT_FALSE(gui::IsGadgetVisible(601));
  EXPECT_TRUE(gui::IsGadgetVisible(602));
}

TEST_F(GuiTest, ResizeGadgetKeepsValuesGivenAsMinusOne) {
  gui::ButtonGadget(700, 10, 20, 30, 40, "b");
  gui::ResizeGadget(700, -1, 25, -1, 45);
  EXPECT_EQ(gui::GadgetX(700), 10);
  EXPECT_EQ(gui::GadgetY(700), 25);
  EXPECT_EQ(gui::GadgetWidth(700), 30);
  EXPECT_EQ(gui::GadgetHeight(700), 45);
}

TEST_F(GuiTest, TextLabelReportsTheSizeItsTextNeeds) {
  gui::TextGadget(800, 0, 0, 10, 10, "a fairly long label text");
  gui::TextGadget(801, 0, 20, 10, 10, "short");
  EXPECT_GT(gui::GadgetRequiredWidth(800), gui::GadgetRequiredWidth(801));
  EXPECT_EQ(gui::GadgetRequiredWidth(801), gui::MeasureTextWidth(-1, "short"));
  EXPECT_GT(gui::GadgetRequiredHeight(801), 0);
}

// Gadgets take the default gadget font whatever their container shows, and keep it when
// the container later takes another font.
TEST_F(GuiTest, GadgetsKeepTheDefaultFontWhateverTheirContainerShows) {
  const int normal = gui::LoadFont(gui::Any, "Arial", 8);
  const int bold = gui::LoadFont(gui::Any, "Arial", 12, gui::FontBold);
  gui::SetGadgetDefaultFont(normal);
  gui::ContainerGadget(700, 0, 0, 300, 200);
  gui::StringGadget(701, 5, 5, 50, 20, "in");
  gui::ComboBoxGadget(702, 5, 30, 80, 20);
  gui::SetGadgetFont(700, bold);
  gui::TextGadget(703, 5, 60, 50, 20, "later");
  gui::CloseGadgetList();
  EXPECT_EQ(gui::test::ShownFont(700), "16 1");
  for (int g : {701, 702, 703}) EXPECT_EQ(gui::test::ShownFont(g), "11 0") << g;
  // A new default applies to gadgets made from then on, in windows made before it.
  gui::SetGadgetDefaultFont(bold);
  gui::ButtonGadget(704, 5, 90, 50, 20, "b");
  EXPECT_EQ(gui::test::ShownFont(704), "16 1");
  gui::SetGadgetDefaultFont(-1);
}
