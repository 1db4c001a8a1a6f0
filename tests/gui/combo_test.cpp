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

// A box filled as a whole keeps its entries in a list of its own: they take headings,
// edits, choices and further entries as entries added one at a time do.
TEST_F(GuiTest, AComboFilledAsAWholeTakesHeadingsEditsAndFurtherEntries) {
  gui::ComboBoxGadget(3, 10, 10, 150, 24);
  gui::SetComboItems(3, {"Heading", "first", "second", "third"});
  EXPECT_EQ(gui::CountGadgetItems(3), 4);
  EXPECT_EQ(gui::GetGadgetState(3), 0);   // the first entry, as after any refill
  gui::SetGadgetItemData(3, 0, 1);
  EXPECT_FALSE(gui::test::IsComboEntryEnabled(3, 0));
  EXPECT_TRUE(gui::test::IsComboEntryEnabled(3, 1));
  EXPECT_EQ(gui::GetGadgetItemData(3, 0), 1);

  gui::AddGadgetItem(3, -1, "fourth");
  gui::AddGadgetItem(3, 1, "inserted");
  EXPECT_EQ(gui::GetGadgetItemText(3, 1), "inserted");
  EXPECT_EQ(gui::GetGadgetItemText(3, 5), "fourth");
  EXPECT_EQ(gui::GetGadgetItemData(3, 1), 0);
  EXPECT_FALSE(gui::test::IsComboEntryEnabled(3, 0));   // the heading moved nowhere
  gui::SetGadgetItemText(3, 2, "First");
  gui::SetGadgetState(3, 2);
  EXPECT_EQ(gui::GetGadgetText(3), "First");

  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::ChooseComboEntry(3, 5));
  EXPECT_EQ(gui::GetGadgetText(3), "fourth");
  EXPECT_EQ(TypesOf(3), std::vector<int>{gui::TypeChange});
  EXPECT_FALSE(gui::test::ChooseComboEntry(3, 0));
  EXPECT_EQ(gui::GetGadgetState(3), 5);

  gui::RemoveGadgetItem(3, 1);
  EXPECT_EQ(gui::CountGadgetItems(3), 5);
  EXPECT_EQ(gui::GetGadgetItemText(3, 1), "First");
  // Filled again: the headings are gone with the old entries.
  gui::SetComboItems(3, {"a", "b"});
  EXPECT_EQ(gui::CountGadgetItems(3), 2);
  EXPECT_TRUE(gui::test::IsComboEntryEnabled(3, 0));
  EXPECT_EQ(gui::GetGadgetText(3), "a");
  gui::ClearGadgetItems(3);
  EXPECT_EQ(gui::CountGadgetItems(3), 0);
  EXPECT_EQ(gui::GetGadgetState(3), -1);
}
