// The stop controls of the cab on each of the four stations, clicked as a user does: after the
// user's own stop, the station or another participant reports the opposite (the loco running,
// the output on again); the control then looks released, and the next click on it stops again.
// It never sends "go" or "on", nor nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/mainloop.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/station_cases.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

namespace {

constexpr int kEStop = 11931, kPower = 11932;
constexpr uint32_t kCs2Loco3 = 0xC003;

// A click as the window system delivers it, and the main loop's turns that handle it and
// the station's answers and reports.
void Press(int gadget) {
  ASSERT_TRUE(gui::test::Click(gadget));
  for (int i = 0; i < 5; i++) App_LoopTurn();
}

void Turns() {
  for (int i = 0; i < 5; i++) App_LoopTurn();
}

struct Row {
  const char* name;
  std::function<int()> connect;
  int control;
  std::vector<int> before;            // the user's clicks: the stop, and what followed it
  std::function<void()> report;       // the station, or another participant, reports the opposite
  int looksOn;                        // how the control looks after the report
  std::function<bool()> stopped;      // the station got the stop from the last click
};

TEST(StopControls, AClickAfterTheOppositeReportSendsTheStop) {
  StationCases c;
  // The loco 3 running at step 50 forward, and the main output on, as the station tells it.
  const std::vector<Row> rows = {
      {"VK40 STOP",
       [&] { return (c.vk40 = std::make_unique<FakeVk40>())->Connect(); }, kCabStop, {kCabStop},
       [&] { c.vk40->udp->Push(c.vk40->sim.Datagram(0x02, 0x02, 2, c.vk40->sim.nid, {3, 0, 0x90, 0x01})); }, 0,
       // Loco 3, speed 0 with the stop bit, after the header.
       [&] {
         const std::string w = c.vk40->sim.LastHex(0x02, 0x02);
         return w.size() > 24 && w.substr(24, 11) == "03 00 00 80";
       }},
      {"VK40 SSPe",
       [&] { return (c.vk40 = std::make_unique<FakeVk40>())->Connect(); }, kEStop, {kEStop},
       [&] { c.vk40->udp->Push(c.vk40->sim.Datagram(0x08, 0x00, 2, c.vk40->sim.nid, {1, 0, 0, 0, 0x80, 0x3E, 0, 0})); },
       0, [&] { return c.vk40->sim.output_state[1] == 3; }},
      {"Z21 STOP",
       [&] { return (c.z21 = std::make_unique<FakeZ21>())->Connect(); }, kCabStop, {kCabStop},
       [&] {
         c.z21->sim.locos[3].drive = 0x80 | 51;
         c.z21->udp->Push(c.z21->sim.LocoInfo(3));
       },
       0, [&] { return c.z21->sim.locos[3].drive == 0x80; }},
      {"Z21 power",
       [&] { return (c.z21 = std::make_unique<FakeZ21>())->Connect(); }, kPower, {kPower},
       [&] { c.z21->udp->Push(Z21Sim::X({0x61, 0x01})); }, 1,
       [&] { return Hex(c.z21->sim.received.back()) == "07 00 40 00 21 80 A1"; }},
      {"CS2/3 STOP",
       [&] { return (c.cs2 = std::make_unique<FakeCs2>())->Connect(); }, kCabStop, {kCabStop},
       [&] {
         c.cs2->sim.drives[kCs2Loco3].speed = 400;
         c.cs2->tcp->Push(Cs2Sim::Frame(kMcsVelocity, 1, c.cs2->sim.CsHash(), {0, 0, 0xC0, 0x03, 0x01, 0x90}));
       },
       0, [&] { return c.cs2->sim.drives[kCs2Loco3].speed == 0; }},
      {"CS2/3 power",
       [&] { return (c.cs2 = std::make_unique<FakeCs2>())->Connect(); }, kPower, {kPower},
       [&] {
         c.cs2->sim.track_on = 1;
         c.cs2->tcp->Push(Cs2Sim::Frame(kMcsSystem, 1, c.cs2->sim.CsHash(), {0, 0, 0, 0, kMcsSubGo}));
       },
       1, [&] { return c.cs2->sim.track_on == 0; }},
      {"DIDAZ STOP",
       [&] { return (c.didaz = std::make_unique<FakeDidaz>())->Connect(); }, kCabStop, {kCabStop},
       // The device drives the loco on another's command; the cab's next read finds it so.
       [&] {
         c.didaz->sim.loco_speed = 50;
         SoftCab_SelectLoco(1, 3);
       },
       0, [&] { return c.didaz->sim.RequestHex().back().substr(0, 14) == "10 03 80 03 80"; }},
      {"DIDAZ SSPe",
       [&] { return (c.didaz = std::make_unique<FakeDidaz>())->Connect(); }, kEStop, {kEStop, kPower, kPower},
       [] {}, 0, [&] { return c.didaz->sim.RequestHex().back() == "10 02 00"; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(r.connect(), 1);
    ASSERT_NO_FATAL_FAILURE(StationCases::OpenCab());
    SoftCab_SelectLoco(1, 3);
    Turns();
    for (int g : r.before) ASSERT_NO_FATAL_FAILURE(Press(g));
    r.report();
    Turns();
    EXPECT_EQ(ImageButton_IsOn(r.control), r.looksOn);
    ASSERT_NO_FATAL_FAILURE(Press(r.control));
    EXPECT_TRUE(r.stopped()) << CommLogText(1, 0);
    EXPECT_EQ(CommLogText(1, 0).find(" go"), std::string::npos) << CommLogText(1, 0);
    c.End();
  }
}

// An emergency stop another participant gives, and its end by another's power on, are shown on
// the emergency-stop button as the station reports them: the VK40 in its output's status word
// ("off/SSPe" 0x0021), the Z21 in its broadcasts and its system state.
TEST(StopControls, AnotherParticipantsEmergencyStopIsShown) {
  StationCases c;
  const struct {
    const char* name;
    std::function<int()> connect;
    std::function<void()> stopped, released;
  } rows[] = {
      {"VK40", [&] { return (c.vk40 = std::make_unique<FakeVk40>())->Connect(); },
       [&] { c.vk40->udp->Push(c.vk40->sim.Datagram(0x08, 0x00, 2, c.vk40->sim.nid, {1, 0, 0x21, 0, 0, 0, 0, 0})); },
       [&] { c.vk40->udp->Push(c.vk40->sim.Datagram(0x08, 0x00, 2, c.vk40->sim.nid, {1, 0, 0, 0, 0x80, 0x3E, 0, 0})); }},
      {"Z21 broadcasts", [&] { return (c.z21 = std::make_unique<FakeZ21>())->Connect(); },
       [&] { c.z21->udp->Push(Z21Sim::X({0x81, 0x00})); }, [&] { c.z21->udp->Push(Z21Sim::X({0x61, 0x01})); }},
      {"Z21 system state", [&] { return (c.z21 = std::make_unique<FakeZ21>())->Connect(); },
       [&] { c.z21->udp->Push(Z21Sim::Packet(0x84, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3E, 0x01, 0, 0, 0})); },
       [&] { c.z21->udp->Push(Z21Sim::Packet(0x84, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3E, 0x00, 0, 0, 0})); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(r.connect(), 1);
    ASSERT_NO_FATAL_FAILURE(StationCases::OpenCab());
    Turns();
    ASSERT_EQ(CS_Interface.estop[0], 0);
    r.stopped();
    Turns();
    EXPECT_EQ(CS_Interface.estop[0], 1);
    EXPECT_EQ(ImageButton_IsOn(kEStop), 1);
    r.released();
    Turns();
    EXPECT_EQ(CS_Interface.estop[0], 0);
    EXPECT_EQ(ImageButton_IsOn(kEStop), 0);
    c.End();
  }
}

}  // namespace
