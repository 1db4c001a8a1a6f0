// The effects page: effect rows, CV62/63/64, the two-digit rows, the bit grid,
// the key outputs, the timers, CV850..864, the family variants and the
// effect-code window, driven through the test driver.

#include "support/test_paths.h"
#include "pages_fixture.h"
#include "frame/fonts.h"
#include "config/binding/rows.h"
#include "sim/vk40_fixture.h"

namespace {

// Fixture for the effects page: every test starts on page 3, tab 0, and its helpers move a gadget
// through the test driver, then call Dispatch() so the queued gadget event reaches the page code
// before the test checks CV_Values.
class EffektTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ShowPage(3, 0);
  }
  // Fails at once when the driver cannot choose the entry, so later checks never run on a combo
  // left unchanged.
  void Choose(int combo, int entry) {
    ASSERT_TRUE(gui::test::ChooseComboEntry(combo, entry)) << combo << " entry " << entry;
    Dispatch();
  }
  // Like Choose: asserts that the drag happened, then dispatches the resulting event.
  void Drag(int slider, int value) {
    ASSERT_TRUE(gui::test::DragTrackBar(slider, value));
    Dispatch();
  }
};

// An effect CV packs the code in bits 2..7 and the two direction boxes in bits 1 and 0. For
// example 53 is 13 x 4 + 1: code 13, first box 0, second box 1. The row's gadgets are numbered
// from CV x 10: +0 pattern, +1 combo, +2 and +3 boxes, +4 decimal field.
TEST_F(EffektTest, EffectRowShowsCodeDirectionAndPattern) {
  struct Case {
    int cv;
    const char* value;
    int entry, rv, fw;
    const char* pattern;
  } cases[] = {
      {125, "53", 12, 0, 1, "00110101"},   // code 13: entry 12 on the first outputs
      {127, "53", 13, 0, 1, "00110101"},
      {125, "48", -1, 0, 0, "00110000"},   // code 12: outputs 0 and 1 have no entry
      {126, "86", -1, 1, 0, "01010110"},   // code 21: none on output 1 either
      {127, "48", 12, 0, 0, "00110000"},
      {160, "255", -1, 1, 1, "11111111"},  // code 63: no entry anywhere
      {131, "104", 26, 0, 0, "01101000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CV" + std::to_string(c.cv) + " = " + c.value);
    Show(c.cv, c.value);
    // A state of -1 means the combo shows no selection, which is the case for codes that have no
    // entry on that output.
    EXPECT_EQ(gui::GetGadgetState(c.cv * 10 + 1), c.entry);
    EXPECT_EQ(gui::GetGadgetState(c.cv * 10 + 2), c.rv);
    EXPECT_EQ(gui::GetGadgetState(c.cv * 10 + 3), c.fw);
    EXPECT_EQ(gui::GetGadgetText(c.cv * 10), c.pattern);
    EXPECT_EQ(gui::GetGadgetText(c.cv * 10 + 4), c.value);
  }
}

// Each change writes the composed value at once: first the box alone (126 = 2), then code 19 from
// entry 17 with the box bit kept.
TEST_F(EffektTest, ComboAndBoxesComposeTheValueAndWriteIt) {
  Online();
  Show(126, "0");
  Click(1262);
  Choose(1261, 17);
  EXPECT_EQ(CV_Values[126], "78") << "4 x 19 + 2";
  EXPECT_EQ(gui::GetGadgetText(1260), "01001110");
  EXPECT_EQ(gui::GetGadgetText(1264), "78");
  EXPECT_EQ(Writes(), (Pairs{{126, 2}, {126, 78}}));
  // Entry 17 maps to a different code on CV127 than on CV126, and CV127's boxes were never set, so
  // 17 x 4 gives 68.
  Choose(1271, 17);
  EXPECT_EQ(CV_Values[127], "68") << "on the other outputs entry 17 is code 17";
}

// A code without an entry shows no selection; the boxes change only their bits.
TEST_F(EffektTest, CodeWithoutEntryIsKeptByTheOtherGadgetsAndByCollection) {
  Show(125, "48");
  // Sets only bit 0: 48 becomes 49, while the code 12 and the empty combo stay.
  Click(1253);
  EXPECT_EQ(CV_Values[125], "49");
  EXPECT_EQ(gui::GetGadgetState(1251), -1);
  Show(128, "200");   // code 50
  // Collecting must not replace code 50 with a code taken from the combo, which shows no entry.
  Page_GetCVs();
  EXPECT_EQ(CV_Values[128], "200");
  Click(1282);
  EXPECT_EQ(CV_Values[128], "202");
}

// A pattern of more than eight digits keeps its last eight ("111100001" gives 11100001 = 225). An
// empty field gives 0, and a decimal above 255 is cut to 255. Either way the pattern is rewritten
// with eight digits.
TEST_F(EffektTest, TypedPatternAndDecimalNumbers) {
  struct Case {
    int field;
    const char* typed;
    const char* stored;
  } cases[] = {
      {1250, "101", "5"},          {1250, "11111111", "255"}, {1250, "111100001", "225"},
      {1250, "1", "1"},            {1250, "", "0"},           {1254, "300", "255"},
      {1254, "77", "77"},          {1254, "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.field));
    Enter(c.field, c.typed);
    EXPECT_EQ(CV_Values[125], c.stored);
    EXPECT_EQ(gui::GetGadgetText(1254), c.stored);
    EXPECT_EQ(Page_BitPatternValue(gui::GetGadgetText(1250)), CV_Value(125));
    EXPECT_EQ(gui::GetGadgetText(1250).size(), 8u);
  }
}

TEST_F(EffektTest, SoundOnlyCodesAreGreyAndCannotBeChosenOutsideFamilyOne) {
  for (int family : {0, 1, 2}) {
    SCOPED_TRACE("family " + std::to_string(family));
    SetFamily(family);
    ShowPage(3, 0);
    // Only family 1 may choose the sound-only codes. Entry 24 stays usable in every family.
    const bool usable = family == 1;
    for (int entry : {21, 25, 26}) EXPECT_EQ(gui::test::IsComboEntryEnabled(1271, entry), usable) << entry;
    for (int entry : {21, 22}) EXPECT_EQ(gui::test::IsComboEntryEnabled(1251, entry), usable) << entry;
    EXPECT_TRUE(gui::test::IsComboEntryEnabled(1271, 24));
    Show(127, "0");
    // Its result is not asserted: outside family 1 the entry is grey, and the test checks only
    // that CV127 stays 0.
    gui::test::ChooseComboEntry(1271, 25);
    Dispatch();
    EXPECT_EQ(CV_Values[127], usable ? "100" : "0");
    Show(127, "80");   // code 20; the arrow key steps over a grey code 21
    ASSERT_TRUE(gui::test::PressKeyInGadget(1271, gui::KeyDown));
    Dispatch();
    // Family 1 steps from code 20 to 21, which gives 84. The other families skip 21 and land on
    // code 22, which gives 88.
    EXPECT_EQ(CV_Values[127], usable ? "84" : "88");
  }
}

// With two digits, CV63 = 47 shows units 7 on slider 630 and tens 4 on 635. Code 14 on one of the
// first outputs turns CV63 into one value of 0..255.
TEST_F(EffektTest, CV63ModeFollowsCode14AndFamily) {
  Show(63, "47");
  EXPECT_FALSE(gui::IsGadgetHidden(635));
  EXPECT_EQ(gui::GetGadgetState(630), 7);
  EXPECT_EQ(gui::GetGadgetState(635), 4);
  Show(128, "57");   // code 14 on output 3
  EXPECT_TRUE(gui::IsGadgetHidden(635)) << "one value";
  EXPECT_EQ(gui::GetGadgetAttribute(630, gui::AttrMaximum), 255);
  EXPECT_EQ(gui::GetGadgetText(632), Lang(40));
  EXPECT_EQ(gui::GetGadgetState(630), 47);
  Drag(630, 200);
  EXPECT_EQ(CV_Values[63], "200");
  // 56 is code 14 on output 10, which does not switch the mode.
  Show(195, "56");   // outputs 10..14 do not count
  Show(128, "0");
  EXPECT_FALSE(gui::IsGadgetHidden(635)) << "two digits again";
  EXPECT_EQ(gui::GetGadgetText(632), Lang(38));
  Show(160, "56");   // output 9 counts
  EXPECT_TRUE(gui::IsGadgetHidden(635));
  SetFamily(1);
  ShowPage(3, 0);
  EXPECT_FALSE(gui::IsGadgetHidden(635)) << "sound decoders keep two digits";
}

// 37 is 2 x 16 + 5: slider 640 holds the low four bits, the key combo the upper part.
TEST_F(EffektTest, CV64LowBitsAndKeyCombo) {
  Online();
  Show(64, "37");
  EXPECT_EQ(gui::GetGadgetState(640), 5);
  EXPECT_EQ(gui::GetGadgetState(645), 2);
  EXPECT_EQ(gui::GetGadgetItemText(645, 2), "1");
  Choose(645, 0);
  EXPECT_EQ(CV_Values[64], "5");
  // 300 is cut to 255, whose low four bits are 15. The key part was set to 0 by the choice above,
  // so 15 is stored.
  Enter(641, "300");
  EXPECT_EQ(CV_Values[64], "15") << "the spin is cut to a byte, its low four bits stored";
  EXPECT_EQ(Writes(), (Pairs{{64, 5}, {64, 15}}));
}

// 137 splits into hundreds 1, tens 3 and units 7. Setting the units to 2 keeps the rest (132), and
// box 1164 drops the hundred (32).
TEST_F(EffektTest, TwoDigitRowsAndTheHundredsOfCV116) {
  Online();
  Show(116, "137");
  EXPECT_EQ(gui::GetGadgetState(1160), 7);
  EXPECT_EQ(gui::GetGadgetState(1165), 3);
  EXPECT_EQ(gui::GetGadgetState(1169), 1);
  EXPECT_EQ(gui::GetGadgetState(1164), 0);
  Drag(1160, 2);
  EXPECT_EQ(CV_Values[116], "132");
  Click(1164);
  EXPECT_EQ(CV_Values[116], "32");
  // Spins on the neighbouring rows step CV115 by one and CV117 by ten, and each writes its own CV
  // only.
  ASSERT_TRUE(gui::test::SpinUp(1151));
  Dispatch();
  EXPECT_EQ(CV_Values[115], "1");
  ASSERT_TRUE(gui::test::SpinUp(1176));
  Dispatch();
  EXPECT_EQ(CV_Values[117], "10");
  EXPECT_EQ(CV_Values[116], "32") << "the neighbours' spins leave CV116";
  EXPECT_EQ(Writes(), (Pairs{{116, 132}, {116, 32}, {115, 1}, {117, 10}}));
}

TEST_F(EffektTest, BitGridBoxesAndValueFields) {
  // The bit grid's value field does not take 300 and stores 0, unlike the decimal fields of the
  // effect rows.
  Enter(1148, "300");
  EXPECT_EQ(CV_Values[114], "0");
  EXPECT_EQ(gui::GetGadgetText(1148), "0");
  Enter(1148, "129");
  // 129 sets bit 0 and bit 7. Ticking bit 1 adds 2, giving 131.
  EXPECT_EQ(gui::GetGadgetState(1140), 1);
  EXPECT_EQ(gui::GetGadgetState(1147), 1);
  Click(1141);
  EXPECT_EQ(CV_Values[114], "131");
  EXPECT_EQ(gui::GetGadgetText(1148), "131");
  // Bits 6 and 7 of CV152 belong to the mapping page: the effects boxes keep them.
  Show(152, "192");
  // Box 1520 adds bit 0 to 192 without touching bits 6 and 7, giving 193.
  Click(1520);
  EXPECT_EQ(CV_Values[152], "193");
  EXPECT_EQ(gui::GetGadgetText(1528), "193");
  Enter(1528, "256");
  EXPECT_EQ(CV_Values[152], "0");
  Show(118, "64");
  EXPECT_EQ(gui::GetGadgetState(1186), 1);
  Click(1187);
  EXPECT_EQ(CV_Values[118], "192");
}

// Tab 1's key rows keep the bits that their gadgets do not cover. The title text 11198 lists
// CV107..110 as they stand after each change.
TEST_F(EffektTest, KeyOutputsAndTheirTitle) {
  ShowPage(3, 1);
  FakeStation& fake = Online();
  Show(107, "29");   // a key the combo lacks
  Show(109, "64");   // bit 6 has no gadget
  EXPECT_EQ(gui::GetGadgetState(1071), -1);
  // 29 gains 64 and keeps its low bits, which gives 93.
  Choose(1072, 2);
  EXPECT_EQ(CV_Values[107], "93") << "the key bits stay";
  Click(1097);
  EXPECT_EQ(CV_Values[109], "192") << "bit 6 stays";
  Show(108, "35");
  // 35 is 32 + 3: combo 1081 holds the low part and box 1082 bit 5. Choosing 5 gives 37.
  EXPECT_EQ(gui::GetGadgetState(1081), 3);
  EXPECT_EQ(gui::GetGadgetState(1082), 1);
  Choose(1081, 5);
  EXPECT_EQ(CV_Values[108], "37");
  EXPECT_EQ(gui::GetGadgetText(11198), Lang(381) + ": CV107=93, CV108=37, CV109=192, CV110=" + CV_Values[110]);
  EXPECT_EQ(Writes(), (Pairs{{107, 93}, {109, 192}, {108, 37}}));
  (void)fake;
}

TEST_F(EffektTest, TimerTextInWholeMinutes) {
  ShowPage(3, 2);
  // Whole minutes are cut, not rounded, so 150 and 151 both show 62. Value 0 shows a text of its
  // own instead of minutes.
  for (auto [value, text] : {std::pair<const char*, std::string>{"150", "62 min"}, {"151", "62 min"},
                             {"255", "106 min"}, {"1", "0 min"}, {"0", Lang(139)}}) {
    Show(353, value);
    EXPECT_EQ(gui::GetGadgetText(3534), text) << value;
  }
  Drag(3530, 144);
  EXPECT_EQ(gui::GetGadgetText(3534), "60 min");
}

// In family 2 the CV62 row reads and writes CV83: dragging writes only CV83, and CV62 keeps 10.
TEST_F(EffektTest, FamilyTwoRowOfCV62EditsCV83) {
  SetFamily(2);
  ShowPage(3, 0);
  Show(62, "10");
  Show(83, "30");
  EXPECT_EQ(gui::GetGadgetState(620), 30);
  EXPECT_EQ(gui::test::ToolTipText(620), "CV83");
  EXPECT_TRUE(gui::IsGadgetHidden(640)) << "the CV64 row is the general page's for family 2";
  Online();
  Drag(620, 40);
  EXPECT_EQ(Writes(), (Pairs{{83, 40}}));
  EXPECT_EQ(CV_Values[62], "10");
  EXPECT_EQ(CV_Values[83], "40");
  ASSERT_TRUE(gui::test::ReplaceText(621, "77"));
  Page_GetCVs();
  EXPECT_EQ(CV_Values[83], "77") << "typed into the row, collected into CV83";
  EXPECT_EQ(CV_Values[62], "10");
}

// The pop-up read of the family-2 CV62 row reads CV83 and shows it in the row.
TEST_F(EffektTest, PopupReadOfTheFamilyTwoRowShowsCV83) {
  SetFamily(2);
  ShowPage(3, 0);
  FakeStation& fake = Online();
  fake.cv[83] = 50;
  fake.cv[62] = 9;
  // The read goes to CV83 even though CV62 holds another value in the fake decoder, and both the
  // slider and the field show the result.
  GadgetToCV_Read(620, 0);
  EXPECT_EQ(CV_Values[83], "50");
  EXPECT_EQ(gui::GetGadgetState(620), 50);
  EXPECT_EQ(gui::GetGadgetText(621), "50");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[83], "50");
}

// Which rows each family shows. Row 622's label text depends only on whether the family is 1.
TEST_F(EffektTest, FamilyVariantsOfThePage) {
  struct Case {
    int family;
    bool row195, row197, cv64, sound, cv850;
  } cases[] = {
      {0, false, false, true, false, false},
      {1, true, true, true, true, false},
      {2, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("family " + std::to_string(c.family));
    SetFamily(c.family);
    EXPECT_EQ(!gui::IsGadgetHidden(1951), c.row195);
    EXPECT_EQ(!gui::IsGadgetHidden(1971), c.row197);
    EXPECT_FALSE(gui::IsGadgetHidden(1979)) << "output labels stay";
    EXPECT_EQ(!gui::IsGadgetHidden(645), c.cv64);
    for (int g : {11975, 1920, 11472, 11473}) EXPECT_EQ(!gui::IsGadgetHidden(g), c.sound) << g;
    EXPECT_EQ(!gui::IsGadgetHidden(8500), c.cv850);
    EXPECT_EQ(gui::GetGadgetText(622), Lang(c.family == 1 ? 40 : 37));
  }
}

// Family 2 shows outputs 10 and 11: they are refreshed, marked and collected.
TEST_F(EffektTest, FamilyTwoOutputsTenAndElevenAreRefreshedAndCollected) {
  SetFamily(2);
  ShowPage(3, 0);
  Show(195, "53");
  EXPECT_EQ(gui::GetGadgetState(1951), 13);
  // Entry 25 is a sound-only code, so it is grey outside family 1.
  EXPECT_FALSE(gui::test::IsComboEntryEnabled(1961, 25));
  ASSERT_TRUE(gui::test::ReplaceText(1954, "12"));
  Page_GetCVs();
  EXPECT_EQ(CV_Values[195], "12");
  Show(197, "12");
  // A non-empty reason from the driver means the gadget cannot be reached, so setting its text
  // directly is the only way to fill it.
  EXPECT_NE(gui::test::Unreachable(1974), "") << "hidden";
  gui::SetGadgetText(1974, "99");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[197], "12") << "a hidden row is not collected";
}

TEST_F(EffektTest, OutputModesOfFunctionDecoders) {
  SetFamily(2);
  ShowPage(3, 0);
  Online();
  // 14 has no entry in combo 8500, so the combo shows -1 and collecting keeps 14.
  Show(850, "14");
  EXPECT_EQ(gui::GetGadgetState(8500), -1);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[850], "14");
  Choose(8500, 3);
  EXPECT_EQ(CV_Values[850], "3");
  Show(864, "13");
  EXPECT_EQ(gui::GetGadgetState(8640), 13);
  EXPECT_EQ(Writes(), (Pairs{{850, 3}}));
}

TEST_F(EffektTest, SpinsAndTheSecondBank) {
  SetFamily(1);
  ShowPage(3, 2);
  FakeStation& fake = Online();
  // Gadget 55050 belongs to CV505 of the second bank: its value lives in CV_Bank2_Values, offset
  // by kBank2First, and its write carries bank 1.
  Drag(55050, 100);
  EXPECT_EQ(CV_Bank2_Values[505 - kBank2First], 100);
  ASSERT_EQ(fake.Writes().size(), 1u);
  EXPECT_EQ(fake.Writes()[0].bank, 1);
  EXPECT_EQ(fake.Writes()[0].cv, 505);
  ShowPage(3, 1);
  Enter(3780, "300");
  EXPECT_EQ(CV_Values[378], "255");
  ShowPage(3, 0);
  Enter(1900, "12");
  EXPECT_EQ(CV_Values[190], "12");
  ShowPage(3, 2);
  Show(133, "192");
  Click(1330);
  EXPECT_EQ(CV_Values[133], "193") << "bits 6 and 7 have no box and stay";
  Show(112, "0");
  Click(1120);
  // Bit 0 of CV112 is set through the general page's handling of that CV, since the box sits on
  // this tab.
  EXPECT_EQ(CV_Values[112], "1") << "the general page's CV112 case takes the box";
  ShowPage(3, 1);
  Show(394, "4");
  Click(3940);
  EXPECT_EQ(CV_Values[394], "5");
}

// The page's write button writes the CVs of the tab shown, second bank included.
TEST_F(EffektTest, TabWriteButtonWritesTheCVsOfTheTabShown) {
  // Button 12588 writes family 1's tab 2 in the order its gadgets list them. The second-bank CVs
  // (307, 505, 501, 502) come last and carry bank 1.
  SetFamily(1);
  ShowPage(3, 2);
  FakeStation& fake = Online();
  CV_GroupReadWrite(12588);
  std::vector<std::pair<int, int>> written;   // CV, bank
  for (const FakeTransfer& t : fake.Writes()) written.push_back({t.cv, t.bank});
  EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{137, 0}, {138, 0}, {139, 0}, {353, 0}, {112, 0},
                                                       {355, 0}, {351, 0}, {352, 0}, {133, 0}, {307, 1},
                                                       {505, 1}, {501, 1}, {502, 1}}));
}

// The effect-code window runs until it is closed. Clicking 11808 as the window appears both
// records the grid and ends the run, so the handler reads the list while the window is still open.
TEST_F(EffektTest, EffectCodeWindowListsTheSpecialCodes) {
  App_LoadFonts();   // the program's 8-point font, as the window is seen
  for (int family : {0, 1}) {
    SCOPED_TRACE("family " + std::to_string(family));
    SetFamily(family);
    Test_AnswerMessages(true);
    std::vector<std::string> values, names, descriptions;
    int height = 0;
    std::string title;
    // The handler runs on the click of 11808, before the window is gone, so it can read the grid,
    // the row height and the title, and grab a picture.
    gui::BindGadgetEvent(11808, [&](const gui::Event&) {
      for (int r = 0; r < gui::CountGadgetItems(11809); ++r) {
        values.push_back(gui::GetGadgetItemText(11809, r, 0));
        names.push_back(gui::GetGadgetItemText(11809, r, 1));
        descriptions.push_back(gui::GetGadgetItemText(11809, r, 2));
      }
      height = gui::test::GridRowHeight(11809, 0);
      title = gui::GetWindowTitle(22);
      if (!gui::test::GrabWindow(22, std::string(WVT_PICTURE_DIR) + "/window22_family" +
                                         std::to_string(family) + ".png"))
        ADD_FAILURE() << "no picture";
    });
    Test_ClickWhenShown(22, 11808);
    Effekt_Show_EffectCodes();
    gui::UnbindGadgetEvent(11808);
    Test_AnswerMessages(false);
    EXPECT_FALSE(gui::IsWindow(22));
    EXPECT_EQ(title, Lang(1001));
    EXPECT_EQ(values, (std::vector<std::string>{"32", "36", "40", "44", "48", "56", "72", "76", "80", "84",
                                                "88", "92", "96", "100", "104"}));
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names[0], "Ditchlight Type1 right");
    EXPECT_EQ(names[5], Lang(29));
    EXPECT_EQ(height, 42) << "three lines of 14 pixels";
    EXPECT_EQ(descriptions[0], Lang(1062) + "\n" + Lang(1063));
    // The sixth code names CV62 for family 1 and CV63 for family 0.
    EXPECT_EQ(descriptions[5], Lang(1058) + (family == 1 ? " CV62" : " CV63"));
    EXPECT_EQ(descriptions[7], Lang(1054) + "\n" + Lang(1055) + "\nVK >= 40.0");
    EXPECT_EQ(descriptions[9], Lang(1135) + "\nVS >= 4.72 \n" + Lang(1137));
  }
  // Family 2's first row has only the second line of the description shown to the other families.
  SetFamily(2);
  Test_AnswerMessages(true);
  std::string first;
  gui::BindGadgetEvent(11808, [&](const gui::Event&) { first = gui::GetGadgetItemText(11809, 0, 2); });
  Test_ClickWhenShown(22, 11808);
  Effekt_Show_EffectCodes();
  gui::UnbindGadgetEvent(11808);
  Test_AnswerMessages(false);
  EXPECT_EQ(first, Lang(1063));
}

TEST_F(EffektTest, EffectCodeWindowEndsByItsCloseBox) {
  // Event 4711 is posted before the window opens. It is handled inside Effekt_Show_EffectCodes's
  // wait, where it closes window 22 by its close box, so the call returns.
  gui::BindEvent(gui::EventKind::Custom, -1, [](const gui::Event& e) {
    if (e.custom == 4711) gui::test::CloseBox(22);
  });
  gui::PostEvent(4711, kPagesWindow, 0, 0);
  Effekt_Show_EffectCodes();
  gui::UnbindEvent(gui::EventKind::Custom, -1);
  EXPECT_FALSE(gui::IsWindow(22));
}

// Whatever text a CV holds, every family shows it without harm: a text that
// is no number reads 0.
TEST_F(EffektTest, AnyTextInAnyCVShows) {
  // Numbers that are negative, too long or not numbers at all, and empty texts, must pass
  // collection in every family. Only the later display of "abc" as 0 is checked.
  for (int family = 0; family < 4; ++family) {
    for (const char* text : {"abc", "-5", "99999999999999999999", ""}) {
      for (int cv : {60, 62, 63, 64, 83, 107, 109, 114, 115, 116, 117, 125, 152, 195, 353, 378, 850})
        CV_Values[size_t(cv)] = text;
      SetFamily(family);
      Page_GetCVs();
    }
  }
  SetFamily(0);
  Show(125, "abc");
  EXPECT_EQ(gui::GetGadgetText(1254), "0");
  EXPECT_EQ(gui::GetGadgetText(1250), "00000000");
  EXPECT_EQ(gui::GetGadgetState(1251), 0);
}

TEST_F(EffektTest, OutputEffectCVsAndTexts) {
  // Outputs 0..14 map to 125..132, then 159 and 160, then 195..199.
  const int cvs[15] = {125, 126, 127, 128, 129, 130, 131, 132, 159, 160, 195, 196, 197, 198, 199};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Effekt_OutputEffectCV(i), cvs[i]);
  // 2 is code 0 with a box set, so it has no effect text. 6 is code 1, the Mars light.
  Show(127, "2");
  EXPECT_EQ(Effekt_OutputEffectText(127), "") << "code 0";
  Show(127, "6");
  EXPECT_EQ(Effekt_OutputEffectText(127), "Mars light [4]");
  Show(125, "48");
  EXPECT_EQ(Effekt_OutputEffectText(125), "") << "no entry";
  // On the first outputs, index 22 is code 26. Index 23 yields 0, and code 27 has no index on
  // CV126.
  EXPECT_EQ(Effekt_IndexToCode(125, 22), 26);
  EXPECT_EQ(Effekt_IndexToCode(125, 23), 0);
  EXPECT_EQ(Effekt_CodeToIndex(126, 19), 17);
  EXPECT_EQ(Effekt_CodeToIndex(126, 27), -1);
}

// Three families times three tabs give nine pictures under WVT_PICTURE_DIR, one file per family
// and tab.
TEST_F(EffektTest, ScreenshotsOfEveryTab) {
  for (int family : {0, 1, 2}) {
    SetFamily(family);
    for (int tab = 0; tab < 3; ++tab) {
      ShowPage(3, tab);
      const std::string path = std::string(WVT_PICTURE_DIR) + "/page3_tab" + std::to_string(tab) + "_family" +
                               std::to_string(family) + ".png";
      EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
    }
  }
}

}  // namespace
