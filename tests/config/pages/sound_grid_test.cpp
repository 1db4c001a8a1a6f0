// The sound page's sample grid (tab 5): its columns by document, user names
// typed into it reaching every sample combo when the tab is left, and the
// sample combos' refill rules (greyed numbers beyond a byte, values naming no
// sample, the pair's slot text).

#include <functional>

#include "base/app_state.h"
#include "config/binding/rows.h"
#include "config/model/sound_slots.h"
#include "config/pages/sound_slots.h"
#include "pages_fixture.h"

namespace {

class SoundGridTest : public PagesTest {
 protected:
  void SetUp() override {
    // App state and sample names are reset before the base setup builds the pages, so each test
    // starts with no project open and the default names.
    App_State = AppStateRecord{};
    Sound_Init_SampleNames();
    PagesTest::SetUp();
    SetFamily(1);
  }
  void TearDown() override {
    // The same reset runs after each test, together with Sound_SampleTabShown, so one test's
    // names, project flags or open tab do not carry into the next.
    App_State = AppStateRecord{};
    Sound_Init_SampleNames();
    Sound_SampleTabShown = 0;
    PagesTest::TearDown();
  }

  // Chooses a tab of the sound page by its title, as a user does; the main
  // loop then runs the page's tab-change handler.
  void ChooseSoundTab(int tab) {
    // The page is first shown at the tab it already has, so only ChooseTab below changes the tab.
    ShowPage(5, gui::GetGadgetState(kSoundPanel));
    ASSERT_TRUE(gui::test::ChooseTab(kSoundPanel, tab));
    gui::test::Pump();
    // Events are drained until none is left. Sound_Leave_SampleTab runs only for a change on the
    // sound panel, as in the main loop.
    for (;;) {
      const gui::Event e = gui::WaitWindowEvent(0);
      if (e.kind == gui::EventKind::None) break;
      if (e.kind == gui::EventKind::Gadget && e.gadget == kSoundPanel && e.type == gui::TypeChange)
        Sound_Leave_SampleTab();
    }
  }

  static std::string Cell(int row, int column) { return gui::GetGadgetItemText(kSampleGrid, row, column); }
};

TEST_F(SoundGridTest, EventColumnsOnlyForAProject) {
  struct Case {
    int project, sound;
    bool shown;
  };
  // Columns 4 to 8 show only when a project is open and no sound project is. Column 3 shows in
  // every case.
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}, {0, 1, false}};
  ShowPage(5, 5);
  for (const Case& c : cases) {
    App_State.project_open = c.project;
    App_State.soundproject_open = c.sound;
    Sound_SampleGrid_Fill();
    gui::test::Pump();
    for (int column = 4; column <= 8; ++column)
      EXPECT_EQ(gui::test::GridColumnShown(kSampleGrid, column), c.shown)
          << "project " << c.project << " sound project " << c.sound << " column " << column;
    EXPECT_TRUE(gui::test::GridColumnShown(kSampleGrid, 3));
  }
  // With the default sample names the grid holds 255 rows.
  EXPECT_EQ(gui::CountGadgetItems(kSampleGrid), 255);
  EXPECT_EQ(gui::test::GridRowHeight(kSampleGrid, 0), 15);
}

TEST_F(SoundGridTest, RowsShowNumbersNamesAndEvents) {
  Sound_SampleCount = 3;
  Sound_SampleDisplayNr[2] = 40;
  Sound_SampleEvents[1] = {1, 0, 0, 1, 1, 0, 30, 5, 300};    // type 0; unknown type, action, output
  Sound_SampleEvents[2] = {1, 0, 18, 2, 0, 0, 3, 1, 255};    // event 2 absent
  Sound_SampleEvents[3] = {0, 0, 2, 0, 0, 0, 0, 0, 1};
  App_State.project_open = 1;
  Sound_SampleGrid_Fill();
  ASSERT_EQ(gui::CountGadgetItems(kSampleGrid), 3);
  const std::vector<std::vector<std::string>> rows = {
      {"1", "1", "Sample  1", "", "?? (300)", "", Lang(1414), "?? (30)", "?? (5)"},
      {"2", "40", "Sample  2", "", Lang(656), Lang(824) + " 3", Lang(1416), "", ""},
      {"3", "3", "Sample  3", "", VehicleInfo_OutputLabel(0), "", "", "", ""}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(Cell(r, c), rows[size_t(r)][size_t(c)]) << "row " << r << " column " << c;
  // A target at or below 0 names no output.
  EXPECT_EQ(Sound_EventTargetText(1, 0), "?? (0)");
  EXPECT_EQ(Sound_EventTargetText(1, -4), "?? (-4)");
}

TEST_F(SoundGridTest, ATypedNameReachesEveryComboWhenTheTabIsLeft) {
  ChooseSoundTab(5);
  ASSERT_EQ(Sound_SampleTabShown, 1);
  // Rows start at sample 1, so row 2 is sample 3.
  ASSERT_TRUE(gui::test::EditGridCell(kSampleGrid, 2, 3, "Horn"));
  // The serial is kept to count how many refreshes leaving the tab causes.
  const long serial = Sound_SamplesSerial;
  ChooseSoundTab(0);
  EXPECT_EQ(Sound_SampleUserNames[3], "Horn");
  EXPECT_EQ(Sound_SampleNamesChanged, 1);
  EXPECT_EQ(Sound_SamplesSerial, serial + 1) << "one refresh";
  EXPECT_EQ(Sound_SamplesChanged, 0);
  EXPECT_EQ(Sound_SampleTabShown, 0);
  // Item 3 of every sample combo carries the new name followed by the sample number.
  for (int cv : Sound_SampleCVs()) EXPECT_EQ(gui::GetGadgetItemText(cv * 10, 3), "Horn [3]") << "CV" << cv;
  EXPECT_EQ(Cell(2, 3), "Horn");

  // Entering and leaving the tab again without typing must not refresh.
  ChooseSoundTab(5);
  ChooseSoundTab(3);
  EXPECT_EQ(Sound_SamplesSerial, serial + 1) << "no change, no refresh";
}

TEST_F(SoundGridTest, CollectingAloneTakesATypedName) {
  ShowPage(5, 5);
  ASSERT_TRUE(gui::test::EditGridCell(kSampleGrid, 0, 3, "Pfiff"));   // the edit is still open
  // Page_GetCVs takes the still-open edit into the user names. A later Sound_GridToUserNames
  // returns 0.
  Page_GetCVs();
  EXPECT_EQ(Sound_SampleUserNames[1], "Pfiff");
  EXPECT_EQ(Sound_SampleNamesChanged, 1);
  EXPECT_EQ(Sound_GridToUserNames(), 0);
}

TEST_F(SoundGridTest, RowsTheGridLacksAreSkipped) {
  Sound_SampleCount = 5;
  // The grid is filled with 5 rows, then the count grows to 200 without a refill. Reading names
  // back must stop at the grid's rows and leave all 200 names empty.
  Sound_SampleGrid_Fill();
  Sound_SampleCount = 200;   // the list grew, the grid was not refilled
  EXPECT_EQ(Sound_GridToUserNames(), 0);
  for (int i = 1; i <= 200; ++i) EXPECT_EQ(Sound_SampleUserNames[size_t(i)], "") << i;
}

TEST_F(SoundGridTest, ANumberBeyondAByteIsGreyInEverySampleCombo) {
  // Display number 256 does not fit a byte. Item 4 of every sample combo gets data 1 and is
  // disabled, item 5 keeps data 0, and Sound_SampleValue gives -1.
  Sound_SampleDisplayNr[4] = 256;
  Sound_SlotSample[4] = 0;
  Sound_SampleKind[4] = 128;   // event 0 would accept the kind
  Sound_Set_SamplesChanged(1);
  Refresh();
  for (int cv : Sound_SampleCVs()) {
    EXPECT_EQ(gui::GetGadgetItemData(cv * 10, 4), 1) << "CV" << cv;
    EXPECT_FALSE(gui::test::IsComboEntryEnabled(cv * 10, 4)) << "CV" << cv;
    EXPECT_EQ(gui::GetGadgetItemData(cv * 10, 5), 0) << "CV" << cv;
  }
  EXPECT_EQ(Sound_SampleValue(4), -1);
}

TEST_F(SoundGridTest, AValueNamingNoSampleShowsNoItemAndIsKept) {
  // A project lists samples 1..3 under the numbers 10, 20, 30 only.
  std::fill(Sound_SlotSample.begin(), Sound_SlotSample.end(), 0);
  Sound_SampleCount = 3;
  for (int i = 1; i <= 3; ++i) {
    Sound_SampleDisplayNr[size_t(i)] = 10 * i;
    Sound_SlotSample[size_t(10 * i)] = i;
  }
  Sound_Set_SamplesChanged(1);
  Refresh();
  ShowPage(5, 3);
  Show(513, "7");
  Show(744, "255");
  EXPECT_EQ(gui::GetGadgetState(5130), -1);
  EXPECT_EQ(gui::GetGadgetState(7440), -1);
  Show(513, "0");
  EXPECT_EQ(gui::GetGadgetState(5130), 0);
  Show(513, "7");
  Show(744, "20");
  EXPECT_EQ(gui::GetGadgetState(7440), 2);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[513], "7");
  EXPECT_EQ(CV_Values[744], "20");
  // Entry 3 is sample 3, stored under its number 30.
  ASSERT_TRUE(gui::test::ChooseComboEntry(5130, 3));
  Dispatch();
  EXPECT_EQ(CV_Values[513], "30");
}

TEST_F(SoundGridTest, PairSlotText) {
  // CV726 holds pair 1's sample and CV727 its output. With second argument 1 the text appends " ->
  // " and output combo 7270's item, and it is empty without an output or without a sample.
  ShowPage(5, 4);
  Show(726, "2");
  Show(727, "0");
  EXPECT_EQ(Sound_GetSlotText(1, 1), "") << "no output";
  Show(727, "3");
  EXPECT_EQ(Sound_GetSlotText(1, 0), "Sample  2");
  EXPECT_EQ(Sound_GetSlotText(1, 1), "Sample  2 -> " + gui::GetGadgetItemText(7270, 3));
  Show(726, "0");
  EXPECT_EQ(Sound_GetSlotText(1, 1), "") << "no sample";
  EXPECT_EQ(Sound_GetSlotText(2, 1), "");
}

// A full refresh refills the sample grid only when what it shows would change;
// otherwise the grid keeps the row the user clicked.
TEST_F(SoundGridTest, ARefreshRefillsTheGridOnlyWhenItsRowsChange) {
  struct Case {
    const char* what;
    std::function<void()> change, check;
    bool kept;
  } cases[] = {
      {"nothing", [] {}, [] { EXPECT_EQ(Cell(7, 2), Sound_SampleNames[8]); }, true},
      {"a sample renamed", [] { Sound_SampleNames[8] = "Whistle"; },
       [] { EXPECT_EQ(Cell(7, 2), "Whistle"); }, false},
      {"a sample more", [] { ++Sound_SampleCount; },
       [] { EXPECT_EQ(gui::CountGadgetItems(kSampleGrid), Sound_SampleCount); }, false},
      {"a user name typed, not taken",
       [] {
         ASSERT_TRUE(gui::test::EditGridCell(kSampleGrid, 7, 3, "Horn"));
         // Ending the edit leaves the name in the cell only. Since it was never taken into the
         // user names, the refill clears it.
         gui::EndGridEdit(kSampleGrid);
         ASSERT_EQ(Cell(7, 3), "Horn");
       },
       [] { EXPECT_EQ(Cell(7, 3), ""); }, false},
      {"a project opened", [] { App_State.project_open = 1; },
       [] { EXPECT_TRUE(gui::test::GridColumnShown(kSampleGrid, 4)); }, false},
  };
  // Twenty samples make row 7 clickable. Each case selects row 7, applies its change and runs a
  // full refresh with Set_Gadgetes(0). The selection must stay only when the grid's rows would
  // come out the same.
  Sound_SampleCount = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowPage(5, 5);
    Set_Gadgetes(0);
    ASSERT_TRUE(gui::test::ClickListLine(kSampleGrid, 7));
    ASSERT_EQ(gui::GetGadgetState(kSampleGrid), 7);
    c.change();
    Set_Gadgetes(0);
    gui::test::Pump();
    c.check();
    EXPECT_EQ(gui::GetGadgetState(kSampleGrid) == 7, c.kept);
  }
}

}  // namespace
