#include "support/test_paths.h"
#include <gtest/gtest.h>

#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "support/fake_station.h"
#include "support/temp_folder.h"

namespace {

constexpr int kRangeWindow = 7, kStart = 11718, kCancel = 11719, kClose = 11720, kCounters = 11850, kStatus = 11851;

struct RangeDialog : ::testing::Test {
  FakeStation* fs = nullptr;
  std::string counters, status;
  void SetUp() override {
    Station_TestReset();
    FakeClock::Install();
    gui::ClearEvents();
    Test_AnswerMessages(true);
    fs = &FakeStation::Install();
    WPR_AfterLoad();
    // Read what the dialog shows just before it closes.
    gui::BindGadgetEvent(kClose, [this](const gui::Event&) {
      counters = gui::GetGadgetText(kCounters);
      status = gui::GetGadgetText(kStatus);
    });
  }
  void TearDown() override {
    gui::UnbindGadgetEvent(kClose);
    Test_AnswerMessages(false);
    FakeStation::Remove();
    FakeClock::Remove();
    gui::test::Reset();
  }
  std::vector<int> ReadCVs() {
    std::vector<int> cvs;
    for (const FakeTransfer& t : fs->Reads()) cvs.push_back(t.cv);
    return cvs;
  }
};

TEST_F(RangeDialog, ReadsTheRangeSkippingWhatTheFamilyForbids) {
  Settings.cv_min = 260;  // swapped into 190..260
  Settings.cv_max = 190;
  fs->failRead = {196};
  gui::test::ClickWhenShown(kStart);
  gui::test::ClickWhenShown(kClose);
  CV_RangeDialog(0);
  std::vector<int> expected;
  for (int cv = 190; cv <= 196; cv++) expected.push_back(cv);
  expected.push_back(196);  // the second try of the failed CV
  for (int cv = 250; cv <= 260; cv++) expected.push_back(cv);
  EXPECT_EQ(ReadCVs(), expected);
  EXPECT_EQ(Settings.cv_min, 190);
  EXPECT_EQ(Settings.cv_max, 260);
  EXPECT_EQ(CV_State[196], kCvStateFailed);
  EXPECT_EQ(CV_State[195], kCvStateRead);
  EXPECT_EQ(counters, "T736:  17  T787:   1");
  EXPECT_EQ(status, "T1444");  // one CV failed: the run did not succeed
  EXPECT_FALSE(gui::IsWindow(kRangeWindow));
}

TEST_F(RangeDialog, EscStopsTheRunWithUserAbort) {
  Settings.cv_min = 1;
  Settings.cv_max = 20;
  fs->during = [](const FakeTransfer& t) {
    if (t.cv == 3) gui::test::PressKey(kRangeWindow, gui::KeyEscape);
  };
  gui::test::ClickWhenShown(kStart);
  gui::test::ClickWhenShown(kClose);
  CV_RangeDialog(0);
  EXPECT_EQ(ReadCVs(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(status, "T1444");  // aborted: not a success
}

// Cancel that comes after a CV went through, in the pause before the next one:
// the run ends with a "user abort !" line of its own, and the line of the CV
// written is in the log file.
TEST_F(RangeDialog, CancelBetweenTwoCVsIsLogged) {
  const std::string folder = Test_MakeTempFolder() + "/";
  gui::UseGadgetList(0);
  CommLog_On = 0;
  CommLog_Create(11097, 11098, 10, 200, 380, 90, 45, "wvt.log", folder, "WVT test");
  Settings.cv_min = 1;
  Settings.cv_max = 5;
  for (int cv = 1; cv <= 5; cv++) CV_Values[size_t(cv)] = "7";
  fs->during = [](const FakeTransfer& t) {
    if (t.cv == 2) gui::test::Click(kCancel);
  };
  gui::test::ClickWhenShown(kStart);
  gui::test::ClickWhenShown(kClose);
  CV_RangeDialog(1);
  std::vector<int> written;
  for (const FakeTransfer& t : fs->Writes()) written.push_back(t.cv);
  EXPECT_EQ(written, (std::vector<int>{1, 2}));
  EXPECT_EQ(status, "T1444");
  EXPECT_EQ(CommLogText(2, 0), "After CV=  2: user abort !");
  EXPECT_EQ(CommLogLed(2, 0), 0);
  EXPECT_TRUE(CommLogText(2, 1).starts_with("Write CV=  2")) << CommLogText(2, 1);
  EXPECT_TRUE(CommLogText(2, 1).ends_with("ok")) << CommLogText(2, 1);
  const std::string file = Test_ReadFile(folder + "wvt.log");
  EXPECT_NE(file.find("\tWrite CV=  2"), std::string::npos) << file;
  CommLog_Close();
  EXPECT_NE(Test_ReadFile(folder + "wvt.log").find("\tAfter CV=  2: user abort !\r\n"), std::string::npos);
}

// A loco driven from the station's list takes no CV: the run is refused once,
// with one line in the communication log, nothing is sent, and the dialog's status
// line gives the reason.
TEST_F(RangeDialog, AListLocoIsRefusedOncePerRun) {
  gui::BindGadgetEvent(kClose, [this](const gui::Event&) {
    counters = gui::GetGadgetText(kCounters);
    status = gui::GetGadgetText(kStatus);
    gui::test::GrabWindow(kRangeWindow, std::string(WVT_PICTURE_DIR) + "/range_dialog_list_loco.png");
  });
  ASSERT_TRUE(Tools_LoadLanguage(0, WVT_BUILD_DIR + "/"));   // the picture shows the real texts
  Settings.cv_min = 1;
  Settings.cv_max = 5;
  Loco_State.cs_uid = 0x4006;
  Loco_State.protocol = 2;
  gui::test::ClickWhenShown(kStart);
  gui::test::ClickWhenShown(kClose);
  CV_RangeDialog(0);
  EXPECT_TRUE(fs->log.empty());
  int refusals = 0;
  for (const CommLogRow& r : CommLog_Rows[1]) refusals += r.text == Lang(1268);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(CommLogLed(2, 0), 0);
  EXPECT_EQ(status, Lang(1268));
  EXPECT_EQ(counters, Lang(736) + ":   0  " + Lang(787) + ":   0");
}

// Esc closes the dialog while no transfer runs, before a run as after one; during a
// run it stops the transfer (above).
TEST_F(RangeDialog, EscClosesTheDialogBetweenRuns) {
  Settings.cv_min = 1;
  Settings.cv_max = 2;
  for (const bool afterRun : {false, true}) {
    SCOPED_TRACE(afterRun ? "after a run" : "before a run");
    fs->log.clear();
    if (afterRun) gui::test::ClickWhenShown(kStart);
    gui::test::StepWhenShown(kRangeWindow, [] {
      if (gui::IsGadgetHidden(kStart)) return false;
      return gui::test::PressKey(kRangeWindow, gui::KeyEscape);
    });
    // Should Esc be ignored, the user gives up after a while and clicks the button.
    int ticks = 0;
    bool ignored = false;
    gui::test::StepWhenShown(kRangeWindow, [&] {
      if (++ticks < 500) return false;
      ignored = true;
      return gui::test::Click(gui::IsGadgetHidden(kClose) ? kCancel : kClose);
    });
    CV_RangeDialog(0);
    gui::test::ClearSteps();
    EXPECT_FALSE(ignored);
    EXPECT_FALSE(gui::IsWindow(kRangeWindow));
    EXPECT_EQ(fs->Reads().size(), afterRun ? 2u : 0u);
  }
}

// The dialog blocks the main window, never itself; closing it gives the main window back.
TEST_F(RangeDialog, FieldsAndPresetsTakeInputWhileTheMainWindowIsBlocked) {
  gui::UseGadgetList(0);
  gui::ButtonGadget(1, 10, 10, 80, 24, "main");
  std::string mainWhileOpen;
  int fromAfterPreset = 0;
  gui::test::StepWhenShown(kRangeWindow, [&] {
    mainWhileOpen = gui::test::Unreachable(1);
    gui::test::Click(11726);                       // preset 1..889
    return true;
  });
  gui::test::StepWhenShown(kRangeWindow, [&] {   // once the dialog has taken the click
    fromAfterPreset = std::stoi(gui::GetGadgetText(11722));
    if (fromAfterPreset != 889) return false;
    gui::test::ReplaceText(11721, "5");
    gui::test::ReplaceText(11722, "7");
    return true;
  });
  gui::test::ClickWhenShown(kStart);
  gui::test::ClickWhenShown(kClose);
  CV_RangeDialog(0);
  EXPECT_EQ(mainWhileOpen, "gadget 1: window 0 is blocked by its dialog 7");
  EXPECT_EQ(fromAfterPreset, 889);
  EXPECT_EQ(ReadCVs(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(gui::WindowOwner(kRangeWindow), -1);   // closed
  EXPECT_EQ(gui::test::Unreachable(1), "");
}

TEST_F(RangeDialog, WriteSkipsCv15And16OfTheSoundFamily) {
  Decoder_Typ = 1;
  Settings.cv_min = 14;
  Settings.cv_max = 17;
  for (int cv = 14; cv <= 17; cv++) CV_Values[size_t(cv)] = "1";
  gui::test::ClickWhenShown(kStart);
  gui::test::ClickWhenShown(kClose);
  CV_RangeDialog(1);
  std::vector<int> written;
  for (const FakeTransfer& t : fs->Writes()) written.push_back(t.cv);
  EXPECT_EQ(written, (std::vector<int>{14, 17}));
  EXPECT_EQ(status, "T1445");
}

TEST_F(RangeDialog, WriteSkipsCVsWithoutAValue) {
  gui::BindGadgetEvent(kClose, [this](const gui::Event&) {
    counters = gui::GetGadgetText(kCounters);
    status = gui::GetGadgetText(kStatus);
    gui::test::GrabWindow(kRangeWindow, std::string(WVT_PICTURE_DIR) + "/range_dialog_write_skipped.png");
  });
  ASSERT_TRUE(Tools_LoadLanguage(0, WVT_BUILD_DIR + "/"));   // the picture shows the real texts
  Settings.cv_min = 1;
  Settings.cv_max = 10;
  for (int cv = 1; cv <= 10; cv++) CV_Values[size_t(cv)] = cv >= 2 && cv <= 6 ? "" : "9";
  CV_Values[10] = "4294967295";   // typed and not yet collected: sent as a byte
  fs->cv[5] = 255;
  gui::test::ClickWhenShown(kStart);
  gui::test::ClickWhenShown(kClose);
  CV_RangeDialog(1);
  std::vector<int> written;
  for (const FakeTransfer& t : fs->Writes()) written.push_back(t.cv);
  EXPECT_EQ(written, (std::vector<int>{1, 9, 10}));   // CV7 and CV8 are never part of a range write
  EXPECT_EQ(fs->cv[5], 255);
  EXPECT_EQ(fs->Writes().back().value, 255);
  EXPECT_EQ(CV_Values[10], "255");
  EXPECT_EQ(CV_Values[5], "");
  EXPECT_EQ(counters, Lang(736) + ":   3  " + Lang(787) + ":   0  " + Lang(1962) + ":   5");
  EXPECT_EQ(status, Lang(1445));
}

// The link lost while the dialog stands open: Start sends nothing and the status line
// says the station is offline.
TEST(RangeDialogLinkLost, StartSaysTheStationIsOffline) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  Settings.cv_min = 1;
  Settings.cv_max = 3;
  const size_t sent = st.sim.received.size();
  gui::test::StepWhenShown(kRangeWindow, [&] {
    st.sim.silent = 1;   // the station is gone: the keep-alive stays unanswered
    FakeClock::now_ms += 1000;
    return CS_Interface.online == 0;   // the dialog's poll found the link lost
  });
  gui::test::ClickWhenShown(kStart);
  std::string status;
  gui::test::StepWhenShown(kRangeWindow, [&] {
    if (gui::IsGadgetHidden(kClose)) return false;
    status = gui::GetGadgetText(kStatus);
    return gui::test::Click(kClose);
  });
  CV_RangeDialog(0);
  EXPECT_EQ(status, "T1948");
  EXPECT_EQ(CvWire(st.sim, sent), "");
  EXPECT_EQ(CommLogText(2), "");   // no transfer was tried
  gui::test::Reset();
}


// The preset buttons are captions of their own and begin with a capital letter in both
// languages, as every other button does.
TEST_F(RangeDialog, PresetCaptionsBeginWithACapital) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(Tools_LoadLanguage(language, WVT_BUILD_DIR + "/"));
    std::vector<std::string> captions;
    gui::test::InputWhenShown(kCancel, [&] {
      for (int gadget = 11725; gadget <= 11729; gadget++) captions.push_back(gui::GetGadgetText(gadget));
      gui::test::CloseBox(kRangeWindow);
    });
    CV_RangeDialog(0);
    ASSERT_EQ(captions.size(), 5u);
    for (const std::string& caption : captions) {
      ASSERT_FALSE(caption.empty());
      EXPECT_FALSE(std::islower(static_cast<unsigned char>(caption[0]))) << caption;
    }
  }
}

}  // namespace
