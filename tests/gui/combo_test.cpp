// Combo boxes: user choices post a change; heading entries (item data 1) cannot be chosen.
#include "gui_fixture.h"

TEST_F(GuiTest, ComboChoicePostsChangeAndHeadingsAreNotChoosable) {
  gui::ComboBoxGadget(1, 10, 10, 150, 24);
  for (const char* t : {"Heading", "first", "second", "Heading 2", "third"}) gui::AddGadgetItem(1, -1, t);
  gui::SetGadgetItemData(1, 0, 1);
  gui::SetGadgetItemData(1, 3, 1);
  gui::SetGadgetState(1, 1);
  gui::test::Pump();
  Drain();
  EXPECT_FALSE(gui::test::IsComboEntryEnabled(1, 0));
  EXPECT_TRUE(gui::test::IsComboEntryEnabled(1, 2));

  ASSERT_TRUE(gui::test::ChooseComboEntry(1, 2));
  EXPECT_EQ(gui::GetGadgetState(1), 2);
  EXPECT_EQ(gui::GetGadgetText(1), "second");
  EXPECT_EQ(TypesOf(1), std::vector<int>{gui::TypeChange});

  EXPECT_FALSE(gui::test::ChooseComboEntry(1, 3));
  EXPECT_EQ(gui::GetGadgetState(1), 2);   // the last valid selection stays
  std::vector<int> after = TypesOf(1);
  EXPECT_TRUE(after.empty()) << after.size() << " first " << (after.empty() ? -9 : after[0]);
  EXPECT_EQ(gui::GetGadgetItemData(1, 3), 1);
}

TEST_F(GuiTest, EditableComboReportsTyping) {
  gui::ComboBoxGadget(2, 10, 10, 150, 24, gui::ComboEditable);
  gui::AddGadgetItem(2, -1, "a");
  gui::SetGadgetText(2, "free text");
  EXPECT_EQ(gui::GetGadgetText(2), "free text");
  gui::test::Pump();
  Drain();
  gui::test::TypeText(2, "x");
  EXPECT_EQ(TypesOf(2).back(), gui::TypeChange);
}

// A combo narrower than its entries' layout (a short number list, 42 wide) still
// takes the user's choice of any entry, before or after the current one.
TEST_F(GuiTest, NarrowComboEntriesCanBeChosen) {
  gui::ComboBoxGadget(645, 90, 226, 42, 20);
  gui::AddGadgetItem(645, -1, "2");
  for (int k = 0; k <= 14; ++k) gui::AddGadgetItem(645, -1, std::to_string(k));
  gui::SetGadgetState(645, 2);
  gui::test::Pump();
  for (int entry : {0, 15, 3}) {
    EXPECT_TRUE(gui::test::ChooseComboEntry(645, entry)) << entry;
    EXPECT_EQ(gui::GetGadgetState(645), entry);
  }
}
