// String and spin fields: change, focus, one lost focus per leave, Return, spin arrows.
#include "gui_fixture.h"

TEST_F(GuiTest, StringFieldReportsEditsFocusReturnAndOneLostFocusPerLeave) {
  gui::StringGadget(1, 10, 10, 100, 22, "");
  gui::StringGadget(2, 10, 40, 100, 22, "");
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::TypeText(1, "12"));
  ASSERT_TRUE(gui::test::PressReturn(1));
  ASSERT_TRUE(gui::test::Leave(1, 2));
  // "12" gives one Focus on entering, one Change per character, then Return, then a single
  // LostFocus for the move to field 2.
  EXPECT_EQ(TypesOf(1), (std::vector<int>{gui::TypeFocus, gui::TypeChange, gui::TypeChange,
                                          gui::TypeReturn, gui::TypeLostFocus}));
  EXPECT_EQ(gui::GetGadgetText(1), "12");
  // Focus leaving the window and coming back, then leaving the field: still one per leave.
  gui::test::Focus(1);
  gui::OpenWindow(5, 0, 0, 100, 100, "other", 0);
  gui::SetActiveWindow(5);
  // The window is switched away and back while field 1 has the focus; this must not add an
  // unmatched Focus or LostFocus.
  gui::SetActiveWindow(0);
  gui::test::Leave(1, 2);
  gui::test::Leave(2);
  std::vector<int> types = TypesOf(1);
  int focus = 0, lost = 0;
  // Each Focus adds 1 to focus; every other type adds to lost only when it is LostFocus, since the
  // bool is 0 otherwise. For example, {Focus, LostFocus, Focus, LostFocus} gives 2 and 2.
  for (int t : types) (t == gui::TypeFocus ? focus : lost) += (t == gui::TypeFocus || t == gui::TypeLostFocus);
  EXPECT_EQ(focus, lost);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.back(), gui::TypeLostFocus);
  // The earlier TypesOf drained the typing, so only focus events remain; two equal neighbours
  // would mean a doubled Focus or a doubled LostFocus.
  for (size_t i = 1; i < types.size(); ++i) EXPECT_NE(types[i], types[i - 1]);   // alternating
}

TEST_F(GuiTest, NumericStringFieldTakesDigitsOnly) {
  gui::StringGadget(1, 10, 10, 100, 22, "", gui::StringNumeric | gui::StringCenter);
  // The letter and the minus sign are dropped, so "1a2-" becomes "12".
  gui::test::TypeText(1, "1a2-");
  EXPECT_EQ(gui::GetGadgetText(1), "12");
}

TEST_F(GuiTest, SpinArrowsPostUpAndDownAndLeaveTheTextAlone) {
  gui::SpinGadget(3, 10, 10, 80, 22, 0, 10, gui::SpinNumeric);
  // The setter does not clamp: the text stays "250" and the state reads 250 even though the
  // maximum stays 10.
  gui::SetGadgetText(3, "250");   // outside 0..10: kept as it is
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::SpinUp(3));
  ASSERT_TRUE(gui::test::SpinDown(3));
  EXPECT_EQ(TypesOf(3), (std::vector<int>{gui::TypeUp, gui::TypeDown}));
  EXPECT_EQ(gui::GetGadgetText(3), "250");
  EXPECT_EQ(gui::GetGadgetState(3), 250);
  EXPECT_EQ(gui::GetGadgetAttribute(3, gui::AttrMaximum), 10);
}

TEST_F(GuiTest, SpinFieldReportsFocusTypingReturnAndLeaving) {
  gui::SpinGadget(3, 10, 10, 80, 22, 0, 255, gui::SpinNumeric);
  gui::StringGadget(4, 10, 40, 80, 22, "");
  gui::test::Pump();
  Drain();
  gui::test::ReplaceText(3, "42");
  gui::test::PressKeyInGadget(3, gui::KeyUp);
  gui::test::PressReturn(3);
  gui::test::Leave(3, 4);
  std::vector<int> types = TypesOf(3);
  // The number of Change events from ReplaceText is not fixed here, so only the first event and
  // the last three are checked, by position.
  ASSERT_GE(types.size(), 5u);
  EXPECT_EQ(types.front(), gui::TypeFocus);
  EXPECT_EQ(types[types.size() - 3], gui::TypeUp);
  EXPECT_EQ(types[types.size() - 2], gui::TypeReturn);
  EXPECT_EQ(types.back(), gui::TypeLostFocus);
  // The Up key posts TypeUp but leaves the typed 42 as the state.
  EXPECT_EQ(gui::GetGadgetState(3), 42);
  EXPECT_EQ(gui::GetActiveGadget(), 4);
}

TEST_F(GuiTest, SelectAllAndCaretToEnd) {
  gui::StringGadget(1, 10, 10, 100, 22, "hello");
  gui::test::Focus(1);
  gui::SelectAllText(1);
  // With all of "hello" selected, typing replaces it, leaving "x".
  gui::test::TypeText(1, "x");
  EXPECT_EQ(gui::GetGadgetText(1), "x");
  gui::SetGadgetText(1, "abc");
  // A start of -1 puts the caret at the end, so the "d" typed next is appended: "abc" becomes
  // "abcd".
  gui::SetTextSelection(1, -1, 0);
  gui::test::TypeText(1, "d");
  EXPECT_EQ(gui::GetGadgetText(1), "abcd");
}
