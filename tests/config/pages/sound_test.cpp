// The sound page's first three tabs: value and volume rows with their limits,
// the composite CVs 268, 313, 346 and 386, the key combos, the boxes shared
// with other pages and what a change writes to the decoder.

#include "pages_fixture.h"

namespace {

// Fixture for the sound page: family 1 and page 5, tab 0 are set before each test; a test that
// needs another tab switches with ShowPage.
class SoundTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    SetFamily(1);
    ShowPage(5, 0);
  }

  // Dispatch runs the page's event handling for the chosen entry, so CV_Values holds the new value
  // when the test reads it.
  void Choose(int combo, int entry) {
    ASSERT_TRUE(gui::test::ChooseComboEntry(combo, entry));
    Dispatch();
  }

  static std::string Text(int gadget) { return gui::GetGadgetText(gadget); }
  static int State(int gadget) { return gui::GetGadgetState(gadget); }
};

// Item 0 maps to 0 and item 1 to 29; from item 2 on, an item stands for its number minus one (2 to
// 1, 6 to 5, 29 to 28). Values outside 0..29 have no item and give -1.
TEST(SoundF0Keys, ItemsAndValuesMapBothWays) {
  const std::pair<int, long> pairs[] = {{0, 0}, {1, 29}, {2, 1}, {6, 5}, {29, 28}};
  for (const auto& [item, value] : pairs) {
    EXPECT_EQ(Sound_F0KeyValue(item), value) << "item " << item;
    EXPECT_EQ(Sound_F0KeyItem(value), item) << "value " << value;
  }
  for (long value : {-1L, 30L, 100L, 255L, 100000L}) EXPECT_EQ(Sound_F0KeyItem(value), -1) << value;
}

TEST_F(SoundTest, ValueRowsAreCutToTheirLimit) {
  struct Case {
    int cv;
    const char* typed;
    const char* stored;
  };
  // A row's gadget id is its CV times ten. A typed number above the row's limit is stored and
  // shown as the limit: 300 becomes 255 on CV273, 25 and 21 become 20. CV273 lies on tab 0, the
  // others on tab 1.
  const Case cases[] = {{273, "300", "255"}, {340, "25", "20"}, {375, "21", "20"}, {829, "7", "7"}};
  for (const Case& c : cases) {
    ShowPage(5, c.cv == 273 ? 0 : 1);
    Enter(c.cv * 10, c.typed);
    EXPECT_EQ(CV_Values[size_t(c.cv)], c.stored) << "CV" << c.cv;
    EXPECT_EQ(Text(c.cv * 10), c.stored) << "CV" << c.cv;
  }
  Show(340, "50");
  EXPECT_EQ(Text(3400), "20") << "the row shows its limit";
  EXPECT_EQ(CV_Values[340], "50") << "and keeps the value until it is edited";
  Page_GetCVs();
  EXPECT_EQ(CV_Values[340], "50");
}

TEST_F(SoundTest, VolumeRowsFollowSliderAndSpin) {
  ASSERT_TRUE(gui::test::DragTrackBar(2750, 90));
  Dispatch();
  EXPECT_EQ(CV_Values[275], "90");
  EXPECT_EQ(Text(2751), "90");
  Enter(2761, "300");
  EXPECT_EQ(CV_Values[276], "255");
  EXPECT_EQ(State(2760), 255);
  Enter(3761, "300");
  EXPECT_EQ(CV_Values[376], "255") << "an edit stores a byte, CV376 as every volume";
  EXPECT_EQ(Text(3761), "255");
  EXPECT_EQ(State(3760), 255);
  Show(376, "300");
  EXPECT_EQ(State(3760), 255);
  EXPECT_EQ(CV_Values[376], "300") << "a show keeps the value";
}

TEST_F(SoundTest, CV346OptionsAndBox) {
  // 6 is binary 110. Its low two bits (2) pick option 3462, and bit 2 (4) ticks box 3463. Clicking
  // option 3460 clears the low bits: 6 becomes 4.
  Show(346, "6");
  EXPECT_EQ(State(3462), 1);
  EXPECT_EQ(State(3463), 1);
  Click(3460);
  EXPECT_EQ(CV_Values[346], "4");
  Show(346, "7");
  for (int g : {3460, 3461, 3462}) EXPECT_EQ(State(g), 0) << "no option stands for 3";
  EXPECT_EQ(State(3463), 1);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[346], "7");
  // 203 has bit 2 clear, so ticking 3463 adds 4 and gives 207.
  Show(346, "203");   // bits 3..7 have no gadget: a change keeps them
  Click(3463);
  EXPECT_EQ(CV_Values[346], "207");
}

TEST_F(SoundTest, CV313KeyAndHundred) {
  Show(313, "105");
  EXPECT_EQ(State(3130), 5);
  EXPECT_EQ(State(3138), 1);
  Show(313, "100");
  EXPECT_EQ(State(3130), -1);
  EXPECT_EQ(State(3138), 0);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[313], "100");
  Click(3138);
  EXPECT_EQ(CV_Values[313], "200") << "an unshown key part is kept";
  // 3 plus the hundred box gives 103. Choosing entry 7 then replaces the key part and keeps the
  // hundred, giving 107.
  Show(313, "3");
  Click(3138);
  EXPECT_EQ(CV_Values[313], "103");
  Choose(3130, 7);
  EXPECT_EQ(CV_Values[313], "107");
}

TEST_F(SoundTest, KeyCombos) {
  // CV396 uses the same item mapping as the F0 keys: 29 shows as item 1, and item 6 stores 5.
  // CV345 shows values up to 28 directly, so 29 has no entry.
  Show(396, "29");
  EXPECT_EQ(gui::GetGadgetItemText(3960, State(3960)), gui::GetGadgetItemText(3960, 1));
  EXPECT_EQ(State(3960), 1);
  Choose(3960, 0);
  EXPECT_EQ(CV_Values[396], "0");
  Choose(3970, 6);
  EXPECT_EQ(CV_Values[397], "5");
  Show(397, "40");
  EXPECT_EQ(State(3970), -1);
  Show(345, "28");
  EXPECT_EQ(State(3450), 28);
  Show(345, "29");
  EXPECT_EQ(State(3450), -1);
  Choose(3560, 4);
  EXPECT_EQ(CV_Values[356], "4");
  Show(835, "33");
  EXPECT_EQ(State(8350), -1);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[835], "33");
  Choose(8350, 32);
  EXPECT_EQ(CV_Values[835], "32");
}

TEST_F(SoundTest, CV386SliderSpinAndBit3) {
  // 13 is binary 1101. Its low three bits (5) go to the slider and spin, and bit 3 to box 3863.
  // Clearing the box gives 5; dragging to 7 and then ticking the box gives 7 + 8 = 15.
  Show(386, "13");
  EXPECT_EQ(State(3860), 5);
  EXPECT_EQ(Text(3861), "5");
  EXPECT_EQ(State(3863), 1);
  Click(3863);
  EXPECT_EQ(CV_Values[386], "5");
  ASSERT_TRUE(gui::test::DragTrackBar(3860, 7));
  Dispatch();
  EXPECT_EQ(CV_Values[386], "7");
  EXPECT_EQ(Text(3861), "7");
  Click(3863);
  EXPECT_EQ(CV_Values[386], "15");
  Show(386, "3");
  EXPECT_EQ(State(3863), 0);
}

TEST_F(SoundTest, CV268SpinAndBoxes) {
  ShowPage(5, 2);
  // 200 is binary 11001000. Its bits 0..5 hold 8 and bits 6 and 7 are set. Clearing bit 6 gives
  // 136, and typing 5 gives 128 + 5 = 133.
  Show(268, "200");
  EXPECT_EQ(Text(2680), "8");
  EXPECT_EQ(State(2686), 1);
  EXPECT_EQ(State(2687), 1);
  Click(2686);
  EXPECT_EQ(CV_Values[268], "136");
  Enter(2680, "5");
  EXPECT_EQ(CV_Values[268], "133");
  Enter(2680, "100");
  EXPECT_EQ(CV_Values[268], "191") << "the spin holds bits 0..5: a larger number is held at 63";
  EXPECT_EQ(Text(2680), "63");
  Show(268, "");
  EXPECT_EQ(Text(2680), "");
  Click(2687);
  EXPECT_EQ(CV_Values[268], "128") << "a box edits the row: the empty spin counts as 0";
  EXPECT_EQ(Text(2680), "0");
}

TEST_F(SoundTest, BitBoxesSharedWithOtherPages) {
  ShowPage(5, 1);
  // Clearing bit 3 of 255 leaves 63 - 8 = 55 in bits 0..5. Gadget 11829 shows CV154's value, so
  // setting bit 7 turns 2 into 130 there too.
  Show(133, "255");
  EXPECT_EQ(State(1333), 1);
  Click(1333);
  EXPECT_EQ(CV_Value(133) & 0x3F, 55);
  Show(154, "2");
  EXPECT_EQ(State(1541), 1);
  EXPECT_EQ(Text(11829), Lang(225) + " = 2");
  Click(1547);
  EXPECT_EQ(CV_Values[154], "130");
  EXPECT_EQ(Text(11829), Lang(225) + " = 130");
  Click(8360);
  EXPECT_EQ(CV_Values[836], "1");
  ShowPage(5, 2);
  Show(394, "255");
  Click(3945);
  EXPECT_EQ(CV_Values[394], "223");
  Show(393, "0");
  Click(3937);
  EXPECT_EQ(CV_Values[393], "128");
}

TEST_F(SoundTest, CV348HiddenBitsSurvive) {
  // 224 sets exactly bits 5..7, whose boxes are hidden; ticking bit 0 on tab 2 gives 225.
  Show(348, "224");
  for (int b = 5; b < 8; ++b) EXPECT_TRUE(gui::IsGadgetHidden(3480 + b));
  Page_GetCVs();
  EXPECT_EQ(CV_Values[348], "224");
  ShowPage(5, 2);
  Click(3480);
  EXPECT_EQ(CV_Values[348], "225");
}

// Show alone writes nothing. For the composites, 0 with the hundred box gives 100, and 0 with bit
// 3 gives 8.
TEST_F(SoundTest, AChangeWritesOnlyItsOwnCV) {
  Online();
  Enter(2730, "12");
  ASSERT_TRUE(gui::test::DragTrackBar(2660, 64));
  Dispatch();
  Show(313, "0");
  Click(3138);
  Choose(3960, 1);
  Show(386, "0");
  Click(3863);
  EXPECT_EQ(Writes(), (Pairs{{273, 12}, {266, 64}, {313, 100}, {396, 29}, {386, 8}}));
}

TEST_F(SoundTest, BoxesOfTabTwoWriteTheirCV) {
  ShowPage(5, 2);
  Show(394, "0");
  Show(268, "0");
  Online();
  Click(3947);
  Click(2687);
  Click(3483);
  EXPECT_EQ(Writes(), (Pairs{{394, 128}, {268, 128}, {348, int(CV_Value(348))}}));
  EXPECT_EQ(CV_Value(348) & 8, 8);
}

}  // namespace
