// The simulated command stations of the started program's tests: the VK40 and the CS2/3
// in-process on the fake clock, installed as the program's transports and named by its
// settings, the connect warning switched off (the user did so). Made after the program
// started and dropped after it ended: its exit closes the links through them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "app_fixture.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "station/core/loco_state.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "stationdata/device_params.h"
#include "station/cab/cab.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/net.h"
#include "station/wexacan/wexacan.h"

class AppFakeStations {
 public:
  explicit AppFakeStations(Vk40Sim* vk40, Cs2Sim* cs2 = nullptr) {
    FakeClock::Install();
    if (vk40) {
      udp_ = std::make_unique<Vk40FakeUdp>(*vk40, "127.0.0.1");
      savedUdp_ = WEXACAN_Transport;
      WEXACAN_Transport = udp_.get();
      Settings.vk40_lan = "127.0.0.1";
      Settings.vk40_nid_auto = 0;
      Settings.vk40_nid = 1;
    }
    if (cs2) {
      tcp_ = std::make_unique<Cs2FakeTcp>(*cs2);
      savedTcp_ = MCS_Transport;
      MCS_Transport = tcp_.get();
      Net_PingOverride = Z21Test_PingOk;
    }
    Gui_WarningOff = 1;
  }
  ~AppFakeStations() {
    if (udp_) WEXACAN_Transport = savedUdp_;
    if (tcp_) {
      MCS_Transport = savedTcp_;
      Net_PingOverride = nullptr;
    }
    FakeClock::Remove();
  }
  Vk40FakeUdp& udp() { return *udp_; }
  Cs2FakeTcp& tcp() { return *tcp_; }

 private:
  std::unique_ptr<Vk40FakeUdp> udp_;
  std::unique_ptr<Cs2FakeTcp> tcp_;
  UdpTransport* savedUdp_ = nullptr;
  TcpTransport* savedTcp_ = nullptr;
};

// The simulated VK40 alone, owned with its installation: the station of tests that
// need no other.
struct AppVk40 {
  Vk40Sim sim;
  AppFakeStations stations{&sim};
};

// The lines a user who chose the CS2/3 before has in wvt.ini (its menu is built at the start).
inline const std::string kCs2IniLines = "mcs_use = 1\r\nmcs_lan = 127.0.0.1\r\n";

// The whole program with the fakes above in place of the network. StartWithStations starts it
// with the stations given (either may be null); with a CS2/3, wvt.ini names it as it does for a
// user who chose it before, and the simulator answers as the standard station.
class AppStationsTest : public AppTest {
 protected:
  void StartWithStations(Vk40Sim* vk40, Cs2Sim* cs2) {
    if (cs2) Test_WriteFile(folder + "/wvt.ini", kQuietIni + kCs2IniLines);
    ASSERT_TRUE(Start());
    Turns(20);
    if (cs2) Cs2Sim_Standard(*cs2);
    stations_ = std::make_unique<AppFakeStations>(vk40, cs2);
  }
  void TearDown() override {
    AppTest::TearDown();
    stations_.reset();
  }
  // The turnout pictures of the install folder, for a start that shows the turnout panel.
  void CopyTurnoutPictures() {
    ASSERT_EQ(::mkdir((folder + "/img").c_str(), 0700), 0);
    for (const char* name : {"wg1.bmp", "wg2.bmp", "wa1.bmp", "wa2.bmp"})
      Test_WriteFile(folder + "/img/" + name, Test_ReadFile(std::string(WVT_BUILD_DIR) + "/img/" + name));
  }
  // A click on a station's button: it is online and the cab is open.
  void Connect(int button) {
    ASSERT_TRUE(gui::test::Click(button));
    Turns(40);
    ASSERT_EQ(CS_Interface.online, 1);
    ASSERT_TRUE(gui::IsWindow(kCabWindow));
  }

  std::unique_ptr<AppFakeStations> stations_;
};

// The program with both LAN stations, the VK40 holding locos 3 and 10 and a parameter table
// of its own: the station data dialogs have something to read. A connection is made with
// Connect (or changed with ConnectTo); Settle turns the main loop until every queued event and
// test step is handled.
inline constexpr int kVk40Interface = 11762, kMcsInterface = 11764;   // the interface buttons
class AppDataStationsTest : public AppStationsTest {
 protected:
  void SetUp() override {
    AppStationsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithStations(&vk40, &cs2));
    vk40.AddLoco(3, "Three");
    vk40.AddLoco(10, "Ten");
    vk40.params[0xC001] = {{0x100, kParamGroupHeader, 0, 0, 0, "", "Allgemein"},
                           {0x101, 0, 1, 100, 42, "ms", "Takt"},
                           {0xFFFFFFFF, 0, 0, 0, 0, "", ""}};
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    AppStationsTest::TearDown();
  }
  Vk40FakeUdp& udp() { return stations_->udp(); }
  Cs2FakeTcp& tcp() { return stations_->tcp(); }

  void Settle() {
    for (int i = 0; i < 600 && (i < 5 || gui::PendingEvents() > 0 || gui::test::PendingSteps() > 0); ++i) {
      App_LoopTurn();
      gui::test::Pump();
    }
  }
  void Connect(int button) {
    if (CS_Interface.online == 1) return;
    ASSERT_TRUE(gui::test::Click(button));
    Settle();
    ASSERT_EQ(CS_Interface.online, 1);
    ASSERT_TRUE(gui::IsWindow(kCabWindow));
  }
  void Disconnect() {
    if (CS_Interface.online != 1) return;
    ASSERT_TRUE(gui::test::Click(CS_Interface.system == 4 ? kMcsInterface : kVk40Interface));
    Settle();
    ASSERT_EQ(CS_Interface.online, 0);
  }
  // Connected to the station of `button`, the other one let go first.
  void ConnectTo(int button) {
    if (CS_Interface.online == 1 && CS_Interface.system != (button == kMcsInterface ? 4 : 2)) Disconnect();
    Connect(button);
  }

  Vk40Sim vk40;
  Cs2Sim cs2;
};

// The mfx loco of the simulated CS2/3's list (Cs2Sim_Standard), taken through the loco list
// dialog of the CS2/3 menu; `settle` turns the main loop until the choice is handled.
inline void App_TakeTheMfxLoco(const std::function<void()>& settle) {
  gui::test::StepWhenShown(kMcsListWindow, [] {
    if (gui::CountGadgetItems(kMcsListGrid) != 2) return false;
    EXPECT_TRUE(gui::test::PressKeyInGadget(kMcsListGrid, gui::KeyDown));
    return true;
  });
  gui::test::ClickWhenShown(kMcsListTake);
  ASSERT_TRUE(gui::test::ChooseMenuItem(0, 11074));
  settle();
  ASSERT_EQ(Loco_State.cs_uid, 0x4006);
}
