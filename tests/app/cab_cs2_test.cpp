// The cab in the started program, connected to the simulated CS2/3 (in-process,
// fake clock) through its button: a loco chosen from the station's loco list,
// how the cab leaves it again, and a station that falls silent.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <memory>

#include "app_fixture.h"
#include "app_stations.h"
#include "app/buttons.h"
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

class CabCs2Test : public AppStationsTest {
 protected:
  void SetUp() override {
    AppStationsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithStations(nullptr, &sim));
  }
  void Connect() { AppStationsTest::Connect(kMcsButton); }
  // The mfx loco of the list, taken through the loco list dialog.
  void TakeTheMfxLoco() {
    ASSERT_NO_FATAL_FAILURE(App_TakeTheMfxLoco([this] { Turns(40); }));
    ASSERT_EQ(Loco_State.address, 6);
  }
  // The id of the station's last loco query or drive ("00 00 C0 03": DCC 3).
  std::string LastLocoId() {
    const std::vector<std::string> v = sim.Hex(kMcsVelocity);
    return v.empty() ? "" : v.back().substr(15, 11);
  }

  // A frame another participant sends about a DCC loco (request, not an answer).
  void OtherParticipant(int command, int address, std::vector<uint8_t> more) {
    std::vector<uint8_t> data = {0, 0, uint8_t(0xC0 | (address >> 8)), uint8_t(address)};
    data.insert(data.end(), more.begin(), more.end());
    stations_->tcp().Push(Cs2Sim::Frame(command, 0, 0x1234, data));
  }

  Cs2Sim sim;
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

// A DCC id names the cab's loco only while the cab drives that DCC address: with the
// mfx loco of list number 6 chosen, another participant driving DCC loco 6 changes
// nothing of the cab, and the next drive sends the mfx loco what the user did only.
TEST_F(CabCs2Test, ReportsOfTheDccLocoAtTheListNumberAreNotTheCabs) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
  ASSERT_EQ(Loco_State.speed, 0);
  OtherParticipant(kMcsVelocity, 6, {0x01, 0x90});
  OtherParticipant(kMcsDirection, 6, {2});
  OtherParticipant(kMcsFunction, 6, {0, 1});
  OtherParticipant(kMcsFunction, 6, {3, 1});
  Turns(40);
  EXPECT_EQ(Loco_State.speed, 0);
  EXPECT_EQ(Loco_State.direction, 0);
  EXPECT_EQ(Loco_State.fn[0], 0);
  EXPECT_EQ(Loco_State.fn[3], 0);
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  const Cs2SimDrive& mfx = sim.drives[0x4006];
  EXPECT_LT(mfx.speed, 400);
  EXPECT_EQ(mfx.dir, 1);  // forward
  EXPECT_EQ(mfx.fn[0], 0);
  EXPECT_EQ(mfx.fn[3], 0);

  // Driving DCC loco 6 itself, the cab takes the participant's reports.
  ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, "6"));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
  Turns(40);
  ASSERT_EQ(Loco_State.cs_uid, 0);
  OtherParticipant(kMcsFunction, 6, {3, 1});
  Turns(40);
  EXPECT_EQ(Loco_State.fn[3], 1);
}

// A drive the station leaves unanswered: the log says it failed, and the cab shows what the
// station holds as far as known (what it answered of the command, the rest as before).
TEST_F(CabCs2Test, AFailedDriveShowsWhatTheStationHolds) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  Settings.speed_steps = 5;
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  ASSERT_EQ(sim.drives[0xC003].speed, 40);
  const struct {
    const char* what;
    int key, unanswered;
    const char* log;
  } rows[] = {
      {"Up", gui::KeyUp, kMcsVelocity, "Loco Adr=3 s=10 -> go failed !"},
      {"the direction button", 0, kMcsDirection, "Loco Adr=3 s=5 <- go failed !"},
      {"Space", gui::KeySpace, kMcsVelocity, "Loco Adr=3 s=0 -> stop failed !"},
  };
  for (const auto& row : rows) {
    sim.drop_next[row.unanswered] = 1;
    ASSERT_TRUE(row.key ? gui::test::PressKey(kCabWindow, row.key) : gui::test::Click(kCabDirection));
    Turns(40);
    EXPECT_EQ(CommLogText(1, 0), row.log) << row.what;
    // Step 5 forward, not stopped: as the station holds it.
    EXPECT_EQ(gui::GetGadgetState(kCabSlider), 40) << row.what;
    EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "5") << row.what;
    EXPECT_EQ(gui::GetGadgetState(kCabDirection), 0) << row.what;
    EXPECT_EQ(ImageButton_IsOn(kCabStop), 0) << row.what;
    EXPECT_EQ(Loco_State.speed, 40) << row.what;
    EXPECT_EQ(Loco_State.direction, 0) << row.what;
    EXPECT_EQ(sim.drives[0xC003].speed, 40) << row.what;
  }
  // The next key steps from what the cab shows.
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=10 -> go");
  EXPECT_EQ(sim.drives[0xC003].speed, 80);

  // A loco whose read timed out: nobody knows its functions. A press the station leaves
  // unanswered shows the function as not on (it lit up for a state nobody knew).
  sim.drop_next[kMcsFunction] = 1;
  ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, "7"));
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
  Turns(40);
  ASSERT_EQ(Loco_State.address, 7);
  ASSERT_EQ(Loco_State.fn_sent[2], kLocoFnUnknown);
  auto image = [] { return gui::GetGadgetAttribute(kCabF0 + 2, gui::AttrButtonImage); };
  const int unknown = image();
  sim.silent = 1;
  ASSERT_TRUE(gui::test::Click(kCabF0 + 2));
  Turns(10);
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=7 s=0 -> go F2=1 failed !");
  EXPECT_EQ(Loco_State.fn[2], 0);
  EXPECT_EQ(image(), unknown) << "F2 shown on";
}

// A drive the station leaves unanswered (1 s): the keys and clicks given meanwhile are refused
// with their lines once it has waited a moment, and none goes out later; the cab was held.
TEST_F(CabCs2Test, InputDuringADriveTheStationLeavesUnansweredIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  Settings.speed_steps = 5;
  sim.drop_next[kMcsVelocity] = 1;
  bool held = false, given = false;
  stations_->tcp().while_waiting = [this, &held, &given](const std::string&) {
    if (given) return;
    given = true;
    EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyF1 + 1));
    EXPECT_TRUE(gui::test::Click(kCabF0 + 3));
    // The program's wait goes on from here; once the cab shows held it is noted, at whichever
    // step of the wait that comes (a timer of the test would miss a wait that runs fast).
    stations_->tcp().at_each_read = [&held] { held = held || gui::IsGadgetDisabled(kCabF0 + 3); };
  };
  const int functions = sim.Count(kMcsFunction);
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Turns(40);
  stations_->tcp().while_waiting = nullptr;
  stations_->tcp().at_each_read = nullptr;
  gui::test::ClearSteps();
  // No transfer runs: the station has not answered the drive yet.
  const std::string refused = Lang(kTextNotCarriedOutHeld) + ": ";
  EXPECT_EQ(CommLogText(1, 0), refused + "F3");
  EXPECT_EQ(CommLogText(1, 1), refused + "F2");
  EXPECT_EQ(CommLogText(1, 2), "Loco Adr=3 s=5 -> go failed !");
  EXPECT_EQ(sim.Count(kMcsFunction), functions) << "a function went out";
  EXPECT_EQ(Loco_State.fn[2] + Loco_State.fn[3], 0);
  EXPECT_TRUE(held) << "the cab was not shown held";
  EXPECT_FALSE(gui::IsGadgetDisabled(kCabF0 + 3));
}

// The station stops answering while its connection stays open: a function pressed then
// does not reach it and is neither shown on nor logged as done, and the link watch takes
// the station offline as it does the other stations.
TEST_F(CabCs2Test, ASilentStationIsNoticedAndADriveThatDidNotGoOutIsNotShownDone) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto image = [] {
    std::vector<uint32_t> px;
    gui::GetImagePixels(gui::GetGadgetAttribute(kCabF0 + 2, gui::AttrButtonImage), &px);
    return px;
  };
  const std::vector<uint32_t> off = image();
  ASSERT_FALSE(off.empty());
  sim.silent = 1;
  ASSERT_TRUE(gui::test::Click(kCabF0 + 2));
  Turns(10);
  ASSERT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(Loco_State.fn[2], 0);
  EXPECT_TRUE(image() == off) << "F2 shown on";
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=0 -> go F2=1 failed !");
  EXPECT_EQ(CommLogLed(1, 0), 0);
  gui::test::Pump(50);
  EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_cs2_unanswered.png"));
  EXPECT_TRUE(gui::test::GrabWindow(0, std::string(WVT_PICTURE_DIR) + "/main_cs2_unanswered.png"));

  const int64_t t0 = FakeClock::now_ms;
  while (CS_Interface.online == 1 && FakeClock::now_ms - t0 < 30000) {
    FakeClock::now_ms += 100;
    App_LoopTurn();
  }
  // The measurement requests after 2000 ms, then three of their periods unanswered.
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_LE(FakeClock::now_ms - t0, 2000 + 3 * kMcsMeasureEveryMs + 300);
  EXPECT_EQ(CommLogText(1, 0), "Central Station 3 link lost (no answer) !");
  EXPECT_EQ(CommLogLed(1, 0), 0);
  EXPECT_EQ(gui::GetWindowTitle(0).find("ONLINE"), std::string::npos);
  EXPECT_FALSE(gui::IsWindow(kCabWindow));
}

}  // namespace

namespace {

// A drive given between two stops 20 ms apart, while the station answers in 5 ms: the first
// stop's wait, ended by the second stop given meanwhile, is no failure (its request went out),
// and each command goes out whole in the order given, none logged failed.
TEST_F(CabCs2Test, ADriveBetweenTwoStopsGoesOutAndNoneIsLoggedFailed) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  Settings.speed_steps = 5;
  stations_->tcp().reply_ms = 5;
  bool given = false;
  stations_->tcp().while_waiting = [&given](const std::string&) {
    if (given) return;
    given = true;
    EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    FakeClock::now_ms += 20;
    EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeySpace));
  };
  const size_t drives = sim.Hex(kMcsVelocity).size();
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeySpace));
  Turns(40);
  stations_->tcp().while_waiting = nullptr;
  EXPECT_EQ(CommLogText(1, 2), "Loco Adr=3 s=0 -> stop");
  EXPECT_EQ(CommLogText(1, 1), "Loco Adr=3 s=5 -> go");
  EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=0 -> stop");
  std::vector<std::string> speeds;  // bytes 9 and 10 of each frame: the speed
  const std::vector<std::string> sent = sim.Hex(kMcsVelocity);
  for (size_t i = drives; i < sent.size(); i++) speeds.push_back(sent[i].substr(27, 5));
  EXPECT_EQ(speeds, (std::vector<std::string>{"00 00", "00 28", "00 00"}));
}

}  // namespace
