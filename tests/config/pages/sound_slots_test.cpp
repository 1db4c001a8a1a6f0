// The sound page's slot tabs: function, random, reed and event sounds, the
// sample/output pairs, the step row, CV307 and what a change writes.

#include <functional>

#include "config/model/sound_slots.h"
#include "config/pages/sound_slots.h"
#include "pages_fixture.h"

namespace {

class SoundSlotsTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    Sound_Init_SampleNames();
    SetFamily(1);
    ShowPage(5, 3);
  }
  void TearDown() override {
    Sound_Init_SampleNames();
    PagesTest::TearDown();
  }

  void Choose(int combo, int entry) {
    ASSERT_TRUE(gui::test::ChooseComboEntry(combo, entry));
    Dispatch();
  }
  static int State(int gadget) { return gui::GetGadgetState(gadget); }
};

TEST(SoundSlotValues, SampleItemsAndOutputItems) {
  Sound_Init_SampleNames();
  Sound_SampleCount = 10;
  const std::pair<long, int> items[] = {{0, 0}, {5, 5}, {10, 10}, {11, -1}, {255, -1}, {-1, -1}, {256, -1}, {100000, -1}};
  for (const auto& [value, item] : items) EXPECT_EQ(Sound_SampleItem(value), item) << value;
  EXPECT_EQ(Sound_SampleValue(-1), -1);
  EXPECT_EQ(Sound_SampleValue(11), -1);
  EXPECT_EQ(Sound_SampleValue(3), 3);
  Sound_Init_SampleNames();
  const std::pair<int, long> outputs[] = {{0, 0}, {1, 1}, {15, 15}, {16, 255}};
  for (const auto& [item, value] : outputs) {
    EXPECT_EQ(Sound_PairOutputValue(item), value) << item;
    EXPECT_EQ(Sound_PairOutputItem(value), item) << value;
  }
  for (long value : {16L, 100L, 254L, -1L}) EXPECT_EQ(Sound_PairOutputItem(value), -1) << value;
  EXPECT_EQ(Sound_PairOutputValue(-1), -1);
  EXPECT_EQ(Sound_PairOutputValue(17), -1);
}

TEST_F(SoundSlotsTest, FunctionSoundRebuildsTheSlot) {
  Show(526, "100");
  Show(527, "9");   // value 1, loop
  Choose(5250, 7);
  EXPECT_EQ(CV_Values[525], "7");
  EXPECT_EQ(CV_Values[526], "100");
  EXPECT_EQ(CV_Values[527], "9");
  Enter(5141, "300");
  EXPECT_EQ(CV_Values[514], "0");
  EXPECT_EQ(State(5140), 0);
  EXPECT_EQ(gui::GetGadgetText(5141), "0");
  Click(5276);
  EXPECT_EQ(CV_Values[527], "73");
}

TEST_F(SoundSlotsTest, AnyCVOfASlotRefreshesItsRow) {
  Show(514, "77");
  EXPECT_EQ(State(5140), 77);
  EXPECT_EQ(gui::GetGadgetText(5141), "77");
  Show(515, "14");
  EXPECT_EQ(State(5150), 6);
  EXPECT_EQ(State(5153), 1);
  Show(513, "300");   // beyond a byte: no sample stands for it, the show keeps it
  EXPECT_EQ(State(5130), -1);
  EXPECT_EQ(CV_Values[513], "300");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[513], "300");
}

// A volume the row cannot show stays through any number of collects (the
// read-back that limits a typed volume leaves the row as it was shown); an
// edit of the row still limits it.
TEST_F(SoundSlotsTest, VolumeBeyondAByteSurvivesCollects) {
  for (const char* value : {"300", "-3"}) {
    Show(514, value);
    for (int collect = 0; collect < 2; ++collect) {
      Page_GetCVs();
      EXPECT_EQ(CV_Values[514], value) << "collect " << collect;
      EXPECT_EQ(gui::GetGadgetText(5141), value) << "collect " << collect;
    }
  }
  Enter(5141, "300");
  EXPECT_EQ(CV_Values[514], "0");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[514], "0");
}

TEST_F(SoundSlotsTest, RandomRowFlags) {
  struct Case {
    const char* value;
    int first, second;
  };
  // Each box shows its bit, whatever the other bits hold.
  const Case cases[] = {{"8", 1, 0}, {"72", 1, 1}, {"9", 1, 0}, {"64", 0, 1}, {"221", 1, 1}, {"183", 0, 0}, {"", 0, 0}};
  for (const Case& c : cases) {
    Show(746, c.value);
    EXPECT_EQ(State(7463), c.first) << c.value;
    EXPECT_EQ(State(7466), c.second) << c.value;
    Page_GetCVs();
    EXPECT_EQ(CV_Values[746], c.value) << "collection keeps " << c.value;
  }
  Show(746, "0");
  Click(7466);
  EXPECT_EQ(CV_Values[746], "64");
  Click(7463);
  EXPECT_EQ(CV_Values[746], "72");
}

// An edit of one element of a random row changes in the set exactly the CV it sends:
// the flags CV changes only by its own boxes, and there only in bits 3 and 6.
TEST_F(SoundSlotsTest, AnEditOfARandomRowChangesOnlyWhatItSends) {
  Show(746, "221");
  Online();
  const struct Edit {
    const char* what;
    std::function<void()> act;
    Pairs sent;
  } edits[] = {
      {"volume", [this] { Enter(7451, "50"); }, {{745, 50}}},
      {"shortest interval", [this] { Enter(3150, "12"); }, {{315, 12}}},
      {"duration", [this] { Enter(3170, "30"); }, {{317, 30}}},
      {"sample", [this] { Choose(7440, 3); }, {{744, -1}}},  // -1: the sample the entry stands for
      {"bit 6", [this] { Click(7466); }, {{746, 157}}},
      {"bit 3", [this] { Click(7463); }, {{746, 149}}},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    const std::vector<std::string> before = CV_Values;
    fake_->log.clear();
    e.act();
    Pairs sent = e.sent;
    if (sent[0].second < 0) sent[0].second = int(CV_Value(sent[0].first));
    EXPECT_EQ(Writes(), sent);
    for (int cv = 1; cv <= kCvMax; ++cv) {
      if (cv != e.sent[0].first) {
        EXPECT_EQ(CV_Values[size_t(cv)], before[size_t(cv)]) << "CV" << cv;
      }
    }
  }
  EXPECT_EQ(CV_Values[746], "149");
}

TEST_F(SoundSlotsTest, ReedSliderSetsItsVolume) {
  ASSERT_TRUE(gui::test::DragTrackBar(6720, 90));
  Dispatch();
  EXPECT_EQ(CV_Values[672], "90");
  EXPECT_EQ(gui::GetGadgetText(6721), "90");
  Show(392, "12");
  EXPECT_EQ(gui::GetGadgetText(3920), "12");
}

TEST_F(SoundSlotsTest, PairsStepRowAndEvents) {
  ShowPage(5, 4);
  Show(729, "255");
  EXPECT_EQ(State(7290), 16);
  Choose(7290, 16);
  EXPECT_EQ(CV_Values[729], "255");
  Show(729, "100");
  EXPECT_EQ(State(7290), -1);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[729], "100");
  Show(724, "40");
  EXPECT_EQ(CV_Values[724], "40") << "no entry stands for 40: the show keeps it";
  EXPECT_EQ(State(7240), -1);
  Choose(7240, 5);
  EXPECT_EQ(CV_Values[724], "5");

  Sound_SampleKind[1] = 128;
  Sound_SampleKind[2] = 130;
  Sound_SampleKind[3] = 0;
  Show(573, "0");
  EXPECT_EQ(gui::GetGadgetItemData(5730, 1), 0);
  EXPECT_EQ(gui::GetGadgetItemData(5730, 2), 1);
  EXPECT_EQ(gui::GetGadgetItemData(5730, 3), 0);
  Enter(5741, "99");
  EXPECT_EQ(CV_Values[574], "99") << "an event volume enters the CV set when changed";
}

TEST_F(SoundSlotsTest, CV307BoxesAndKeyCombos) {
  Show(307, "112");   // bits 4..6 have no box: a change keeps them
  Click(3070);
  EXPECT_EQ(CV_Values[307], "113");
  Choose(3100, 3);
  EXPECT_EQ(CV_Values[310], "3");
}

TEST_F(SoundSlotsTest, AChangeWritesOnlyItsOwnCV) {
  Online();
  Choose(5250, 7);
  ASSERT_TRUE(gui::test::DragTrackBar(7450, 40));
  Dispatch();
  Click(7466);
  EXPECT_EQ(CV_Value(745), State(7450));
  EXPECT_EQ(Writes(), (Pairs{{525, 7}, {745, State(7450)}, {746, 64}}));
}

}  // namespace
