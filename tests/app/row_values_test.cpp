// A row shows what the CV set holds, and a typed value is the same value
// everywhere: what a user types into a page's value field is what the set holds,
// what a save writes, what Write CVs sends to the simulated VK40 (in-process, fake
// clock) and what every gadget of the row shows, also when the value was typed
// but not yet confirmed; a CV that holds no value chooses no combo entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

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

  std::unique_ptr<AppVk40> station_;
};

// Every value field stores a byte when it is edited: 300 typed and confirmed is
// 255 in the set, in the field, in the saved file and on the wire of Write CVs.
TEST_F(RowValuesTest, ANumberBeyondAByteIsHeldAs255InSetFileAndWire) {
  const struct Case {
    int page, family, field, cv;
    bool written;   // a sound decoder's CV15/16 are never written by the program
  } cases[] = {
      {2, 0, 3990, 399, true},  // mapping page, the CV399 field
      {4, 0, 1868, 186, true},  // servo page, the mode row's value field
      {4, 0, 1810, 181, true},  // servo page, a function field
      {3, 0, 1900, 190, true},  // effects page, a key spin
      {0, 0, 1531, 153, true},  // general page, CV153 beside its track bar
      {1, 0, 1420, 142, true},  {1, 0, 572, 57, true},    // driving page
      {5, 1, 3761, 376, true},  // sound page, the CV376 volume spin
      {0, 1, 150, 15, false},   {0, 1, 160, 16, false},   // general page, the lock fields
      {3, 1, 1920, 192, true},  // effects page, the sound decoder's key spin
      {0, 2, 20640, 64, true},  // general page, the function decoder's CV64 address
  };
  for (int family : {0, 1, 2}) {
    SCOPED_TRACE("family " + std::to_string(family));
    ASSERT_NO_FATAL_FAILURE(Connect(0));
    std::map<int, std::string> cvs = {{1, "3"}};
    for (const Case& c : cases)
      if (c.family == family) cvs[c.cv] = "5";
    Open(cvs, family);
    ASSERT_EQ(Decoder_Typ, family);
    for (const Case& c : cases) {
      if (c.family != family) continue;
      SCOPED_TRACE("CV" + std::to_string(c.cv));
      ASSERT_NO_FATAL_FAILURE(ShowGadget(c.page, c.field));
      ASSERT_TRUE(gui::test::ReplaceText(c.field, "300"));
      ASSERT_TRUE(gui::test::Leave(c.field));
      Settle();
      EXPECT_EQ(CV_Values[size_t(c.cv)], "255");
      EXPECT_EQ(gui::GetGadgetText(c.field), "255") << "the field shows what the set holds";
    }
    const std::vector<std::string> lines = SaveCVSetAs("typed_saved.wvt");
    ASSERT_NO_FATAL_FAILURE(Connect(1));
    for (const Case& c : cases) {
      if (c.family != family) continue;
      SCOPED_TRACE("CV" + std::to_string(c.cv));
      EXPECT_TRUE(HasLine(lines, "CV=" + std::to_string(c.cv) + ":255"));
      const size_t mark = WriteMark();
      ASSERT_NO_FATAL_FAILURE(WriteCVs(c.cv, c.cv));
      EXPECT_EQ(SentTo(c.cv, mark), c.written ? std::vector<int>{255} : std::vector<int>{});
      EXPECT_EQ(CV_Values[size_t(c.cv)], "255");
    }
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
    if (viaWriteCVs) { ASSERT_NO_FATAL_FAILURE(Connect(1)); }
    for (const Case& c : cases) {
      SCOPED_TRACE("CV" + std::to_string(c.cv) + (viaWriteCVs ? " Write CVs" : " save"));
      ASSERT_NO_FATAL_FAILURE(ShowGadget(c.page, c.field));
      ASSERT_TRUE(gui::test::ReplaceText(c.field, typed));   // not confirmed
      if (viaWriteCVs)
        ASSERT_NO_FATAL_FAILURE(WriteCVs(c.cv, c.cv));
      else
        SaveCVSetAs("collected.wvt");
      const int value = std::stoi(typed);
      EXPECT_EQ(CV_Values[size_t(c.cv)], typed);
      for (int b = 0; b < 4; ++b)
        EXPECT_EQ(gui::GetGadgetState(c.firstBox + b), (value >> b) & 1) << "bit " << b;
      EXPECT_EQ(gui::GetGadgetText(c.field), typed);
    }
  }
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
    ASSERT_TRUE(gui::test::Click(11819 + 6));   // leaving the page collects every page
    Settle();
    for (const Case& c : cases)
      if (c.family == family) { EXPECT_EQ(CV_Values[size_t(c.cv)], "") << "CV" << c.cv << " after the collect"; }
    const std::vector<std::string> lines = SaveCVSetAs("empty_combos.wvt");
    for (const Case& c : cases) {
      if (c.family != family) continue;
      EXPECT_TRUE(HasLine(lines, "CV=" + std::to_string(c.cv) + ":0")) << "CV" << c.cv << " written as empty";
      EXPECT_EQ(gui::GetGadgetState(c.combo), -1) << "CV" << c.cv;
    }
  }
}

}  // namespace
