// The link to the station on the desktop (see desktop_fixture.h): what starts a connect.
#include "desktop_fixture.h"

namespace {

// A user who turned the warning before a connect off: a click on the VK40 button connects.
class DesktopLink : public Desktop {
 protected:
  DesktopLink() { connectWarning = false; }
  int Opens() { return sim.Count(0x1A, 0x06); }
  void Silent(int on) {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.silent = on;
  }
  void ClickVk40() { Click(main, 58, 735 - 114 + 36); }
  bool Online() { return Title(main).find("ONLINE") != std::string::npos; }
  std::string Log() { return Test_Shell("cat " + folder + "/wvt.log"); }
};

// The user clicks the VK40 button while the station is off: the connect fails, and the user
// answers its message by Return. With the station on, a click connects, and the user works in
// the cab, typing into its address field. The station freezes: the link is lost and the cab
// closes. The Returns the user gives then, meant for the cab, land in the main window where
// the VK40 button was clicked last: they press nothing, and the link stays lost.
TEST_F(DesktopLink, ALostLinkStaysLostWhateverTheUserTypesAfterwards) {
  Silent(1);
  ClickVk40();
  const std::string failed = WaitDialog(Text(361), 20s);
  ASSERT_FALSE(failed.empty()) << "the failed connect said nothing\n" << Log();
  Keys("Return");
  ASSERT_TRUE(Gone(failed));
  Silent(0);
  ClickVk40();
  ASSERT_TRUE(WaitFor([this] { return Online(); }, 20s)) << Log();
  const std::string cab = WindowTitled(Text(kCabTitle));
  ASSERT_FALSE(cab.empty());
  X("xdotool windowactivate --sync " + cab);
  Silent(1);
  ASSERT_TRUE(WaitFor([this] { return !Online(); }, 30s)) << "the link was not given up\n" << Log();
  ASSERT_TRUE(WaitFor([&] { return !Viewable(cab); }, 5s)) << "the cab stayed";
  Silent(0);
  const int opens = Opens();
  Keys("Return Return");
  std::this_thread::sleep_for(3s);
  Screenshot("desktop_link_lost.png");
  EXPECT_EQ(Opens(), opens) << "a connect began by itself\n" << Log();
  EXPECT_FALSE(Online());
  EXPECT_TRUE(Running());
}

}  // namespace
