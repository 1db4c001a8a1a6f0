// Track power and the emergency stop on each of the four stations: the buttons show what the
// station holds. A change the station took is shown; one it did not take (no answer) is
// logged failed and the button stays as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/buttons.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/station_cases.h"
#include "station/cab/cab.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

namespace {

constexpr int kStopButton = 11931, kPowerButton = 11932;

struct Station {
  const char* name;
  std::function<int()> connect;
  std::function<void()> silencePower, silenceStop;  // empty: the station never answers it
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(StationPower, ButtonsShowWhatTheStationTook) {
  StationCases cases;
  auto& vk40 = cases.vk40;
  auto& z21 = cases.z21;
  auto& cs2 = cases.cs2;
  auto& didaz = cases.didaz;
  const Station stations[] = {
      // The VK40 answers a power request only with its report of the output.
      {"VK40", [&] { return (vk40 = std::make_unique<FakeVk40>())->Connect(); },
       [&] { vk40->sim.silence[0x0000] = 1; }, nullptr},
      {"Z21", [&] { return (z21 = std::make_unique<FakeZ21>())->Connect(); },
       [&] { z21->sim.mute_x.insert(0x21); }, [&] { z21->sim.mute_x.insert(0x80); }},
      {"CS2/3", [&] { return (cs2 = std::make_unique<FakeCs2>())->Connect(); },
       [&] { cs2->sim.drop_next[kMcsSystem] = 1; }, [&] { cs2->sim.drop_next[kMcsSystem] = 1; }},
      {"DIDAZ", [&] { return (didaz = std::make_unique<FakeDidaz>())->Connect(); },
       [&] { didaz->sim.mute.insert(0x02); }, [&] { didaz->sim.mute.insert(0x02); }},
  };
  for (const Station& s : stations) {
    for (int stop = 0; stop <= 1; stop++) {
      for (int answered = 0; answered <= 1; answered++) {
        if (stop && !answered && !s.silenceStop) continue;
        SCOPED_TRACE(std::string(s.name) + (stop ? " stop" : " power") + (answered ? " answered" : " unanswered"));
        ASSERT_EQ(s.connect(), 1);
        ASSERT_NO_FATAL_FAILURE(StationCases::OpenCab());
        System_Poll(0, 0);
        const int before = stop ? CS_Interface.estop[0] : CS_Interface.output_on[0];
        if (!answered) (stop ? s.silenceStop : s.silencePower)();
        if (stop)
          System_EStop(0);
        else
          System_TrackPwr(0);
        System_Poll(0, 0);  // a station's report of the output
        const int now = stop ? CS_Interface.estop[0] : CS_Interface.output_on[0];
        EXPECT_EQ(now, answered ? 1 - before : before);
        EXPECT_EQ(ImageButton_IsOn(stop ? kStopButton : kPowerButton), now);
        // The VK40 gives no answer to miss: only its report tells.
        if (!vk40) { EXPECT_EQ(EndsWith(CommLogText(1, 0), " failed !"), !answered) << CommLogText(1, 0); }
        cases.End();
      }
    }
  }
}

}  // namespace
