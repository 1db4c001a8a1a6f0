// The servo page: the function codes, the value rows of both banks, the mode
// rows, CV161 and CV185, CV178 for sound decoders and the family variants.

#include "config/pages/page_rows.h"
#include "pages_fixture.h"

namespace {

// Every test starts on the servo page's first tab, so page 4's gadgets are on screen before Show,
// Enter or Click touch them.
class ServoTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ShowPage(4, 0);
  }

  // Choosing an entry only queues an event. Dispatch runs the page's handler, so CV_Values and the
  // writes reflect the choice afterwards.
  void Choose(int combo, int entry) {
    ASSERT_TRUE(gui::test::ChooseComboEntry(combo, entry));
    Dispatch();
  }

  // Second-bank writes the decoder received (value by CV).
  Pairs Bank2Writes() const {
    // Only transfers tagged bank 1 are kept, so second-bank writes can be checked apart from the
    // first bank's Writes().
    Pairs out;
    for (const FakeTransfer& t : fake_->Writes())
      if (t.bank == 1) out.push_back({t.cv, t.value});
    return out;
  }

  // CV_Bank2_Values is indexed from kBank2First, so CV262 is element 262 - kBank2First.
  static int Bank2(int cv) { return CV_Bank2_Values[size_t(cv - kBank2First)]; }
};

TEST(ServoFunctionCodes, EntriesAndValuesMapBothWays) {
  // Entries 0 to 28 keep their number, 29 to 36 map to 90 to 97, 37 to 50 to 101 to 114, and 51 to
  // 55 to 201 to 205. For example, entry 34 is value 95.
  const std::pair<int, int> pairs[] = {
      {0, 0},    {1, 1},    {28, 28},  {29, 90},  {32, 93},  {33, 94},  {34, 95},
      {36, 97},  {37, 101}, {47, 111}, {48, 112}, {49, 113}, {50, 114}, {51, 201},
      {52, 202}, {54, 204}, {55, 205},
  };
  for (const auto& [entry, value] : pairs) {
    EXPECT_EQ(Servo_FunctionValue(entry), value) << "entry " << entry;
    EXPECT_EQ(Servo_FunctionEntry(value), entry) << "value " << value;
  }
  // Values in the gaps between those ranges, and values outside them, map back to entry 0.
  for (long value : {-1L, 29L, 89L, 98L, 100L, 115L, 200L, 206L, 255L, 300L})
    EXPECT_EQ(Servo_FunctionEntry(value), 0) << "value " << value;
  // Entries outside 0 to 55 give value 0.
  for (int entry : {-1, 56, 1000}) EXPECT_EQ(Servo_FunctionValue(entry), 0) << "entry " << entry;
}

TEST_F(ServoTest, FunctionComboTexts) {
  // The combo holds one item per entry. Each item's text ends with the value it stores, in
  // brackets.
  ASSERT_EQ(gui::CountGadgetItems(1811), kServoFunctionEntries);
  const std::pair<int, std::string> texts[] = {
      {0, "T109"},           {1, "T110 F1  [1]"},       {28, "T110 F28  [28]"},
      {29, "T111  [90]"},    {32, "T114  [93]"},        {34, "T792 2  [95]"},
      {37, "T115 F1+F2  [101]"}, {47, "T115 F11+F12  [111]"}, {49, "T115 F4+F7  [113]"},
      {52, "T824 2  [202]"}, {55, "T824 5  [205]"},
  };
  for (const auto& [entry, text] : texts) EXPECT_EQ(gui::GetGadgetItemText(1811, entry), text);
}

TEST_F(ServoTest, FunctionValuesSelectTheirEntries) {
  // Showing a value selects the entry it maps to: 95 gives 34 (34 + 61) and 113 gives 49 (49 +
  // 64).
  Show(181, "95");
  EXPECT_EQ(gui::GetGadgetState(1811), 34);
  EXPECT_EQ(gui::GetGadgetText(1810), "95");
  Show(181, "113");
  EXPECT_EQ(gui::GetGadgetState(1811), 49);
  Show(184, "205");
  EXPECT_EQ(gui::GetGadgetState(1841), 55);
  // 300 is above a byte, so the field shows 255. No entry maps to 255, so the combo falls to entry
  // 0.
  Show(183, "300");
  EXPECT_EQ(CV_Values[183], "300");   // shown as 255, kept until the row is edited
  EXPECT_EQ(gui::GetGadgetState(1831), 0);
  EXPECT_EQ(gui::GetGadgetText(1830), "255");
}

TEST_F(ServoTest, ChoosingAFunctionStoresAndWritesItsValue) {
  Online();
  Choose(1811, 52);
  EXPECT_EQ(CV_Values[181], "202");
  EXPECT_EQ(gui::GetGadgetText(1810), "202");
  Choose(1811, 55);
  EXPECT_EQ(CV_Values[181], "205");
  EXPECT_EQ(Writes(), (Pairs{{181, 202}, {181, 205}}));
}

TEST_F(ServoTest, TypedFunctionValues) {
  // A typed 300 is cut to 255 and stored. 50 lies between 28 and 90, so the combo shows entry 0
  // while the field keeps 50. 96 selects entry 35.
  Enter(1820, "300");
  EXPECT_EQ(CV_Values[182], "255");
  EXPECT_EQ(gui::GetGadgetText(1820), "255");
  EXPECT_EQ(gui::GetGadgetState(1821), 0);
  Enter(1820, "50");
  EXPECT_EQ(CV_Values[182], "50");
  EXPECT_EQ(gui::GetGadgetText(1820), "50") << "a value without an entry stays in the field";
  EXPECT_EQ(gui::GetGadgetState(1821), 0);
  Enter(1820, "96");
  EXPECT_EQ(gui::GetGadgetState(1821), 35);
}

TEST_F(ServoTest, ServoValueRows) {
  // Online turns each change into a decoder write. The trackbar and its spin field mirror each
  // other in both directions, and a typed 300 is stored and written as 255.
  Online();
  Enter(1621, "300");
  EXPECT_EQ(CV_Values[162], "255");
  EXPECT_EQ(gui::GetGadgetText(1621), "255");
  EXPECT_EQ(gui::GetGadgetState(1620), 255);
  ASSERT_TRUE(gui::test::DragTrackBar(1770, 40));
  Dispatch();
  EXPECT_EQ(CV_Values[177], "40");
  EXPECT_EQ(gui::GetGadgetText(1771), "40");
  ASSERT_TRUE(gui::test::SpinUp(1771));
  Dispatch();
  EXPECT_EQ(CV_Values[177], "41");
  EXPECT_EQ(gui::GetGadgetState(1770), 41);
  EXPECT_EQ(Writes(), (Pairs{{162, 255}, {177, 40}, {177, 41}}));
  Show(170, "17");
  EXPECT_EQ(gui::GetGadgetState(1700), 17);
  EXPECT_EQ(gui::GetGadgetText(1701), "17");
}

TEST_F(ServoTest, ModeRows) {
  struct Case {
    std::string value;
    int key, option, box;
  };
  // CV186 is split into a key in the low five bits, an option in bits 5 and 6 and a box in bit 7.
  // For example, 229 = 5 + 3*32 + 128, and 96 is option 3 alone. 300 is treated as 255.
  const Case cases[] = {
      {"229", 5, 3, 1}, {"31", 28, 0, 0}, {"0", 0, 0, 0}, {"96", 0, 3, 0}, {"300", 28, 3, 1},
  };
  for (const Case& c : cases) {
    Show(186, c.value);
    EXPECT_EQ(gui::GetGadgetState(1860), c.key) << c.value;
    EXPECT_EQ(Page_ChosenOption(1862, 1865), c.option) << c.value;
    EXPECT_EQ(gui::GetGadgetState(1866), c.box) << c.value;
  }
  EXPECT_EQ(CV_Values[186], "300");   // shown as 255, kept until the row is edited
  EXPECT_EQ(gui::GetGadgetText(1868), "255");

  // Clicking 1873 chooses option 1, so 5 + 32 + 128 = 165. Key 12 then replaces the low bits
  // (172), and clearing the box takes off 128 (44). 200 splits back into key 8, option 2 and the
  // box set.
  Show(187, "229");
  Click(1873);
  EXPECT_EQ(CV_Values[187], "165") << "F5, second mode, bit 7";
  EXPECT_EQ(gui::GetGadgetText(1878), "165");
  Choose(1870, 12);
  EXPECT_EQ(CV_Values[187], "172");
  Click(1876);
  EXPECT_EQ(CV_Values[187], "44");
  Enter(1878, "200");
  EXPECT_EQ(gui::GetGadgetState(1870), 8);
  EXPECT_EQ(Page_ChosenOption(1872, 1875), 2);
  EXPECT_EQ(gui::GetGadgetState(1876), 1);

  // A row whose CV holds no value stores what its clicked option or box says (no key
  // chosen: key 0), sent as any other row's click is.
  Online();
  // An empty row stores n*32 for option n and 128 for the box. 1884 is option 2 of CV188, so 64 is
  // stored, and 1893 is option 1 of CV189, so 32.
  const struct {
    int cv, clicked;
    const char* stored;
  } emptyRows[] = {{188, 1884, "64"}, {189, 1893, "32"}, {189, 1896, "128"}};
  for (const auto& c : emptyRows) {
    Show(c.cv, "");
    Click(c.clicked);
    EXPECT_EQ(CV_Values[size_t(c.cv)], c.stored) << c.clicked;
    // The row's text field is gadget cv*10+8.
    EXPECT_EQ(gui::GetGadgetText(c.cv * 10 + 8), c.stored) << c.clicked;
    ASSERT_FALSE(Writes().empty());
    EXPECT_EQ(Writes().back(), std::make_pair(c.cv, std::stoi(c.stored))) << c.clicked;
  }
}

TEST_F(ServoTest, CV161OptionsFormThreePairsAndKeepTheHighBits) {
  // 15 sets bits 0 to 3. Each of the three option pairs shows its second gadget, and the box 1616
  // is set.
  Show(161, "15");
  for (int g : {1611, 1613, 1615, 1616}) EXPECT_EQ(gui::GetGadgetState(g), 1) << g;
  for (int g : {1610, 1612, 1614}) EXPECT_EQ(gui::GetGadgetState(g), 0) << g;
  // Clicking 1612 clears bit 1, giving 15 - 2 = 13, and leaves the other pairs as they were.
  Click(1612);
  EXPECT_EQ(CV_Values[161], "13");
  EXPECT_EQ(gui::GetGadgetState(1611), 1) << "the pairs are separate groups";
  EXPECT_EQ(gui::GetGadgetState(1615), 1);
  Show(161, "255");
  Click(1610);
  EXPECT_EQ(CV_Values[161], "254") << "bits 4..7 have no gadget and are kept";
  Show(161, "250");
  // Collecting reads the gadgets back. The bits 4 to 7 of 250, which no gadget shows, must come
  // through unchanged.
  Page_GetCVs();
  EXPECT_EQ(CV_Values[161], "250");
}

TEST_F(ServoTest, CV185Choice) {
  // 0, and any value above 3, shows option 1854, which a click stores as 0.
  const std::pair<std::string, int> shown[] = {{"0", 1854}, {"1", 1851}, {"2", 1852},
                                               {"3", 1853}, {"7", 1854}, {"255", 1854}};
  for (const auto& [value, option] : shown) {
    Show(185, value);
    EXPECT_EQ(Page_ChosenOption(1851, 1854), option - 1851) << value;
  }
  Show(185, "7");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[185], "7") << "collection keeps a value no option stands for";
  Click(1854);
  EXPECT_EQ(CV_Values[185], "0");
  Click(1852);
  EXPECT_EQ(CV_Values[185], "2");
  // A CV that holds no value chooses no option, and stays empty until one is clicked.
  Show(185, "");
  EXPECT_EQ(Page_ChosenOption(1851, 1854), -1);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[185], "");
  Click(1854);
  EXPECT_EQ(CV_Values[185], "0");
}

TEST_F(ServoTest, FamilyVariants) {
  // Families 0, 2 and 3 give the panel no second tab title and hide the second tab, the CV178
  // frame and the rows 21780 to 21784. Family 1 shows them and hides the driving page's 1780 in
  // their place.
  for (int family : {0, 2, 3}) {
    SetFamily(family);
    EXPECT_EQ(gui::GetGadgetItemText(kServoPanel, 1), "") << family;
    EXPECT_TRUE(gui::IsGadgetHidden(kServoTab2Container)) << family;
    EXPECT_TRUE(gui::IsGadgetHidden(kServoCV178Frame)) << family;
    for (int g = 21780; g <= 21784; ++g) EXPECT_TRUE(gui::IsGadgetHidden(g)) << g;
  }
  SetFamily(1);
  EXPECT_EQ(gui::GetGadgetItemText(kServoPanel, 1), "T62 2");
  EXPECT_FALSE(gui::IsGadgetHidden(kServoTab2Container));
  EXPECT_FALSE(gui::IsGadgetHidden(kServoCV178Frame));
  EXPECT_FALSE(gui::IsGadgetHidden(21780));
  EXPECT_TRUE(gui::IsGadgetHidden(1780)) << "the driving page's row gives way";
}

TEST_F(ServoTest, SoundDecoderCV178OnThisPage) {
  SetFamily(1);
  // The page is shown again after the family switch, before CV178 is filled.
  ShowPage(4, 0);
  Show(178, "77");
  EXPECT_EQ(gui::GetGadgetState(21780), 77);
  EXPECT_EQ(gui::GetGadgetText(21781), "77");
  Online();
  ASSERT_TRUE(gui::test::DragTrackBar(21780, 120));
  Dispatch();
  EXPECT_EQ(CV_Values[178], "120");
  EXPECT_EQ(gui::GetGadgetText(21781), "120");
  Enter(21781, "60");
  EXPECT_EQ(CV_Values[178], "60");
  EXPECT_EQ(Writes(), (Pairs{{178, 120}, {178, 60}}));
  Enter(21781, "300");
  EXPECT_EQ(CV_Values[178], "255") << "a spin cuts 256 and above to a byte";
}

TEST_F(ServoTest, SecondBankServosWriteThroughPaging) {
  // Second-bank gadgets are numbered 50000 + CV*10 + column, e.g. 52620 is CV262's trackbar and
  // 52621 its field. The fake station stores bank 2 from CV257 up, so CV262 lands at bank2[5].
  SetFamily(1);
  ShowPage(4, 1);
  FakeStation& fake = Online();
  ASSERT_TRUE(gui::test::DragTrackBar(52620, 99));
  Dispatch();
  EXPECT_EQ(Bank2(262), 99);
  EXPECT_EQ(gui::GetGadgetText(52621), "99");
  EXPECT_EQ(Bank2Writes(), (Pairs{{262, 99}}));
  EXPECT_EQ(fake.bank2[262 - 257], 99);
  EXPECT_EQ(fake.cv[262], 0) << "the first bank's CV262 is untouched";
  bool paged = false;
  for (const FakeTransfer& t : fake.log) paged = paged || (t.op == 'W' && t.cv == 31);
  EXPECT_TRUE(paged) << "the second bank is reached through CV31/CV32";

  Enter(52771, "300");
  EXPECT_EQ(Bank2(277), 255);
  EXPECT_EQ(gui::GetGadgetText(52771), "255");

  // A typed 300 is stored as 255, which no function entry maps to, so the combo shows 0. Entry 34
  // chosen for CV284 stores 95.
  Enter(52810, "300");
  EXPECT_EQ(Bank2(281), 255);
  EXPECT_EQ(gui::GetGadgetState(52811), 0);
  Choose(52841, 34);
  EXPECT_EQ(Bank2(284), 95);
  EXPECT_EQ(gui::GetGadgetText(52840), "95");
  EXPECT_EQ(Bank2Writes(), (Pairs{{262, 99}, {277, 255}, {281, 255}, {284, 95}}));

  // The text is replaced without leaving the field, so only Page_GetCVs can take it.
  ASSERT_TRUE(gui::test::ReplaceText(52661, "300"));
  Page_GetCVs();
  EXPECT_EQ(Bank2(266), 255) << "typed, not yet left: collected as a byte";

  // The value is set directly and the row is refreshed with Page_SetCV(282, 1). 113 selects entry
  // 49 in the second-bank combo.
  CV_Bank2_Values[282 - kBank2First] = 113;
  Page_SetCV(282, 1);
  EXPECT_EQ(gui::GetGadgetState(52821), 49);
}

TEST_F(ServoTest, TextThatIsNoNumberShowsAsZero) {
  SetFamily(1);
  // CV180 is skipped. Every other CV from 161 to 189 gets text that is no number, and collecting
  // must not overwrite that text.
  for (int cv = 161; cv <= 189; ++cv) {
    if (cv == 180) continue;
    Show(cv, "x7");
    Page_GetCVs();
    EXPECT_EQ(CV_Values[size_t(cv)], "x7") << "CV" << cv << ": an unedited text is kept";
  }
  // The gadgets read such text as 0: the fields show 0, the combos entry 0, and CV185's choice
  // option 1854, as for the value 0.
  EXPECT_EQ(gui::GetGadgetText(1621), "0");
  EXPECT_EQ(gui::GetGadgetText(1810), "0");
  EXPECT_EQ(gui::GetGadgetState(1811), 0);
  EXPECT_EQ(gui::GetGadgetText(1868), "0");
  EXPECT_EQ(gui::GetGadgetState(1860), 0);
  EXPECT_EQ(Page_ChosenOption(1851, 1854), 3);
}

TEST_F(ServoTest, BuildingReplacesNoGadget) {
  std::vector<std::string> log;
  // The hook is cleared right after Build, so later logging does not reach the local vector once
  // it is gone.
  gui::SetLogHook([&log](const std::string& line) { log.push_back(line); });
  Build(1);
  gui::SetLogHook(nullptr);
  for (const std::string& line : log)
    EXPECT_FALSE(line.find("gui: gadget") == 0 && line.find("replaced") != std::string::npos) << line;
  // The second-bank function combo 52811 must still exist after the build.
  EXPECT_TRUE(gui::IsGadget(52811));
}

}  // namespace
