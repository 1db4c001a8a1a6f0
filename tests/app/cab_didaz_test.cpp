// The cab in the started program, connected to the simulated DIDAZ (in-process,
// fake clock) through the DIDAZ button: what the device receives when the user
// drives, and no turnout panel.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "app_fixture.h"
#include "base/lang.h"
#include "base/settings.h"
#include "gui/testdriver/testdriver.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/wexabin/wexabin.h"

namespace {

const std::vector<std::string> kDevices = {"/dev/ttyFAKE0"};

class CabDidazTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
    FakeClock::Install();
    port_ = std::make_unique<DidazFakeSerial>(sim);
    saved_ = WEXABIN_Transport;
    WEXABIN_Transport = port_.get();
    ComPort_TestDevices = &kDevices;
    Settings.com = "1";
    Gui_WarningOff = 1;
  }
  void TearDown() override {
    AppTest::TearDown();
    WEXABIN_Transport = saved_;
    ComPort_TestDevices = nullptr;
    FakeClock::Remove();
  }

  DidazSim sim;
  std::unique_ptr<DidazFakeSerial> port_;

 private:
  SerialTransport* saved_ = nullptr;
};

TEST_F(CabDidazTest, FunctionOneAtStepTenReachesTheDevice) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  ASSERT_TRUE(gui::test::Click(11761));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  ASSERT_TRUE(gui::IsWindow(kCabWindow));
  EXPECT_FALSE(gui::IsWindow(kTurnoutWindow));  // no turnouts through the DIDAZ
  // 28 functions, one output, no picture, MAN and RG shown.
  EXPECT_TRUE(gui::IsGadget(kCabF0 + 28));
  EXPECT_FALSE(gui::IsGadget(kCabF0 + 29));
  EXPECT_TRUE(gui::IsGadgetHidden(11935));
  EXPECT_TRUE(gui::IsGadgetHidden(kCabPicture));

  Settings.speed_steps = 5;
  for (int press = 0; press < 2; press++) {
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    Turns(40);
  }
  ASSERT_EQ(Loco_State.steps_code, 3);  // 128 steps
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Turns(40);
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=10 -> go F1=1");
  ASSERT_FALSE(sim.RequestHex().empty());
  EXPECT_EQ(sim.RequestHex().back(), "10 03 80 03 0A 0C 01 00 00 00");

  // The main output's voltage only, as the device reports it.
  CS_Interface.status_dirty = 1;
  Turns(40);
  EXPECT_EQ(gui::GetGadgetText(11865).find("A"), std::string::npos) << gui::GetGadgetText(11865);
  gui::test::Pump(50);
  EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_didaz.png"));
}

// The Steps box keeps Up and Down for its own choice, and the emergency stop shows the loco
// standing on the slider and in the speed display alike.
TEST_F(CabDidazTest, TheStepsBoxKeepsItsKeysAndTheEmergencyStopShowsStep0) {
  constexpr int kMainEStop = 11931;
  ASSERT_TRUE(gui::test::Click(11761));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  Settings.speed_steps = 5;
  for (int press = 0; press < 2; press++) {
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    Turns(40);
  }
  ASSERT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "10");
  ASSERT_EQ(gui::GetGadgetState(kCabStepsCombo), 3);
  ASSERT_TRUE(gui::test::Focus(kCabStepsCombo));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  EXPECT_EQ(gui::GetGadgetState(kCabStepsCombo), 2);
  EXPECT_EQ(gui::GetGadgetState(kCabSlider), 80);
  EXPECT_EQ(Loco_State.speed, 80);

  ASSERT_TRUE(gui::test::Click(kMainEStop));
  Turns(40);
  ASSERT_EQ(CS_Interface.estop[0], 1);
  EXPECT_EQ(gui::GetGadgetState(kCabSlider), 0);
  EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "0");
}

// A device whose loco answers carry F0..F12 only: F13..F28 keep what the cab last knew
// of each loco, and a drive carries them only where the cab knows them all (a press on one
// of them settles the others first), so no key switches off a function the device has on.
TEST_F(CabDidazTest, FunctionsTheDeviceDoesNotReportKeepWhatTheCabKnew) {
  sim.loco_long = 1;  // loco 3 is read with its upper functions, then the device stops telling them
  ASSERT_TRUE(gui::test::Click(11761));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  ASSERT_EQ(CS_Interface.functions, 28);
  auto up = [&] {
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    Turns(40);
  };
  auto take = [&](const char* address) {
    ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, address));
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
    Turns(40);
  };
  // The last drive request: its loco address and, for the long request, F13..F28.
  auto drive = [&] {
    const std::vector<std::string> hex = sim.RequestHex();
    const std::string r = hex.empty() ? std::string() : hex.back();
    if (r.size() < 23 || r.substr(0, 5) != "10 03") return std::string("no drive");
    return r.substr(6, 5) + (r.size() == 23 ? " short" : r.size() == 29 ? " F13.." + r.substr(24) : " ?");
  };
  // F13 switched: the long request, F13 on.
  ASSERT_TRUE(gui::test::Click(kCabF0 + 13));
  Turns(40);
  EXPECT_EQ(drive(), "80 03 F13..01 00");
  sim.loco_long = 0;
  // Another loco and back: F13 is still on, and the next drive says so.
  ASSERT_NO_FATAL_FAILURE(take("4"));
  ASSERT_NO_FATAL_FAILURE(up());
  EXPECT_EQ(drive(), "80 04 short");
  ASSERT_NO_FATAL_FAILURE(take("3"));
  EXPECT_EQ(Loco_State.fn[13], 1);
  ASSERT_NO_FATAL_FAILURE(up());
  EXPECT_EQ(drive(), "80 03 F13..01 00");
}

// A press on one of F13..F28 sends the fifteen others along. Those the cab does not know
// are shown as unknown, not as off; the press asks the device for them first, and what the
// device cannot tell the cab shows as off, with a line that says why, before the next press
// sends it so.
TEST_F(CabDidazTest, AnUpperFunctionKeySendsNoStateTheUserDoesNotSee) {
  sim.loco_long = 0;
  ASSERT_TRUE(gui::test::Click(11761));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  auto pixels = [](int f) {
    std::vector<uint32_t> px;
    gui::GetImagePixels(gui::GetGadgetAttribute(kCabF0 + f, gui::AttrButtonImage), &px);
    return px;
  };
  auto drive = [&] {
    const std::vector<std::string> hex = sim.RequestHex();
    const std::string r = hex.empty() ? std::string() : hex.back();
    return r.size() == 29 && r.substr(0, 5) == "10 03" ? r.substr(24) : "not a long drive: " + r;
  };
  ASSERT_EQ(Loco_State.fn_sent[13], kLocoFnUnknown);

  // Another controller switched F13 on, and the device now tells F13..F28: F14 pressed
  // goes out with F13 on.
  sim.loco_long = 1;
  sim.loco_f3 = 0x01;
  ASSERT_TRUE(gui::test::Click(kCabF0 + 14));
  Turns(40);
  EXPECT_EQ(drive(), "03 00");
  EXPECT_EQ(Loco_State.fn[13], 1);
  EXPECT_EQ(Loco_State.fn[14], 1);

  // Another loco whose upper functions the device cannot tell: F20 pressed asks the device,
  // which still does not tell them; the press is refused with a line, nothing is driven, and
  // the others stay shown unknown.
  sim.loco_long = 0;
  sim.loco_f3 = 0x01;
  ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, "5"));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
  Turns(40);
  ASSERT_EQ(Loco_State.address, 5);
  ASSERT_EQ(Loco_State.fn_sent[13], kLocoFnUnknown);
  gui::test::Pump(50);
  EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_didaz_upper_unknown.png"));
  std::map<int, std::vector<uint32_t>> unknown;
  for (int f = 13; f <= 28; f++) unknown[f] = pixels(f);
  const size_t requests = sim.RequestHex().size();
  ASSERT_TRUE(gui::test::Click(kCabF0 + 20));
  Turns(40);
  std::vector<std::string> loco;
  for (size_t i = requests; i < sim.RequestHex().size(); i++) {
    const std::string head = sim.RequestHex()[i].substr(0, 5);
    if (head == "10 08" || head == "10 03") loco.push_back(head);
  }
  EXPECT_EQ(loco, (std::vector<std::string>{"10 08"})) << "asked, and not driven";
  // The refusal says why, and the keys the device does not tell now show off.
  EXPECT_EQ(CommLogText(1, 0), Lang(1984));
  for (int f = 13; f <= 28; f++) {
    EXPECT_EQ(Loco_State.fn[f], 0) << f;
    EXPECT_FALSE(pixels(f) == unknown[f]) << "F" << f << " still shown unknown";
  }
  // The next press sends them as shown, with F20 on.
  ASSERT_TRUE(gui::test::Click(kCabF0 + 20));
  Turns(40);
  EXPECT_EQ(drive(), "80 00");
  EXPECT_EQ(Loco_State.fn[20], 1);
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=5 s=0 -> go F20=1");
}

// A drive the device acknowledged too late may still have been carried out: the cab no longer
// knows the drive. The next press asks the device first and goes out from what it holds; the
// poll step asks it as soon as the device is heard again, and the cab shows that drive.
TEST_F(CabDidazTest, ADriveNotAcknowledgedLeavesTheDriveUnknown) {
  ASSERT_TRUE(gui::test::Click(11761));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  Settings.speed_steps = 5;
  auto press = [&](int gadget) {
    ASSERT_TRUE(gui::test::Click(gadget));
    Turns(40);
  };
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));  // the cab active, the loco at step 5
  Turns(40);
  ASSERT_EQ(sim.loco_speed, 5);
  const struct {
    const char* what;
    bool pollFirst;
  } rows[] = {{"a press at once", false}, {"a press after the poll step", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const int step = sim.loco_speed + 5;  // the cab and the device agree on the step before
    port_->answer_delay_ms = 1200;        // the device takes the step and acknowledges it too late
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    Turns(40);
    port_->answer_delay_ms = 0;
    ASSERT_EQ(sim.loco_speed, step);
    EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=" + std::to_string(step) + " -> go failed !");
    if (r.pollFirst) {
      FakeClock::now_ms += kWexabinQueryMs + 10;
      Turns(40);
      EXPECT_EQ(gui::GetGadgetState(kCabSlider), step * 8) << "the cab shows what the device holds";
    }
    ASSERT_NO_FATAL_FAILURE(press(kCabF0 + 3));
    char drive[24];
    std::snprintf(drive, sizeof drive, "10 03 80 03 %02X 0C", step);
    EXPECT_EQ(sim.RequestHex().back().substr(0, 17), drive) << "the drive the device holds";
    ASSERT_NO_FATAL_FAILURE(press(kCabF0 + 3));
  }
}

// One wheel notch over the active cab is one speed step, wherever the pointer stands: over
// the speed, a function key, the loco's name, the stop button or the track bar.
TEST_F(CabDidazTest, OneWheelNotchOverTheCabIsOneSpeedStep) {
  ASSERT_TRUE(gui::test::Click(11761));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  Settings.mousewheelspeed = 1;
  Settings.speed_steps = 5;
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));   // the cab active, the loco at step 5
  Turns(40);
  ASSERT_EQ(Loco_State.speed / 8, 5);
  auto drives = [&] {
    size_t n = 0;
    for (const std::string& r : sim.RequestHex()) n += r.substr(0, 5) == "10 03";
    return n;
  };
  int step = 5;
  for (int gadget : {kCabSpeedDisplay, kCabF0 + 1, kCabName, kCabStop, kCabSlider}) {
    const size_t before = drives();
    ASSERT_TRUE(gui::test::Wheel(kCabWindow, gadget, 1));
    Turns(40);
    step += 5;
    EXPECT_EQ(Loco_State.speed / 8, step) << "over gadget " << gadget;
    EXPECT_EQ(drives() - before, 1u) << "over gadget " << gadget;
  }
  ASSERT_TRUE(gui::test::Wheel(kCabWindow, kCabSpeedDisplay, -1));
  Turns(40);
  EXPECT_EQ(Loco_State.speed / 8, step - 5);
}

}  // namespace
