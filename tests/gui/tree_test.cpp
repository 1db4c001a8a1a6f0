// Tree lines: where a line lands for its position and level, the index it is given,
// and the order after lines are added in the middle, removed or cleared.
#include "gui_fixture.h"

namespace {

constexpr int kTree = 1;

// Every line as "text/level", in the order the tree counts them.
std::string Lines() {
  std::string out;
  for (int i = 0; i < gui::CountGadgetItems(kTree); ++i)
    out += (i ? " " : "") + gui::GetGadgetItemText(kTree, i) + "/" + std::to_string(gui::GetTreeItemLevel(kTree, i));
  return out;
}

struct Step {
  int position;       // -1 at the end; -2 removes line 3 instead
  const char* text;
  int level;
  int index;          // the index AddTreeItem returns
};

}  // namespace

TEST_F(GuiTest, TreeLinesLandWhereTheirPositionAndLevelPutThem) {
  gui::TreeGadget(kTree, 10, 10, 300, 300);
  const Step steps[] = {
      {-1, "A", 0, 0},  {-1, "a1", 1, 1}, {-1, "a2", 1, 2}, {-1, "x", 2, 3},
      {-1, "B", 0, 4},  {-1, "b1", 1, 5},
      {3, "m", 1, 4},   // a middle position: below A, after A's last line
      {-1, "c", 1, 7},  // the end again: below B
      {1, "T", 0, 0},   // a line's position: before the top line that holds it
      {-2, "", 0, 0},   // a2 (line 3) goes with the line below it
      {-1, "d", 2, 7},  // below c
      {-1, "C", 0, 8},
      {-1, "z", 3, 8},  // below d, the last line of level 2: before C
      {-1, "e", 1, 10}, // below C
  };
  for (const Step& s : steps) {
    if (s.position == -2) {
      gui::RemoveGadgetItem(kTree, 3);
      continue;
    }
    EXPECT_EQ(gui::AddTreeItem(kTree, s.position, s.text, s.level), s.index) << s.text;
  }
  EXPECT_EQ(Lines(), "T/0 A/0 a1/1 m/1 B/0 b1/1 c/1 d/2 z/3 C/0 e/1");
  gui::ClearGadgetItems(kTree);
  EXPECT_EQ(gui::AddTreeItem(kTree, -1, "after", 1), 0);
  EXPECT_EQ(gui::AddTreeItem(kTree, -1, "below", 2), 1);
  EXPECT_EQ(Lines(), "after/1 below/2");
}
