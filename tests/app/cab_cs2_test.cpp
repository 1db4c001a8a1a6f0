// The cab in the started program, connected to the simulated CS2/3 (in-process,
// fake clock) through its button: a loco chosen from the station's loco list,
// and how the cab leaves it again.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <memory>

#include "app_fixture.h"
#include "base/lang.h"
#include "base/settings.h"
#include "gui/testdriver/testdriver.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/net.h"

namespace {

constexpr int kMcsButton = 11764;
constexpr int kMainWindow = 0;

class CabCs2Test : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The user chose the CS2/3 before: its menu is built at the start.
    Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + "mcs_use = 1\r\nmcs_lan = 127.0.0.1\r\n");
    ASSERT_TRUE(Start());
    Turns(20);
    FakeClock::Install();
    Cs2Sim_Standard(sim);
    tcp_ = std::make_unique<Cs2FakeTcp>(sim);
    saved_ = MCS_Transport;
    MCS_Transport = tcp_.get();
    Net_PingOverride = Z21Test_PingOk;
    Gui_WarningOff = 1;
  }
  void TearDown() override {
    AppTest::TearDown();
    MCS_Transport = saved_;
    Net_PingOverride = nullptr;
    FakeClock::Remove();
  }
  void Connect() {
    ASSERT_TRUE(gui::test::Click(kMcsButton));
    Turns(40);
    ASSERT_EQ(CS_Interface.online, 1);
    ASSERT_TRUE(gui::IsWindow(kCabWindow));
  }
  // The mfx loco of the list, taken through the loco list dialog.
  void TakeTheMfxLoco() {
    gui::test::StepWhenShown(kMcsListWindow, [] {
      if (gui::CountGadgetItems(kMcsListGrid) != 2) return false;
      EXPECT_TRUE(gui::test::PressKeyInGadget(kMcsListGrid, gui::KeyDown));
      return true;
    });
    gui::test::ClickWhenShown(kMcsListTake);
    ASSERT_TRUE(gui::test::ChooseMenuItem(kMainWindow, 11074));
    Turns(40);
    ASSERT_EQ(Loco_State.cs_uid, 0x4006);
    ASSERT_EQ(Loco_State.address, 6);
  }
  // The id of the station's last loco query or drive ("00 00 C0 03": DCC 3).
  std::string LastLocoId() {
    const std::vector<std::string> v = sim.Hex(kMcsVelocity);
    return v.empty() ? "" : v.back().substr(15, 11);
  }

  Cs2Sim sim;

 private:
  std::unique_ptr<Cs2FakeTcp> tcp_;
  TcpTransport* saved_ = nullptr;
};

// A new connection takes the decoder's address: the list loco is left, the
// cab reads and drives the decoder, and CV transfers are not refused.
TEST_F(CabCs2Test, AReconnectDrivesTheDecoderAgain) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  const int address = Loco_State.address;
  ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
  EXPECT_EQ(LastLocoId(), "00 00 40 06");
  ASSERT_TRUE(gui::test::Click(kMcsButton));  // release
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 0);
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_EQ(Loco_State.address, address);
  EXPECT_EQ(Loco_State.cs_uid, 0);
  EXPECT_EQ(Loco_State.protocol, 1);
  EXPECT_EQ(gui::GetGadgetText(kCabAddressField), std::to_string(address));
  EXPECT_EQ(LastLocoId(), Str_Format("00 00 C0 %.2X", {address}));
}

// The first click into the cab after the list loco was chosen drives that loco: the
// focus leaving the address field with its number unchanged keeps the list loco, so
// the function and later drives go to the mfx id and the name stays.
TEST_F(CabCs2Test, AClickIntoTheCabKeepsTheListLoco) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
  const std::string name = Loco_State.name;
  ASSERT_EQ(gui::GetGadgetText(kCabAddressField), "6");
  ASSERT_TRUE(gui::test::Focus(kCabAddressField));
  Turns(10);
  ASSERT_TRUE(gui::test::Leave(kCabAddressField, kCabF0 + 1));
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Turns(40);
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  EXPECT_EQ(Loco_State.cs_uid, 0x4006);
  EXPECT_EQ(Loco_State.protocol, 2);
  EXPECT_EQ(Loco_State.name, name);
  EXPECT_EQ(gui::GetGadgetText(kCabName), name);
  EXPECT_EQ(sim.drives[0x4006].fn[1], 1);
  EXPECT_EQ(sim.drives.count(0xC006), 0u);
  EXPECT_EQ(LastLocoId(), "00 00 40 06");
  // CV transfers stay refused for the list loco.
  EXPECT_EQ(System_CVAccessBlocked(), 1);
}

// Typing the list loco's own address and Return takes the DCC decoder of that
// address, though the number did not change.
TEST_F(CabCs2Test, TheSameAddressTypedLeavesTheListLoco) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
  ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, "6"));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
  Turns(40);
  EXPECT_EQ(Loco_State.address, 6);
  EXPECT_EQ(Loco_State.cs_uid, 0);
  EXPECT_EQ(Loco_State.protocol, 1);
  EXPECT_EQ(LastLocoId(), "00 00 C0 06");
}

}  // namespace
