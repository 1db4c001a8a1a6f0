// Tool-tips, panels, lists with coloured lines, menus, shortcuts and pop-up menus.
#include "gui_fixture.h"

TEST_F(GuiTest, ToolTipCarriageReturnsBreakLines) {
  gui::ButtonGadget(1, 0, 0, 50, 20, "b");
  gui::GadgetToolTip(1, "CV 29\rBit 0: direction\r\nBit 1: speed steps");
  EXPECT_EQ(gui::test::ToolTipText(1), "CV 29\nBit 0: direction\nBit 1: speed steps");
  gui::SetToolTipMaxWidth(60);
  gui::GadgetToolTip(1, "one two three four five six seven eight nine ten");
  std::string tip = gui::test::ToolTipText(1);
  EXPECT_NE(tip.find('\n'), std::string::npos);   // wrapped at the narrow maximum
  gui::SetToolTipMaxWidth(1024);
  gui::GadgetToolTip(1, "one two three four five six seven eight nine ten");
  EXPECT_EQ(gui::test::ToolTipText(1).find('\n'), std::string::npos);
}

// The tip the mouse brings up is wrapped for the maximum width of that moment.
TEST_F(GuiTest, AHoveredTipIsWrappedAtTheMaximumWidth) {
  gui::ButtonGadget(1, 0, 0, 50, 20, "b");
  const std::string text = "one two three four five six seven eight nine ten";
  gui::GadgetToolTip(1, text);
  gui::test::Pump();
  EXPECT_EQ(gui::test::HoverToolTip(1), text);
  gui::SetToolTipMaxWidth(60);
  const std::string narrow = gui::test::HoverToolTip(1);
  EXPECT_NE(narrow.find('\n'), std::string::npos) << narrow;
  gui::SetToolTipMaxWidth(1024);
  EXPECT_EQ(gui::test::HoverToolTip(1), text);
}

TEST_F(GuiTest, ChoosingATabPostsChangeAndShowsIt) {
  gui::PanelGadget(11811, 0, 0, 400, 300);
  for (const char* t : {"a", "b", "c"}) gui::AddGadgetItem(11811, -1, t);
  gui::CloseGadgetList();
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::ChooseTab(11811, 2));
  EXPECT_EQ(gui::GetGadgetState(11811), 2);
  EXPECT_EQ(TypesOf(11811), std::vector<int>{gui::TypeChange});
  EXPECT_EQ(gui::CountGadgetItems(11811), 3);
  EXPECT_EQ(gui::GetGadgetItemText(11811, 1), "b");
}

TEST_F(GuiTest, LogListTakesLinesOnTopWithColours) {
  gui::ListIconGadget(11097, 0, 0, 400, 100, "Time", 80);
  gui::AddGadgetColumn(11097, 1, "Text", 300);
  gui::AddGadgetItem(11097, 0, "10:00\nfirst ok");
  gui::AddGadgetItem(11097, 0, "10:01\nsecond error !");
  gui::SetGadgetItemColor(11097, 0, gui::ColorFront, 0xFF0000);
  gui::SetGadgetItemColor(11097, 1, gui::ColorFront, 0x008000);
  EXPECT_EQ(gui::CountGadgetItems(11097), 2);
  EXPECT_EQ(gui::GetGadgetItemText(11097, 0, 1), "second error !");
  EXPECT_EQ(gui::GetGadgetItemText(11097, 1, 0), "10:00");
  EXPECT_EQ(gui::test::ListLineColor(11097, 0, gui::ColorFront), 0xFF0000);
  EXPECT_EQ(gui::test::ListLineColor(11097, 1, gui::ColorFront), 0x008000);
  gui::RemoveGadgetItem(11097, 1);
  EXPECT_EQ(gui::CountGadgetItems(11097), 1);
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::ClickListLine(11097, 0));
  EXPECT_EQ(gui::GetGadgetState(11097), 0);
}

TEST_F(GuiTest, MenuItemsShortcutsAndPopupItemsPostTheirNumbers) {
  ASSERT_GE(gui::CreateMenu(0, 0), 0);
  gui::MenuTitle("File");
  gui::MenuItem(11034, "Open");
  gui::OpenSubMenu("Recent");
  gui::MenuItem(11037, "one");
  gui::CloseSubMenu();
  gui::MenuBar();
  gui::MenuItem(11012, "Quit");
  gui::CreatePopupMenu(11143);
  gui::MenuItem(11144, "Read");
  gui::MenuItem(11145, "Write");
  gui::AddKeyboardShortcut(0, gui::KeyLetter('R'), 11110);
  gui::AddKeyboardShortcut(0, gui::KeyReturn, 11084);
  gui::AddKeyboardShortcut(0, gui::KeyPageUp | gui::ModControl, 11103);
  gui::test::Pump();
  Drain();
  EXPECT_EQ(gui::WindowHeight(0), 400);   // the menu bar does not eat the inner area

  auto menus = [&] {
    std::vector<int> items;
    for (const gui::Event& e : Drain())
      if (e.kind == gui::EventKind::Menu) items.push_back(e.gadget);
    return items;
  };
  EXPECT_TRUE(gui::test::ChooseMenuItem(0, 11037));
  EXPECT_TRUE(gui::test::ChooseMenuItem(0, 11012));
  EXPECT_EQ(menus(), (std::vector<int>{11037, 11012}));

  gui::DisableMenuItem(0, 11012, true);
  EXPECT_FALSE(gui::test::ChooseMenuItem(0, 11012));
  gui::SetMenuItemState(0, 11034, 1);
  EXPECT_EQ(gui::GetMenuItemState(0, 11034), 1);
  gui::SetMenuItemText(0, 11034, "Open ...");
  EXPECT_EQ(gui::GetMenuItemText(0, 11034), "Open ...");

  gui::test::PressKey(0, gui::KeyLetter('R'));
  gui::test::PressKey(0, gui::KeyPageUp | gui::ModControl);
  gui::test::PressKey(0, gui::KeyPageUp);   // no shortcut without Ctrl
  EXPECT_EQ(menus(), (std::vector<int>{11110, 11103}));
  gui::RemoveKeyboardShortcut(0, gui::KeyLetter('R'));
  gui::test::PressKey(0, gui::KeyLetter('R'));
  EXPECT_TRUE(menus().empty());

  EXPECT_FALSE(gui::test::ChoosePopupItem(11143, 11145));   // not shown
  gui::DisplayPopupMenu(11143, 0);
  EXPECT_TRUE(gui::test::ChoosePopupItem(11143, 11145));
  EXPECT_EQ(menus(), std::vector<int>{11145});
}

TEST_F(GuiTest, KeyDownEventReportsEveryKeyOnce) {
  gui::StringGadget(1, 0, 0, 80, 20, "");
  gui::AddKeyboardShortcut(0, gui::KeyLetter('W'), 11111);
  gui::SetKeyDownEvent(0x10000);
  gui::test::Pump();
  Drain();
  gui::test::PressKeyInGadget(1, gui::KeyLetter('A'));
  gui::test::PressKey(0, gui::KeyLetter('W'));
  gui::test::PressKey(0, gui::KeyShift);
  std::vector<int> keys;
  for (const gui::Event& e : Drain())
    if (e.kind == gui::EventKind::Custom && e.custom == 0x10000) keys.push_back(e.gadget);
  EXPECT_EQ(keys, (std::vector<int>{gui::KeyLetter('A'), gui::KeyLetter('W'), gui::KeyShift}));
  gui::SetKeyDownEvent(0);
}

TEST_F(GuiTest, ImageGadgetPostsLeftClicksOnly) {
  const int image = gui::CreateImage(gui::Any, 20, 20);
  gui::ImageGadget(7, 10, 10, 60, 40, image, gui::ImageBorder);
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::Click(7));
  EXPECT_EQ(TypesOf(7), std::vector<int>{gui::TypeLeftClick});
  ASSERT_TRUE(gui::test::RightClick(7));
  EXPECT_TRUE(TypesOf(7).empty());
}
