#pragma once
// Common set-up of the station tests: settings and CV set at their defaults, the
// fixture language file, the communication log in memory, and a simulated VK40
// either in-process on a fake clock or on loopback UDP.

#include <functional>
#include <memory>
#include <string>

#include "sim/vk40_sim.h"
#include "support/when_shown.h"

// Settings, CV tables, language texts "T<n>", station record and comm log reset; the event the
// toolkit handed out last is forgotten (gui::test::ForgetLastEvent).
void Station_TestReset();
// While on, every message window (window 15) is answered by a click on its first button
// shortly after it opens (a window timer on window 0, which is opened if needed).
void Test_AnswerMessages(bool on);
// The button those answers click from now on (a gadget of frame/messages.h, e.g. the
// second one for "No"); Test_AnswerMessages(true) goes back to the first.
void Test_AnswerButton(int button);
// The text and the title of the last message window answered that way.
extern std::string Test_LastMessage;
extern std::string Test_LastMessageTitle;
// Test_ClickWhenShown and Test_WhenShown (support/when_shown.h); Test_AnswerMessages drops
// the clicks not taken.
// Programming mode through the main window's option gadgets 11872/11873, as the
// CV transfers read it (window 0 is opened if needed; the test's teardown frees
// them with gui::test::Reset).
void Test_SetPoM(int pom);
// Text of row `row` (0 = newest) of comm-log view 1 or 2; "" when there is none.
std::string CommLogText(int view, int row = 0);
int CommLogLed(int view, int row = 0);

// The CV requests the station received from index `from` on, in order:
// "R8" for a read of CV8, "W31=13" for a write.
std::string CvWire(Vk40Sim& sim, size_t from = 0);

// The in-process station: fake clock + fake transport, settings pointing at it.
struct FakeVk40 {
  Vk40Sim sim;
  std::unique_ptr<Vk40FakeUdp> udp;
  FakeVk40();
  ~FakeVk40();
  // Runs the program's connect path (open_com) and returns the online flag.
  int Connect();
};

// The station on loopback UDP with the real clock (reset as above, messages answered).
struct UdpVk40 {
  Vk40Sim sim;
  std::unique_ptr<Vk40UdpSim> udp;
  UdpVk40();
  ~UdpVk40();
  int Connect();
};
