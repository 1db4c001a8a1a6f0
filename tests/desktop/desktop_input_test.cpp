// Input as the window system delivers it while the program waits on the station (see
// desktop_fixture.h): what the user clicks runs when it is given or never.
#include "desktop_fixture.h"

namespace {

class DesktopInput : public Desktop {
 protected:
  int FunctionsSent() { return sim.Count(0x02, 0x04); }
};

// The cab's identification waits on each CV the station answers late. Clicks on the cab's
// function buttons meanwhile (one, and a quick double click) fall on buttons shown unavailable
// while it holds the station, and a function key is dropped: none goes out when the
// identification ends, and the buttons do not stay lit.
TEST_F(DesktopInput, CabClicksDuringAnIdentificationNeverRunLater) {
  Connect();
  const std::string cab = WindowTitled(Text(kCabTitle));
  ASSERT_FALSE(cab.empty());
  const int before = FunctionsSent();
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.cv_answer_delay_ms = 150;
  }
  const int reads = Reads();
  Click(cab, 130, 541);   // Read decoder
  ASSERT_TRUE(WaitFor([&] { return Reads() > reads; })) << "the identification did not start";
  struct Door {
    const char* name;
    std::string xdotool;   // the input, at the cab's button of the function
    int function;
  } doors[] = {
      {"a click on F1", "click 1", 1},
      {"a double click on F2", "click --repeat 2 --delay 80 1", 2},
      {"the key F3 in the cab", "key F3", 3},
  };
  for (const Door& door : doors) {
    const int k = door.function;
    const int x = 2 + 42 * ((k - 1) % 5) + 20, y = 199 + 37 * ((k - 1) / 5) + 17;
    X("xdotool mousemove --window " + cab + " " + std::to_string(x) + " " + std::to_string(y) + " " + door.xdotool);
    std::this_thread::sleep_for(300ms);
  }
  Screenshot("desktop_input_cab_held.png");
  // The identification has ended once nothing was read for two seconds.
  for (int i = 0, seen = -1; i < 40 && Reads() != seen; ++i) {
    seen = Reads();
    std::this_thread::sleep_for(2s);
  }
  Screenshot("desktop_input_cab.png");
  EXPECT_EQ(FunctionsSent(), before) << "a function went out after the identification";
  EXPECT_TRUE(Running());
}

}  // namespace
