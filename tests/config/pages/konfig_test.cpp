// The general configuration page: addresses, configuration bits, option CVs and
// the family variants, driven through the test driver.

#include "pages_fixture.h"

namespace {

// 3000 is 11 * 256 + 184, so collecting stores CV17 as 192 + 11 = 203 and CV18 as 184; only the
// CV29 bit is set at once.
TEST_F(PagesTest, LongAddressTypedAndChosenIsStoredOnlyByCollection) {
  FakeStation& fake = Online();
  Enter(180, "3000");
  Click(42951);
  EXPECT_EQ(CV_GetBit(29, 5), 1) << "the option sets the bit in the set";
  EXPECT_TRUE(fake.Writes().empty()) << "address gadgets never write by themselves";
  // Context events on the long address option and on field 10 stand for a forced write.
  Page_GadgetEvent(1, 42951, gui::TypeContext);   // the pop-up's write item
  Page_GadgetEvent(1, 10, gui::TypeContext);
  EXPECT_TRUE(fake.Writes().empty()) << "not even when forced";
  EXPECT_EQ(CV_Values[17], "0");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[17], "203");
  EXPECT_EQ(CV_Values[18], "184");
  EXPECT_EQ(CV_GetBit(29, 5), 1);
}

// Field 10's text reaches CV1 only through System_WriteAddressCVs, which writes CV1, 17, 18 and 29
// in that order with the values the set then holds.
TEST_F(PagesTest, AddressButtonWritesTheFourAddressCVsInOrder) {
  Online();
  Enter(10, "3");
  EXPECT_EQ(CV_Values[1], "3") << "defaults already hold 3";
  Enter(10, "45");
  EXPECT_NE(CV_Values[1], "45") << "typing into field 10 changes nothing yet";
  System_WriteAddressCVs();
  EXPECT_EQ(Writes(), (Pairs{{1, 45}, {17, int(CV_Value(17))}, {18, int(CV_Value(18))}, {29, int(CV_Value(29))}}));
}

// An address field holding more than its CVs can store shows what they hold
// once it is stored: when the field is left (consist, family-2 long address) or
// collected (loco long address, which its field alone never stores); typing
// alone stores nothing and shows the limit only.
TEST_F(PagesTest, AddressFieldsShowTheStoredAddress) {
  // Each case types a value above the field's limit, shown is that limit, and stored1/stored2 are
  // what cv1/cv2 hold after collecting.
  struct Case {
    int family, field;
    const char* typed;
    const char* shown;
    int cv1, cv2;
    const char* stored1;
    const char* stored2;
  } cases[] = {
      {0, 190, "13000", "12799", 19, 20, "99", "127"},
      {0, 180, "20000", "16383", 17, 18, "255", "255"},
      {2, 20670, "20000", "16383", 67, 68, "255", "255"},
  };
  // Consist 12799 is stored as CV20 127 (hundreds) and CV19 99; long 16383 is 63 * 256 + 255, so
  // CV17 is 192 + 63 = 255.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + std::string(" in ") + std::to_string(c.field));
    SetFamily(c.family);
    ShowPage(0, 0);
    Enter(c.field, c.typed);
    EXPECT_EQ(gui::GetGadgetText(c.field), c.shown);
    Page_GetCVs();
    EXPECT_EQ(gui::GetGadgetText(c.field), c.shown);
    EXPECT_EQ(CV_Values[size_t(c.cv1)], c.stored1);
    EXPECT_EQ(CV_Values[size_t(c.cv2)], c.stored2);
  }
}

// 127 still fits CV1 with bit 5 clear; 128 goes to CV17 192 (0 * 256 + 192) and CV18 128, with bit
// 5 set.
TEST_F(PagesTest, SetAddressPicksShortOrLong) {
  Konfig_Set_Address(127);
  EXPECT_EQ(CV_Values[1], "127");
  EXPECT_EQ(CV_GetBit(29, 5), 0);
  Konfig_Set_Address(128);
  EXPECT_EQ(CV_Values[17], "192");
  EXPECT_EQ(CV_Values[18], "128");
  EXPECT_EQ(CV_GetBit(29, 5), 1);
}

TEST_F(PagesTest, LongAndConsistAddressEncoding) {
  struct Case {
    std::string typed;
    std::string cv17, cv18;
  };
  // Zero stores 0 in both CVs without the 192 added to CV17; 20000 is clamped, so both CVs hold
  // 255.
  for (const Case& c : {Case{"3", "192", "3"}, Case{"0", "0", "0"}, Case{"20000", "255", "255"}}) {
    gui::SetGadgetText(180, c.typed);
    Page_GetCVs();
    EXPECT_EQ(CV_Values[17], c.cv17) << c.typed;
    EXPECT_EQ(CV_Values[18], c.cv18) << c.typed;
  }
  Online();
  // Unlike field 180, the consist field writes as soon as it is entered: 1234 is CV20 12 and CV19
  // 34; box 197 then adds 128 to CV19, giving 162, written as a third transfer.
  Enter(190, "1234");
  EXPECT_EQ(CV_Values[19], "34");
  EXPECT_EQ(CV_Values[20], "12");
  Click(197);
  EXPECT_EQ(CV_Values[19], "162");
  EXPECT_EQ(Writes(), (Pairs{{19, 34}, {20, 12}, {19, 162}}));
}

// With CV28 and CV29 at 0, ticking writes CV29 8 and then CV28 3, which ticks boxes 280 and 281;
// unticking writes only CV29.
TEST_F(PagesTest, Box293SetsCV28AndWritesBoth) {
  FakeStation& fake = Online();
  Show(28, "0");
  Show(29, "0");
  Click(293);
  EXPECT_EQ(CV_Values[28], "3");
  EXPECT_EQ(gui::GetGadgetState(280), 1);
  EXPECT_EQ(gui::GetGadgetState(281), 1);
  EXPECT_EQ(Writes(), (Pairs{{29, 8}, {28, 3}}));
  Click(293);
  EXPECT_EQ(CV_Values[28], "3") << "unchecking leaves CV28 alone";
  EXPECT_EQ(fake.Writes().size(), 3u);
}

// A live write of the configuration bits keeps the address kind the decoder
// has: choosing the long address is written only with the addresses (11161).
TEST_F(PagesTest, ConfigurationBitsDoNotSwitchTheDecoderToAnUnwrittenAddress) {
  // CV29 2 plus box 290's 1 plus the long address bit 32 gives 35 in the set, yet the live write
  // is 3; after the address write, 300 is 1 * 256 + 44, so CV17 is 193.
  FakeStation& fake = Online();
  Show(29, "2");
  Enter(180, "300");
  Click(42951);
  Click(290);
  EXPECT_EQ(CV_Values[29], "35") << "the set holds the chosen kind";
  ASSERT_EQ(Writes(), (Pairs{{29, 3}}));
  System_WriteAddressCVs();
  EXPECT_EQ(fake.cv[17], 193);
  EXPECT_EQ(fake.cv[29], 35);
  // Clearing the 2 from 35 gives 33, now written with bit 5 because the decoder holds the long
  // address.
  Click(291);
  EXPECT_EQ(Writes().back(), (std::pair<int, int>{29, 33})) << "now the decoder has the long address";
}

// 206 has bits 6 and 7 set (128 + 64); box 290 adds 1.
TEST_F(PagesTest, CV29BitsSixAndSevenSurviveShowAndCollect) {
  Show(29, "206");
  EXPECT_EQ(gui::GetGadgetText(11202), "T204 CV29 = 206");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[29], "206");
  Click(290);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[29], "207") << "an edited CV29 keeps bits 6 and 7 too";
}

// 67 is 2 * 32 + 3: the key code combo shows entry 4 and the upper combo entry 2; entries 1 and 7
// store 7 * 32 + 29 = 253.
TEST_F(PagesTest, KeyCodeCombos) {
  Show(155, "67");
  EXPECT_EQ(gui::GetGadgetState(1550), 4);
  EXPECT_EQ(gui::GetGadgetItemText(1550, 4), "T12733");
  EXPECT_EQ(gui::GetGadgetState(1555), 2);
  ASSERT_TRUE(gui::test::ChooseComboEntry(1550, 1));
  ASSERT_TRUE(gui::test::ChooseComboEntry(1555, 7));
  Dispatch();
  EXPECT_EQ(CV_Values[155], "253");
  EXPECT_EQ(gui::CountGadgetItems(1550), 31);
  EXPECT_EQ(gui::GetGadgetItemText(1550, 30), "MAN");
  EXPECT_EQ(gui::CountGadgetItems(1570), 30);
  Show(157, "30");
  EXPECT_EQ(gui::GetGadgetState(1570), -1) << "no MAN entry for CV157";
  Page_GetCVs();
  EXPECT_EQ(CV_Values[157], "30");
  // Code 31 shows no entry but is kept; 158 is 128 + 30, so the MAN entry 30 and box 1567 for bit
  // 7.
  Show(156, "31");
  EXPECT_EQ(gui::GetGadgetState(1560), -1) << "key code 31 stands for no entry";
  Page_GetCVs();
  EXPECT_EQ(CV_Values[156], "31");
  Show(156, "158");   // key code 30 (MAN) and bit 7
  EXPECT_EQ(gui::GetGadgetState(1560), 30);
  EXPECT_EQ(gui::GetGadgetState(1567), 1);
}

// In family 1, box 128 sets CV12 to 255, ticking and locking boxes 120 to 126; unticking gives
// 117, with 122 still locked and 120 free.
TEST_F(PagesTest, CV12AndCV124Rules) {
  ShowPage(0, 2);
  SetFamily(1);
  ShowPage(0, 2);
  Click(128);
  EXPECT_EQ(CV_Values[12], "255");
  for (int g : {120, 122, 124, 125, 126}) {
    EXPECT_EQ(gui::GetGadgetState(g), 1) << g;
    EXPECT_TRUE(gui::IsGadgetDisabled(g)) << g;
  }
  Click(128);
  EXPECT_EQ(CV_Values[12], "117");
  EXPECT_TRUE(gui::IsGadgetDisabled(122));
  EXPECT_FALSE(gui::IsGadgetDisabled(120));

  ShowPage(0, 0);
  // 24 is bits 3 and 4; neither box shows it, but show and collect keep the value; ticking 1243
  // and then 1244 leaves only bit 4, 16.
  Show(124, "24");
  EXPECT_EQ(gui::GetGadgetState(1243) + gui::GetGadgetState(1244), 0) << "bits 3 and 4 exclude each other";
  EXPECT_EQ(CV_Values[124], "24") << "the show keeps both";
  Page_GetCVs();
  EXPECT_EQ(CV_Values[124], "24");
  Click(1243);
  Click(1244);
  EXPECT_EQ(gui::GetGadgetState(1243), 0);
  EXPECT_EQ(CV_Values[124], "16");
}

// Each click or entry writes at once: CV144 7 plus 16 gives 23, CV154 gets 32, 300 in field 1531
// is clamped to 255 and moves trackbar 1530 too, and CV112 gets 128.
TEST_F(PagesTest, OptionCVsOfTab0) {
  Online();
  Show(144, "7");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[144], "7") << "bits 0..2 have no box and are kept";
  Click(1444);
  EXPECT_EQ(CV_Values[144], "23");
  EXPECT_EQ(gui::GetGadgetText(11313), "T737 CV144 = 23");
  Show(154, "0");
  Click(1545);
  EXPECT_EQ(CV_Values[154], "32");
  EXPECT_EQ(gui::GetGadgetText(11203), "T225 = 32");
  Enter(1531, "300");
  EXPECT_EQ(CV_Values[153], "255");
  EXPECT_EQ(gui::GetGadgetText(1531), "255");
  EXPECT_EQ(gui::GetGadgetState(1530), 255);
  Show(112, "0");
  Click(1128);
  EXPECT_EQ(CV_Values[112], "128");
  EXPECT_EQ(gui::GetGadgetText(11209), "CV112 = 128");
  EXPECT_EQ(Writes(), (Pairs{{144, 23}, {154, 32}, {153, 255}, {112, 128}}));
}

TEST_F(PagesTest, FamilyOnePinOptions) {
  SetFamily(1);
  ShowPage(0, 1);
  EXPECT_EQ(gui::GetGadgetText(2010), "Clock: T1188");
  EXPECT_EQ(gui::GetGadgetText(2018), "Data: T1191");
  EXPECT_EQ(gui::GetGadgetText(2036), "IN2: T1189");
  EXPECT_EQ(gui::test::ToolTipText(2013), CV_LabelVS(201) + " [0,4]");
  EXPECT_EQ(gui::test::ToolTipText(2046), CV_LabelVS(204) + " [0,2]");
  EXPECT_EQ(gui::GetGadgetItemText(kKonfigPanel, 2), "VS-T22");
  // First option rows of the four frames.
  const int firstRows[4][2] = {{2010, 20}, {2020, 130}, {2030, 245}, {2040, 360}};
  // In each frame, option 0 and option 5 share the first row's y; option 1 sits 14 pixels lower.
  for (const auto& row : firstRows) {
    EXPECT_EQ(gui::GadgetY(row[0]), row[1]) << row[0];
    EXPECT_EQ(gui::GadgetY(row[0] + 5), row[1]) << row[0] + 5;
    EXPECT_EQ(gui::GadgetY(row[0] + 1), row[1] + 14) << row[0] + 1;
  }
  // 24 is 8 + 16, which ticks boxes 2013 and 2016.
  Show(201, "24");
  EXPECT_EQ(gui::GetGadgetState(2013), 1);
  EXPECT_EQ(gui::GetGadgetState(2016), 1);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[201], "24");
  Show(201, "0");
  Click(2010);
  EXPECT_EQ(CV_Values[201], "41") << "first column 1, second column still the fourth option";
  Click(2037);
  EXPECT_EQ(CV_Values[203], "32");
  // After the change to family 0, collecting leaves CV201 at 41.
  SetFamily(0);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[201], "41") << "other families show no pin functions and keep the value";
}

// CV10 7 ticks option 20100 but is kept on collecting; clicking 20102 stores 2.
TEST_F(PagesTest, CV10OptionsForFamiliesOneAndTwo) {
  SetFamily(1);
  Show(10, "7");
  EXPECT_EQ(gui::GetGadgetState(20100), 1);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[10], "7") << "a value the options cannot show is kept";
  ShowPage(0, 2);
  Click(20102);
  EXPECT_EQ(CV_Values[10], "2");
}

TEST_F(PagesTest, FamilyVisibilityOfPage0) {
  struct Row {
    int gadget;
    bool shown[4];
  };
  // Each row lists for families 0 to 3 whether the gadget is shown; 11159 is hidden offline in
  // every family.
  const Row rows[] = {
      {11451, {true, true, true, false}},   {11452, {true, true, true, false}},
      {11453, {true, true, true, false}},   {11454, {true, false, true, false}},
      {11455, {false, true, false, false}}, {11456, {true, false, false, false}},
      {11457, {false, true, false, false}}, {11828, {false, true, false, false}},
      {287, {false, true, false, false}},   {207, {false, false, true, false}},
      {12071, {true, true, true, false}},   {12073, {true, true, true, false}},
      {21120, {false, false, true, false}}, {20640, {false, false, true, false}},
      {20671, {false, false, true, false}}, {11159, {false, false, false, false}},
  };
  for (int family = 0; family < 4; ++family) {
    SetFamily(family);
    for (const Row& r : rows) EXPECT_EQ(!gui::IsGadgetHidden(r.gadget), r.shown[family]) << r.gadget << " family " << family;
    EXPECT_EQ(gui::GetGadgetItemText(kKonfigPanel, 2), family == 1 ? "VS-T22" : "");
  }
}

// CV112 bit 5 (32) ticks 21121; 1000 is 3 * 256 + 232, written as CV67 195 and CV68 232; clicking
// 21120 clears bit 5.
TEST_F(PagesTest, FamilyTwoAddressGadgets) {
  Online();
  CV_SetValue(112, 32);
  CV_SetLongAddress(67, 68, 300);
  CV_SetValue(64, 5);
  SetFamily(2);
  EXPECT_EQ(gui::GetGadgetState(21121), 1);
  EXPECT_EQ(gui::GetGadgetText(20670), "300");
  EXPECT_EQ(gui::GetGadgetText(20640), "5");
  EXPECT_FALSE(gui::IsGadgetHidden(11159)) << "shown while online";
  Enter(20670, "1000");
  EXPECT_EQ(CV_GetLongAddress(67, 68), 1000);
  EXPECT_EQ(Writes(), (Pairs{{67, 195}, {68, 232}}));
  Click(21120);
  EXPECT_EQ(CV_GetBit(112, 5), 0);
}

// 3 plus box 3935's 32 gives 35; 10 plus 4 gives 14; box 1616 sets CV161 bit 3.
TEST_F(PagesTest, SusiAndInterfaceBits) {
  ShowPage(0, 1);
  Show(393, "3");
  Show(394, "10");
  Click(3935);
  EXPECT_EQ(CV_Values[393], "35") << "bits without a box are kept";
  Click(3942);
  EXPECT_EQ(CV_Values[394], "14");
  Click(1616);
  EXPECT_EQ(CV_GetBit(161, 3), 1);
}

}  // namespace

namespace {

// The script switches of CV843 (scripts 9..16) belong to sound decoders: in any
// other family a user cannot tick them, and where they can, a tick is stored.
TEST_F(PagesTest, CV843BoxesShowTheStoredBitOrCannotBeUsed) {
  // CV843 is 5 in each family; box 8430 + b stands for bit b.
  for (int family : {0, 1, 2, 3}) {
    SCOPED_TRACE("family " + std::to_string(family));
    SetFamily(family);
    Show(843, "5");
    ShowPage(0, 6);
    for (int b = 0; b < 8; ++b) {
      const int box = 8430 + b;
      // Unreachable returns a non-empty text for a box a user cannot tick; only family 1 may have
      // none.
      if (!gui::test::Unreachable(box).empty()) {
        EXPECT_NE(family, 1) << box;
        continue;
      }
      EXPECT_EQ(family, 1) << box << " can be ticked";
      // The first click must show the bit as the set then stores it; the second click undoes it,
      // so CV843 ends at 5 again.
      Click(box);
      EXPECT_EQ(gui::GetGadgetState(box), (CV_Value(843) >> b) & 1) << box;
      Click(box);
    }
    EXPECT_EQ(CV_Values[843], "5");
  }
}

}  // namespace
