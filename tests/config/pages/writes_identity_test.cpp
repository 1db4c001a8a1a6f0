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

namespace {

constexpr int kIdRangeWindow = 7, kIdStart = 11718, kIdClose = 11720, kIdCounters = 11850, kIdKeptBack = 11960;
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

TEST_F(IdentityWrites, RangeWriteLeavesCV7AndCV8OutAndSaysSo) {
  struct Case {
    int from, to;
    const char* wire;
    const char* keptBack;
  } cases[] = {
      {1, 10, "W1=21 W2=22 W3=23 W4=24 W5=25 W6=26 W9=29 W10=30", "CV7, CV8: T1971"},
      {8, 9, "W9=29", "CV8: T1971"},
      {9, 10, "W9=29 W10=30", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CV" + std::to_string(c.from) + ".." + std::to_string(c.to));
    Mark();
    Settings.cv_min = c.from;
    Settings.cv_max = c.to;
    std::string counters, keptBack;
    gui::test::ClickWhenShown(kIdStart);
    gui::test::StepWhenShown(kIdRangeWindow, [&] {
      if (gui::IsGadgetHidden(kIdClose)) return false;   // the run goes on
      counters = gui::GetGadgetText(kIdCounters);
      keptBack = gui::GetGadgetText(kIdKeptBack);
      return gui::test::Click(kIdClose);
    });
    CV_RangeDialog(1);
    EXPECT_EQ(Wire(), c.wire);
    EXPECT_EQ(keptBack, c.keptBack);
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

// The result line stays whole in its gadget in both languages.
TEST_F(IdentityWrites, TheKeptBackLineFitsInBothLanguages) {
  Settings.cv_min = 1;
  Settings.cv_max = 10;
  for (int language : {0, 1}) {
    SCOPED_TRACE(language == 1 ? "English" : "German");
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    std::vector<gui::test::Caption> captions;
    gui::test::ClickWhenShown(kIdStart);
    gui::test::StepWhenShown(kIdRangeWindow, [&] {
      if (gui::IsGadgetHidden(kIdClose)) return false;
      captions = gui::test::CaptionsOf(kIdKeptBack);
      gui::test::GrabWindow(kIdRangeWindow, std::string(WVT_BUILD_DIR) + "/range_dialog_kept_back_" +
                                                (language == 1 ? "en" : "de") + ".png");
      return gui::test::Click(kIdClose);
    });
    CV_RangeDialog(1);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].text, "CV7, CV8: " + Lang(1971));
    EXPECT_LE(captions[0].needWidth, captions[0].width) << captions[0].text;
    EXPECT_LE(captions[0].needHeight, captions[0].height) << captions[0].text;
  }
}

TEST_F(IdentityWrites, TheUsersOwnCV8WritesStillGoOut) {
  // The decoder reset dialog: option "CV8 = 0", Write, the question answered Yes.
  gui::test::ClickWhenShown(kIdResetTo0);
  gui::test::ClickWhenShown(kIdResetWrite);
  gui::test::ClickWhenShown(kIdResetClose);
  EXPECT_EQ(Decoder_CV8_Dialog(), 1);
  EXPECT_FALSE(gui::IsWindow(kIdResetWindow));
  EXPECT_EQ(Wire(), "W8=0");

  // W on the CV list's field of CV8. The reset before left the decoder's page unknown:
  // the first bank is selected first.
  Mark();
  TypeInto(Field(8), "8");
  CVList_Write_CV();
  EXPECT_EQ(Wire(), "W31=0 W32=1 W8=8");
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
