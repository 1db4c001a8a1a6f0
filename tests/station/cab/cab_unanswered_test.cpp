// The cab after a loco read the station did not answer, on each of the four stations: a
// function press sends that function and nothing the user did not choose (no speed, no
// direction, no other function), or, where the request must carry states nobody knows, it is
// refused with a line and nothing goes out.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang.h"
#include "support/test_paths.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/station_cases.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

namespace {

constexpr int kTextStateNotKnown = 1741;
constexpr uint32_t kCs2Loco3 = 0xC003;
constexpr int kUnknownDirectionImage = 11938;

// The four stations, in the order of the tables below: each connects with the cab's loco 3
// running forward at step 20 with F2 on, and leaves the cab's next read of the loco
// unanswered.
struct StationSetup {
  const char* name;
  std::function<int()> connect;
  std::function<void()> silenceLocoRead;
};

std::vector<StationSetup> Setups(StationCases& c) {
  return {
      {"VK40",
       [&c] {
         c.vk40 = std::make_unique<FakeVk40>();
         c.vk40->sim.loco_functions[3] = 1u << 2;
         return c.vk40->Connect();
       },
       [&c] { c.vk40->sim.silence[0x1708] = 1; }},
      {"Z21",
       [&c] {
         c.z21 = std::make_unique<FakeZ21>();
         c.z21->sim.locos[3].drive = 0x80 | 21;  // forward, step 20
         c.z21->sim.locos[3].fn[0] = 0x02;       // F2
         return c.z21->Connect();
       },
       [&c] { c.z21->sim.mute_x.insert(0xE3); }},
      {"CS2/3",
       [&c] {
         c.cs2 = std::make_unique<FakeCs2>();
         c.cs2->sim.drives[kCs2Loco3].speed = 20 * 8;
         c.cs2->sim.drives[kCs2Loco3].fn[2] = 1;
         return c.cs2->Connect();
       },
       [&c] { c.cs2->sim.drop_next[kMcsVelocity] = 1; }},
      {"DIDAZ",
       [&c] {
         c.didaz = std::make_unique<FakeDidaz>();
         c.didaz->sim.loco_speed = 20;
         c.didaz->sim.loco_f1 = 0x02;  // F2
         return c.didaz->Connect();
       },
       [&c] { c.didaz->sim.mute.insert(0x08); }},
  };
}

// The station connected, the cab open, and the user's choice of loco 3 read without answer.
void ConnectAndReadUnanswered(const StationSetup& s) {
  ASSERT_EQ(s.connect(), 1);
  ASSERT_NO_FATAL_FAILURE(StationCases::OpenCab());
  s.silenceLocoRead();
  SoftCab_SelectLoco(1, 3);
  ASSERT_EQ(Loco_State.drive_known, 0);
}

TEST(CabUnansweredRead, OnePressSendsOnlyWhatTheUserPressed) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  StationCases cases;
  // Per station: whether it still holds F2 on and step 20 after the press, what it holds of
  // F1, and whether the press is refused (its request would carry states nobody knows).
  const struct {
    std::function<bool()> keptSpeedAndF2;
    std::function<int()> f1;
    bool refused;
  } expected[] = {
      // The VK40 keeps no speed: no speed word went out.
      {[&] { return (cases.vk40->sim.loco_functions[3] & 4u) != 0 && cases.vk40->sim.Count(0x02, 0x02) == 0; },
       [&] { return int((cases.vk40->sim.loco_functions[3] >> 1) & 1); }, false},
      {[&] { return cases.z21->sim.locos[3].drive == (0x80 | 21) && (cases.z21->sim.locos[3].fn[0] & 0x02) != 0; },
       [&] { return int(cases.z21->sim.locos[3].fn[0] & 1); }, false},
      {[&] {
         const Cs2SimDrive& d = cases.cs2->sim.drives[kCs2Loco3];
         return d.speed == 20 * 8 && d.dir == 1 && d.fn[2] == 1;
       },
       [&] { return int(cases.cs2->sim.drives[kCs2Loco3].fn[1]); }, false},
      {[&] { return cases.didaz->sim.Count(0x03) == 0; }, [&] { return cases.didaz->sim.Count(0x03) == 0 ? 0 : 1; }, true},
  };
  const std::vector<StationSetup> setups = Setups(cases);
  for (size_t i = 0; i < setups.size(); i++) {
    SCOPED_TRACE(setups[i].name);
    ASSERT_NO_FATAL_FAILURE(ConnectAndReadUnanswered(setups[i]));
    ASSERT_TRUE(Loco_FunctionUnknown(Loco_State, 2));
    SoftCab_Control(0, kCabF0 + 1);
    EXPECT_TRUE(expected[i].keptSpeedAndF2());
    if (expected[i].refused) {
      EXPECT_EQ(CommLogText(1, 0), Lang(kTextStateNotKnown));
      EXPECT_EQ(expected[i].f1(), 0);
      EXPECT_TRUE(Loco_FunctionUnknown(Loco_State, 1));
    } else {
      EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 F1=1");
      EXPECT_EQ(expected[i].f1(), 1);
      EXPECT_EQ(Loco_State.fn_sent[1], 1);
      EXPECT_TRUE(Loco_FunctionUnknown(Loco_State, 2)) << "F2 shown as known";
    }
    cases.End();
  }
}

// After a loco read the station did not answer, one drive control (the speed slider, the direction,
// STOP, MAN) sends only what the user set: alone where the station takes it alone (the CS2/3's
// speed and direction frames, the VK40's MAN), not at all where no station holds it (MAN on
// the Z21 and the CS2/3); where the station's request must carry the rest of the drive (the
// VK40's speed word, the Z21's drive, the DIDAZ's request), the station is asked first and,
// as it does not answer, the control is refused with a line and nothing goes out. STOP alone
// always goes out, with the whole drive where the request carries it (the drive is then the
// one sent).
TEST(CabUnansweredRead, ADriveControlSendsOnlyThePartTheUserSet) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  const struct {
    const char* name;
    std::function<void()> set;
  } controls[] = {
      {"speed", [] {   // the slider moved to step 5
         gui::SetGadgetState(kCabSlider, 40);
         SoftCab_Control(1, kCabSlider);
       }},
      {"direction", [] { SoftCab_ToggleDirection(); }},
      {"STOP", [] { SoftCab_Stop(); }},
      {"MAN", [] { SoftCab_Update_ManRg(kCabMan); }},
  };
  // Per control: the log's line and what the station holds and was sent after it; refused:
  // the refusal's line, and the station as before.
  struct Outcome {
    const char* line;
    const char* station;
    int known = 0;  // the drive is known after it
  };
  constexpr Outcome kRefused = {nullptr, nullptr};
  StationCases cases;
  // Per station: what it holds and was sent, and the outcome of each control.
  const struct {
    std::function<std::string()> station;
    Outcome outcomes[4];
  } expected[] = {
      {[&] {
         return "speed words " + std::to_string(cases.vk40->sim.Count(0x02, 0x02)) + ", MAN/RG " +
                std::to_string(cases.vk40->sim.Count(0x02, 0x05));
       },
       {kRefused, kRefused, {"Loco Adr=3 s=0 stop", "speed words 1, MAN/RG 0", 1}, {"Loco Adr=3 MAN=1", "speed words 0, MAN/RG 1"}}},
      {[&] {
         return "drive " + std::to_string(cases.z21->sim.locos[3].drive) + ", sent " +
                std::to_string(cases.z21->sim.Count(0x40, 0xE4));
       },
       {kRefused, kRefused, {"Loco Adr=3 s=0 stop", "drive 128, sent 1", 1}, {"Loco Adr=3 MAN=1", "drive 149, sent 0"}}},
      {[&] {
         // Frames that set (a question has no value byte: its data length is one less).
         const auto sets = [&](int command, const char* length) {
           int n = 0;
           for (const std::string& h : cases.cs2->sim.Hex(command)) n += h.substr(12, 2) == length;
           return std::to_string(n);
         };
         const Cs2SimDrive& d = cases.cs2->sim.drives[kCs2Loco3];
         return "speed " + std::to_string(d.speed) + " dir " + std::to_string(d.dir) + ", speeds set " +
                sets(kMcsVelocity, "06") + ", directions set " + sets(kMcsDirection, "05");
       },
       {{"Loco Adr=3 s=5 go", "speed 40 dir 1, speeds set 1, directions set 0"},
        {"Loco Adr=3 <-", "speed 160 dir 2, speeds set 0, directions set 1"},
        {"Loco Adr=3 s=0 stop", "speed 0 dir 1, speeds set 1, directions set 0"},
        {"Loco Adr=3 MAN=1", "speed 160 dir 1, speeds set 0, directions set 0"}}},
      {[&] { return "drives " + std::to_string(cases.didaz->sim.Count(0x03)); },
       {kRefused, kRefused, {"Loco Adr=3 s=0 stop", "drives 1", 1}, kRefused}},
  };
  const std::vector<StationSetup> setups = Setups(cases);
  for (size_t i = 0; i < setups.size(); i++) {
    for (int c = 0; c < 4; c++) {
      SCOPED_TRACE(std::string(setups[i].name) + ", " + controls[c].name);
      ASSERT_NO_FATAL_FAILURE(ConnectAndReadUnanswered(setups[i]));
      const std::string before = expected[i].station();
      controls[c].set();
      const Outcome& o = expected[i].outcomes[c];
      EXPECT_EQ(CommLogText(1, 0), o.line ? std::string(o.line) : Lang(kTextStateNotKnown));
      EXPECT_EQ(expected[i].station(), o.station ? std::string(o.station) : before);
      EXPECT_EQ(Loco_State.drive_known, o.known);
      cases.End();
    }
  }
}

// STOP after a loco read the station did not answer stops the loco: at once, as speed 0 alone
// on the CS2/3 and with the direction the cab shows (forward) where the request carries the
// whole drive (the VK40's speed word, the Z21's drive byte); on the DIDAZ, whose request
// carries the functions too, after one more question, and as the device still does not tell
// them, with each of them off (F2, on in the device, goes off: a stop matters more than a light).
TEST(CabUnansweredRead, StopGoesOutAtOnceWithWhatTheCabShows) {
  StationCases cases;
  const auto sets = [&](int command, const char* length) {
    int n = 0;
    for (const std::string& h : cases.cs2->sim.Hex(command)) n += h.substr(12, 2) == length;
    return n;
  };
  const struct {
    std::function<int()> asks;  // the station's loco reads asked so far
    int moreAsks;
    std::function<std::string()> sent;
    const char* expected;
  } expected[] = {
      {[&] { return cases.vk40->sim.Count(0x17, 0x08); }, 0,
       [&] {
         const std::string w = cases.vk40->sim.LastHex(0x02, 0x02);  // the data after the header
         return w.size() > 24 ? w.substr(24, 11) : w;
       },
       "03 00 00 80"},
      {[&] { return cases.z21->sim.Count(0x40, 0xE3); }, 0,
       [&] { return std::to_string(cases.z21->sim.locos[3].drive); }, "128"},
      {[&] { return sets(kMcsVelocity, "04"); }, 0,
       [&] { return std::to_string(cases.cs2->sim.drives[kCs2Loco3].speed) + " " + std::to_string(sets(kMcsDirection, "05")); },
       "0 0"},
      {[&] { return cases.didaz->sim.Count(0x08); }, 1, [&] { return cases.didaz->sim.RequestHex().back(); },
       "10 03 80 03 80 0C 00 00"},
  };
  const std::vector<StationSetup> setups = Setups(cases);
  for (size_t i = 0; i < setups.size(); i++) {
    SCOPED_TRACE(setups[i].name);
    ASSERT_NO_FATAL_FAILURE(ConnectAndReadUnanswered(setups[i]));
    ASSERT_EQ(gui::GetGadgetState(kCabDirection), 0);
    const int asked = expected[i].asks();
    SoftCab_Stop();
    EXPECT_EQ(expected[i].asks() - asked, expected[i].moreAsks);
    EXPECT_EQ(expected[i].sent(), expected[i].expected);
    EXPECT_EQ(CommLogText(1, 0), "Loco Adr=3 s=0 stop");
    EXPECT_EQ(Loco_State.stop, 1);
    cases.End();
  }
}

// A speed key after a loco read the station did not answer counts from the speed the station
// gives when the cab asks it again (step 20 forward), not from the 0 of the slider (the speed
// and direction show "?" until then); where the station
// stays silent, the key is refused with a line and no drive goes out.
TEST(CabUnansweredRead, AStepCountsFromTheSpeedTheStationGives) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  StationCases cases;
  // Per station: the station answers again, and what it holds of the drive.
  const struct {
    const char* name;
    std::function<void()> answerAgain;
    std::function<std::string()> drive;
  } stations[] = {
      {"Z21", [&] { cases.z21->sim.mute_x.clear(); },
       [&] { return "drive " + std::to_string(cases.z21->sim.locos[3].drive); }},
      {"CS2/3", [] {},
       [&] {
         const Cs2SimDrive& d = cases.cs2->sim.drives[kCs2Loco3];
         return "speed " + std::to_string(d.speed) + " dir " + std::to_string(d.dir);
       }},
      {"DIDAZ", [&] { cases.didaz->sim.mute.clear(); },
       [&] { return "step " + std::to_string(cases.didaz->sim.loco_speed); }},
  };
  const std::map<std::string, std::string> stepped = {
      {"Z21", "drive 154"}, {"CS2/3", "speed 200 dir 1"}, {"DIDAZ", "step 25"}};
  std::map<std::string, StationSetup> setups;
  for (const StationSetup& s : Setups(cases)) setups.emplace(s.name, s);
  for (const auto& station : stations) {
    SCOPED_TRACE(station.name);
    ASSERT_NO_FATAL_FAILURE(ConnectAndReadUnanswered(setups.at(station.name)));
    ASSERT_EQ(gui::GetGadgetState(kCabSlider), 0);
    // Speed and direction show unknown, as the functions do.
    SoftCab_Update_Status();
    EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "?");
    EXPECT_EQ(gui::GetGadgetAttribute(kCabDirection, gui::AttrButtonImage), kUnknownDirectionImage);
    if (station.name == std::string("Z21")) {
      EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_drive_unknown.png"));
    }
    station.answerAgain();
    SoftCab_SpeedStep(1, 5);
    EXPECT_EQ(station.drive(), stepped.at(station.name));
    EXPECT_EQ(gui::GetGadgetText(kCabSpeedDisplay), "25");
    EXPECT_NE(gui::GetGadgetAttribute(kCabDirection, gui::AttrButtonImage), kUnknownDirectionImage);
    cases.End();
  }
  // The Z21 stays silent: the key is refused.
  ASSERT_NO_FATAL_FAILURE(ConnectAndReadUnanswered(setups.at("Z21")));
  SoftCab_SpeedStep(1, 5);
  EXPECT_EQ(CommLogText(1, 0), Lang(kTextStateNotKnown));
  EXPECT_EQ(cases.z21->sim.Count(0x40, 0xE4), 0);
  cases.End();
}

}  // namespace

namespace {

// A DIDAZ that does not acknowledge the drive: the line says failed, and the cab does not show
// what was sent (F3 not on); as the device may still carry the drive out late, neither F3 nor
// the drive is known any more.
TEST(CabUnansweredRead, ADidazDriveTheDeviceDidNotTakeIsShownFailed) {
  FakeDidaz didaz;
  ASSERT_EQ(didaz.Connect(), 1);
  ASSERT_NO_FATAL_FAILURE(StationCases::OpenCab());
  Loco_TakeAddress(Loco_State, 3);
  System_GetLoco();
  ASSERT_EQ(Loco_State.drive_known, 1);
  ASSERT_EQ(Loco_State.fn_sent[3], 0);
  didaz.sim.mute.insert(0x03);
  SoftCab_Control(0, kCabF0 + 3);
  EXPECT_EQ(didaz.sim.Count(0x03), 1);
  const std::string line = CommLogText(1, 0);
  EXPECT_NE(line.find("F3=1 failed !"), std::string::npos) << line;
  EXPECT_EQ(Loco_State.fn[3], 0);
  EXPECT_TRUE(Loco_FunctionUnknown(Loco_State, 3));
  EXPECT_EQ(Loco_State.drive_known, 0);
  System_Close();
  SoftCab_Close();
  gui::test::Reset();
}

}  // namespace
