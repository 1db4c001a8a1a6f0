// Setting a gadget from the program to what it shows already leaves it as any set
// would leave it, and no set queues an event.
#include "gui_fixture.h"

namespace {

// The same text again still puts the caret at the end and ends a selection.
TEST_F(GuiTest, FieldSetToItsOwnTextTakesTheCaretToTheEnd) {
  for (bool spin : {false, true}) {
    if (spin)
      gui::SpinGadget(1, 10, 10, 80, 22, 0, 255, gui::SpinNumeric);
    else
      gui::StringGadget(1, 10, 10, 100, 22, "");
    gui::SetGadgetText(1, "12");
    ASSERT_TRUE(gui::test::Focus(1));
    ASSERT_TRUE(gui::test::PressKeyInGadget(1, gui::KeyHome));
    gui::SetGadgetText(1, "12");
    ASSERT_TRUE(gui::test::TypeText(1, "3"));
    EXPECT_EQ(gui::GetGadgetText(1), "123") << (spin ? "spin" : "string");
    gui::SetGadgetText(1, "123");   // after typing: set as before
    gui::SetGadgetText(1, "123");
    EXPECT_EQ(gui::GetGadgetText(1), "123");
    gui::FreeGadget(1);
  }
}

// The same items again: greyed entries become choosable and the first is chosen,
// as after any refill.
TEST_F(GuiTest, ComboRefilledWithItsOwnItemsIsRefilled) {
  gui::ComboBoxGadget(2, 10, 10, 120, 22);
  const std::vector<std::string> items = {"none", "Horn", "Bell"};
  gui::SetComboItems(2, items);
  gui::SetGadgetItemData(2, 1, 1);
  gui::SetGadgetState(2, 2);
  EXPECT_FALSE(gui::test::IsComboEntryEnabled(2, 1));
  gui::SetComboItems(2, items);
  EXPECT_TRUE(gui::test::IsComboEntryEnabled(2, 1));
  EXPECT_EQ(gui::GetGadgetItemData(2, 1), 0);
  EXPECT_EQ(gui::GetGadgetState(2), 0);
  ASSERT_TRUE(gui::test::ChooseComboEntry(2, 2));
  EXPECT_EQ(NextGadgetEvent().type, gui::TypeChange) << "the user's choice still reports";
}

// Every kind set to a new value and then to the same value again: no event.
TEST_F(GuiTest, SettingGadgetsAgainQueuesNothing) {
  gui::TextGadget(1, 10, 10, 100, 15, "a");
  gui::StringGadget(2, 10, 30, 100, 22, "");
  gui::SpinGadget(3, 10, 60, 80, 22, 0, 255, gui::SpinNumeric);
  gui::CheckBoxGadget(4, 10, 90, 100, 15, "box");
  gui::OptionGadget(5, 10, 110, 100, 15, "one");
  gui::OptionGadget(6, 10, 130, 100, 15, "two");
  gui::ComboBoxGadget(7, 10, 150, 100, 22);
  gui::SetComboItems(7, {"x", "y"});
  gui::TrackBarGadget(8, 10, 180, 100, 20, 0, 10);
  gui::test::Pump();
  Drain();
  for (int round = 0; round < 2; ++round) {
    gui::SetGadgetText(1, "b");
    gui::SetGadgetText(2, "7");
    gui::SetGadgetState(3, 9);
    gui::SetGadgetState(4, 1);
    gui::SetGadgetState(6, 1);
    gui::SetGadgetState(7, 1);
    gui::SetGadgetItemText(7, 0, "z");
    gui::SetGadgetState(8, 4);
    gui::SetGadgetColor(2, gui::ColorBack, 0xFF0000);
    gui::GadgetToolTip(2, "tip");
    gui::test::Pump();
    EXPECT_TRUE(Drain().empty()) << "round " << round;
  }
  EXPECT_EQ(gui::GetGadgetText(1), "b");
  EXPECT_EQ(gui::GetGadgetText(3), "9");
  EXPECT_EQ(gui::GetGadgetState(5), 0);
  EXPECT_EQ(gui::GetGadgetState(6), 1);
  EXPECT_EQ(gui::GetGadgetItemText(7, 0), "z");
  EXPECT_EQ(gui::GetGadgetColor(2, gui::ColorBack), 0xFF0000);
  EXPECT_EQ(gui::test::ToolTipText(2), "tip");
}

}  // namespace
