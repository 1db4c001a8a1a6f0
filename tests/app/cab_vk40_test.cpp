// The cab and the turnout panel in the started program, connected to the
// simulated VK40 (in-process, fake clock) through the VK40 button, driven by
// clicks and keys as a user would; and the link while a file dialog is open.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

#include "app_fixture.h"
#include "app_stations.h"
#include "app/buttons.h"
#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"

namespace {

struct Sent {
  int group, cmd;
  std::vector<int> data;
};

class CabVk40Test : public AppStationsTest {
 protected:
  void SetUp() override {
    AppStationsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(CopyTurnoutPictures());
    ASSERT_NO_FATAL_FAILURE(StartWithStations(&sim, nullptr));
  }

  void Connect() { AppStationsTest::Connect(11762); }
  // Connected while the station reports both outputs on (15.0 V and 12.0 V, no error bits).
  void ConnectWithOutputsOn() {
    std::vector<uint8_t> status(14, 0);
    status[4] = 0x98, status[5] = 0x3A, status[10] = 0xE0, status[11] = 0x2E;
    {
      std::lock_guard<std::mutex> lock(sim.mu);
      sim.also_send = {sim.Datagram(0x18, 0x00, 0, sim.nid, status)};
    }
    ASSERT_NO_FATAL_FAILURE(Connect());
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.also_send.clear();
  }

  // Datagrams of one group and command the station received from index `from` on.
  std::vector<Sent> Received(int group, int cmd, size_t from = 0) {
    std::vector<Sent> out;
    std::lock_guard<std::mutex> lock(sim.mu);
    for (size_t i = from; i < sim.received.size(); i++) {
      const std::string& d = sim.received[i];
      if (d.size() < 8 || uint8_t(d[4]) != group || (uint8_t(d[5]) >> 2) != cmd) continue;
      Sent s{group, cmd, {}};
      for (size_t k = 8; k < d.size(); k++) s.data.push_back(uint8_t(d[k]));
      out.push_back(s);
    }
    return out;
  }
  size_t Mark() {
    std::lock_guard<std::mutex> lock(sim.mu);
    return sim.received.size();
  }
  // Left and top of a window's outer frame, as placements keep them.
  static int Left(int window) {
    gui::Placement p;
    return gui::GetWindowPlacement(window, &p) ? p.left : -99999;
  }
  static int Top(int window) {
    gui::Placement p;
    return gui::GetWindowPlacement(window, &p) ? p.top : -99999;
  }
  // The right edge of a window's outer frame.
  static int Right(int window) {
    gui::Placement p;
    return gui::GetWindowPlacement(window, &p) ? p.right : -99999;
  }
  static int U16(const Sent& s, size_t at) { return s.data[at] | (s.data[at + 1] << 8); }
  // The function states the station was sent for F`f` from index `from` on, "101".
  std::string FunctionsSent(int f, size_t from) {
    std::string s;
    for (const Sent& m : Received(0x02, 0x04, from))
      if (U16(m, 2) == f) s += std::to_string(U16(m, 4));
    return s;
  }
  // The station reports function f of loco 3 as another controller switched it.
  void StationReports(int f, int on) {
    stations_->udp().Push(sim.Datagram(0x02, 0x04, 2, sim.nid, {3, 0, uint8_t(f), 0, uint8_t(on)}));
  }

  Vk40Sim sim;
  Vk40FakeUdp& udp() { return stations_->udp(); }
};

TEST_F(CabVk40Test, ConnectingOpensCabAndPanelDockedWithoutCloseBox) {
  // The program's own English texts, for the pictures.
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_TRUE(gui::IsWindow(kTurnoutWindow));
  // Against the main window's frame, the panel against the cab's.
  EXPECT_EQ(Left(kCabWindow), Right(0));
  EXPECT_EQ(Top(kCabWindow), Top(0));
  EXPECT_EQ(Left(kTurnoutWindow), Right(kCabWindow));
  EXPECT_EQ(gui::WindowWidth(kCabWindow), 245);
  EXPECT_EQ(gui::WindowHeight(kTurnoutWindow), 717);
  for (int w : {kCabWindow, kTurnoutWindow})
    EXPECT_EQ(gui::WindowButtons(w), gui::WindowMinimizeGadget) << w;  // no close box
  EXPECT_NE(gui::WindowButtons(0) & gui::WindowSystemMenu, 0);
  // 31 functions on the VK40, both outputs shown.
  EXPECT_TRUE(gui::IsGadget(kCabF0 + 31));
  EXPECT_FALSE(gui::IsGadgetHidden(11935));
  EXPECT_FALSE(gui::IsGadgetHidden(kCabMan));
  // A few set positions for the picture.
  ASSERT_TRUE(gui::test::Click(kTurnoutStraight + 1));
  ASSERT_TRUE(gui::test::Click(kTurnoutDiverging + 3));
  Turns(40);
  gui::test::Pump(50);
  EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_vk40.png"));
  EXPECT_TRUE(gui::test::GrabWindow(kTurnoutWindow, std::string(WVT_PICTURE_DIR) + "/turnout_panel.png"));

  // Releasing the button closes both and saves their places.
  const int cabX = Left(kCabWindow), panelX = Left(kTurnoutWindow);
  ASSERT_TRUE(gui::test::Click(11762));
  Turns(40);
  EXPECT_FALSE(gui::IsWindow(kCabWindow));
  EXPECT_FALSE(gui::IsWindow(kTurnoutWindow));
  EXPECT_EQ(Settings.cab_placement.left, cabX);
  EXPECT_EQ(Settings.turnout_placement.left, panelX);
}

// A close request of the window manager (a close box it draws anyway, Alt+F4) does what the
// window's own close does: the panel is switched off as by its menu item, to be switched on
// there again; the cab, which holds the loco and the track power while online, is minimised
// and comes back with a placement chosen from the menu. The program runs on.
TEST_F(CabVk40Test, CloseBoxesMinimiseTheCabAndSwitchThePanelOff) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_TRUE(gui::test::CloseBox(kTurnoutWindow));
  Turns(40);
  EXPECT_FALSE(gui::IsWindow(kTurnoutWindow));
  EXPECT_EQ(Weichen_PanelOpen, 0);
  EXPECT_EQ(Settings.weichen_mode, 3);
  EXPECT_EQ(gui::GetMenuItemState(0, 11081), 1);
  EXPECT_EQ(gui::GetMenuItemState(0, 11080), 0);
  gui::PostMenuEvent(0, 11080);  // docked right again
  Turns(40);
  EXPECT_TRUE(gui::IsWindow(kTurnoutWindow));

  ASSERT_TRUE(gui::test::CloseBox(kCabWindow));
  Turns(40);
  ASSERT_TRUE(gui::IsWindow(kCabWindow));
  EXPECT_EQ(gui::GetWindowState(kCabWindow), gui::StateMinimized);
  EXPECT_EQ(SoftCab_IsOpen, 1);
  EXPECT_EQ(App_Quit, 0);
  EXPECT_TRUE(gui::HasKeyboardShortcut(0, gui::KeyF1));
  gui::PostMenuEvent(0, 11077);  // docked right, as it is
  Turns(40);
  EXPECT_EQ(gui::GetWindowState(kCabWindow), gui::StateNormal);
  EXPECT_EQ(Left(kCabWindow), Right(0));
  EXPECT_EQ(App_Quit, 0);
}

// The caption an image button shows now: its pressed text while pressed.
std::string ShownCaption(int gadget) {
  const auto it = ImageButton_Map.find(gadget);
  if (it == ImageButton_Map.end()) return "(no button)";
  const ImageButtonRecord& b = ImageButton_Table[size_t(it->second)];
  return (b.flags & 1) ? b.pressed_text : b.text;
}

// Right after connecting, each power button names the state the station reported, and
// keeps doing so as the user switches the main track off and on.
TEST_F(CabVk40Test, PowerButtonsNameTheReportedStateFromTheStart) {
  ASSERT_NO_FATAL_FAILURE(ConnectWithOutputsOn());
  ASSERT_EQ(CS_Interface.output_on[0], 1);
  const int kMainPower = 11932, kProgPower = 11935;
  for (int step = 0; step < 3; step++) {
    if (step > 0) {
      ASSERT_TRUE(gui::test::Click(kMainPower));
      Turns(40);
    }
    for (int t : {0, 1}) {
      const int button = t == 0 ? kMainPower : kProgPower;
      EXPECT_EQ(ShownCaption(button), SoftCab_PowerStateText(CS_Interface.output_on[t])) << "step " << step << " track " << t;
      EXPECT_EQ(ImageButton_IsOn(button), CS_Interface.output_on[t] == 1 ? 1 : 0) << "step " << step << " track " << t;
    }
    EXPECT_EQ(CS_Interface.output_on[0], step == 1 ? 0 : 1) << "step " << step;
  }
}

TEST_F(CabVk40Test, DockModesMoveTheWindowsAndFreeOnesStay) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  // Room on the left of the main window for both.
  ASSERT_TRUE(gui::test::UserMoveWindow(0, 600, 50));
  gui::PostMenuEvent(0, 11076);  // cab docked left
  gui::PostMenuEvent(0, 11079);  // panel docked left
  Turns(40);
  int mainX = gui::WindowX(0), mainY = gui::WindowY(0);
  EXPECT_EQ(Right(kCabWindow), Left(0));
  EXPECT_EQ(Right(kTurnoutWindow), Left(kCabWindow));

  // Moving the main window drags both along.
  ASSERT_TRUE(gui::test::UserMoveWindow(0, mainX + 300, mainY + 40));
  gui::SetActiveWindow(0);
  Turns(40);
  mainX = gui::WindowX(0);
  EXPECT_EQ(Right(kCabWindow), Left(0));
  EXPECT_EQ(Top(kCabWindow), Top(0));
  EXPECT_EQ(Right(kTurnoutWindow), Left(kCabWindow));

  // Free: they stay where they are.
  gui::PostMenuEvent(0, 11075);
  gui::PostMenuEvent(0, 11078);
  Turns(40);
  const int cabX = Left(kCabWindow), panelX = Left(kTurnoutWindow);
  ASSERT_TRUE(gui::test::UserMoveWindow(0, mainX + 100, mainY));
  gui::SetActiveWindow(0);
  Turns(40);
  EXPECT_EQ(Left(kCabWindow), cabX);
  EXPECT_EQ(Left(kTurnoutWindow), panelX);

  // Switched off, the panel closes; switched on again, it opens.
  gui::PostMenuEvent(0, 11081);
  Turns(40);
  EXPECT_FALSE(gui::IsWindow(kTurnoutWindow));
  gui::PostMenuEvent(0, 11080);
  Turns(40);
  EXPECT_TRUE(gui::IsWindow(kTurnoutWindow));
}

TEST_F(CabVk40Test, FunctionAtStepTenAndStopAreSentToTheStation) {
  sim.loco_functions[3] = 0;  // the station drives loco 3: the cab reads its drive
  ASSERT_NO_FATAL_FAILURE(Connect());
  Settings.speed_steps = 5;
  ASSERT_EQ(Loco_State.steps_code, 3);  // 128 steps
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "10");
  const size_t mark = Mark();
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Turns(40);
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=10 -> go F1=1");
  EXPECT_TRUE(Received(0x02, 0x02, mark).empty()) << "the unchanged speed went out again";
  const auto fn = Received(0x02, 0x04, mark);
  ASSERT_EQ(fn.size(), 1u);  // only the function that changed
  EXPECT_EQ(U16(fn[0], 2), 1);
  EXPECT_EQ(U16(fn[0], 4), 1);

  // Stop: the slider goes to 0 before the state is sent.
  const size_t beforeStop = Mark();
  ASSERT_TRUE(gui::test::Click(kCabStop));
  Turns(40);
  EXPECT_EQ(gui::GetGadgetState(kCabSlider), 0);
  const auto stop = Received(0x02, 0x02, beforeStop);
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_EQ(U16(stop[0], 2), 0x8000);
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=0 -> stop");
  // An arrow key releases the stop button again; Left drives backwards.
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyLeft));
  Turns(40);
  EXPECT_EQ(ImageButton_IsOn(kCabStop), 0);
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=0 <- go");
}

// Keys 10 to 15 ms apart, while the station answers each programming-mode request after
// 2 ms and reports each drive to its clients: 10 ms after it, so that the report of one key's
// drive arrives while the next key's drive waits for the station (leaving the programming
// track), or 30 ms after it, when later keys have gone out. Each key goes out as pressed, its
// log line says what went out, and the cab ends showing the last key's state.
TEST_F(CabVk40Test, EachKeyGoesOutAsPressedWhileTheLastOnesReportArrivesInTheWait) {
  sim.loco_functions[3] = 0;  // the station drives loco 3: the cab reads its drive
  ASSERT_NO_FATAL_FAILURE(Connect());
  Settings.speed_steps = 5;
  sim.late_ms[0x1600] = 2;
  const int kUp = gui::KeyUp, kSpace = gui::KeySpace, kF1 = gui::KeyF1;
  const struct {
    const char* what;
    int gap;     // ms from one key to the next
    int report;  // ms from a drive to the station's report of it
    std::vector<int> keys;
    std::vector<int> words;  // the speed word each key sends (-1: none, a function alone)
  } rows[] = {
      // Stop right after a function key: the loco stops (it went on at its old speed).
      {"Up Up F1 Space", 10, 10, {kUp, kUp, kF1, kSpace}, {40, 80, -1, 0x8000}},
      {"Up x5", 12, 10, {kUp, kUp, kUp, kUp, kUp}, {40, 80, 120, 160, 200}},
      {"Space Up Space", 15, 10, {kSpace, kUp, kSpace}, {0x8000, 40, 0x8000}},
      {"Up Up Space Up", 11, 10, {kUp, kUp, kSpace, kUp}, {40, 80, 0x8000, 40}},
      {"Space, reports late", 10, 30, {kUp, kUp, kF1, kSpace}, {80, 120, -1, 0x8000}},
      {"Up x5, reports late", 13, 30, {kUp, kUp, kUp, kUp, kUp}, {40, 80, 120, 160, 200}},
  };
  for (const auto& row : rows) {
    ASSERT_EQ(row.keys.size(), row.words.size());
    sim.drive_report_ms = row.report;
    for (size_t k = 0; k < row.keys.size(); k++) {
      const int64_t pressed = FakeClock::now_ms;
      const size_t mark = Mark();
      ASSERT_TRUE(gui::test::PressKey(kCabWindow, row.keys[k]));
      if (row.words[k] < 0) {
        for (int i = 0; i < 40 && Received(0x02, 0x04, mark).empty(); ++i) Turns(1);
        EXPECT_EQ(Received(0x02, 0x04, mark).size(), 1u) << row.what << " key " << k;
        EXPECT_TRUE(Received(0x02, 0x02, mark).empty()) << row.what << " key " << k;
        if (FakeClock::now_ms < pressed + row.gap) FakeClock::now_ms = pressed + row.gap;
        continue;
      }
      for (int i = 0; i < 40 && Received(0x02, 0x02, mark).empty(); ++i) Turns(1);
      const auto drive = Received(0x02, 0x02, mark);
      ASSERT_EQ(drive.size(), 1u) << row.what << " key " << k;
      const int word = U16(drive[0], 2);
      EXPECT_EQ(word, row.words[k]) << row.what << " key " << k;
      const std::string log = "Loco Adr=3 s=" + std::to_string((word & 0x3FF) / 8) + " ->" +
                              (word & 0x8000 ? " stop" : " go") +
                              (row.keys[k] == kF1 ? " F1=" + std::to_string(Loco_State.fn[1]) : "");
      EXPECT_EQ(CommLogText(1, 0), log) << row.what << " key " << k;
      if (FakeClock::now_ms < pressed + row.gap) FakeClock::now_ms = pressed + row.gap;
    }
    // The last report comes in: the cab shows the last key's state.
    FakeClock::now_ms += 50;
    Turns(5);
    const int last = row.words.back();
    EXPECT_EQ(gui::GetGadgetState(kCabSlider), last & 0x3FF) << row.what;
    EXPECT_EQ(ImageButton_IsOn(kCabStop), last & 0x8000 ? 1 : 0) << row.what;
    EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), std::to_string((last & 0x3FF) / 8)) << row.what;
  }
}

// An address typed and taken with Return leaves the focus in the field: the cab's keys
// still drive the loco from there (a loco started from the keyboard stops with Space),
// while digits and Backspace still edit the field.
// The log's lines of the connection view since `from` rows were there, oldest first.
std::vector<std::string> LinesSince(size_t from) {
  std::vector<std::string> out;
  const auto& rows = CommLog_Rows[0];
  for (size_t i = rows.size() - from; i-- > 0;) out.push_back(rows[i].text);
  return out;
}

// A cab command the station leaves unanswered (it does not answer the request to leave the
// programming track, 2 x 3 s): what the user gives in its first moment is not sent late, and
// once it waits longer the cab shows held; every key and click given meanwhile, a click on a
// held function key or turnout button too, is refused with a line naming it. The command itself goes out, and
// nothing else does (a wheel notch over the cab and Shift alone in the main window are named
// too). A STOP given while it waits stops the wait and then goes out.
TEST_F(CabVk40Test, ACabCommandTheStationLeavesUnansweredHoldsTheCab) {
  sim.answer_every_loco = false;   // the loco's drive stays unknown until the station is asked again
  ASSERT_NO_FATAL_FAILURE(Connect());
  Turns(40);
  sim.answer_prog_track = 0;
  const std::string refused = Lang(kTextNotCarriedOutHeld) + ": ";   // no transfer runs
  bool heldShown = false;
  int asked = 0;
  udp().while_waiting = [&](const std::string& d) {
    if (d.size() < 8 || uint8_t(d[4]) != 0x16 || (uint8_t(d[5]) >> 2) != 0) return;
    ++asked;
    if (asked == 1) {   // the first request: nothing holds yet
      EXPECT_FALSE(gui::IsGadgetDisabled(kCabF0 + 3));
      EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyF1 + 1));
      EXPECT_TRUE(gui::test::Click(kCabF0 + 3));
    } else if (asked == 2) {   // 3 s later: held
      heldShown = gui::IsGadgetDisabled(kCabF0 + 4) && gui::IsGadgetDisabled(kCabSlider);
      EXPECT_TRUE(gui::test::ClickUnavailable(kCabF0 + 4));
      EXPECT_TRUE(gui::test::ClickUnavailable(kCabMan));
      EXPECT_TRUE(gui::test::PressKey(0, gui::KeyShift));   // Shift alone in the main window
      EXPECT_TRUE(gui::test::ClickUnavailable(kTurnoutDiverging + 1));
      EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
      EXPECT_TRUE(gui::test::Wheel(kCabWindow, kCabSpeedDisplay, 1));   // over the active cab
    }
  };
  size_t lines = CommLog_Rows[0].size();
  size_t mark = Mark();
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyF1));
  Turns(40);
  udp().while_waiting = nullptr;
  EXPECT_TRUE(heldShown) << "the cab did not show held";
  EXPECT_FALSE(gui::IsGadgetDisabled(kCabF0 + 4)) << "the cab stays held";
  const std::string turnout = Lang(884) + " " + std::to_string(Weichen_Table[1].address) + " " + Lang(1210);
  EXPECT_EQ(LinesSince(lines),
            (std::vector<std::string>{"Loco Adr=3 F1=1", refused + "F2", refused + "F3", refused + "F4",
                                      refused + "MAN", refused + gui::KeyText(gui::KeyShift),
                                      refused + turnout, refused + gui::KeyText(gui::KeyUp), refused + Lang(1759)}));
  EXPECT_EQ(Weichen_Table[1].state, 0) << "the turnout was switched";
  // Only F1 went out on.
  std::string on;
  for (const Sent& f : Received(0x02, 0x04, mark))
    if (U16(f, 4) == 1) on += " F" + std::to_string(U16(f, 2));
  EXPECT_EQ(on, " F1");
  EXPECT_TRUE(Received(0x02, 0x02, mark).empty()) << "a drive went out";
  for (int f = 2; f <= 4; f++) EXPECT_EQ(Loco_State.fn[f], 0) << f;
  EXPECT_EQ(Loco_State.speed, 0);

  // STOP while the next command waits held: the wait ends, and the stop goes out at once. The
  // station now tells the loco's drive, which the speed key asks for first.
  sim.loco_functions[3] = 1u << 1;
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  ASSERT_EQ(Loco_State.speed, 40);
  asked = 0;
  int64_t stopGiven = 0;
  udp().while_waiting = [&](const std::string& d) {
    if (d.size() < 8 || uint8_t(d[4]) != 0x16 || (uint8_t(d[5]) >> 2) != 0 || ++asked != 2) return;
    stopGiven = FakeClock::now_ms;
    EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeySpace));
  };
  lines = CommLog_Rows[0].size();
  mark = Mark();
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyF1 + 4));
  Turns(40);
  udp().while_waiting = nullptr;
  const auto drives = Received(0x02, 0x02, mark);
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(U16(drives.back(), 2), 0x8000) << "the stop went out";
  EXPECT_EQ(Loco_State.stop, 1);
  for (const std::string& line : LinesSince(lines)) EXPECT_EQ(line.rfind(refused, 0), std::string::npos) << line;
  EXPECT_GT(stopGiven, 0);
}

// A stop of the locos given while a cab command waits for the station's answer to leaving the
// programming track (the station leaves it unanswered: up to 2 x 3 s): the wait ends at once and
// the stop goes out within a moment, without waiting for that answer once more itself. Each
// datagram sent after the stop is listed with the milliseconds since it was given.
TEST_F(CabVk40Test, AStopGivenWhileACommandWaitsToLeaveTheProgrammingTrackGoesOutAtOnce) {
  sim.loco_functions[3] = 0;  // the station drives loco 3: the cab reads its drive
  ASSERT_NO_FATAL_FAILURE(ConnectWithOutputsOn());
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));   // the loco goes
  Turns(40);
  ASSERT_EQ(Loco_State.stop, 0);
  ASSERT_EQ(CS_Interface.output_on[0], 1);
  ASSERT_EQ(CS_Interface.estop[0], 0);
  sim.answer_prog_track = 0;
  const int kEStop = 11931, kPower = 11932;
  const struct {
    const char* what;
    std::function<bool()> give;
    int group, cmd;
    std::function<bool(const std::string&)> isStop;   // the stop's datagram
  } rows[] = {
      {"cab STOP", [] { return gui::test::PressKey(kCabWindow, gui::KeySpace); }, 0x02, 0x02,
       [](const std::string& d) { return d.size() >= 12 && (uint8_t(d[11]) & 0x80) != 0; }},
      {"track power off", [] { return gui::test::Click(kPower); }, 0x00, 0x00,
       [](const std::string& d) { return d.size() >= 12 && uint8_t(d[10]) == 1 && uint8_t(d[11]) == 4; }},
      {"emergency stop", [] { return gui::test::Click(kEStop); }, 0x00, 0x00,
       [](const std::string& d) { return d.size() >= 12 && uint8_t(d[10]) == 1 && uint8_t(d[11]) == 3; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    int64_t given = -1;
    std::vector<std::pair<std::string, int64_t>> after;   // datagram, ms since the stop was given
    udp().while_waiting = [&](const std::string& d) {
      if (given >= 0) {
        after.push_back({d, FakeClock::now_ms - given});
      } else if (d.size() >= 8 && uint8_t(d[4]) == 0x16 && (uint8_t(d[5]) >> 2) == 0) {
        given = FakeClock::now_ms;   // the first request to leave the programming track waits
        EXPECT_TRUE(row.give());
      }
    };
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyF1));
    Turns(40);
    udp().while_waiting = nullptr;
    ASSERT_GE(given, 0) << "the command did not leave the programming track";
    // Group and command byte of each, the stop named.
    std::vector<std::string> heads;
    std::string sent;
    int64_t stopAt = -1;
    for (const auto& [d, ms] : after) {
      const bool stop = uint8_t(d[4]) == row.group && (uint8_t(d[5]) >> 2) == row.cmd && row.isStop(d);
      heads.push_back(stop ? "stop" : Hex(d.substr(4, 2)));
      sent += "\n" + heads.back() + " at " + std::to_string(ms) + " ms";
      if (stop && stopAt < 0) stopAt = ms;
    }
    // The stop goes out last, right after its own requests to leave (get, set) unwaited.
    ASSERT_GE(heads.size(), 3u) << sent;
    EXPECT_EQ(std::vector<std::string>(heads.end() - 3, heads.end()),
              (std::vector<std::string>{"16 00", "16 01", "stop"})) << sent;
    EXPECT_GE(stopAt, 0) << "the stop did not go out:" << sent;
    EXPECT_LT(stopAt, 100) << sent;
  }
}

TEST_F(CabVk40Test, CabKeysActWhileTheAddressFieldHasTheFocus) {
  sim.loco_functions[5] = 0;  // the station drives loco 5: the cab reads its drive
  ASSERT_NO_FATAL_FAILURE(Connect());
  Settings.speed_steps = 5;
  ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, "5"));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
  Turns(40);
  ASSERT_EQ(Loco_State.address, 5);
  ASSERT_EQ(gui::GetActiveGadget(), kCabAddressField);
  const struct {
    int key;
    const char* log;
  } keys[] = {
      {gui::KeyUp, "Loco Adr=5 s=5 -> go"},      {gui::KeySpace, "Loco Adr=5 s=0 -> stop"},
      {gui::KeyPageUp, "Loco Adr=5 s=5 -> go"},  {'L', "Loco Adr=5 s=5 -> go F0=1"},
  };
  for (const auto& k : keys) {
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, k.key));
    Turns(40);
    EXPECT_EQ(CommLogText(1, 0), k.log) << k.key;
    EXPECT_EQ(gui::GetActiveGadget(), kCabAddressField) << k.key;
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "5") << k.key;
  }
  // Left and Right move the cursor in the field: they drive nothing.
  const std::string lastLine = CommLogText(1, 0);
  const size_t mark = Mark();
  for (int key : {int('7'), gui::KeyLeft, int('9'), gui::KeyRight, gui::KeyBack})
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, key));
  Turns(40);
  EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "59");
  EXPECT_TRUE(Received(0x02, 0x02, mark).empty());
  EXPECT_EQ(CommLogText(1, 0), lastLine);
}

// Shift alone in the main window turns the loco round, once per press; Shift held for another
// key (F1 for F13, a capital letter typed into a field) is part of that key.
TEST_F(CabVk40Test, ShiftAloneInTheMainWindowTurnsTheLocoRound) {
  sim.loco_functions[3] = 0;  // the station drives loco 3: the cab reads its drive
  ASSERT_NO_FATAL_FAILURE(Connect());
  constexpr int kCVListPageButton = 11819 + 6, kCVListField29 = 14025 + 29;
  ASSERT_TRUE(gui::test::Click(kCVListPageButton));
  Turns(5);
  ASSERT_TRUE(gui::test::Focus(kCVListField29));
  const struct {
    int key;
    bool turns;
  } keys[] = {
      {gui::ModShift | gui::KeyF1, false},           {gui::ModShift | gui::KeyLetter('A'), false},
      {gui::KeyShift, true},                         {gui::ModShift | gui::KeyLetter('D'), false},
  };
  for (const auto& k : keys) {
    const int direction = Loco_State.direction;
    ASSERT_TRUE(gui::test::PressKey(0, k.key));
    Turns(40);
    EXPECT_EQ(Loco_State.direction != direction, k.turns) << k.key;
  }
}

// A transfer dialog names the track its transfers use: while it is open the
// cab's track options wait, and the next dialog names the track chosen after it.
TEST_F(CabVk40Test, TrackOptionsWaitWhileATransferDialogIsOpen) {
  constexpr int kRangeWindow = 7, kRangeCancel = 11719, kProgTrack = 11872, kMainTrack = 11873;
  ASSERT_NO_FATAL_FAILURE(Connect());
  const struct {
    int menu, track;
  } cases[] = {{11831, 684}, {11832, 685}};
  for (const auto& c : cases) {
    bool seen = false;
    gui::test::StepWhenShown(kRangeWindow, [&] {
      seen = true;
      EXPECT_TRUE(gui::IsGadgetDisabled(kProgTrack)) << c.menu;
      EXPECT_TRUE(gui::IsGadgetDisabled(kMainTrack)) << c.menu;
      if (c.menu == 11831) {
        EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_during_transfer.png"));
      }
      const std::string title = gui::GetWindowTitle(kRangeWindow);
      EXPECT_EQ(title.substr(title.size() - Lang(c.track).size() - 2), "(" + Lang(c.track) + ")") << title;
      return true;
    });
    gui::test::ClickWhenShown(kRangeCancel);
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, c.menu));
    for (int i = 0; i < 400 && (!seen || gui::IsWindow(kRangeWindow)); ++i) Turns(1);
    EXPECT_TRUE(seen) << c.menu;
    EXPECT_FALSE(gui::IsWindow(kRangeWindow));
    EXPECT_FALSE(gui::IsGadgetDisabled(kProgTrack));
    EXPECT_FALSE(gui::IsGadgetDisabled(kMainTrack));
    // A little later the user switches the cab to the main track.
    Turns(5);
    ASSERT_TRUE(gui::test::Click(kMainTrack));
    for (int i = 0; i < 400 && CS_PoM != 1; ++i) Turns(1);
    EXPECT_EQ(CS_PoM, 1);
  }
}

TEST_F(CabVk40Test, AddressFieldClampsAndAddressCvsAreWrittenToTheDecoder) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  struct Case {
    const char* typed;
    int selected;
  } cases[] = {{"20000", 16383}, {"0", 1}, {"128", 128}};
  for (const Case& c : cases) {
    ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, c.typed));
    ASSERT_TRUE(gui::test::Leave(kCabAddressField));
    Turns(40);
    EXPECT_EQ(Loco_State.address, c.selected) << c.typed;
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), std::to_string(c.selected)) << c.typed;
  }
  // Item 11095 of the field's pop-up menu writes the address CVs: a long address
  // as CV17/CV18 with CV29 bit 5 set, a short one as CV1 with it cleared.
  struct Write {
    const char* typed;
    int cv1, cv17, cv18, bit5, option;
  } writes[] = {{"128", -1, 192, 128, 32, 42951}, {"127", 127, -1, -1, 0, 42950}};
  for (const Write& w : writes) {
    ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, w.typed));
    ASSERT_TRUE(gui::test::Leave(kCabAddressField));
    Turns(40);
    sim.writes.clear();
    ASSERT_TRUE(gui::test::RightClick(kCabAddressField));
    Turns(40);
    gui::test::Pump();
    ASSERT_TRUE(gui::test::ChoosePopupItem(kCabAddressMenu, 11095));
    Turns(40);
    ASSERT_EQ(sim.writes.size(), 4u) << w.typed;
    const int cvs[4] = {1, 17, 18, 29};
    for (int k = 0; k < 4; k++) EXPECT_EQ(sim.writes[size_t(k)].first, cvs[k]) << w.typed;
    if (w.cv1 >= 0) { EXPECT_EQ(sim.writes[0].second, w.cv1); }
    if (w.cv17 >= 0) { EXPECT_EQ(sim.writes[1].second, w.cv17); }
    if (w.cv18 >= 0) { EXPECT_EQ(sim.writes[2].second, w.cv18); }
    EXPECT_EQ(sim.writes[3].second & 32, w.bit5) << w.typed;
    EXPECT_EQ(CV_GetLocoAddress(), std::atoi(w.typed));
    EXPECT_EQ(gui::GetGadgetState(w.option), 1) << w.typed;
  }
}

TEST_F(CabVk40Test, PanelSwitchesTheFieldsAddressAndShowsReports) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  // Turnout 7's field changed to 120 without Return, then diverging clicked.
  size_t mark = Mark();
  ASSERT_TRUE(gui::test::ReplaceText(kTurnoutField + 7, "120"));
  ASSERT_TRUE(gui::test::Click(kTurnoutDiverging + 7));
  Turns(40);
  EXPECT_EQ(CommLogText(1, 0), "Switch adr=120 /");
  auto sw = Received(0x01, 0x04, mark);
  ASSERT_EQ(sw.size(), 1u);
  EXPECT_EQ(U16(sw[0], 0), 0x3001 + 29);  // decoder 30, output 3
  EXPECT_EQ(sw[0].data[2], 6);
  EXPECT_EQ(sw[0].data[3], 2);
  EXPECT_EQ(Weichen_Table[7].address, 120);
  EXPECT_EQ(gui::GetGadgetAttribute(kTurnoutDiverging + 7, gui::AttrButtonImage), Weichen_Picture(3));

  // The station reports accessory 120 straight: turnout 7 shows it (not turnout 120).
  std::vector<uint8_t> report = {uint8_t(0x301E & 0xFF), uint8_t(0x301E >> 8), 6, 1};
  udp().Push(sim.Datagram(0x01, 0x04, 1, sim.nid, report));
  Turns(40);
  EXPECT_EQ(Weichen_Table[7].state, 1);
  EXPECT_EQ(gui::GetGadgetAttribute(kTurnoutStraight + 7, gui::AttrButtonImage), Weichen_Picture(1));
  EXPECT_EQ(gui::GetGadgetAttribute(kTurnoutDiverging + 7, gui::AttrButtonImage), Weichen_Picture(2));

  // Addresses outside 1..2044 are refused: nothing sent, the log names the turnout, the field
  // shows the address again.
  for (const char* typed : {"0", "2045", ""}) {
    mark = Mark();
    ASSERT_TRUE(gui::test::ReplaceText(kTurnoutField + 1, typed));
    ASSERT_TRUE(gui::test::Click(kTurnoutStraight + 1));
    Turns(40);
    EXPECT_TRUE(Received(0x01, 0x04, mark).empty()) << typed;
    EXPECT_EQ(gui::GetGadgetText(kTurnoutField + 1), "1") << typed;
    EXPECT_EQ(Weichen_Table[1].state, 0) << typed;
    EXPECT_EQ(CommLogText(1, 0), "Switch 1 adr=" + std::string(*typed ? typed : "(empty)") +
                                     " refused (1..2044), keeps 1 !");
  }
  // Return takes an accepted address into the table; the field shows the number held.
  for (auto [typed, held] : {std::pair{"2044", 2044}, {"0099", 99}, {" 7", 7}}) {
    ASSERT_TRUE(gui::test::ReplaceText(kTurnoutField + 2, typed));
    ASSERT_TRUE(gui::test::PressReturn(kTurnoutField + 2));
    Turns(40);
    EXPECT_EQ(Weichen_Table[2].address, held) << typed;
    EXPECT_EQ(gui::GetGadgetText(kTurnoutField + 2), std::to_string(held)) << typed;
    EXPECT_NE(gui::test::ToolTipText(kTurnoutField + 2).find("DCC=" + std::to_string(held)), std::string::npos);
  }

  // Reset: the default addresses and no position shown.
  ASSERT_TRUE(gui::test::Click(kTurnoutReset));
  Turns(40);
  EXPECT_EQ(gui::GetGadgetText(kTurnoutField + 7), "7");
  EXPECT_EQ(gui::GetGadgetAttribute(kTurnoutStraight + 7, gui::AttrButtonImage), Weichen_Picture(0));
}

TEST_F(CabVk40Test, TurnoutFileIsWrittenWithDefaultsAndKeepsAddressesAtExit) {
  const std::vector<std::string> lines = App_FileLines(folder + "/weichen.ini");
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "[wvt_weichen]");
  for (int i = 1; i <= 50; i++) EXPECT_EQ(lines[size_t(i)], "we_adr" + std::to_string(i) + " = " + std::to_string(i));
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_TRUE(gui::test::ReplaceText(kTurnoutField + 5, "333"));
  ASSERT_TRUE(gui::test::ReplaceText(kTurnoutField + 6, "0"));
  Exit();
  EXPECT_TRUE(App_HasLineWith(App_FileLines(folder + "/weichen.ini"), "we_adr5 = 333"));
  // A field the panel cannot take is named as the panel closes; the table keeps its address.
  EXPECT_TRUE(App_HasLineWith(App_FileLines(folder + "/weichen.ini"), "we_adr6 = 6"));
  EXPECT_EQ(CommLogText(1, 0), "Switch 6 adr=0 refused (1..2044), keeps 6 !");
}

}  // namespace

namespace {

TEST_F(CabVk40Test, FunctionKeysWheelAndManRg) {
  sim.answer_every_loco = false;   // the loco's drive stays unknown until the station is asked again
  ASSERT_NO_FATAL_FAILURE(Connect());
  // 31 functions: Shift+F1..F12 reach F13..F24 in the cab and in the main window.
  EXPECT_TRUE(gui::HasKeyboardShortcut(kCabWindow, gui::ModShift | gui::KeyF1));
  EXPECT_TRUE(gui::HasKeyboardShortcut(0, gui::KeyF12));
  size_t mark = Mark();
  gui::PostMenuEvent(kCabWindow, 11126);  // Shift+F1
  Turns(40);
  // The first drive after the loco read sends every function; only F13 is on.
  int on = 0;
  for (const Sent& f : Received(0x02, 0x04, mark))
    if (U16(f, 4) == 1) on = U16(f, 2);
  EXPECT_EQ(on, 13);

  // A station with 12 functions: Shift+F keys reach nothing, F1 still works.
  CS_Interface.functions = 12;
  mark = Mark();
  gui::PostMenuEvent(kCabWindow, 11127);
  Turns(40);
  EXPECT_TRUE(Received(0x02, 0x02, mark).empty());
  gui::PostMenuEvent(0, 11114);  // F1 in the main window
  Turns(40);
  // The station did not answer the loco read: F1 goes out alone, without a drive.
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 F1=1");

  // One wheel notch away from the user over the active cab: one step up. The drive nobody
  // knows is asked from the station first, which now tells it.
  sim.loco_functions[3] = (1u << 1) | (1u << 13);
  Settings.speed_steps = 5;
  gui::SetActiveWindow(kCabWindow);
  ASSERT_TRUE(gui::test::Wheel(kCabWindow, -1, 1));
  Turns(40);
  EXPECT_EQ(gui::GetGadgetState(kCabSlider), 40);

  // MAN toggles and goes to the station as its own command too.
  mark = Mark();
  ASSERT_TRUE(gui::test::Click(kCabMan));
  Turns(40);
  EXPECT_EQ(Loco_State.man, 1);
  const auto drive = Received(0x02, 0x02, mark);
  ASSERT_EQ(drive.size(), 1u);
  EXPECT_EQ(U16(drive[0], 2), 40 | 0x4000);
  EXPECT_EQ(Received(0x02, 0x05, mark).size(), 1u);

  // Closing removes the function keys from the main window again.
  ASSERT_TRUE(gui::test::Click(11762));
  Turns(40);
  EXPECT_FALSE(gui::HasKeyboardShortcut(0, gui::KeyF12));
}

TEST_F(CabVk40Test, NoPanelForTheDidazAndNoneWhileSwitchedOff) {
  CS_Interface.system = 1;
  Weichen_Create();
  EXPECT_FALSE(gui::IsWindow(kTurnoutWindow));
  CS_Interface.system = 0;
  Settings.weichen_mode = 3;
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_FALSE(gui::IsWindow(kTurnoutWindow));
  EXPECT_EQ(Weichen_PanelOpen, 0);
}

// What the station reports of the cab's loco is what the cab shows and sends against:
// a function another controller switched is toggled from its reported state. The report
// of the cab's own switch changes nothing: a press made before it arrives keeps its state.
TEST_F(CabVk40Test, EachFunctionPressTogglesFromTheStateItSeesOrMade) {
  // The station reports every switch to its clients 30 ms after it.
  sim.function_report_ms = 30;
  ASSERT_NO_FATAL_FAILURE(Connect());
  size_t mark = Mark();
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Turns(2);
  FakeClock::now_ms += 100;
  Turns(20);
  EXPECT_EQ(Loco_State.fn[1], 1);
  StationReports(1, 0);  // another controller
  Turns(20);
  EXPECT_EQ(Loco_State.fn[1], 0);
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Turns(20);
  EXPECT_EQ(FunctionsSent(1, mark), "11");
  EXPECT_EQ(Loco_State.fn[1], 1);

  // Three quick presses: the report of the first arrives between the second and the third.
  mark = Mark();
  for (int advance : {20, 20, 100}) {
    ASSERT_TRUE(gui::test::Click(kCabF0 + 6));
    Turns(2);
    FakeClock::now_ms += advance;
    Turns(2);
  }
  Turns(20);
  EXPECT_EQ(FunctionsSent(6, mark), "101");
  EXPECT_EQ(Loco_State.fn[6], 1);
}

// The station starts again while the cab drives loco 3 at step 10 with F1 on, and its clock,
// which its texts carry, begins anew: the cab shows the loco as the fresh station holds it,
// standing with F1 off, and the log says the station restarted. A text that only comes a
// little out of order is no restart.
TEST_F(CabVk40Test, AStationThatStartedAgainIsNoticedAndTheCabShowsWhatItHolds) {
  sim.loco_functions[3] = 0;  // the station drives loco 3
  ASSERT_NO_FATAL_FAILURE(Connect());
  Settings.speed_steps = 5;
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Turns(40);
  ASSERT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "10");
  ASSERT_EQ(Loco_State.fn[1], 1);
  udp().Push(sim.Text("running"));
  udp().Push(sim.Text("an earlier line", 500));
  Turns(40);
  EXPECT_NE(CommLogText(1, 0), "VK40 " + Lang(1787));
  EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "10");
  FakeClock::now_ms += 5000;  // the station ran a while
  sim.Restart();
  udp().Push(sim.Text("start"));
  Turns(40);
  bool told = false;
  for (int row = 0; row < 4; ++row) told = told || CommLogText(1, row) == "VK40 " + Lang(1787);
  EXPECT_TRUE(told);
  EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "0");
  EXPECT_EQ(Loco_State.fn[1], 0);
  EXPECT_EQ(CS_Interface.online, 1);
}

// The user stays in the file dialog (or in the box it opened itself) while the clock moves on
// three times by 3100 ms, more than the keep-alive period; after each move the dialog is given
// half a second to let the keep-alive out. Then Esc cancels the dialog (the box); `sent` is the
// number of keep-alives meanwhile.
std::function<bool()> StayInTheDialog(Vk40Sim& sim, int& sent, bool inTheBox = false) {
  struct Stay {
    int before = -1, seen = 0, moves = 0, ticks = 0;
  };
  auto stay = std::make_shared<Stay>();
  return [&sim, &sent, stay, inTheBox] {
    const int now = sim.Count(0x0A, 0x00);
    if (stay->before < 0) stay->before = stay->seen = now;
    if (stay->moves > 0 && now == stay->seen && ++stay->ticks < 100) return false;
    stay->seen = now;
    stay->ticks = 0;
    if (stay->moves == 3) {
      sent = now - stay->before;
      return inTheBox ? gui::test::PressKeyInRequesterBox(gui::KeyEscape) : gui::test::PressKeyInRequester(gui::KeyEscape);
    }
    FakeClock::now_ms += 3100;
    stay->moves++;
    return false;
  };
}

TEST_F(CabVk40Test, TheKeepAliveGoesOnWhileAFileDialogIsOpen) {
  struct Row {
    const char* what;
    int item;  // the menu item that opens the dialog
  } rows[] = {{"WVT save as", 11036}, {"WVT open", 11034}};
  ASSERT_NO_FATAL_FAILURE(Connect());
  gui::test::OpenRequesters(true);
  for (const Row& row : rows) {
    int sent = -1;
    gui::test::StepWhenRequesterShown(StayInTheDialog(sim, sent));
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, row.item)) << row.what;
    for (int i = 0; i < 50 && gui::test::PendingSteps() > 0; ++i) Turns(1);
    EXPECT_EQ(gui::test::PendingSteps(), 0) << row.what;
    gui::test::ClearSteps();
    // One keep-alive each time more than 3000 ms passed without a message.
    EXPECT_EQ(sent, 3) << row.what;
    EXPECT_EQ(CS_Interface.online, 1) << row.what;
  }
}

// A name the Open dialog cannot find brings up the dialog's own message box, a modal loop Qt
// runs inside the dialog: the keep-alive goes on under it as well.
TEST_F(CabVk40Test, TheKeepAliveGoesOnUnderTheFileDialogsOwnMessageBox) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  gui::test::OpenRequesters(true);
  int sent = -1;
  gui::test::StepWhenRequesterShown([] { return gui::test::TypeAndReturnInRequester("nothere.wvt"); });
  gui::test::StepWhenRequesterShown([stay = StayInTheDialog(sim, sent, true)] { return gui::test::RequesterBoxShown() && stay(); });
  gui::test::StepWhenRequesterShown(
      [] { return !gui::test::RequesterBoxShown() && gui::test::PressKeyInRequester(gui::KeyEscape); });
  ASSERT_TRUE(gui::test::ChooseMenuItem(0, 11034));
  for (int i = 0; i < 50 && gui::test::PendingSteps() > 0; ++i) Turns(1);
  EXPECT_EQ(gui::test::PendingSteps(), 0);
  gui::test::ClearSteps();
  EXPECT_EQ(sent, 3);
  EXPECT_EQ(CS_Interface.online, 1);
}

}  // namespace
