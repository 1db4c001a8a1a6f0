// CV7 and CV8 name the decoder: a write of many CVs (the range dialog, a page
// tab's write button) leaves them out, while the writes a user aims at CV8 (the
// decoder reset dialog, W on the CV list's field) still reach the decoder. What
// goes on the wire is read at the simulated VK40, in-process on the fake clock.
#include <memory>
#include <string>
#include <vector>

#include "cvlist_fixture.h"
#include "frame/frame_numbers.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "gui/layout_query.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"

namespace {

constexpr int kIdRangeWindow = 7, kIdStart = 11718, kIdClose = 11720, kIdCounters = 11850, kIdStatus = 11851,
              kIdKeptBack = 11960;
constexpr int kIdResetWindow = 12, kIdResetTo0 = 11787, kIdResetClose = 11780, kIdResetWrite = 11781;

// The CV list on window 0 and the station connected; the set of family 0 holds
// CV7 = 12 and CV8 = 0 (as a reader takes an unreadable line), CVs 1..10 a value each.
class IdentityWrites : public CVListTest {
 protected:
  void SetUp() override {
    station_ = std::make_unique<FakeVk40>();
    Build(0);
    Test_AnswerMessages(true);   // the list's window 0 replaced the one the station opened
    ASSERT_EQ(station_->Connect(), 1);
    for (int cv = 1; cv <= 10; ++cv) CV_Values[size_t(cv)] = std::to_string(20 + cv);
    CV_Values[7] = "12";
    CV_Values[8] = "0";
    from_ = station_->sim.received.size();
  }
  void TearDown() override {
    station_.reset();
    CVListTest::TearDown();
  }
  std::string Wire() { return CvWire(station_->sim, from_); }
  void Mark() { from_ = station_->sim.received.size(); }

  std::unique_ptr<FakeVk40> station_;
  size_t from_ = 0;
};

// The status line says a run succeeded only when it sent a CV: a range that holds only
// what a write keeps back sends nothing and says so (T1543).
TEST_F(IdentityWrites, RangeWriteLeavesCV7AndCV8OutAndSaysSo) {
  struct Case {
    int from, to;
    const char* wire;
    const char* keptBack;
    const char* status;
  } cases[] = {
      {1, 10, "W1=21 W2=22 W3=23 W4=24 W5=25 W6=26 W9=29 W10=30", "CV7, CV8: T1971", "T1445"},
      {8, 9, "W9=29", "CV8: T1971", "T1445"},
      {9, 10, "W9=29 W10=30", "", "T1445"},
      {7, 8, "", "CV7, CV8: T1971", "T1543"},
      {8, 8, "", "CV8: T1971", "T1543"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CV" + std::to_string(c.from) + ".." + std::to_string(c.to));
    Mark();
    Settings.cv_min = c.from;
    Settings.cv_max = c.to;
    std::string counters, keptBack, status;
    gui::test::ClickWhenShown(kIdStart);
    gui::test::StepWhenShown(kIdRangeWindow, [&] {
      if (gui::IsGadgetHidden(kIdClose)) return false;   // the run goes on
      counters = gui::GetGadgetText(kIdCounters);
      keptBack = gui::GetGadgetText(kIdKeptBack);
      status = gui::GetGadgetText(kIdStatus);
      return gui::test::Click(kIdClose);
    });
    CV_RangeDialog(1);
    EXPECT_EQ(Wire(), c.wire);
    EXPECT_EQ(keptBack, c.keptBack);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(counters.find("T1962"), std::string::npos) << counters;   // not counted as "no value"
  }
  EXPECT_EQ(CV_Values[8], "0");   // the set keeps what it held
  EXPECT_EQ(CV_State[8], 0);

  // Reads are not limited: the decoder's id is read as before.
  Mark();
  Settings.cv_min = 7;
  Settings.cv_max = 8;
  gui::test::ClickWhenShown(kIdStart);
  gui::test::ClickWhenShown(kIdClose);
  CV_RangeDialog(0);
  EXPECT_EQ(Wire(), "R7 R8");
}

// The result lines stay whole in their gadgets in both languages, and the kept-back line
// names CV8 once. A run over CV7 and CV8 alone shows both lines with their longest texts.
TEST_F(IdentityWrites, TheKeptBackLineFitsInBothLanguages) {
  Settings.cv_min = 7;
  Settings.cv_max = 8;
  for (int language : {0, 1}) {
    SCOPED_TRACE(language == 1 ? "English" : "German");
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    std::vector<gui::test::Caption> captions;
    gui::test::ClickWhenShown(kIdStart);
    gui::test::StepWhenShown(kIdRangeWindow, [&] {
      if (gui::IsGadgetHidden(kIdClose)) return false;
      captions = gui::test::CaptionsOf(kIdKeptBack);
      for (const gui::test::Caption& status : gui::test::CaptionsOf(kIdStatus)) captions.push_back(status);
      gui::test::GrabWindow(kIdRangeWindow, std::string(WVT_PICTURE_DIR) + "/range_dialog_kept_back_" +
                                                (language == 1 ? "en" : "de") + ".png");
      return gui::test::Click(kIdClose);
    });
    CV_RangeDialog(1);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0].text, "CV7, CV8: " + Lang(1971));
    EXPECT_EQ(captions[1].text, Lang(1543));
    const std::string& line = captions[0].text;
    EXPECT_EQ(line.find("CV8"), line.rfind("CV8")) << line;
    for (const gui::test::Caption& c : captions) {
      EXPECT_LE(c.needWidth, c.width) << c.text;
      EXPECT_LE(c.needHeight, c.height) << c.text;
    }
  }
}

TEST_F(IdentityWrites, TheUsersOwnCV8WritesStillGoOut) {
  // The decoder reset dialog: option "CV8 = 0", Write, the question answered Yes.
  gui::test::ClickWhenShown(kIdResetTo0);
  gui::test::ClickWhenShown(kIdResetWrite);
  // Closed once the question is answered and the write is over: a click while it holds the
  // station is refused.
  gui::test::StepWhenShown(kIdResetWindow, [] {
    return !gui::IsWindow(kMessageWindow) && !System_TransferHolds() && gui::test::Click(kIdResetClose);
  });
  EXPECT_EQ(Decoder_CV8_Dialog(), 1);
  EXPECT_FALSE(gui::IsWindow(kIdResetWindow));
  EXPECT_EQ(Wire(), "W8=0");

  // W on the CV list's field of CV8. The reset before left the decoder's page unknown,
  // but CV8 does not depend on it: no bank is selected first.
  Mark();
  TypeInto(Field(8), "8");
  CVList_Write_CV();
  EXPECT_EQ(Wire(), "W8=8");
}

// An empty value is no value for CV8, where 0 resets the decoder: the reset
// dialog asks for a value 0..255 before its question, as for a number beyond a
// byte, and W on an empty CV8 field sends nothing and says why.
TEST_F(IdentityWrites, AnEmptyValueResetsNothing) {
  constexpr int kFreeValue = 11791;
  const struct Case {
    const char* typed;
    const char* shownAfter;
  } cases[] = {{"", ""}, {"300", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("free value \"") + c.typed + "\"");
    std::string first;
    Test_WhenShown(kIdResetWindow, kFreeValue, [&c] { ASSERT_TRUE(gui::test::ReplaceText(kFreeValue, c.typed)); });
    Test_ClickWhenShown(kIdResetWindow, kIdResetWrite);
    // Every message is answered with its first button; the first one is read.
    Test_WhenShown(kMessageWindow, kMessageText, [&first] { first = gui::GetGadgetText(kMessageText); });
    gui::test::StepWhenShown(kIdResetWindow, [&c] {
      if (gui::IsWindow(kMessageWindow)) return false;   // until every message is answered
      EXPECT_EQ(gui::GetGadgetText(kFreeValue), c.shownAfter);
      return gui::test::Click(kIdResetClose);
    });
    Mark();
    EXPECT_EQ(Decoder_CV8_Dialog(), 0);
    EXPECT_EQ(first, "T1937") << "the value is asked for before the question";
    EXPECT_EQ(Wire(), "");
  }

  // W on the CV list's field of CV8, emptied over a value and over an empty CV.
  for (const char* held : {"0", ""}) {
    SCOPED_TRACE(std::string("CV8 \"") + held + "\"");
    CV_Values[8] = held;
    CVList_Refresh();
    Mark();
    Test_LastMessage.clear();
    TypeInto(Field(8), "");
    CVList_Write_CV();
    EXPECT_EQ(Wire(), "");
    EXPECT_EQ(Test_LastMessage, "T1524");
    EXPECT_EQ(CV_Values[8], held);
  }
}

// A page tab that shows CV6..CV9: its write button sends CV6 and CV9, its read
// button reads all four.
TEST(IdentityGroupWrite, TabWriteLeavesCV7AndCV8Out) {
  FakeVk40 station;
  constexpr int kWindow = 903, kPanel = 11811, kContainer = 12593, kRead = 12581, kWrite = 12582;
  Panel_Reset();
  Gui_RegistryReset(kWindow, kEventContext);
  gui::OpenWindow(kWindow, 0, 0, 1100, 700, "tab", gui::WindowSystemMenu);
  gui::PanelGadget(kPanel, 10, 10, 1040, 600);
  Panel_Create_Panel(kPanel, kContainer, kRead, kWrite);
  Panel_Create_Tab(0);
  gui::AddGadgetItem(kPanel, -1, "tab 0");
  for (int cv = 6; cv <= 9; ++cv) {
    CV_Values[size_t(cv)] = std::to_string(20 + cv);
    Gui_StringGadget(cv * 10, 10, 10 + 25 * (cv - 6), 60, 20, CV_Values[size_t(cv)], "CV" + std::to_string(cv),
                     gui::StringNumeric);
  }
  CV_Values[8] = "8";
  Panel_Reg_New();
  gui::CloseGadgetList();
  gui::test::Pump();
  ASSERT_EQ(station.Connect(), 1);
  const size_t from = station.sim.received.size();
  EXPECT_EQ(CV_GroupReadWrite(kWrite), 1);
  EXPECT_EQ(CvWire(station.sim, from), "W6=26 W9=29");
  const size_t readFrom = station.sim.received.size();
  EXPECT_EQ(CV_GroupReadWrite(kRead), 1);
  EXPECT_EQ(CvWire(station.sim, readFrom), "R6 R7 R8 R9");
  Panel_Reset();
  Gui_RegistryReset(kWindow, kEventContext);
  gui::test::Reset();
}

}  // namespace
