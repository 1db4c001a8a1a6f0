// Row converters between gadget groups and the CV set.

#include <gtest/gtest.h>

#include "base/lang.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"

namespace {

// Each case builds its gadgets in the invisible window 901. The gadget numbers follow the rows'
// scheme of CV times ten, plus a digit for a second gadget of the row. TearDown resets the test
// driver, so every case starts with no gadgets. Combo fills a combo box with the items "0" up to
// items - 1.
class RowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV_CreateTables();
    Sound_Init_SampleNames();
    gui::OpenWindow(901, 0, 0, 600, 400, "rows", gui::WindowInvisible);
  }
  void TearDown() override { gui::test::Reset(); }
  void Combo(int g, int items) {
    gui::ComboBoxGadget(g, 0, 0, 80, 20);
    for (int i = 0; i < items; ++i) gui::AddGadgetItem(g, -1, std::to_string(i));
  }
};

// A character other than '1' counts as a zero bit, so "1x1" is 5. With nine digits the value would
// be 510, but only its low eight bits arrive: 254, not a cut to 255.
TEST_F(RowsTest, BitPattern) {
  struct Case {
    const char* text;
    long value;
  } cases[] = {{"101", 5}, {"", 0}, {"11111111", 255}, {"1x1", 5}, {"111111110", 254}};
  for (const Case& c : cases) EXPECT_EQ(Page_BitPatternValue(c.text), c.value) << c.text;
}

TEST_F(RowsTest, FieldsWithLimits) {
  // Page_Get_FieldMax(267, 255) reads gadget 2670. Its 300 is cut to 255, and the field is
  // rewritten with that value.
  gui::StringGadget(2670, 0, 0, 50, 20, "300");
  Page_Get_FieldMax(267, 255);
  EXPECT_EQ(CV_Values[267], "255");
  EXPECT_EQ(gui::GetGadgetText(2670), "255");
  // For Page_Get_DecimalField(125), the field is gadget 1254.
  gui::StringGadget(1254, 0, 0, 50, 20, "300");
  Page_Get_DecimalField(125);
  EXPECT_EQ(CV_Values[125], "255");
  EXPECT_EQ(gui::GetGadgetText(1254), "255") << "the field shows what the CV holds";
  CV_Values[5] = "400";
  gui::StringGadget(50, 0, 0, 50, 20, "");
  // A show writes the limit into the field but does not store it.
  Page_Show_FieldMax(5, 255);
  EXPECT_EQ(CV_Values[5], "400") << "a show keeps the value";
  EXPECT_EQ(gui::GetGadgetText(50), "255");
}

TEST_F(RowsTest, ModeRowAndKeyCodeLeaveTheCvWhenNothingIsChosen) {
  Combo(1860, 10);
  for (int i = 0; i < 4; ++i) gui::OptionGadget(1862 + i, 0, 0, 40, 20, "o");
  gui::CheckBoxGadget(1866, 0, 0, 40, 20, "b");
  gui::StringGadget(1868, 0, 0, 50, 20, "");
  // Entry 5, the third option (1864) and the box together give 197.
  gui::SetGadgetState(1860, 5);
  gui::SetGadgetState(1864, 1);
  gui::SetGadgetState(1866, 1);
  Page_Get_ModeRow(186);
  EXPECT_EQ(CV_Values[186], "197");
  EXPECT_EQ(gui::GetGadgetText(1868), "197");
  // With no entry chosen, the row leaves the stored 197 alone.
  gui::SetGadgetState(1860, -1);
  Page_Get_ModeRow(186);
  EXPECT_EQ(CV_Values[186], "197");

  Combo(3960, 31);
  struct Case {
    int entry;
    const char* cv;
  } keys[] = {{1, "29"}, {2, "1"}, {0, "0"}, {-1, "0"}};
  for (const Case& k : keys) {
    gui::SetGadgetState(3960, k.entry);
    Page_Get_KeyCode(396);
    EXPECT_EQ(CV_Values[396], k.cv) << k.entry;
  }
}

TEST_F(RowsTest, SampleAndVolumeFields) {
  Combo(5730, 256);
  gui::TrackBarGadget(5740, 0, 0, 100, 20, 0, 255);
  gui::StringGadget(5741, 0, 0, 50, 20, "300");
  // The field's 300 does not reach CV574. Both CV574 and the field end at 0, the track bar's
  // state.
  gui::SetGadgetState(5730, 7);
  Page_Get_SampleAndField(573);
  EXPECT_EQ(CV_Values[573], "7");
  EXPECT_EQ(CV_Values[574], "0");
  EXPECT_EQ(gui::GetGadgetText(5741), "0");
  // With no sample chosen, CV573 keeps 7, while the volume CV still takes the field's 64.
  gui::SetGadgetState(5730, -1);
  gui::SetGadgetText(5741, "64");
  Page_Get_SampleAndField(573);
  EXPECT_EQ(CV_Values[573], "7");
  EXPECT_EQ(CV_Values[574], "64");
}

TEST_F(RowsTest, RandomSlotFlagsChangeOnlyTheirBoxesBits) {
  const int c = Sound_RandomSlotCV(1), t = Sound_RandomSlotOldCV(1);
  // The combo sits at c*10, the volume track bar and its field at (c+1)*10 and (c+1)*10+1. The
  // boxes (c+2)*10+3 and +6 stand for bits 3 and 6 of CV c+2. The three old-slot fields start at
  // t*10.
  Combo(c * 10, 256);
  gui::TrackBarGadget((c + 1) * 10, 0, 0, 100, 20, 0, 255);
  gui::StringGadget((c + 1) * 10 + 1, 0, 0, 50, 20, "");
  gui::CheckBoxGadget((c + 2) * 10 + 3, 0, 0, 40, 20, "s");
  gui::CheckBoxGadget((c + 2) * 10 + 6, 0, 0, 40, 20, "d");
  for (int i = 0; i < 3; ++i) gui::StringGadget((t + i) * 10, 0, 0, 50, 20, "");
  CV_Values[c] = "3", CV_Values[c + 1] = "64", CV_Values[c + 2] = "9";
  CV_Values[t] = "1", CV_Values[t + 1] = "60", CV_Values[t + 2] = "5";
  Page_Show_SlotRow(1, c, t, 1);
  EXPECT_EQ(gui::GetGadgetState(c * 10), 3);
  EXPECT_EQ(gui::GetGadgetState((c + 2) * 10 + 3), 1) << "bit 3 of 9";
  EXPECT_EQ(gui::GetGadgetState((c + 2) * 10 + 6), 0);
  EXPECT_EQ(gui::GetGadgetText((t + 1) * 10), "60");
  // While Page_Collecting is set, a collect of the row leaves 9 as it is.
  Page_Collecting = 1;
  Page_Get_SlotRow(1, c, t, 1);
  Page_Collecting = 0;
  EXPECT_EQ(CV_Values[c + 2], "9");
  // A store of the row keeps the bits without a box; each box sets only its own bit.
  Page_Get_SlotRow(1, c, t, 1);
  EXPECT_EQ(CV_Values[c + 2], "9");
  gui::SetGadgetState((c + 2) * 10 + 6, 1);
  Page_Get_SlotRow(1, c, t, 1);
  // Setting bit 6 of 9 gives 9 + 64 = 73. Clearing bit 3 then gives 73 - 8 = 65. Bit 0, which has
  // no box, stays set throughout.
  EXPECT_EQ(CV_Values[c + 2], "73");
  gui::SetGadgetState((c + 2) * 10 + 3, 0);
  Page_Get_SlotRow(1, c, t, 1);
  EXPECT_EQ(CV_Values[c + 2], "65");
}

// A combo of the entries 0..32 chooses the CV's entry, or none for a value no
// entry stands for and for an empty CV; the CV keeps its text either way.
TEST_F(RowsTest, ComboChoosesTheEntryOfTheValueOrNone) {
  Combo(7240, 33);
  const struct {
    const char* cv;
    int entry;
  } cases[] = {{"0", 0}, {"32", 32}, {"33", -1}, {"40", -1}, {"-1", -1}, {"", -1}, {"7", 7}};
  for (const auto& c : cases) {
    // The state is set to 5 before each show, so a -1 proves the show clears the choice instead of
    // leaving it.
    gui::SetGadgetState(7240, 5);
    CV_Values[724] = c.cv;
    Page_ShowCVEntry(7240, 724, 32);
    EXPECT_EQ(gui::GetGadgetState(7240), c.entry) << c.cv;
    EXPECT_EQ(CV_Values[724], c.cv) << "a show keeps the value";
  }
  CV_Values[724] = "12";
  Page_ShowCVEntry(7240, 724, 10);
  EXPECT_EQ(gui::GetGadgetState(7240), -1) << "beyond the last entry the rule counts";
}

TEST_F(RowsTest, TwoDigitSliderRow) {
  for (int g : {630, 635}) gui::TrackBarGadget(g, 0, 0, 100, 20, 0, 9);
  for (int g : {631, 636}) gui::SpinGadget(g, 0, 0, 50, 20, 0, 9);
  CV_Values[63] = "47";
  // 47 splits into the ones digit 7 on track bar 630 and the tens digit 4 on 635. Setting the tens
  // to 2 stores 27.
  Page_Show_SliderRow(63, 1, 0);
  EXPECT_EQ(gui::GetGadgetState(630), 7);
  EXPECT_EQ(gui::GetGadgetState(635), 4);
  gui::SetGadgetState(635, 2);
  Page_Get_SliderRow(63, 1, 0);
  EXPECT_EQ(CV_Values[63], "27");
}

TEST_F(RowsTest, SampleCombos) {
  const int f3 = Sound_FuncSlotCV(3) * 10;
  Combo(f3, 256);
  gui::SetGadgetState(f3, 0);
  // Entry 0 names no sample. Other entries read "Sample", two spaces and the number.
  EXPECT_EQ(Sound_FuncSampleName(3), "");
  gui::SetGadgetState(f3, 5);
  EXPECT_EQ(Sound_FuncSampleName(3), "Sample  5");

  Combo(5730, 256);
  Sound_SampleKind[1] = 128, Sound_SampleKind[2] = 5, Sound_SampleKind[3] = 0;
  gui::SetGadgetItemData(5730, 3, 7);
  // Item 1, of kind 128, gets data 0, and item 2, of kind 5, gets data 1. Item 3, of kind 0, keeps
  // the 7 set before.
  Sound_MarkUnusableSamples(5730, 1);
  EXPECT_EQ(gui::GetGadgetItemData(5730, 1), 0);
  EXPECT_EQ(gui::GetGadgetItemData(5730, 2), 1);
  EXPECT_EQ(gui::GetGadgetItemData(5730, 3), 7);
  // Sound_SampleKind is shared by all cases, so the kinds set here are put back to 0.
  Sound_SampleKind[1] = Sound_SampleKind[2] = 0;
}

TEST_F(RowsTest, EventTargetText) {
  EXPECT_EQ(Sound_EventTargetText(1, 18), Lang(824) + " 3");
  EXPECT_EQ(Sound_EventTargetText(2, 5), "");
  EXPECT_EQ(Sound_EventTargetText(1, 30), "?? (30)");
}

}  // namespace
