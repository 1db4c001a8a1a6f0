// The pages with a sound project open: the script list on tab 6 of the
// general page filled from it and its CV837/CV843 boxes, and pictures of the
// sound page and the list; the sample grid once a whole CV set replaced the project.

#include "support/test_paths.h"
#include "sound_project_fixture.h"
#include "config/pages/sound.h"
#include "config/pages/sound_slots.h"
#include "documents/documents.h"

namespace {

std::string T(int n) { return Lang(n); }

constexpr int kScriptGrid = 12075;

class ScriptListTest : public SoundProjectTest {
 protected:
  void OpenSoundProject() {
    ImportSoundProject();
    SetFamily(Decoder_Typ);
    WPP_Script_FillList();
  }
  static std::string Cell(int row, int column) { return gui::GetGadgetItemText(kScriptGrid, row, column); }
};

TEST_F(ScriptListTest, ASoundProjectFillsTheRows) {
  OpenSoundProject();
  ShowPage(0, 6);
  ASSERT_EQ(gui::CountGadgetItems(kScriptGrid), 3);
  EXPECT_EQ(Cell(0, 0), "Start");
  EXPECT_EQ(Cell(0, 1), "0");
  EXPECT_EQ(Cell(0, 2), T(1329));
  EXPECT_EQ(Cell(0, 3), "?? (11)");   // the project lists no sample under 11
  EXPECT_EQ(Cell(1, 0), "");
  EXPECT_EQ(Cell(1, 1), "1");
  EXPECT_EQ(Cell(1, 2), T(1336));
  EXPECT_EQ(Cell(2, 0), "Stop");
  EXPECT_EQ(Cell(2, 2), T(1341));
  EXPECT_EQ(Cell(2, 3), "?? (31)");
  EXPECT_EQ(gui::GetGadgetText(8370), T(919) + "  1 : Start");
  EXPECT_EQ(gui::GetGadgetText(8371), T(919) + "  2 : Stop");
  EXPECT_EQ(gui::GetGadgetText(8372), T(919) + "  3");
  EXPECT_EQ(gui::GetGadgetText(8437), T(919) + " 16");

  WPP_Scripts().scripts[1].name.clear();   // an unnamed script
  WPP_Script_FillList();
  EXPECT_EQ(Cell(0, 0), "");
  EXPECT_EQ(gui::GetGadgetText(8370), T(919) + "  1");
}

TEST_F(ScriptListTest, FamiliesWithoutSoundGetAnEmptyList) {
  OpenSoundProject();
  for (int family : {2, 3}) {
    SetFamily(family);
    WPP_Script_FillList();
    EXPECT_EQ(gui::CountGadgetItems(kScriptGrid), 0) << family;
    EXPECT_EQ(gui::GetGadgetText(8370), T(919) + "  1 : Start") << "captions untouched";
  }
}

TEST_F(ScriptListTest, BoxesSwitchScriptsOff) {
  SetFamily(0);
  ShowPage(0, 6);
  FakeStation& fake = Online();
  Show(837, "128");
  Click(8370);
  EXPECT_EQ(CV_Values[837], "129");
  ASSERT_FALSE(fake.Writes().empty());
  EXPECT_EQ(Writes().back(), (std::pair<int, int>{837, 129}));
  // CV843 has boxes for family 1 only.
  Show(843, "255");
  EXPECT_FALSE(gui::IsGadgetVisible(8430));
  EXPECT_EQ(gui::GetGadgetState(8430), 0);
  CV_SetValue(843, 7);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[843], "7");
  SetFamily(1);
  ShowPage(0, 6);
  Show(843, "255");
  EXPECT_EQ(gui::GetGadgetState(8437), 1);
  Click(8430);
  EXPECT_EQ(CV_Values[843], "254");
  EXPECT_EQ(Writes().back(), (std::pair<int, int>{843, 254}));
}

// A whole CV set opened after a sound project replaces it: the sample grid lists what the
// set holds (the default samples with the set's own names), not the project's samples.
TEST_F(SoundProjectTest, AWholeCvSetAfterASoundProjectListsItsOwnSamples) {
  const std::string wpp = Test_MakeTempFolder() + "/two.wpp";
  Test_WriteFile(wpp, WppFixture().bytes);
  ASSERT_EQ(WPR_Open_SoundProject(1, 0, wpp), 1);
  ShowPage(5, 5);
  Sound_SampleGrid_Fill();
  ASSERT_EQ(gui::CountGadgetItems(kSampleGrid), 2);
  EXPECT_EQ(gui::GetGadgetItemText(kSampleGrid, 0, 2), "Horn");

  ASSERT_EQ(WPR_Open_CVSet(1, 0, std::string(WVT_TEST_FIXTURES) + "/documents/handmade.wvt"), 1);
  EXPECT_EQ(App_State.soundproject_open, 0);
  ShowPage(5, 5);
  Sound_SampleGrid_Fill();
  ASSERT_EQ(gui::CountGadgetItems(kSampleGrid), 255);
  EXPECT_EQ(gui::GetGadgetItemText(kSampleGrid, 0, 1), "1");
  EXPECT_EQ(gui::GetGadgetItemText(kSampleGrid, 0, 2), "Sample  1");
  EXPECT_EQ(gui::GetGadgetItemText(kSampleGrid, 0, 3), "Whistle");
  EXPECT_EQ(gui::GetGadgetItemText(kSampleGrid, 9, 2), "Sample 10");
}

// The sound page and the script list with a sound project open, in the
// install folder's German texts.
class SoundProjectPictures : public SoundProjectTest {
 protected:
  void SetUp() override {
    realTexts_ = true;
    SoundProjectTest::SetUp();
  }
};

TEST_F(SoundProjectPictures, SoundPageAndScriptList) {
  ImportSoundProject();
  Sound_SampleUserNames[1] = "Typhon";
  // A few slots play the project's two samples (decoder numbers 10 and 3).
  for (auto [cv, value] : {std::pair{726, 10}, {727, 2}, {728, 3}, {729, 255}, {573, 3}, {603, 10},
                           {513, 10}, {570, 3}, {744, 3}, {738, 10}})
    CV_SetValue(cv, value);
  Sound_Set_SamplesChanged(1);
  SetFamily(1);
  WPP_Script_FillList();
  for (int tab = 0; tab < 6; ++tab) {
    ShowPage(5, tab);
    const std::string png = std::string(WVT_PICTURE_DIR) + "/page5_tab" + std::to_string(tab) + "_soundproject.png";
    EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, png)) << png;
  }
  ShowPage(0, 6);
  EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, std::string(WVT_PICTURE_DIR) + "/page0_tab6_soundproject.png"));
}

}  // namespace
