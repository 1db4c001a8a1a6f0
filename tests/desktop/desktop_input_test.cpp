// Input as the window system delivers it while the program waits on the station (see
// desktop_fixture.h): what the user clicks runs when it is given or never.
#include "desktop_fixture.h"
#include "stationdata/device_params.h"

namespace {

class DesktopInput : public Desktop {
 protected:
  int FunctionsSent() { return sim.Count(0x02, 0x04); }
  // Parameter requests (reads and writes) the station received.
  int ParameterRequests() { return sim.Count(0x18, 0x0A); }
  static constexpr int kParametersTitle = 888;
};

// The cab's identification waits on each CV the station answers late. Clicks on the cab's
// function buttons meanwhile (one, and a quick double click) are dropped at once: none goes
// out when the identification ends, and the buttons do not stay lit.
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
  };
  for (const Door& door : doors) {
    const int k = door.function;
    const int x = 2 + 42 * ((k - 1) % 5) + 20, y = 199 + 37 * ((k - 1) / 5) + 17;
    X("xdotool mousemove --window " + cab + " " + std::to_string(x) + " " + std::to_string(y) + " " + door.xdotool);
    std::this_thread::sleep_for(300ms);
  }
  // The identification has ended once nothing was read for two seconds.
  for (int i = 0, seen = -1; i < 40 && Reads() != seen; ++i) {
    seen = Reads();
    std::this_thread::sleep_for(2s);
  }
  Screenshot("desktop_input_cab.png");
  EXPECT_EQ(FunctionsSent(), before) << "a function went out after the identification";
  EXPECT_TRUE(Running());
}

// The command station's parameter window: a triple click on Write while the station takes
// half a second to answer each write. One write goes out; the two clicks given during it are
// refused at once, not written one after the other when it ends.
TEST_F(DesktopInput, ATripleClickOnAParameterWriteSendsOneWrite) {
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.params[0xC001] = {{0x100, kParamGroupHeader, 0, 0, 0, "", "Allgemein"},
                          {0x101, 0, 1, 100, 42, "ms", "Takt"},
                          {0xFFFFFFFF, 0, 0, 0, 0, "", ""}};
  }
  Connect();
  // The station's parameters: the first item of the Wexa menu (the fourth title).
  X("xdotool mousemove --window " + main + " 20 " + std::to_string(top / 2) + " click 1");
  std::this_thread::sleep_for(300ms);
  Keys("Right Right Right Return");
  const std::string dialog = WaitDialog(Text(kParametersTitle));
  ASSERT_FALSE(dialog.empty()) << "the parameter window did not show";
  ASSERT_TRUE(ButtonShown(dialog, 670, 165)) << "the parameters were not read";
  Field(dialog, 720, 65, "7");
  const int before = ParameterRequests();
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.late_ms[(0x18 << 8) | 0x0A] = 500;
  }
  X("xdotool mousemove --window " + dialog + " 720 165 click --repeat 3 --delay 80 1");
  // Three writes one after the other would take 1.5 s.
  std::this_thread::sleep_for(2500ms);
  Screenshot("desktop_input_parameter_write.png");
  EXPECT_EQ(ParameterRequests() - before, 1);
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    EXPECT_EQ(sim.params[0xC001][1].value, 7);
  }
  EXPECT_TRUE(Running());
}

}  // namespace
