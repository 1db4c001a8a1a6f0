// The station core's own rules on the fake clock: the poll window and the abort
// inside it, the status refresh, track power and emergency stop while offline,
// the emergency-stop flags across a reset and the interface buttons.

#include <gtest/gtest.h>

#include <functional>

#include "base/app_state.h"
#include "app/buttons.h"
#include "gui/gui.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

// Reads the fake clock in milliseconds; the rules take it before and after a call to see how far a
// poll window moved it.
int64_t Now() { return FakeClock::now_ms; }

// Builds the four interface toggle buttons and the stop image button 11931 on gadget list 0, each
// only when it is missing, so calling this before every rule never makes a second copy.
void MakeInterfaceButtons() {
  gui::UseGadgetList(0);
  for (int t = 1; t <= 4; t++)
    if (!gui::IsGadget(kInterfaceButton[t]))
      gui::ButtonGadget(kInterfaceButton[t], 10 + 60 * t, 200, 50, 30, "B", gui::ButtonToggle);
  if (!gui::IsGadget(11931)) ImageButton_Create(11931, 10, 240, 50, 30, "stop", "STOP", 0, -1);
}

// Visible buttons as "1100" for 11761..11764, and their pressed states likewise.
std::string Shown() {
  // One character per button 1..4: '1' when it is visible, so "0100" means only the second one
  // shows.
  std::string s;
  for (int t = 1; t <= 4; t++) s += gui::IsGadgetHidden(kInterfaceButton[t]) ? '0' : '1';
  return s;
}
// A button counts as pressed only when its state is exactly 1.
std::string Pressed() {
  std::string s;
  for (int t = 1; t <= 4; t++) s += gui::GetGadgetState(kInterfaceButton[t]) == 1 ? '1' : '0';
  return s;
}

// One case of the table: online nonzero connects the simulated VK40 before check runs, and check
// gets the station to look at what it received.
struct Rule {
  const char* name;
  int online;  // the simulated VK40 is connected first
  std::function<void(FakeVk40&)> check;
};

const Rule kRules[] = {
    {"poll while offline does nothing", 0,
     [](FakeVk40& st) {
       int64_t t0 = Now();
       EXPECT_EQ(System_Poll(1, 1), 0);
       EXPECT_EQ(Now(), t0);
       EXPECT_TRUE(st.sim.received.empty());
     }},
    {"poll(0, 0) runs one step", 1,
     [](FakeVk40&) {
       int64_t t0 = Now();
       EXPECT_EQ(System_Poll(0, 0), 1);
       EXPECT_EQ(Now(), t0);
     }},
    {"poll(1, 1) serves 1000 ms on the programming track, 100 ms on the main", 1,
     [](FakeVk40&) {
       for (int pom : {0, 1}) {
         CS_PoM = pom;
         // The programming track (CS_PoM 0) gets 1000 ms, the main track 100 ms; the elapsed time
         // must pass the window but by at most 2 ms, so 1001 or 1002 for pom 0.
         const int window = pom ? 100 : 1000;
         int64_t t0 = Now();
         EXPECT_EQ(System_Poll(1, 1), 1) << pom;
         EXPECT_GT(Now() - t0, window) << pom;
         EXPECT_LE(Now() - t0, window + 2) << pom;
       }
     }},
    {"Esc inside the poll window ends it at once", 1,
     [](FakeVk40&) {
       gui::PostMenuEvent(0, kShortcutEscMain);
       int64_t t0 = Now();
       EXPECT_EQ(System_Poll(1, 1), 0);
       EXPECT_LE(Now() - t0, 1);
       EXPECT_EQ(System_UserAbort, 1);
     }},
    {"Cancel inside the poll window ends it at once", 1,
     [](FakeVk40&) {
       gui::PostGadgetEvent(7, kGadgetCancel, 0);
       EXPECT_EQ(System_Poll(1, 1), 0);
       EXPECT_EQ(System_UserAbort, 1);
     }},
    {"another event inside the poll window stays queued for the loop it belongs to", 1,
     [](FakeVk40&) {
       gui::PostGadgetEvent(0, 4242, 0);
       EXPECT_EQ(System_Poll(1, 1), 1);
       EXPECT_EQ(System_UserAbort, 0);
       // The event Poll did not consume is still the next one the window hands out.
       EXPECT_EQ(gui::WaitWindowEvent(0).gadget, 4242);
     }},
    {"status refresh only after more than 20,000 ms", 1,
     [](FakeVk40&) {
       Loco_State.railcom_shown = 1;
       CS_Interface.status_dirty = 0;
       // Exactly 20000 ms old is not enough; only 20001 makes the poll mark the status dirty,
       // clear railcom_shown and stamp the tick with the current time.
       CS_Interface.status_tick = Now() - 20000;
       System_Poll(0, 0);
       EXPECT_EQ(CS_Interface.status_dirty, 0);
       EXPECT_EQ(Loco_State.railcom_shown, 1);
       CS_Interface.status_tick = Now() - 20001;
       System_Poll(0, 0);
       EXPECT_EQ(CS_Interface.status_dirty, 1);
       EXPECT_EQ(Loco_State.railcom_shown, 0);
       EXPECT_EQ(CS_Interface.status_tick, Now());
     }},
    {"track power while offline changes nothing", 0,
     [](FakeVk40& st) {
       System_TrackPwr(0);
       System_TrackPwr(1);
       EXPECT_EQ(CS_Interface.output_on[0], 0);
       EXPECT_EQ(CS_Interface.output_on[1], 0);
       EXPECT_TRUE(st.sim.received.empty());
     }},
    {"track power online toggles and tells the station", 1,
     [](FakeVk40& st) {
       System_TrackPwr(0);
       EXPECT_EQ(st.sim.Count(0x00, 0x00), 1);
       // The VK40 answers with its report of the output: that shows it on.
       EXPECT_EQ(CS_Interface.output_on[0], 0);
       System_Poll(0, 0);
       EXPECT_EQ(CS_Interface.output_on[0], 1);
     }},
    {"emergency stop while offline still toggles flag and button", 0,
     [](FakeVk40& st) {
       System_EStop(0);
       EXPECT_EQ(CS_Interface.estop[0], 1);
       EXPECT_EQ(ImageButton_IsOn(11931), 1);
       System_EStop(0);
       EXPECT_EQ(CS_Interface.estop[0], 0);
       EXPECT_EQ(ImageButton_IsOn(11931), 0);
       EXPECT_TRUE(st.sim.received.empty());
     }},
    {"emergency-stop flags survive a reset; the next press releases", 1,
     [](FakeVk40&) {
       System_EStop(1);
       System_Close();  // resets the record
       // The flag outlives Close, so the next EStop on the same output toggles it back to 0
       // instead of setting it again.
       EXPECT_EQ(CS_Interface.estop[1], 1);
       System_EStop(1);
       EXPECT_EQ(CS_Interface.estop[1], 0);
     }},
    {"buttons at the default use keys: DIDAZ and VK40", 0,
     [](FakeVk40&) {
       System_UpdateButtons();
       EXPECT_EQ(Shown(), "1100");
     }},
    {"connecting leaves only the chosen button, pressed only once the link is up", 0,
     [](FakeVk40&) {
       // While offline, enabling button 2 hides the other three but leaves it released.
       System_EnableButtons(2, 1);
       EXPECT_EQ(Shown(), "0100");
       EXPECT_EQ(Pressed(), "0000");
     }},
    {"releasing shows all four released until the use keys apply", 0,
     [](FakeVk40&) {
       System_EnableButtons(2, 1);
       System_EnableButtons(2, 0);
       EXPECT_EQ(Shown(), "1111");
       EXPECT_EQ(Pressed(), "0000");
       // UpdateButtons brings back the default "1100" that releasing replaced with all four.
       System_UpdateButtons();
       EXPECT_EQ(Shown(), "1100");
     }},
    {"a viewer shows no button and never enables one", 0,
     [](FakeVk40&) {
       App_State.viewer = 1;
       System_UpdateButtons();
       EXPECT_EQ(Shown(), "0000");
       System_EnableButtons(2, 1);
       EXPECT_EQ(Shown(), "0000");
       // App_State.viewer is global, so it is put back here or every later rule would see no
       // buttons.
       App_State.viewer = 0;
     }},
};

TEST(StationCoreRules, OnTheFakeClock) {
  for (const Rule& rule : kRules) {
    SCOPED_TRACE(rule.name);
    // Each rule gets its own simulated station, so received frames and the connection never carry
    // over.
    FakeVk40 st;
    MakeInterfaceButtons();
    if (rule.online) { ASSERT_EQ(st.Connect(), 1); }
    // Queued events and an abort left by an earlier rule are cleared so the Esc and Cancel rules
    // start from nothing.
    gui::ClearEvents();
    System_UserAbort = 0;
    rule.check(st);
  }
}

}  // namespace
