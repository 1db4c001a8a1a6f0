// The Z21's connection test window, driven as a user does.

#include "support/test_paths.h"
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "base/lang.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/core/system.h"
#include "station/z21/z21.h"

namespace {

// Opens a main window so the test dialog has an owner to disable and enable again. z21_use starts
// at 0 so the tests can see that the run switches it on and then restores it.
struct Z21TestWindow : ::testing::Test {
  FakeZ21 st;
  void SetUp() override {
    gui::OpenWindow(0, 0, 0, 800, 600, "main", gui::WindowSystemMenu);
    Settings.z21_use = 0;
  }
  void TearDown() override { gui::test::Reset(); }
  // Each timer turn moves the station clock on by 250 ms, so the steps one
  // second apart follow each other quickly; true once the run has ended.
  static bool RunOn() {
    // Each timer turn moves the clock by 250 ms; the run has ended once the start button shows
    // again and the list holds rows.
    FakeClock::now_ms += 250;
    return !gui::IsGadgetHidden(kZ21TestStart) && gui::CountGadgetItems(kZ21TestList) > 0;
  }
};

TEST_F(Z21TestWindow, RunsAllStepsAndRestoresTheSetting) {
  // The program's English texts, for a screenshot a reader can judge.
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  std::vector<std::string> rows;
  int useDuringRun = -1;
  // Both callbacks must be queued before RocoZ21_TestDialog, which runs the dialog until it is
  // closed.
  gui::test::ClickWhenShown(kZ21TestStart);
  gui::test::StepWhenShown(kZ21TestWindow, [&] {
    // Records the setting while the run is on, to show that the run switched it to 1.
    useDuringRun = Settings.z21_use;
    return RunOn();
  });
  // Once the close button shows, the rows are read as "step | result", a screenshot is written,
  // and then the dialog is closed.
  Test_WhenShown(kZ21TestWindow, kZ21TestClose, [&] {
    for (int i = 0; i < gui::CountGadgetItems(kZ21TestList); i++)
      rows.push_back(gui::GetGadgetItemText(kZ21TestList, i, 0) + " | " + gui::GetGadgetItemText(kZ21TestList, i, 1));
    const std::string dir = std::string(WVT_BUILD_DIR) + "/screenshots";
    ::mkdir(dir.c_str(), 0755);
    gui::test::Pump(50);
    EXPECT_TRUE(gui::test::GrabWindow(kZ21TestWindow, dir + "/z21_test_window.png"));
    gui::test::Click(kZ21TestClose);
  });
  RocoZ21_TestDialog();
  // 15 rows: row 0 starts the network pings, row 4 is the connection, and rows 5 to 14 are the ten
  // station pings.
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0].substr(0, 14), "Network ping 1");
  EXPECT_EQ(rows[4], "Connection to the Z21 | ok");
  EXPECT_EQ(rows[5], "Z21 Ping 1 PC->Z21 (21105) | ok");
  EXPECT_EQ(rows[14], "Z21 Ping 10 PC->Z21 (21105) | ok");
  EXPECT_EQ(useDuringRun, 1);
  EXPECT_EQ(Settings.z21_use, 0);
  EXPECT_EQ(CS_Interface.link_open, 0) << "the run closes its link";
  // Exactly one packet of kind 0x30 reaches the simulator. This is the same packet the ops test
  // finds last after System_Close.
  EXPECT_EQ(st.sim.Count(0x30), 1);
}

TEST_F(Z21TestWindow, CloseBoxMidRunClosesTheLinkAndRestoresTheSetting) {
  gui::test::ClickWhenShown(kZ21TestStart);
  // Stepping stops once seven rows are shown, so the close box is pressed in the middle of the
  // ping steps.
  gui::test::StepWhenShown(kZ21TestWindow, [] {
    FakeClock::now_ms += 250;
    return gui::CountGadgetItems(kZ21TestList) >= 7;
  });
  gui::test::CloseBoxWhenShown(kZ21TestWindow);
  RocoZ21_TestDialog();
  EXPECT_EQ(Settings.z21_use, 0);
  EXPECT_EQ(CS_Interface.link_open, 0);
  EXPECT_EQ(st.sim.Count(0x30), 1);
  // Window 0 is the owner opened in SetUp; it must still exist and accept input after the modal
  // dialog is gone.
  EXPECT_TRUE(gui::IsWindow(0));
  EXPECT_FALSE(gui::IsWindowDisabled(0)) << "the owner is usable again";
}

TEST_F(Z21TestWindow, FailedConnectStopsTheRun) {
  // The silent simulator never answers, so the connection step fails.
  st.sim.silent = 1;
  std::vector<std::string> rows;
  gui::test::ClickWhenShown(kZ21TestStart);
  gui::test::StepWhenShown(kZ21TestWindow, RunOn);
  Test_WhenShown(kZ21TestWindow, kZ21TestClose, [&] {
    for (int i = 0; i < gui::CountGadgetItems(kZ21TestList); i++)
      rows.push_back(gui::GetGadgetItemText(kZ21TestList, i, 1));
    gui::test::Click(kZ21TestClose);
  });
  RocoZ21_TestDialog();
  // Five rows, with the error on the fifth: this is the connection row of a full run, and no ping
  // rows follow it.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4], "error");
  EXPECT_EQ(Settings.z21_use, 0);
}

}  // namespace
