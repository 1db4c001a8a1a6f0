// A row shows what the CV set holds, and a typed value is the same value
// everywhere: what a user types into a page's value field is what the set holds,
// what a save writes, what Write CVs sends to the simulated VK40 (in-process, fake
// clock) and what every gadget of the row shows, also when the value was typed
// but not yet confirmed; a CV that holds no value chooses no combo entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "app_stations.h"
#include "config/model/cv_set.h"
#include "gui/testdriver/testdriver.h"
#include "station/core/system.h"

namespace {

constexpr int kOpenCVSet = 11034, kWriteCVs = 11832, kVk40Button = 11762;
constexpr int kUnsavedWindow = 28, kDontSave = 11773;
constexpr int kRangeFrom = 11721, kRangeTo = 11722, kRangeStart = 11718, kRangeClose = 11720;

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A value field whose CV holds `before`, given `typed` and left.
struct TypedCase {
  int page, family, field, cv;
  bool written = true;   // a sound decoder's CV15/16 are never written by the program
  const char* before = "5";
};

class RowValuesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
    station_ = std::make_unique<AppVk40>();
    Test_AnswerMessages(true);
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    gui::test::ClearSteps();
    AppTest::TearDown();
    station_.reset();
  }

  // Loop turns until every queued event and every pending test step is worked off.
  void Settle() {
    for (int i = 0; i < 400 && (i < 5 || gui::PendingEvents() > 0 || gui::test::PendingSteps() > 0); ++i)
      App_LoopTurn();
  }

  // File - open CV set; a save question on the way is answered "don't save".
  void Open(const std::map<int, std::string>& cvs, int family) {
    const std::string path = folder + "/typed.wvt";
    Test_WriteFile(path, App_WvtText(cvs, family));
    Test_ClickWhenShown(kUnsavedWindow, kDontSave);
    gui::test::QueueRequesterAnswer(gui::ResultOk, path);
    gui::PostMenuEvent(0, kOpenCVSet);
    for (int i = 0; i < 400 && (i < 5 || gui::PendingEvents() > 0); ++i) App_LoopTurn();
    gui::test::ClearSteps();   // the question, when none came
  }

  // The page's button, then the tab on which the gadget can be reached.
  void ShowGadget(int page, int gadget) {
    ASSERT_TRUE(TryPage(page, gadget)) << "gadget " << gadget << " on page " << page << ": "
                                       << gui::test::Unreachable(gadget);
  }
  bool TryPage(int page, int gadget) {
    if (gui::IsGadgetHidden(11819 + page) || !gui::test::Click(11819 + page)) return false;
    Settle();
    const int panel = 11811 + page;
    for (int tab = 0; tab < gui::CountGadgetItems(panel) && !gui::test::Unreachable(gadget).empty(); ++tab)
      if (!gui::GetGadgetItemText(panel, tab).empty() && !gui::test::ChooseTab(panel, tab)) return false;
    Settle();
    return gui::test::Unreachable(gadget).empty();
  }

  void Connect(int online) {
    if (CS_Interface.online == online) return;
    ASSERT_TRUE(gui::test::Click(kVk40Button));
    Settle();
    ASSERT_EQ(CS_Interface.online, online);
  }

  // Decoder - Write CVs for CV from..to, through the range dialog's fields and buttons.
  void WriteCVs(int from, int to) {
    gui::test::InputWhenShown(kRangeFrom, [from] { gui::test::ReplaceText(kRangeFrom, std::to_string(from)); });
    gui::test::InputWhenShown(kRangeTo, [to] { gui::test::ReplaceText(kRangeTo, std::to_string(to)); });
    gui::test::ClickWhenShown(kRangeStart);
    gui::test::ClickWhenShown(kRangeClose);
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, kWriteCVs));
    Settle();
    EXPECT_EQ(gui::test::PendingSteps(), 0) << "the range dialog was worked through";
  }

  // The values the station was sent for one CV from index `from` of its writes on.
  std::vector<int> SentTo(int cv, size_t from) {
    std::lock_guard<std::mutex> lock(station_->sim.mu);
    std::vector<int> values;
    for (size_t i = from; i < station_->sim.writes.size(); ++i)
      if (station_->sim.writes[i].first == cv) values.push_back(station_->sim.writes[i].second);
    return values;
  }
  size_t WriteMark() {
    std::lock_guard<std::mutex> lock(station_->sim.mu);
    return station_->sim.writes.size();
  }

  // Each case's field gets `typed` and is left; then the set, the field, a saved
  // file and Write CVs all hold `held`.
  void ExpectHeldEverywhere(const std::vector<TypedCase>& cases, const std::string& typed, int held);

  std::unique_ptr<AppVk40> station_;
};


void RowValuesTest::ExpectHeldEverywhere(const std::vector<TypedCase>& cases, const std::string& typed, int held) {
  const std::string text = std::to_string(held);
  for (int family : {0, 1, 2}) {
    SCOPED_TRACE("family " + std::to_string(family));
    std::map<int, std::string> cvs = {{1, "3"}};
    for (const TypedCase& c : cases)
      if (c.family == family) cvs[c.cv] = c.before;
    if (cvs.size() == 1) continue;
    ASSERT_NO_FATAL_FAILURE(Connect(0));
    Open(cvs, family);
    ASSERT_EQ(Decoder_Typ, family);
    for (const TypedCase& c : cases) {
      if (c.family != family) continue;
      SCOPED_TRACE("CV" + std::to_string(c.cv));
      ASSERT_NO_FATAL_FAILURE(ShowGadget(c.page, c.field));
      ASSERT_TRUE(gui::test::ReplaceText(c.field, typed));
      ASSERT_TRUE(gui::test::Leave(c.field));
      Settle();
      EXPECT_EQ(CV_Values[size_t(c.cv)], text);
      EXPECT_EQ(gui::GetGadgetText(c.field), text) << "the field shows what the set holds";
    }
    const std::vector<std::string> lines = SaveCVSetAs("typed_saved.wvt");
    ASSERT_NO_FATAL_FAILURE(Connect(1));
    for (const TypedCase& c : cases) {
      if (c.family != family) continue;
      SCOPED_TRACE("CV" + std::to_string(c.cv));
      EXPECT_TRUE(HasLine(lines, "CV=" + std::to_string(c.cv) + ":" + text));
      const size_t mark = WriteMark();
      ASSERT_NO_FATAL_FAILURE(WriteCVs(c.cv, c.cv));
      EXPECT_EQ(SentTo(c.cv, mark), c.written ? std::vector<int>{held} : std::vector<int>{});
      EXPECT_EQ(CV_Values[size_t(c.cv)], text);
    }
  }
}

// Every value field stores a byte when it is edited: 300 typed and confirmed is
// 255 in the set, in the field, in the saved file and on the wire of Write CVs.
TEST_F(RowValuesTest, ANumberBeyondAByteIsHeldAs255InSetFileAndWire) {
  ExpectHeldEverywhere(
      {
          {2, 0, 3990, 399},         // mapping page, the CV399 field
          {4, 0, 1868, 186},         // servo page, the mode row's value field
          {4, 0, 1810, 181},         // servo page, a function field
          {3, 0, 1900, 190},         // effects page, a key spin
          {0, 0, 1531, 153},         // general page, CV153 beside its track bar
          {1, 0, 1420, 142},         {1, 0, 572, 57},   // driving page
          {5, 1, 3761, 376},         // sound page, the CV376 volume spin
          {0, 1, 150, 15, false},    {0, 1, 160, 16, false},   // general page, the lock fields
          {3, 1, 1920, 192},         // effects page, the sound decoder's key spin
          {0, 2, 20640, 64},         // general page, the function decoder's CV64 address
          {3, 0, 621, 62},           // effects page, the CV62 spin
      },
      "300", 255);
}

// An emptied value field is an edit to 0, the same everywhere: the set holds "0",
// the field shows it, a save writes it and Write CVs sends it. This holds for the
// fields that show a part of their CV (bits, a value beside a mode) too.
TEST_F(RowValuesTest, AnEmptiedFieldHolds0InSetFileAndWire) {
  ExpectHeldEverywhere(
      {
          {5, 1, 2680, 268},   // sound page, the CV268 spin (bits 0..5 beside two boxes)
          {5, 1, 3861, 386},   // sound page, the CV386 spin (beside bit 3's box)
          {1, 1, 1341, 134},   // driving page, the CV134 field beside its mode
          {1, 1, 231, 23},     // driving page, the CV23 field beside bit 7
          {1, 1, 1931, 193},   // driving page, the CV193 spin beside its track bar
          {1, 1, 1412, 141},   // driving page, the CV141 field beside the metres
          {4, 1, 1621, 162},   // servo page, a servo row's spin
          {1, 1, 1511, 151},   // driving page, the units of the two-digit CV151 row
          {3, 1, 1151, 115},   // effects page, the units of the two-digit CV115 row
          {1, 0, 97, 9, true, "200"},   // driving page, CV9's high range
          {3, 0, 621, 62},     // effects page, the CV62 spin
          {3, 0, 641, 64},     // effects page, the CV64 spin (bits 0..3 beside a combo)
          {2, 0, 5081, 508, true, "8"},   // mapping page, a brightness spin (steps beside three boxes)
      },
      "", 0);
}

// A field whose number is converted (metres, a 16-bit pair) shows what its CVs
// hold once the edit is stored: an emptied one shows 0, leading zeros go, and
// metres show the metres the stored value stands for.
TEST_F(RowValuesTest, AConvertedFieldShowsWhatItsCVsHold) {
  const struct Case {
    int field;
    const char* typed;
    int cv;
    const char* held;   // what the CV then holds
    const char* shown;
  } cases[] = {
      {1411, "", 141, "0", "0"},   {1411, "007", 141, "4", "8"},    // CV141's metres (3.5 -> 4 -> 8 m)
      {8302, "", 831, "0", "0"},   {8302, "007", 831, "7", "7"},    // CV830+831's value
      {8301, "", 831, "0", "0"},   {8321, "02", 833, "16", "2"},    // the pairs' metres
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " typed \"" + c.typed + "\"");
    Open({{1, "3"}, {141, "5"}, {830, "1"}, {831, "5"}, {832, "1"}, {833, "5"}}, 1);
    ASSERT_NO_FATAL_FAILURE(ShowGadget(1, c.field));
    ASSERT_TRUE(gui::test::ReplaceText(c.field, c.typed));
    ASSERT_TRUE(gui::test::Leave(c.field));
    Settle();
    EXPECT_EQ(CV_Values[size_t(c.cv)], c.held);
    EXPECT_EQ(gui::GetGadgetText(c.field), c.shown);
  }
}

// The CV386 row shows after an edit what it shows after any refresh: bit 3 in
// its box, the value's bits 0..2 in slider and spin (a value above 7 without
// bit 3 leaves the box as it is and puts the slider at its end).
TEST_F(RowValuesTest, TheCV386RowShowsWhatARefreshShows) {
  constexpr int kSlider = 3860, kSpin = 3861, kBox = 3863;
  const struct Case {
    const char* before;   // CV386 when the set is opened: "0" clears the box, "8" ticks it
    const char* typed;
    const char* held;
    int shown, slider, box;
  } cases[] = {
      {"0", "9", "9", 1, 1, 1},  {"8", "20", "28", 4, 4, 1}, {"0", "5", "5", 5, 5, 0},
      {"8", "3", "11", 3, 3, 1}, {"0", "20", "20", 20, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("CV386 ") + c.before + ", typed " + c.typed);
    Open({{1, "3"}, {386, c.before}}, 1);
    ASSERT_NO_FATAL_FAILURE(ShowGadget(5, kSpin));
    ASSERT_TRUE(gui::test::ReplaceText(kSpin, c.typed));
    ASSERT_TRUE(gui::test::Leave(kSpin));
    Settle();
    EXPECT_EQ(CV_Values[386], c.held);
    EXPECT_EQ(gui::GetGadgetText(kSpin), std::to_string(c.shown));
    EXPECT_EQ(gui::GetGadgetState(kSlider), c.slider);
    EXPECT_EQ(gui::GetGadgetState(kBox), c.box);
  }
}

// What a collection stores, the row shows: a value typed into a bit row's field
// but not confirmed reaches the set through a save or Write CVs, and the row's
// bit boxes show its bits at once, without the page being shown again.
TEST_F(RowValuesTest, ACollectedValueSetsTheBitBoxesOfItsRow) {
  const struct Case {
    int page, cv, field, firstBox;
  } cases[] = {
      {2, 13, 139, 130},    // mapping page, a bit row
      {3, 114, 1148, 1140}, // effects page, the bit grid
      {2, 33, 338, 330},    // mapping page, the function matrix (no rotation in family 0)
  };
  Open({{1, "3"}, {13, "0"}, {114, "0"}, {33, "0"}}, 0);
  for (const char* typed : {"13", "6"}) {
    const bool viaWriteCVs = std::string(typed) == "6";
    if (viaWriteCVs) {
      ASSERT_NO_FATAL_FAILURE(Connect(1));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE("CV" + std::to_string(c.cv) + (viaWriteCVs ? " Write CVs" : " save"));
      ASSERT_NO_FATAL_FAILURE(ShowGadget(c.page, c.field));
      ASSERT_TRUE(gui::test::ReplaceText(c.field, typed));   // not confirmed
      if (viaWriteCVs) {
        ASSERT_NO_FATAL_FAILURE(WriteCVs(c.cv, c.cv));
      } else {
        SaveCVSetAs("collected.wvt");
      }
      const int value = std::stoi(typed);
      EXPECT_EQ(CV_Values[size_t(c.cv)], typed);
      for (int b = 0; b < 4; ++b)
        EXPECT_EQ(gui::GetGadgetState(c.firstBox + b), (value >> b) & 1) << "bit " << b;
      EXPECT_EQ(gui::GetGadgetText(c.field), typed);
    }
  }
}

// A set whose CV8 line the reader took as 0 goes to the decoder through Write CVs
// without its CV7 and CV8: 0 or 8 in CV8 would reset the decoder.
TEST_F(RowValuesTest, WriteCVsLeavesTheDecodersIdentityOut) {
  Open({{1, "3"}, {3, "5"}, {7, "12"}, {8, "-3"}, {9, "4"}}, 0);
  ASSERT_EQ(CV_Values[8], "0");
  // The user's edit: CV3 typed into its CV-list field.
  ASSERT_NO_FATAL_FAILURE(ShowGadget(6, 14025 + 3));
  ASSERT_TRUE(gui::test::ReplaceText(14025 + 3, "6"));
  ASSERT_TRUE(gui::test::Leave(14025 + 3));
  Settle();
  ASSERT_NO_FATAL_FAILURE(Connect(1));
  const size_t mark = WriteMark();
  ASSERT_NO_FATAL_FAILURE(WriteCVs(1, 10));
  EXPECT_EQ(SentTo(7, mark), std::vector<int>{});
  EXPECT_EQ(SentTo(8, mark), std::vector<int>{});
  EXPECT_EQ(SentTo(3, mark), std::vector<int>{6});
  EXPECT_EQ(SentTo(9, mark), std::vector<int>{4});
}

// One rule for every combo that shows a CV: a CV that holds no value chooses no
// entry (not the entry of 0), and showing and collecting the page keep it empty.
TEST_F(RowValuesTest, AnEmptyCVChoosesNoComboEntry) {
  const struct Case {
    int family, page, combo, cv;
  } cases[] = {
      {1, 3, 1071, 107}, {1, 3, 1072, 107}, {1, 3, 1081, 108}, {1, 3, 1082, 108},   // key and mode
      {1, 3, 1092, 109}, {1, 3, 1093, 109}, {1, 3, 1102, 110}, {1, 3, 1103, 110},   // their partners
      {1, 5, 3130, 313}, {1, 5, 8350, 835},                                         // sound page
      {1, 5, 3390, 339}, {1, 5, 3450, 345}, {1, 5, 3470, 347}, {1, 5, 3560, 356},   // sound keys
      {1, 5, 3740, 374}, {1, 5, 3800, 380}, {1, 5, 3960, 396}, {1, 5, 3970, 397},
      {2, 3, 8500, 850}, {2, 3, 8570, 857}, {2, 3, 8640, 864},                      // function decoders
      {1, 0, 1550, 155}, {1, 0, 1555, 155}, {1, 0, 1560, 156}, {1, 0, 1570, 157},   // key codes
      {1, 1, 3090, 309}, {1, 3, 1251, 125}, {1, 4, 1860, 186},                      // other pages
      {1, 5, 5130, 513}, {1, 5, 5150, 515},                                         // a function sound
      {1, 2, 4300, 430}, {1, 2, 4310, 431}, {1, 2, 4320, 432}, {1, 2, 4350, 435},   // a mapping block
      {1, 2, 8000, 800}, {1, 2, 8050, 805},                                         // its second range
      {1, 2, 4307, 430}, {1, 2, 4311, 431}, {1, 2, 4315, 431}, {1, 2, 4327, 432},   // its mode, upper,
      {1, 2, 4357, 435}, {1, 2, 8007, 800}, {1, 2, 8057, 805},                      // lower, brightness
      {1, 4, 1811, 181}, {1, 4, 1841, 184},                                         // servo functions
      {1, 4, 1870, 187}, {1, 4, 1890, 189},                                         // servo sequences
  };
  // The servo sequence rows: no option chosen and an empty field.
  const auto expectEmptySequences = [] {
    for (int cv = 186; cv <= 189; ++cv) {
      EXPECT_EQ(gui::GetGadgetText(cv * 10 + 8), "") << "CV" << cv;
      for (int option = cv * 10 + 2; option <= cv * 10 + 5; ++option)
        EXPECT_EQ(gui::GetGadgetState(option), 0) << "CV" << cv << " option " << option;
    }
  };
  for (int family : {1, 2}) {
    SCOPED_TRACE("family " + std::to_string(family));
    Open({{1, "3"}}, family);
    ASSERT_EQ(Decoder_Typ, family);
    for (const Case& c : cases) {
      if (c.family != family) continue;
      SCOPED_TRACE("CV" + std::to_string(c.cv) + " combo " + std::to_string(c.combo));
      ASSERT_TRUE(gui::IsGadget(c.combo));
      ASSERT_NO_FATAL_FAILURE(ShowGadget(c.page, c.combo));
      EXPECT_EQ(gui::GetGadgetState(c.combo), -1) << "an empty CV chooses no entry";
      EXPECT_EQ(CV_Values[size_t(c.cv)], "");
    }
    if (family == 1) {
      expectEmptySequences();
      EXPECT_TRUE(gui::test::GrabWindow(0, std::string(WVT_PICTURE_DIR) + "/row_values_empty_servo.png"));
      ASSERT_NO_FATAL_FAILURE(ShowGadget(2, 4307));
      EXPECT_TRUE(gui::test::GrabWindow(0, std::string(WVT_PICTURE_DIR) + "/row_values_empty_mapping.png"));
    }
    ASSERT_TRUE(gui::test::Click(11819 + 6));   // leaving the page collects every page
    Settle();
    for (const Case& c : cases) {
      if (c.family == family) {
        EXPECT_EQ(CV_Values[size_t(c.cv)], "") << "CV" << c.cv << " after the collect";
      }
    }
    const std::vector<std::string> lines = SaveCVSetAs("empty_combos.wvt");
    for (const Case& c : cases) {
      if (c.family != family) continue;
      EXPECT_TRUE(HasLine(lines, "CV=" + std::to_string(c.cv) + ":0")) << "CV" << c.cv << " written as empty";
      EXPECT_EQ(gui::GetGadgetState(c.combo), -1) << "CV" << c.cv;
    }
  }
}

}  // namespace
