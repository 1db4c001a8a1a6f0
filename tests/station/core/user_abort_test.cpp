// A wait for the station takes only the user's abort out of the window events: every
// other event (a click, a key, a field left) stays queued in its order for the loop
// that handles it once the wait is over.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "sim/vk40_sim.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"

namespace {

constexpr int kCabWindow = 2, kCabAddressField = 11876, kCabF1 = 11879, kF1Key = 11114;

struct UserAbort : ::testing::Test {
  void SetUp() override {
    FakeClock::Install();
    gui::ClearEvents();
    CS_PumpEvents = 1;
    System_UserAbort = 0;
  }
  void TearDown() override {
    gui::ClearEvents();
    System_UserAbort = 0;
    FakeClock::Remove();
  }
  // The events left in the queue, in order (gadget or item numbers).
  static std::vector<int> Queued() {
    std::vector<int> out;
    while (gui::PendingEvents() > 0) out.push_back(gui::WindowEvent().gadget);
    return out;
  }
};

TEST_F(UserAbort, AWaitKeepsEveryEventButTheAbort) {
  gui::PostGadgetEvent(kCabWindow, kCabAddressField, gui::TypeLostFocus);
  gui::PostGadgetEvent(kCabWindow, kCabF1, gui::TypeLeftClick);
  gui::PostMenuEvent(0, kF1Key);
  // A wait that times out: the user's events are still there afterwards.
  int abort = 0;
  EXPECT_EQ(System_Wait(20, [] { return 0; }, abort), 0);
  EXPECT_EQ(abort, 0);
  EXPECT_EQ(System_UserAbort, 0);
  EXPECT_EQ(gui::PendingEvents(), 3);

  // Cancel behind them ends the next wait at once; the others stay in their order.
  gui::PostGadgetEvent(26, kGadgetCancel, gui::TypeLeftClick);
  const int64_t start = FakeClock::now_ms;
  EXPECT_EQ(System_Wait(1000, [] { return 0; }, abort), 0);
  EXPECT_EQ(abort, 1);
  EXPECT_EQ(System_UserAbort, 1);
  EXPECT_LT(FakeClock::now_ms - start, 10);
  EXPECT_EQ(Queued(), (std::vector<int>{kCabAddressField, kCabF1, kF1Key}));
}

TEST_F(UserAbort, EscOfEitherWindowAbortsToo) {
  const struct {
    const char* name;
    std::function<void()> post;
  } aborts[] = {
      {"Esc of the main window", [] { gui::PostMenuEvent(0, kShortcutEscMain); }},
      {"Esc of the range dialog", [] { gui::PostMenuEvent(7, kShortcutEscRange); }},
  };
  for (const auto& a : aborts) {
    SCOPED_TRACE(a.name);
    System_UserAbort = 0;
    gui::PostGadgetEvent(kCabWindow, kCabF1, gui::TypeLeftClick);
    a.post();
    EXPECT_EQ(System_CheckAbort(), 0);
    EXPECT_EQ(System_UserAbort, 1);
    EXPECT_EQ(Queued(), std::vector<int>{kCabF1});
  }
  // While a write keeps the events for itself (CS_PumpEvents 0) nothing is taken.
  CS_PumpEvents = 0;
  System_UserAbort = 0;
  gui::PostMenuEvent(0, kShortcutEscMain);
  EXPECT_EQ(System_CheckAbort(), 1);
  EXPECT_EQ(gui::PendingEvents(), 1);
  CS_PumpEvents = 1;
}

}  // namespace

namespace {

// A test that takes an event out after its wait (the main window's close box it gave during a
// transfer) leaves it as the event handed out last, marked as given while the station was
// held. The toolkit's reset at a test's end and a station test's start forget it: the next
// test's first command, called directly, is not taken for one given during that wait.
TEST(StationTestReset, AnEventAnEarlierTestTookAfterItsWaitIsForgotten) {
  const struct {
    const char* door;
    std::function<void()> reset;
  } doors[] = {{"the toolkit's reset", [] { gui::test::Reset(); }}, {"a station test's start", Station_TestReset}};
  for (const auto& d : doors) {
    SCOPED_TRACE(d.door);
    gui::ClearEvents();
    gui::PostCloseEvent(0);
    gui::MarkQueuedWhileBusy();
    ASSERT_TRUE(gui::WindowEvent().queuedWhileBusy);
    ASSERT_EQ(System_TransferRuns(), 1);
    d.reset();
    EXPECT_EQ(System_TransferRuns(), 0);
  }
}

}  // namespace
