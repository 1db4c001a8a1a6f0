// The function-mapping page driven as a user does (its DEFAULT buttons through the
// main window's dispatch): key rows, both matrices,
// the CV152 greying, consist bits with CV97, output blocks, brightness rows
// and the DEFAULT buttons.

#include "support/test_paths.h"
#include "app/dispatch.h"
#include "config/pages/mapping.h"
#include "config/pages/pages_fixture.h"

namespace {

// Fixture on PagesTest whose helpers work gadgets as a user does and then route the resulting
// events through Dispatch_Gadget, so each assertion sees what the main window's handling stored in
// CV_Values.
class MappingTest : public PagesTest {
 protected:
  // Every queued gadget event goes where the main loop sends it (buttons included).
  void DispatchAll() {
    // Pump first so the driver's queued input becomes window events; a zero timeout then drains
    // them without blocking, stopping at the first None, and any event that is not a gadget event
    // is read and dropped.
    gui::test::Pump();
    for (;;) {
      const gui::Event e = gui::WaitWindowEvent(0);
      if (e.kind == gui::EventKind::None) break;
      if (e.kind == gui::EventKind::Gadget) Dispatch_Gadget(e);
    }
  }
  // Chooses from the open list; the driver cannot click into the list of a
  // narrow combo, so there the user's arrow keys step to the entry.
  void Choose(int combo, int entry) {
    if (!gui::test::ChooseComboEntry(combo, entry)) {
      // The guard caps the arrow-key walk at 40 presses, each moving one entry towards the target,
      // so a combo that never gets there fails the assertion below instead of looping.
      for (int guard = 0; guard < 40 && gui::GetGadgetState(combo) != entry; ++guard) {
        const int key = gui::GetGadgetState(combo) < entry ? gui::KeyDown : gui::KeyUp;
        ASSERT_TRUE(gui::test::PressKeyInGadget(combo, key)) << combo;
      }
      ASSERT_EQ(gui::GetGadgetState(combo), entry) << combo;
    }
    // Dispatch runs only after the entry is reached, so the page handles the final state once,
    // whether the list or the keys got there.
    DispatchAll();
  }
  void Press(int gadget) {
    ASSERT_TRUE(gui::test::Click(gadget)) << gadget;
    DispatchAll();
  }
  bool Hidden(int gadget) { return gui::IsGadgetHidden(gadget); }
};

// ------------------------------------------------------------ key rows

TEST_F(MappingTest, KeyRowsComposeTheirValueFromEntryDirectionAndInversion) {
  // Page 2, tab 0 holds the key rows; a row's gadgets are numbered from its CV times ten, with the
  // combo at +0, the direction options at +1 to +3 and INV at +4.
  ShowPage(2, 0);
  struct Case {
    int cv, entry, option, inv;   // option 0 both directions, 1 FW, 2 RV
    const char* value;
    int shownEntry;
  };
  const Case cases[] = {
      {405, 29, 1, 0, "58", 29},    // F0 forward only
      {405, 3, 2, 1, "161", 3},     // F3 reverse only, inverted
      {405, 0, 0, 1, "105", 5},     // "1:1" inverted reads back as F5 inverted
      {400, 0, 0, 1, "129", 29},    // F0's own function is 29
      {406, 28, 0, 0, "28", 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CV" + std::to_string(c.cv) + " = " + c.value);
    // For CV405, g is 4050, so option 2 (RV) presses 4053 and INV presses 4054.
    const int g = c.cv * 10;
    // Show with "0" resets the row before each case, so the composed value depends only on this
    // case's gadgets.
    Show(c.cv, "0");
    if (c.entry != 0) Choose(g, c.entry);
    if (c.option != 0) Press(g + 1 + c.option);
    if (c.inv) Press(g + 4);
    EXPECT_EQ(CV_Values[size_t(c.cv)], c.value);
    // shownEntry may differ from entry: the third case picks entry 0 with INV and reads back as
    // entry 5, so the row shows what the stored value decodes to, not what was clicked.
    EXPECT_EQ(gui::GetGadgetState(g), c.shownEntry);
    EXPECT_EQ(gui::GetGadgetState(g + 4), c.inv);
  }
  // "1:1" without INV is 0 whatever direction was chosen before; the options hide.
  Show(405, "0");
  Choose(4050, 3);
  Press(4053);
  EXPECT_EQ(CV_Values[405], "61");
  Choose(4050, 0);
  EXPECT_EQ(CV_Values[405], "0");
  EXPECT_TRUE(Hidden(4051) && Hidden(4053));
  EXPECT_FALSE(Hidden(4054)) << "INV stays";
  // Entries 30 and 31 are 254 and 255: options and INV hide.
  Choose(4050, 30);
  EXPECT_EQ(CV_Values[405], "254");
  EXPECT_TRUE(Hidden(4051) && Hidden(4052) && Hidden(4053) && Hidden(4054));
  // Showing 255 checks the reverse direction: the stored value selects entry 31.
  Show(405, "255");
  EXPECT_EQ(gui::GetGadgetState(4050), 31);
}

TEST_F(MappingTest, KeyValuesWithoutAnEntryShowNoSelectionAndSurvive) {
  ShowPage(2, 0);
  for (const char* value : {"88", "89", "99", "188", "253"}) {
    SCOPED_TRACE(value);
    Show(413, value);
    EXPECT_EQ(gui::GetGadgetState(4130), -1);
    // Page_GetCVs collects the page back into the set; a value without an entry must not be
    // replaced by the empty combo's state.
    Page_GetCVs();
    EXPECT_EQ(CV_Values[413], value);
    Press(4132);   // another gadget of the row changes nothing it cannot show
    EXPECT_EQ(CV_Values[413], value);
  }
}

// ------------------------------------------------------------ matrix CV33..46

TEST_F(MappingTest, MatrixLayoutFollowsCV61AndTheFamily) {
  ShowPage(2, 0);
  Show(41, "1");
  Show(61, "0");
  EXPECT_EQ(gui::GadgetX(410), 647) << "shifted: bit 0 of CV41 is output 6";
  Show(61, "97");
  EXPECT_EQ(gui::GadgetX(410), 827) << "unshifted: output 0";
  EXPECT_EQ(gui::GetGadgetText(11229), "8 " + Lang(786));
  // A CV61 of 5 lays out as 0: 610 is ticked and the boxes sit shifted at 647, while the set keeps
  // 5.
  Show(61, "5");
  EXPECT_EQ(CV_Values[61], "5") << "the show chooses the 0 option and keeps the value";
  EXPECT_EQ(gui::GetGadgetState(610), 1);
  EXPECT_EQ(gui::GadgetX(410), 647);

  SetFamily(3);
  Show(61, "97");
  EXPECT_EQ(CV_Values[61], "97");
  EXPECT_EQ(gui::GadgetX(410), 827);

  // In family 2 the columns rotate: output 0 reads bit 2 and output 6 reads bit 0, so pressing 410
  // on a CV41 of 1 adds 4 and stores 5.
  SetFamily(2);
  Show(41, "4");
  EXPECT_EQ(gui::GetGadgetState(410), 1) << "the output-0 column shows bit 2";
  Show(41, "1");
  EXPECT_EQ(gui::GetGadgetState(416), 1) << "the output-6 column shows bit 0";
  Press(410);   // box of output 0 is bit 2
  EXPECT_EQ(CV_Values[41], "5");
}

TEST_F(MappingTest, ChoosingTheLayoutStoresCV61AndMovesTheBoxes) {
  ShowPage(2, 0);
  // 611 stores 97 and moves CV37's first box to 827, 610 stores 0 and moves it to 737, and label
  // 11229 changes its count with the layout.
  Press(611);
  EXPECT_EQ(CV_Values[61], "97");
  EXPECT_EQ(gui::GadgetX(370), 827);
  EXPECT_EQ(gui::GetGadgetText(11229), "8 " + Lang(786));
  Press(610);
  EXPECT_EQ(CV_Values[61], "0");
  EXPECT_EQ(gui::GadgetX(370), 737);
  EXPECT_EQ(gui::GetGadgetText(11229), "14 " + Lang(786));
}

TEST_F(MappingTest, CV152GreysOutputs4And5AndOutput10OnlyWhenShifted) {
  ShowPage(2, 0);
  struct Case {
    int family;
    const char* cv61;
    std::vector<int> grey, usable;
  };
  // Each case lists the gadgets a CV152 of 192 (bits 6 and 7) greys and the neighbours it must
  // leave usable; the lists differ by family and CV61 because the layout decides which boxes stand
  // for the greyed outputs.
  const Case cases[] = {
      {0, "0", {334, 335, 371, 372, 377, 414, 464}, {374, 375, 415, 336}},
      {0, "97", {334, 335, 374, 375, 414, 415, 464, 465}, {377, 371, 372}},
      {2, "0", {344, 374, 375, 414, 415}, {377, 371}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("family " + std::to_string(c.family) + " CV61 " + c.cv61);
    SetFamily(c.family);
    Show(61, c.cv61);
    Show(152, "192");
    for (int g : c.grey) EXPECT_TRUE(gui::IsGadgetDisabled(g)) << g;
    for (int g : c.usable) EXPECT_FALSE(gui::IsGadgetDisabled(g)) << g;
    // Clearing CV152 must lift the grey again, so every gadget greyed above is checked enabled.
    Show(152, "0");
    for (int g : c.grey) EXPECT_FALSE(gui::IsGadgetDisabled(g)) << g;
  }
}

TEST_F(MappingTest, CV152BoxesSetTheirBitAndGreyAtOnce) {
  ShowPage(2, 0);
  // 1527 toggles bit 7 and 1526 bit 6: 1 + 128 = 129, plus 64 = 193, and 1527 again clears bit 7
  // to give 65; each press greys or ungreys at once, without a new Show.
  Show(152, "1");
  Press(1527);
  EXPECT_EQ(CV_Values[152], "129");
  EXPECT_TRUE(gui::IsGadgetDisabled(377));
  Press(1526);
  EXPECT_EQ(CV_Values[152], "193");
  EXPECT_TRUE(gui::IsGadgetDisabled(334));
  Press(1527);
  EXPECT_EQ(CV_Values[152], "65");
  EXPECT_FALSE(gui::IsGadgetDisabled(377));
}

TEST_F(MappingTest, TypedNumbersAbove255) {
  ShowPage(2, 0);
  // A typed 300 stores and shows 0 in fields 338 and 219, whereas field 20698 on the second matrix
  // holds it at 255.
  Enter(338, "300");
  EXPECT_EQ(CV_Values[33], "0");
  EXPECT_EQ(gui::GetGadgetText(338), "0");
  Enter(219, "300");
  EXPECT_EQ(CV_Values[21], "0");
  // 129 is bits 0 and 7, shown in boxes 210 and 217.
  Enter(219, "129");
  EXPECT_EQ(gui::GetGadgetState(210), 1);
  EXPECT_EQ(gui::GetGadgetState(217), 1);
  SetFamily(2);
  ShowPage(2, 1);
  Enter(20698, "300");
  EXPECT_EQ(CV_Values[69], "255");
  EXPECT_EQ(gui::GetGadgetText(20698), "255");
}

TEST_F(MappingTest, SecondMatrixShiftsItsRows) {
  SetFamily(2);
  ShowPage(2, 1);
  // The second matrix rotates by three: bit 0 of CV73 shows under output 3, and output 0's box
  // adds bit 5, so 1 becomes 33 in both the set and the value field.
  Show(73, "1");
  EXPECT_EQ(gui::GetGadgetState(20733), 1) << "bit 0 of CV73 is output 3";
  Press(20730);   // output 0 of CV73 is bit 5
  EXPECT_EQ(CV_Values[73], "33");
  EXPECT_EQ(gui::GetGadgetText(20738), "33");
}

// ------------------------------------------------------------ consist bits and CV97

TEST_F(MappingTest, CV97ClearsTheConsistBitOfItsKeyAndWritesBoth) {
  ShowPage(2, 0);
  // Online makes the fake station record writes; Writes() returns each written CV and value in
  // order.
  FakeStation& fake = Online();
  (void)fake;
  Show(21, "255");
  // Entry 3 clears bit 2 of CV21 (255 - 4 = 251), updates box 212 and field 219, and CV97 is
  // written before CV21.
  Choose(970, 3);
  EXPECT_EQ(CV_Values[21], "251");
  EXPECT_EQ(gui::GetGadgetState(212), 0);
  EXPECT_EQ(gui::GetGadgetText(219), "251");
  EXPECT_EQ(Writes(), (Pairs{{97, 3}, {21, 251}}));
  Show(21, "0");
  Choose(970, 5);   // the key's consist bit is clear already: CV97 alone
  EXPECT_EQ(Writes(), (Pairs{{97, 3}, {21, 251}, {97, 5}}));

  struct Case {
    int entry;
    const char* cv22;
  };
  // Entry 20 clears bit 7 of CV22 (127), entry 10 clears bit 3 (247), and entry 0 clears nothing.
  for (const Case& c : {Case{20, "127"}, Case{10, "247"}, Case{0, "255"}}) {
    SCOPED_TRACE(c.entry);
    Show(22, "255");
    Choose(970, c.entry);
    EXPECT_EQ(CV_Values[22], c.cv22);
  }
}

TEST_F(MappingTest, FunctionDecodersLoseCV22Bits6And7AndSeeTheSecondMatrix) {
  // The value is set before SetFamily, so the family change is what shows a CV22 of 255.
  CV_Values[22] = "255";
  SetFamily(2);
  EXPECT_EQ(CV_Values[22], "255") << "the show keeps bits 6 and 7";
  EXPECT_TRUE(gui::IsGadgetDisabled(227)) << "bit 7 is shown, not used";
  ShowPage(2, 0);
  Press(220);   // an edit of the row drops them
  // Pressing 220 toggles bit 0 off, and the edit drops bits 6 and 7: 255 - 1 - 64 - 128 = 62.
  EXPECT_EQ(CV_Values[22], "62");
  EXPECT_TRUE(Hidden(11458));
  EXPECT_TRUE(Hidden(970));
  EXPECT_FALSE(Hidden(11461));
  // In family 2 the panel's second tab is named from texts 707 and 116; family 3 leaves that tab's
  // text empty.
  EXPECT_EQ(gui::GetGadgetItemText(kMappingPanel, 1), Lang(707) + " " + Lang(116));
  EXPECT_EQ(gui::GetGadgetText(11229), Lang(493));
  SetFamily(3);
  EXPECT_TRUE(Hidden(11459) && Hidden(11462) && Hidden(11461));
  EXPECT_EQ(gui::GetGadgetItemText(kMappingPanel, 1), "");
}

// ------------------------------------------------------------ output blocks

TEST_F(MappingTest, OutputBlockGadgetsComposeTheirCVs) {
  ShowPage(2, 2);
  // Code 14 selects output 0 in 4320; choosing entry 2 there and entry 7 in 4327 must compose 239.
  Show(432, "14");
  EXPECT_EQ(gui::GetGadgetState(4320), 1) << "code 14 is output 0";
  Choose(4320, 2);
  Choose(4327, 7);
  EXPECT_EQ(CV_Values[432], "239");

  // With 255 the key is unused, so box 4318 is ticked and 4310 shows entry 0; choosing 5 leaves
  // 255 until 4318 is pressed, which composes 4 from the row's gadgets.
  Show(431, "255");
  EXPECT_EQ(gui::GetGadgetState(4318), 1);
  EXPECT_EQ(gui::GetGadgetState(4310), 0) << "the second key shows \"--\"";
  Choose(4310, 5);
  EXPECT_EQ(CV_Values[431], "255") << "still not used";
  Press(4318);
  EXPECT_EQ(CV_Values[431], "4") << "the second key from its gadgets";

  Show(430, "29");
  EXPECT_EQ(gui::GetGadgetState(4300), 1) << "function 29 is F0";
  // Entry 1 of 4307 adds 128: 29 + 128 = 157.
  Choose(4307, 1);
  EXPECT_EQ(CV_Values[430], "157");
}

TEST_F(MappingTest, BlockBitsWithoutGadgetsAndKeysWithoutEntriesSurvive) {
  ShowPage(2, 2);
  Show(436, "62");    // key 30 and bit 5
  Show(438, "16");    // bit 4 of an output CV
  EXPECT_EQ(gui::GetGadgetState(4360), -1);
  // Entry 1 of 4387 adds 32 to 16 (48), and entry 1 of 4367 adds 128 to 62 (190); both keep bits
  // no gadget shows and a key no entry names, also through a Page_GetCVs collect.
  Choose(4387, 1);
  EXPECT_EQ(CV_Values[438], "48");
  Choose(4367, 1);
  EXPECT_EQ(CV_Values[436], "190");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[436], "190");
  EXPECT_EQ(CV_Values[438], "48");
}

TEST_F(MappingTest, AnyCVOfABlockShowsTheWholeBlockAndAChangeWritesOnlyItsOwnCV) {
  ShowPage(2, 2);
  Online();
  CV_Values[802] = "15";   // read from the decoder by a pop-up read of CV B+2
  // Page_SetCV shows the one CV, and combo 8020 reflects its 15 as entry 2.
  Page_SetCV(802, 0);
  EXPECT_EQ(gui::GetGadgetState(8020), 2);
  CV_Values[804] = "99";   // held in the set, not yet shown
  // Choosing 3 in 8000 stores 2 in CV800 and writes only that pair; CV802 and CV804 keep their
  // values.
  Choose(8000, 3);
  EXPECT_EQ(CV_Values[800], "2");
  EXPECT_EQ(CV_Values[802], "15");
  EXPECT_EQ(CV_Values[804], "99") << "only the gadget's own CV is stored";
  EXPECT_EQ(Writes(), (Pairs{{800, 2}}));
}

TEST_F(MappingTest, FamilyTwoShowsTheFlagOfBlocks1To13Only) {
  SetFamily(2);
  ShowPage(2, 2);
  // 64 is bit 6, shown by flag box 4306 in family 2, while block 14's flag 8006 stays hidden;
  // pressing 4306 clears CV430 to 0.
  Show(430, "64");
  EXPECT_FALSE(Hidden(4306));
  EXPECT_EQ(gui::GetGadgetState(4306), 1);
  EXPECT_TRUE(Hidden(8006));
  Press(4306);
  EXPECT_EQ(CV_Values[430], "0");
  SetFamily(0);
  EXPECT_TRUE(Hidden(4306));
}

TEST_F(MappingTest, BlockBaseCVs) {
  const std::pair<int, int> cases[] = {{1, 430}, {13, 502}, {14, 800}, {17, 818}, {0, 430}, {18, 430}};
  // Blocks lie six CVs apart: block 13 is 430 + 12 x 6 = 502 and block 17 is 800 + 3 x 6 = 818; 0
  // and 18 fall outside 1..17 and give 430.
  for (const auto& [n, base] : cases) EXPECT_EQ(Mapping_BlockBaseCV(n), base) << n;
}

// ------------------------------------------------------------ CV508..512 and DEFAULT

TEST_F(MappingTest, BrightnessRowsKeepTheirThreeBits) {
  ShowPage(2, 2);
  Show(508, "13");   // 1 x 8 + bits 0 and 2
  EXPECT_EQ(gui::GetGadgetState(5080), 1);
  EXPECT_EQ(gui::GetGadgetState(5085), 1);
  EXPECT_EQ(gui::GetGadgetState(5087), 1);
  // The track bar keeps the three low bits: 20 x 8 + 5 = 165; the typed 40 is held at 31, so 31 x
  // 8 + 5 = 253; 5086 then sets bit 1, giving 253 + 2 = 255.
  ASSERT_TRUE(gui::test::DragTrackBar(5080, 20));
  DispatchAll();
  EXPECT_EQ(CV_Values[508], "165");
  Enter(5081, "40");
  EXPECT_EQ(CV_Values[508], "253") << "the spin holds at most 31";
  EXPECT_EQ(gui::GetGadgetText(5081), "31");
  Press(5086);
  EXPECT_EQ(CV_Values[508], "255");
}

TEST_F(MappingTest, DefaultButtonsShowEveryCVTheySet) {
  ShowPage(2, 2);
  Show(430, "5");
  Show(508, "77");
  Online();
  // 11156 is tab 2's DEFAULT; its gadgets must show the new CVs without a Show, and although
  // online nothing goes to the station, as the last check confirms.
  Press(11156);
  EXPECT_EQ(CV_Values[430], "0");
  EXPECT_EQ(gui::GetGadgetState(4300), 0);
  EXPECT_EQ(CV_Values[508], "0");
  EXPECT_EQ(gui::GetGadgetText(5081), "0");
  EXPECT_EQ(gui::GetGadgetState(5085), 0);
  ShowPage(2, 0);
  Show(33, "0");
  Press(11154);
  // Only field and set are compared, since the default value itself is not fixed here.
  EXPECT_EQ(gui::GetGadgetText(338), CV_Values[33]);
  SetFamily(2);
  ShowPage(2, 1);
  Show(69, "0");
  Show(83, "0");
  Press(11155);
  EXPECT_EQ(gui::GetGadgetText(20698), CV_Values[69]);
  EXPECT_EQ(gui::GetGadgetState(20690), int(CV_Value(69) & 1));
  EXPECT_TRUE(Writes().empty()) << "DEFAULT writes nothing";
}

// ------------------------------------------------------------ any text

TEST_F(MappingTest, AnyTextInAnyCVShowsInEveryFamily) {
  // Texts that are not plain byte numbers must not break the show in families 0 to 3; "abc" reads
  // as 0, so combos show entry 0 and box 410 is clear.
  for (int family = 0; family < 4; ++family) {
    SCOPED_TRACE(family);
    for (const char* text : {"abc", "-5", "999", "", "12x"}) {
      for (int cv : {13, 22, 33, 41, 61, 69, 97, 152, 399, 405, 430, 431, 432, 508, 800, 823, 840})
        CV_Values[size_t(cv)] = text;
      SetFamily(family);
      if (std::string(text) == "abc") {
        EXPECT_EQ(gui::GetGadgetState(4050), 0) << "reads 0: \"1:1\"";
        EXPECT_EQ(gui::GetGadgetState(4300), 0);
        EXPECT_EQ(gui::GetGadgetState(410), 0);
      }
    }
  }
}

// ------------------------------------------------------------ pictures

TEST_F(MappingTest, ScreenshotsOfEveryTab) {
  // One picture per family and tab goes into WVT_PICTURE_DIR; a failed grab fails the test while
  // the loop goes on.
  for (int family : {0, 1, 2}) {
    SetFamily(family);
    for (int tab = 0; tab < 3; ++tab) {
      ShowPage(2, tab);
      const std::string path = std::string(WVT_PICTURE_DIR) + "/page2_tab" + std::to_string(tab) + "_family" +
                               std::to_string(family) + ".png";
      EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
    }
  }
  gui::SetGadgetAttribute(11953, gui::AttrScrollY, 2254);   // blocks 14..17
  gui::test::Pump();
  EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, std::string(WVT_PICTURE_DIR) + "/page2_tab2_end_family2.png"));
}

}  // namespace
