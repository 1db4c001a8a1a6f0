// Modal message and information windows keep serving the station link while they wait.
#include "support/test_paths.h"
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/lang.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "support/fake_station.h"

namespace {

// While a message or information window waits with nothing to do, the link is still served:
// each pass waits at most 1 ms and polls the station.
TEST(MessageLoop, ServesTheStationWhileNothingHappens) {
  struct Case {
    const char* what;
    int window, button;
    std::function<void()> open;
  } cases[] = {
      {"message", kMessageWindow, kMessageButton1, [] { Gui_MessageRequester("T", "text", 0); }},
      {"information", kInfoWindow, kInfoButton1, [] {
         int flag = 0;
         Gui_InfoDialog(0, "text", "", "check", flag);
       }},
  };
  gui::test::Reset();
  ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_TEST_FIXTURES) + "/lang/"));
  gui::OpenWindow(0, 100, 100, 1000, 700, "main", gui::WindowSystemMenu);
  FakeStation::Install();
  for (const Case& c : cases) {
    bool polled = false;
    int64_t since = 0;
    // The poll notes a stale status word: make it stale, then wait (no event comes) for the poll.
    gui::test::StepWhenShown(c.window, [&] {
      CS_Interface.status_dirty = 0;
      CS_Interface.status_tick = Station_NowMs() - 30000;
      since = Station_NowMs();
      return true;
    });
    gui::test::StepWhenShown(c.window, [&] {
      polled = CS_Interface.status_dirty == 1;
      return polled || Station_NowMs() - since > 500;
    });
    gui::test::ClickWhenShown(c.button);
    c.open();
    EXPECT_TRUE(polled) << c.what;
  }
  FakeStation::Remove();
  gui::test::Reset();
}

}  // namespace
