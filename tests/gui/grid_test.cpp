// Grids: rows from line-feed texts or cell lists, editable columns only, no events
// from setters or edits, ending an edit keeps what was typed.
#include "support/test_paths.h"
#include "gui_fixture.h"

namespace {

// Each grid test starts from grid 12078 with three columns: a centred one 40 wide, "Name", and
// "Own name". The last is made editable by the true argument and given background 0xF5F5F5; the
// edit test below shows column 1 refusing edits and column 2 taking them.
class GridTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    gui::GridGadget(12078, 5, 5, 500, 300);
    gui::AddGridColumn(12078, "", 40, gui::GridCenter);
    gui::AddGridColumn(12078, "Name", 150);
    gui::AddGridColumn(12078, "Own name", 150, gui::GridLeft, true, 0xF5F5F5);
    gui::test::Pump();
    // The creation events are drained so that later checks see only what the test itself causes.
    Drain();
  }
};

TEST_F(GridTest, RowsFromTextsAndCellListsReadBackCellByCell) {
  // Line feeds split the text into cells, and the return value is the new row's index.
  EXPECT_EQ(gui::AddGadgetItem(12078, -1, "1\nHorn\nmine"), 0);
  // Cells given as a list are taken whole, so the line feed in "Bell\nsecond line" stays inside
  // column 1.
  EXPECT_EQ(gui::AddGridRowCells(12078, {"2", "Bell\nsecond line", ""}), 1);
  // A text with fewer parts than columns fills the leading cells, here only column 0.
  EXPECT_EQ(gui::AddGadgetItem(12078, -1, "3"), 2) << "missing cells stay empty";
  EXPECT_EQ(gui::CountGadgetItems(12078), 3);
  EXPECT_EQ(gui::GetGadgetItemText(12078, 0, 2), "mine");
  EXPECT_EQ(gui::GetGadgetItemText(12078, 1, 1), "Bell\nsecond line") << "a line feed stays in its cell";
  EXPECT_EQ(gui::GetGadgetItemText(12078, 2, 1), "");
  // A row or column outside the grid reads as an empty string rather than failing.
  EXPECT_EQ(gui::GetGadgetItemText(12078, 9, 0), "") << "outside the grid";
  EXPECT_EQ(gui::GetGadgetItemText(12078, 0, 7), "");
  // Redraw is turned off only around the clear and the refill; the content read back must be the
  // same as without it.
  gui::SetGridRedraw(12078, false);
  gui::ClearGadgetItems(12078);
  gui::AddGadgetItem(12078, -1, "4\nWhistle");
  gui::SetGridRedraw(12078, true);
  EXPECT_EQ(gui::CountGadgetItems(12078), 1);
  EXPECT_EQ(gui::GetGadgetItemText(12078, 0, 1), "Whistle");
  EXPECT_TRUE(Drain().empty()) << "setters queue nothing";
}

TEST_F(GridTest, OnlyEditableColumnsTakeTheUsersTextWithoutEvents) {
  gui::AddGadgetItem(12078, -1, "1\nHorn\n");
  // Column 1 is not editable, so the edit is refused and "Horn" stays.
  EXPECT_FALSE(gui::test::EditGridCell(12078, 0, 1, "changed"));
  EXPECT_EQ(gui::GetGadgetItemText(12078, 0, 1), "Horn");
  ASSERT_TRUE(gui::test::EditGridCell(12078, 0, 2, "Typhon"));
  gui::EndGridEdit(12078);
  EXPECT_EQ(gui::GetGadgetItemText(12078, 0, 2), "Typhon") << "ending the edit keeps the text";
  // Ending again with no edit running must neither clear nor change the cell.
  gui::EndGridEdit(12078);   // no edit running: nothing happens
  EXPECT_EQ(gui::GetGadgetItemText(12078, 0, 2), "Typhon");
  // Neither the refused edit nor the accepted one may post a gadget event.
  for (const gui::Event& e : Drain()) EXPECT_NE(e.kind, gui::EventKind::Gadget);
}

TEST_F(GridTest, RowHeightAndHiddenColumns) {
  gui::AddGadgetItem(12078, -1, "1\na\nb");
  // The height is set between the two adds and must apply both to the row already there and to the
  // row added after; row 2 does not exist and reads -1.
  gui::SetGridRowHeight(12078, 42);
  gui::AddGadgetItem(12078, -1, "2\nc\nd");
  EXPECT_EQ(gui::test::GridRowHeight(12078, 0), 42) << "rows made before";
  EXPECT_EQ(gui::test::GridRowHeight(12078, 1), 42) << "rows made after";
  EXPECT_EQ(gui::test::GridRowHeight(12078, 2), -1);
  gui::HideGridColumn(12078, 2, true);
  EXPECT_FALSE(gui::test::GridColumnShown(12078, 2));
  // Hiding a column changes only whether it is shown; its cell text stays readable.
  EXPECT_EQ(gui::GetGadgetItemText(12078, 0, 2), "b") << "a hidden column keeps its cells";
  gui::HideGridColumn(12078, 2, false);
  EXPECT_TRUE(gui::test::GridColumnShown(12078, 2));
  EXPECT_EQ(gui::GadgetKind(12078), gui::KindGrid);
}

}  // namespace

namespace {

// A picture as large as its column and row shows whole, its outline on all four sides: the cell
// makes room for the margins and the grid line.
TEST_F(GridTest, APictureShowsWholeInItsCell) {
  constexpr int kRed = 0xFF0000;
  // A 150 x 50 picture matches the 150-wide column and the row height of 50 set below.
  const int picture = gui::CreateImage(gui::Any, 150, 50, 24, 0xFFFFFF);
  ASSERT_TRUE(gui::StartDrawing(gui::ImageOutput(picture)));
  gui::DrawingMode(gui::DrawOutlined);
  gui::Box(0, 0, 150, 50, kRed);
  gui::StopDrawing();
  gui::SetGridRowHeight(12078, 50);
  // Column 1 is left empty so that the picture is the only thing in it.
  gui::AddGadgetItem(12078, -1, "1\n\nb");
  gui::SetGridCellImage(12078, 0, 1, picture);
  gui::test::Pump();
  const std::string path = std::string(WVT_PICTURE_DIR) + "/grid_picture_cell.png";
  ASSERT_TRUE(gui::test::GrabWindow(0, path));
  const int shot = gui::LoadImage(gui::Any, path);
  ASSERT_GE(shot, 0);
  ASSERT_TRUE(gui::StartDrawing(gui::ImageOutput(shot)));
  int red = 0;
  // Red pixels are counted over the whole window shot; a clipped picture would lose outline pixels
  // and lower the count.
  for (int y = 0; y < gui::ImageHeight(shot); ++y)
    for (int x = 0; x < gui::ImageWidth(shot); ++x) red += gui::Point(x, y) == kRed;
  gui::StopDrawing();
  // An outlined 150 x 50 box has 150 + 150 + 50 + 50 pixels, less the 4 corners counted twice:
  // 396.
  EXPECT_EQ(red, 2 * 150 + 2 * 50 - 4) << "the whole outline";
}

}  // namespace
