// The link watch of the LAN stations in the started program, against the simulated VK40
// and CS2/3 in-process on the fake clock: a station that stops answering while the program
// keeps sending (a range read, keys pressed) is given up as soon as it is when idle, and the
// running transfer ends with the loss line. And what a new connection shows of the turnouts.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "app_stations.h"
#include "base/lang.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "gui/testdriver/testdriver.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/wexacan/wexacan.h"

namespace {

constexpr int kVk40Button = 11762, kMcsButton = 11764;
constexpr int kEStop = 11931, kPower = 11932;
constexpr int kRangeWindow = 7, kStart = 11718, kClose = 11720, kStatus = 11851;
constexpr int kReadRangeMenu = 11831;

class LinkWatchTest : public AppStationsTest {
 protected:
  void SetUp() override {
    AppStationsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(CopyTurnoutPictures());
    ASSERT_NO_FATAL_FAILURE(StartWithStations(&vk40, &cs2));
  }
  // Main-loop turns 100 ms of the clock apart until the link is given up or `limitMs` has
  // passed; `act` runs before each turn. The time it took.
  int64_t TurnUntilOffline(int64_t limitMs, const std::function<void()>& act) {
    const int64_t t0 = FakeClock::now_ms;
    while (CS_Interface.online == 1 && FakeClock::now_ms - t0 < limitMs) {
      act();
      FakeClock::now_ms += 100;
      App_LoopTurn();
    }
    return FakeClock::now_ms - t0;
  }

  Vk40Sim vk40;
  Cs2Sim cs2;
};

bool EndsWith(const std::string& text, const std::string& end) { return text.ends_with(end); }

// The station freezes while the user keeps pressing keys that send to it (and, on the VK40,
// wait for its programming-mode answers): the watch counts from the last time it was heard,
// and the link goes within a few keep-alive periods, not after minutes of clicking.
TEST_F(LinkWatchTest, AStationFrozenWhileKeysArePressedIsGivenUp) {
  const struct {
    const char* what;
    int button, period;
    std::vector<int> keys;  // clicked in turn
    int everyMs;
  } rows[] = {
      {"VK40 function key", kVk40Button, kWexacanKeepAliveMs, {kCabF0 + 3}, 6000},
      {"VK40 power, turnout, emergency stop", kVk40Button, kWexacanKeepAliveMs,
       {kPower, kTurnoutStraight + 4, kEStop}, 6000},
      {"CS2/3 function key", kMcsButton, kMcsMeasureEveryMs, {kCabF0 + 3}, 1800},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NO_FATAL_FAILURE(Connect(row.button));
    vk40.silent = cs2.silent = 1;
    int64_t nextClick = FakeClock::now_ms;
    size_t next = 0;
    const int64_t took = TurnUntilOffline(70000, [&] {
      if (FakeClock::now_ms < nextClick || !gui::IsWindow(kCabWindow)) return;
      ASSERT_TRUE(gui::test::Click(row.keys[next++ % row.keys.size()]));
      nextClick = FakeClock::now_ms + row.everyMs;
    });
    // Three periods unheard, one for the keep-alive's answer, and one click's waits.
    EXPECT_EQ(CS_Interface.online, 0);
    EXPECT_LE(took, (kLinkLostPeriods + 2) * row.period + 1000);
    EXPECT_TRUE(EndsWith(CommLogText(1, 0), " link lost (no answer) !")) << CommLogText(1, 0);
    EXPECT_FALSE(gui::IsWindow(kCabWindow));
    vk40.silent = cs2.silent = 0;
  }
}

// The station freezes at CV3 of a range read of CV1..50: the read ends with the loss line
// a few periods later instead of trying CV after CV.
TEST_F(LinkWatchTest, AStationFrozenDuringARangeReadEndsTheRead) {
  const struct {
    const char* what;
    int button;
    int boundMs;  // CV1 and CV2 with their pauses, three periods unheard and one to answer
  } rows[] = {
      {"VK40", kVk40Button, 2000 + (kLinkLostPeriods + 1) * kWexacanKeepAliveMs},
      {"CS2/3", kMcsButton, 500 + (kLinkLostPeriods + 1) * kMcsMeasureEveryMs + 500},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NO_FATAL_FAILURE(Connect(row.button));
    vk40.silent_at_cv = cs2.silent_at_cv = 3;
    Settings.cv_min = 1;
    Settings.cv_max = 50;
    gui::test::ClickWhenShown(kStart);
    std::string status;
    gui::test::StepWhenShown(kRangeWindow, [&] {
      if (gui::IsGadgetHidden(kClose)) return false;
      status = gui::GetGadgetText(kStatus);
      return gui::test::Click(kClose);
    });
    const int64_t t0 = FakeClock::now_ms;
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, kReadRangeMenu));
    Turns(40);
    gui::test::ClearSteps();
    EXPECT_EQ(CS_Interface.online, 0);
    EXPECT_LE(FakeClock::now_ms - t0, row.boundMs);
    EXPECT_EQ(status, Lang(1444));
    EXPECT_TRUE(EndsWith(CommLogText(1, 0), " link lost (no answer) !")) << CommLogText(1, 0);
    EXPECT_FALSE(gui::IsWindow(kRangeWindow));
    vk40.silent = cs2.silent = 0;
    vk40.silent_at_cv = cs2.silent_at_cv = 0;
  }
}

// A failed connect leaves nothing behind it: a later loss of the link stays a loss until
// the user connects again, however often it happens. The user keeps typing as into the cab,
// which the loss closed: the Returns land in the main window, where the VK40 button was
// clicked last, and press nothing.
TEST_F(LinkWatchTest, ALostLinkStaysLostAfterAFailedConnect) {
  vk40.silent = 1;
  gui::test::ClickWhenShown(kMessageButton1);  // "not connected"
  ASSERT_TRUE(gui::test::Click(kVk40Button));
  Turns(40);
  gui::test::ClearSteps();
  ASSERT_EQ(CS_Interface.online, 0);
  vk40.silent = 0;
  for (int loss = 1; loss <= 2; loss++) {
    SCOPED_TRACE(loss);
    ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
    vk40.silent = 1;
    TurnUntilOffline(30000, [] {});
    ASSERT_EQ(CS_Interface.online, 0);
    vk40.silent = 0;
    const int opens = vk40.Count(0x1A, 0x06), pings = vk40.Count(0x0A, 0x00);
    for (int turn = 0; turn < 50; turn++) {  // 5 s of the user pressing Return now and then
      if (turn % 10 == 5) { ASSERT_TRUE(gui::test::PressKey(kMainWindow, gui::KeyReturn)); }
      FakeClock::now_ms += 100;
      App_LoopTurn();
    }
    EXPECT_EQ(CS_Interface.online, 0);
    EXPECT_EQ(vk40.Count(0x1A, 0x06), opens) << "no connect of its own";
    EXPECT_EQ(vk40.Count(0x0A, 0x00), pings);
    EXPECT_EQ(gui::GetGadgetState(kVk40Button), 0);
    EXPECT_TRUE(EndsWith(CommLogText(1, 0), " link lost (no answer) !")) << CommLogText(1, 0);
  }
}

// A second click on the VK40 button while the connect detects the station and the button still
// shows offline (the second click of a double click) asks for the connect once more while one
// runs: it is refused with its line once the connect has ended, and starts nothing then,
// neither another connect nor another read of the cab's loco. The link stays up and the button
// shows it.
TEST_F(LinkWatchTest, AClickGivenWhileConnectingStartsNothingAfterwards) {
  // What one connect reads of the loco.
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  const int oneConnect = vk40.Count(0x02, 0x01);
  ASSERT_TRUE(gui::test::Click(kVk40Button));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 0);
  CommLog_Rows[0].clear();
  bool clicked = false;
  stations_->udp().while_waiting = [&](const std::string& d) {
    if (clicked || d.size() < 8 || uint8_t(d[4]) != 0x08 || (uint8_t(d[5]) >> 2) != 0x08) return;
    clicked = true;
    EXPECT_TRUE(gui::test::Click(kVk40Button));
  };
  ASSERT_TRUE(gui::test::Click(kVk40Button));
  Turns(40);
  stations_->udp().while_waiting = nullptr;
  ASSERT_TRUE(clicked);
  EXPECT_EQ(CS_Interface.online, 1);
  EXPECT_TRUE(gui::IsWindow(kCabWindow));
  EXPECT_EQ(gui::GetGadgetState(kVk40Button), 1);
  EXPECT_EQ(vk40.Count(0x02, 0x01), 2 * oneConnect);
  std::vector<std::string> refusals;
  for (const CommLogRow& row : CommLog_Rows[0])
    if (row.text.starts_with(Lang(kTextNotCarriedOut))) refusals.push_back(row.text);
  EXPECT_EQ(refusals, std::vector<std::string>{Lang(kTextNotCarriedOut) + ": Connect"});
}

// A new connection to a station that restarted knows none of the positions the last one
// knew: the panel shows a turnout as set again only once the station reports it.
TEST_F(LinkWatchTest, AReconnectForgetsTheTurnoutPositionsOfTheLastConnection) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  ASSERT_TRUE(gui::test::Click(kTurnoutDiverging + 4));
  Turns(40);
  ASSERT_EQ(gui::GetGadgetAttribute(kTurnoutDiverging + 4, gui::AttrButtonImage), Weichen_Picture(3));
  ASSERT_TRUE(gui::test::Click(kVk40Button));  // release
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 0);
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  ASSERT_TRUE(gui::IsWindow(kTurnoutWindow));
  EXPECT_EQ(Weichen_Table[4].state, 0);
  EXPECT_EQ(gui::GetGadgetAttribute(kTurnoutStraight + 4, gui::AttrButtonImage), Weichen_Picture(0));
  EXPECT_EQ(gui::GetGadgetAttribute(kTurnoutDiverging + 4, gui::AttrButtonImage), Weichen_Picture(2));
  // The station reports accessory 4 straight (decoder 1, output 3).
  stations_->udp().Push(vk40.Datagram(0x01, 0x04, 1, vk40.nid, {0x01, 0x30, 6, 1}));
  Turns(40);
  EXPECT_EQ(Weichen_Table[4].state, 1);
  EXPECT_EQ(gui::GetGadgetAttribute(kTurnoutStraight + 4, gui::AttrButtonImage), Weichen_Picture(1));
}

// The station freezes while a dialog stands idle above the main window: the wait work finds
// the link lost and the cab stays where it is, titled offline and taking nothing, until the
// dialog is closed; then it closes.
TEST_F(LinkWatchTest, ALinkLostUnderADialogLeavesTheCabOfflineUntilTheDialogCloses) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  vk40.silent = 1;
  bool cabStood = false, cabOffline = false;
  gui::test::StepWhenShown(kRangeWindow, [&] {
    if (CS_Interface.online == 1) {
      FakeClock::now_ms += 100;
      return false;
    }
    cabStood = gui::IsWindow(kCabWindow);
    cabOffline = cabStood && gui::GetWindowTitle(kCabWindow).ends_with(Lang(406)) && gui::IsWindowDisabled(kCabWindow);
    if (cabStood) { EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_offline.png")); }
    return gui::test::Click(11719);
  });
  gui::SetActiveWindow(0);
  ASSERT_TRUE(gui::test::ChooseMenuItem(0, kReadRangeMenu));
  Turns(5);
  gui::test::ClearSteps();
  vk40.silent = 0;
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_TRUE(EndsWith(CommLogText(1, 0), " link lost (no answer) !")) << CommLogText(1, 0);
  EXPECT_TRUE(cabStood) << "the cab was closed under the dialog";
  EXPECT_TRUE(cabOffline) << "the cab did not show offline";
  EXPECT_FALSE(gui::IsWindow(kRangeWindow));
  // The main loop closes it once the dialog is gone; on a loaded machine that takes more turns.
  for (int turn = 0; turn < 200 && gui::IsWindow(kCabWindow); ++turn) Turns(1);
  EXPECT_FALSE(gui::IsWindow(kCabWindow));
}

}  // namespace
