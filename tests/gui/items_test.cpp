// Tool-tips, panels, lists with coloured lines, menus, shortcuts and pop-up menus.
#include "gui_fixture.h"

TEST_F(GuiTest, ToolTipCarriageReturnsBreakLines) {
  gui::ButtonGadget(1, 0, 0, 50, 20, "b");
  // A bare carriage return and a CR LF pair each become a single line feed.
  gui::GadgetToolTip(1, "CV 29\rBit 0: direction\r\nBit 1: speed steps");
  EXPECT_EQ(gui::test::ToolTipText(1), "CV 29\nBit 0: direction\nBit 1: speed steps");
  // At a maximum width of 60 the long text must wrap; at 1024 it must stay on one line.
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
  // The tip is set once, before the width changes; each hover must wrap it for the maximum width
  // in force at that moment.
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
  // Choosing tab 2 sets the state to 2 and posts exactly one Change, without adding or renaming
  // tabs.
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
  // Colours follow the line index after insertion: red goes to the "second error !" line, green to
  // "first ok".
  gui::SetGadgetItemColor(11097, 0, gui::ColorFront, 0xFF0000);
  gui::SetGadgetItemColor(11097, 1, gui::ColorFront, 0x008000);
  EXPECT_EQ(gui::CountGadgetItems(11097), 2);
  EXPECT_EQ(gui::GetGadgetItemText(11097, 0, 1), "second error !");
  EXPECT_EQ(gui::GetGadgetItemText(11097, 1, 0), "10:00");
  EXPECT_EQ(gui::test::ListLineColor(11097, 0, gui::ColorFront), 0xFF0000);
  EXPECT_EQ(gui::test::ListLineColor(11097, 1, gui::ColorFront), 0x008000);
  // Index 1 is now the older "first ok" line.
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
  // Three shortcuts: a letter, Return, and PageUp only together with Ctrl.
  gui::AddKeyboardShortcut(0, gui::KeyLetter('R'), 11110);
  gui::AddKeyboardShortcut(0, gui::KeyReturn, 11084);
  gui::AddKeyboardShortcut(0, gui::KeyPageUp | gui::ModControl, 11103);
  gui::test::Pump();
  Drain();
  // The window was opened 400 high in the fixture, and adding the menu bar must not reduce that.
  EXPECT_EQ(gui::WindowHeight(0), 400);   // the menu bar does not eat the inner area

  // The lambda drains the queue and keeps the item numbers, from the gadget field, of menu events
  // only.
  auto menus = [&] {
    std::vector<int> items;
    for (const gui::Event& e : Drain())
      if (e.kind == gui::EventKind::Menu) items.push_back(e.gadget);
    return items;
  };
  // An item in a submenu can be chosen like a top-level one; both numbers come out in order.
  EXPECT_TRUE(gui::test::ChooseMenuItem(0, 11037));
  EXPECT_TRUE(gui::test::ChooseMenuItem(0, 11012));
  EXPECT_EQ(menus(), (std::vector<int>{11037, 11012}));

  gui::DisableMenuItem(0, 11012, true);
  // A disabled item cannot be chosen, so the choice reports false.
  EXPECT_FALSE(gui::test::ChooseMenuItem(0, 11012));
  gui::SetMenuItemState(0, 11034, 1);
  EXPECT_EQ(gui::GetMenuItemState(0, 11034), 1);
  gui::SetMenuItemText(0, 11034, "Open ...");
  EXPECT_EQ(gui::GetMenuItemText(0, 11034), "Open ...");

  gui::test::PressKey(0, gui::KeyLetter('R'));
  gui::test::PressKey(0, gui::KeyPageUp | gui::ModControl);
  // Only Ctrl+PageUp is bound, so plain PageUp posts nothing, and just two items come out.
  gui::test::PressKey(0, gui::KeyPageUp);   // no shortcut without Ctrl
  EXPECT_EQ(menus(), (std::vector<int>{11110, 11103}));
  gui::RemoveKeyboardShortcut(0, gui::KeyLetter('R'));
  // Once removed, R no longer reaches the menu.
  gui::test::PressKey(0, gui::KeyLetter('R'));
  EXPECT_TRUE(menus().empty());

  // A popup item can only be chosen while the popup is displayed.
  EXPECT_FALSE(gui::test::ChoosePopupItem(11143, 11145));   // not shown
  gui::DisplayPopupMenu(11143, 0);
  EXPECT_TRUE(gui::test::ChoosePopupItem(11143, 11145));
  EXPECT_EQ(menus(), std::vector<int>{11145});
}

TEST_F(GuiTest, KeyDownEventReportsEveryKeyOnce) {
  gui::StringGadget(1, 0, 0, 80, 20, "");
  gui::AddKeyboardShortcut(0, gui::KeyLetter('W'), 11111);
  // Each key press then posts a custom event 0x10000 carrying the key in the gadget field: a key
  // typed into a field, a shortcut key and a lone Shift must each appear exactly once.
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
  // The custom number is set back to 0 for the tests that follow.
  gui::SetKeyDownEvent(0);
}

// A field keeps the keys it takes, and of the window's shortcut keys it cannot take only those
// it leaves to the window act; elsewhere every shortcut acts.
TEST_F(GuiTest, AFieldKeepsItsKeysAndLeavesOnlyTheNamedOnes) {
  constexpr int kNumber = 1, kText = 2, kSpin = 3, kCombo = 4, kButton = 5;
  gui::StringGadget(kNumber, 0, 0, 80, 20, "", gui::StringNumber);
  // The numeric field hands R, B and Up on to the window; the cases below check which of them it
  // lets act.
  gui::SetGadgetShortcutsFirst(kNumber, {gui::KeyLetter('R'), gui::KeyLetter('B'), gui::KeyUp});
  gui::StringGadget(kText, 0, 30, 80, 20, "");
  gui::SpinGadget(kSpin, 0, 60, 80, 20, 0, 99);
  gui::ComboBoxGadget(kCombo, 0, 90, 80, 20);
  for (const char* item : {"14", "28", "128"}) gui::AddGadgetItem(kCombo, -1, item);
  gui::ButtonGadget(kButton, 0, 120, 80, 20, "b");
  const struct {
    int key, item;
  } shortcuts[] = {{gui::KeyLetter('R'), 11110}, {gui::KeyLetter('L'), 11109}, {gui::KeySpace, 11107},
                   {gui::KeyPageUp, 11103},      {gui::KeyUp, 11105},         {gui::KeyLeft, 11106},
                   {gui::KeyLetter('B'), 11112}};
  for (const auto& s : shortcuts) gui::AddKeyboardShortcut(0, s.key, s.item);
  gui::test::Pump();
  Drain();
  const struct {
    int gadget, key, item;   // item 0: the field keeps the key
    const char* text = "";   // the field's text before, its cursor at the end
  } cases[] = {
      {kNumber, gui::KeyLetter('B'), 11112, "6"},  {kNumber, gui::KeyLetter('B'), 0, "$1"},
      {kNumber, gui::KeyLetter('R'), 11110}, {kNumber, gui::KeyUp, 11105},  {kNumber, gui::KeyLetter('L'), 0},
      {kNumber, gui::KeySpace, 0},           {kNumber, gui::KeyPageUp, 0},  {kNumber, gui::KeyLeft, 0},
      {kText, gui::KeyLetter('R'), 0},       {kText, gui::KeySpace, 0},     {kText, gui::KeyPageUp, 0},
      {kText, gui::KeyUp, 11105},            {kSpin, gui::KeyUp, 0},        {kSpin, gui::KeyPageUp, 0},
      {kCombo, gui::KeyUp, 0},               {kCombo, gui::KeyPageUp, 0},   {kCombo, gui::KeyLetter('L'), 11109},
      {kButton, gui::KeyPageUp, 11103},      {kButton, gui::KeyLeft, 11106},
  };
  for (const auto& c : cases) {
    // Only the numeric field's outcome depends on its text, so only its text is set for each case.
    if (c.gadget == kNumber) gui::SetGadgetText(kNumber, c.text);
    ASSERT_TRUE(gui::test::Focus(c.gadget));
    // The Focus events are drained so that only what the key press causes is counted.
    Drain();
    ASSERT_TRUE(gui::test::PressKey(0, c.key));
    std::vector<int> items;
    for (const gui::Event& e : Drain())
      if (e.kind == gui::EventKind::Menu) items.push_back(e.gadget);
    EXPECT_EQ(items, c.item ? std::vector<int>{c.item} : std::vector<int>{}) << c.gadget << " key " << c.key;
  }
}

// A held key: a shortcut acts once per press, one that repeats at every repeat of the key.
TEST_F(GuiTest, AShortcutActsOncePerPressUnlessItRepeats) {
  gui::ButtonGadget(1, 0, 0, 80, 20, "b");
  gui::AddKeyboardShortcut(0, gui::KeySpace, 11107);
  // The last argument makes PageUp a repeating shortcut, unlike Space.
  gui::AddKeyboardShortcut(0, gui::KeyPageUp, 11103, true);
  gui::test::Pump();
  ASSERT_TRUE(gui::test::Focus(1));
  for (const auto& [key, fired] : {std::pair{gui::KeySpace, 1}, std::pair{gui::KeyPageUp, 4}}) {
    Drain();
    // Holding a key for 3 repeats is one press plus three repeats: Space acts once, while the
    // repeating PageUp acts 1 + 3 = 4 times.
    ASSERT_TRUE(gui::test::HoldKey(0, key, 3));
    int n = 0;
    for (const gui::Event& e : Drain()) n += e.kind == gui::EventKind::Menu;
    EXPECT_EQ(n, fired) << key;
  }
}

TEST_F(GuiTest, ImageGadgetPostsLeftClicksOnly) {
  const int image = gui::CreateImage(gui::Any, 20, 20);
  gui::ImageGadget(7, 10, 10, 60, 40, image, gui::ImageBorder);
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::Click(7));
  // A left click posts exactly one LeftClick.
  EXPECT_EQ(TypesOf(7), std::vector<int>{gui::TypeLeftClick});
  ASSERT_TRUE(gui::test::RightClick(7));
  // A right click must post no gadget event for the image at all.
  EXPECT_TRUE(TypesOf(7).empty());
}
