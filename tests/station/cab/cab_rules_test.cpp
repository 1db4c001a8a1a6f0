// Rules of the cab and the turnout panel that need no window: dock places,
// speed steps, the wheel, tooltip and power texts, and the file weichen.ini.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "base/settings.h"
#include "frame/messages.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/system.h"
#include "support/temp_folder.h"

namespace {

// The docking modes, and where the windows stood when they were free.
void SetModesAndFreePlaces(DockInput& in, int cabMode, int weichenMode) {
  in.cab_mode = cabMode;
  in.weichen_mode = weichenMode;
  in.cab_left = 1315;
  in.cab_top = 76;
  in.turnout_left = 40;
  in.turnout_top = 50;
}

void ExpectPlaces(const DockPlaces& p, const DockPlaces& expected, int cabMode, int weichenMode) {
  EXPECT_EQ(p.cab_x, expected.cab_x) << cabMode << "/" << weichenMode;
  EXPECT_EQ(p.cab_y, expected.cab_y) << cabMode << "/" << weichenMode;
  EXPECT_EQ(p.turnout_x, expected.turnout_x) << cabMode << "/" << weichenMode;
  EXPECT_EQ(p.turnout_y, expected.turnout_y) << cabMode << "/" << weichenMode;
}

TEST(CabDock, PlacesOfCabAndPanelByTheirModes) {
  // Main window frame 1000..2170 at y 20; cab 249 and panel 209 wide with their frames.
  struct Case {
    int cab_mode, weichen_mode;
    DockPlaces expected;
  } cases[] = {
      // Cab right of the main window, panel right of the cab.
      {2, 2, {2170, 20, 2170 + 249, 20}},
      // Both left: the panel left of the cab.
      {1, 1, {1000 - 249, 20, 1000 - 249 - 209, 20}},
      // Cab left, panel right of the main window, and the other way round.
      {1, 2, {1000 - 249, 20, 2170, 20}},
      {2, 1, {2170, 20, 1000 - 209, 20}},
      // Free: their own saved places.
      {0, 0, {1315, 76, 40, 50}},
      {0, 2, {1315, 76, 2170, 20}},
      {2, 3, {2170, 20, 40, 50}},
  };
  for (const Case& c : cases) {
    DockInput in;
    in.main_left = 1000;
    in.main_top = 20;
    in.main_right = 2170;
    in.cab_width = 249;
    in.turnout_width = 209;
    SetModesAndFreePlaces(in, c.cab_mode, c.weichen_mode);
    ExpectPlaces(SoftCab_DockPositions(in), c.expected, c.cab_mode, c.weichen_mode);
  }
}

TEST(CabDock, ADockedWindowOffTheScreenMovesOntoItOnItsSide) {
  // A 1600 x 1000 screen, the main window's frame 221..1381 at y 112; cab 247 and panel 207 wide,
  // both 742 high, with their frames.
  struct Case {
    int cab_mode, weichen_mode, main_top;
    DockPlaces expected;
  } cases[] = {
      // Both right: the panel at the screen's edge, the cab beside it, over the main window.
      {2, 2, 112, {1600 - 207 - 247, 112, 1600 - 207, 112}},
      // The cab alone on the right: it fits whole once moved left.
      {2, 1, 112, {1600 - 247, 112, 221 - 207, 112}},
      // Both left, the main window near the screen's left edge: moved right.
      {1, 1, 112, {207, 112, 0, 112}},
      // A main window low on the screen: the docked windows go up until they fit.
      {2, 0, 400, {1600 - 247, 1000 - 742, 40, 50}},
      // Free windows stay where they were put.
      {0, 0, 112, {1315, 76, 40, 50}},
  };
  for (const Case& c : cases) {
    DockInput in;
    in.main_left = c.cab_mode == 1 && c.weichen_mode == 1 ? 100 : 221;
    in.main_top = c.main_top;
    in.main_right = in.main_left + 1160;
    in.cab_width = 247;
    in.turnout_width = 207;
    in.cab_height = in.turnout_height = 742;
    in.screen_width = 1600;
    in.screen_height = 1000;
    SetModesAndFreePlaces(in, c.cab_mode, c.weichen_mode);
    ExpectPlaces(SoftCab_DockPositions(in), c.expected, c.cab_mode, c.weichen_mode);
  }
}

TEST(CabDock, DockingMovesTheMainWindowAsideAsFarAsTheScreenLets) {
  // The main window's frame 1160 wide, the cab 247 and a panel 207 wide with their frames (wider
  // than the program's, so that a screen 1600 wide lacks 14 pixels for all three).
  struct Case {
    int screen, main_left, cab_mode, weichen_mode;
    bool make_room;
    int main_x, cab_x, turnout_x;
  } cases[] = {
      // Room for all three: the main window moves left until the panel meets the screen's edge.
      {1680, 100, 2, 2, true, 66, 1226, 1473},
      // 14 pixels short: the main window at the screen's edge, the docked windows cover only those.
      {1600, 100, 2, 2, true, 0, 1146, 1393},
      // The main window followed by the docked windows (a user moved it): it stays.
      {1680, 100, 2, 2, false, 100, 1680 - 454, 1680 - 207},
      // Both left: the main window moves right.
      {1680, 300, 1, 1, true, 454, 207, 0},
      // One on each side: as far as the other side lets it, the rest covered.
      {1600, 100, 1, 2, true, 233, 0, 1393},
      // Room enough as it is, or nothing docked: nothing moves.
      {1600, 100, 2, 3, true, 100, 1260, 40},
      {1600, 100, 0, 0, true, 100, 1315, 40},
  };
  for (const Case& c : cases) {
    DockInput in;
    in.main_left = c.main_left;
    in.main_top = 10;
    in.main_right = c.main_left + 1160;
    in.cab_width = 247;
    in.turnout_width = 207;
    in.cab_height = in.turnout_height = 742;
    in.screen_width = c.screen;
    in.screen_height = 1000;
    in.make_room = c.make_room;
    SetModesAndFreePlaces(in, c.cab_mode, c.weichen_mode);
    const DockPlaces p = SoftCab_DockPositions(in);
    const std::string what = std::to_string(c.screen) + " " + std::to_string(c.cab_mode) + "/" +
                             std::to_string(c.weichen_mode) + (c.make_room ? " docking" : " following");
    EXPECT_EQ(p.main_x, c.main_x) << what;
    EXPECT_EQ(p.cab_x, c.cab_x) << what;
    EXPECT_EQ(p.turnout_x, c.turnout_x) << what;
  }
}

// The main window as it opens (1158 wide) and the cab and the panel as they open, each in a
// frame 1 pixel wide, docked on one side of a screen 1600 pixels wide: the main window moves
// aside and all three stand side by side on the screen, none over another.
TEST(CabDock, OnAScreen1600WideTheMainWindowCabAndPanelStandSideBySide) {
  for (int side : {1, 2}) {
    DockInput in;
    in.main_left = 100;
    in.main_top = 10;
    in.main_right = in.main_left + 1158 + 2;
    in.cab_width = kCabWidth + 2;
    in.turnout_width = kTurnoutPanelWidth + 2;
    in.cab_height = in.turnout_height = kDockedHeight + 25;
    in.screen_width = 1600;
    in.screen_height = 900;
    in.make_room = true;
    SetModesAndFreePlaces(in, side, side);
    const DockPlaces p = SoftCab_DockPositions(in);
    const int mainRight = p.main_x + in.main_right - in.main_left;
    // From left to right: each window's name, left and right.
    struct Window {
      const char* name;
      int left, right;
    };
    std::vector<Window> row = {{"main window", p.main_x, mainRight},
                               {"cab", p.cab_x, p.cab_x + in.cab_width},
                               {"panel", p.turnout_x, p.turnout_x + in.turnout_width}};
    if (side == 1) std::reverse(row.begin(), row.end());
    EXPECT_GE(row.front().left, 0) << "side " << side;
    EXPECT_LE(row.back().right, in.screen_width) << "side " << side;
    for (size_t i = 1; i < row.size(); ++i)
      EXPECT_LE(row[i - 1].right, row[i].left) << "side " << side << ": the " << row[i - 1].name << " and the "
                                               << row[i].name << " overlap";
  }
}

TEST(CabSpeed, StepsForKeysAndWheel) {
  struct Case {
    int from, up, step, to;
  } cases[] = {
      {126, 0, 5, 125}, {125, 0, 5, 120}, {120, 0, 5, 115}, {126, 0, 1, 125}, {126, 0, 7, 119},
      {124, 1, 5, 126}, {3, 0, 5, 0},     {0, 1, 5, 5},     {0, 0, 5, 0},     {126, 1, 5, 126},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoftCab_NextSpeedStep(c.from, c.up, c.step), c.to) << c.from << (c.up ? " up " : " down ") << c.step;
}

TEST(CabSpeed, WheelCountsOnlyWholeNotchesOnce) {
  // Half a notch waits; the second half makes the step (a turn away: negative count).
  EXPECT_EQ(SoftCab_WheelSteps(60), 0);
  EXPECT_EQ(SoftCab_WheelSteps(60), -1);
  // Three notches at once still come back as their count; the caller makes one step.
  EXPECT_EQ(SoftCab_WheelSteps(360), -3);
  EXPECT_EQ(SoftCab_WheelSteps(-100), 0);
  EXPECT_EQ(SoftCab_WheelSteps(-20), 1);
}

TEST(TurnoutPanel, TooltipShowsDecoderNumberAndOutput) {
  Station_TestReset();
  struct Case {
    int system, address;
    const char* expected;
  } cases[] = {
      {2, 4, "T886\nDCC=4\nCV1=1 CV33=3"},
      {2, 5, "T886\nDCC=5\nCV1=2 CV33=0"},
      {3, 10, "T886\nDCC=10 Z21=14\nCV1=3 CV33=1"},
      {2, 2044, "T886\nDCC=2044\nCV1=511 CV33=3"},
  };
  for (const Case& c : cases) {
    CS_Interface.system = c.system;
    EXPECT_EQ(Weichen_TooltipText(c.address), c.expected) << c.address;
  }
  CS_Interface.system = 0;
}

TEST(TurnoutPanel, PowerButtonTexts) {
  Station_TestReset();
  EXPECT_EQ(SoftCab_PowerStateText(0), "T694 T691");
  EXPECT_EQ(SoftCab_PowerStateText(1), "T694 T692");
  EXPECT_EQ(SoftCab_PowerStateText(2), "T940");
  EXPECT_EQ(SoftCab_PowerStateText(3), "T941");
  EXPECT_EQ(SoftCab_PowerStateText(7), "?");
}

TEST(TurnoutFile, BadOrMissingEntriesLoadTheirDefault) {
  const std::string path = Test_MakeTempFolder() + "/weichen.ini";
  Test_WriteFile(path,
                 "[wvt_weichen]\r\nwe_adr1 = 0\r\nwe_adr2 = 2045\r\nwe_adr3 = abc\r\nwe_adr4 = 12x\r\n"
                 "we_adr5 = 77\r\nwe_adr6 = -5\r\nwe_adr7 = 2044\r\nwe_adr8 =\r\nwe_adr9 = 99999999999\r\n"
                 "we_adr10 =  120 \r\n[other]\r\nwe_adr11 = 300\r\n");
  Weichen_Table[12].state = 2;
  ASSERT_EQ(Weichen_LoadFile(path), 1);
  const int expected[] = {0, 1, 2, 3, 4, 77, 6, 2044, 8, 9, 120, 11, 12};
  for (int i = 1; i <= 12; i++) EXPECT_EQ(Weichen_Table[i].address, expected[i]) << i;
  EXPECT_EQ(Weichen_Table[50].address, 50);
  EXPECT_EQ(Weichen_Table[12].state, 0);  // positions are not stored
  EXPECT_EQ(Weichen_LoadFile(path + ".missing"), 0);
}

TEST(TurnoutFile, SavedTableReadsBackThroughTheIniWriter) {
  Station_TestReset();
  const std::string path = Test_MakeTempFolder() + "/weichen.ini";
  Weichen_Defaults();
  Weichen_Table[3].address = 2044;
  ASSERT_EQ(Weichen_SaveFile(path), 1);
  const std::string text = Test_ReadFile(path);
  EXPECT_EQ(text.rfind("[wvt_weichen]", 0), 0u) << text;
  EXPECT_NE(text.find("we_adr1 = 1\n"), std::string::npos);
  EXPECT_NE(text.find("we_adr3 = 2044\n"), std::string::npos);
  EXPECT_NE(text.find("we_adr50 = 50\n"), std::string::npos);
  Weichen_Defaults();
  ASSERT_EQ(Weichen_LoadFile(path), 1);
  EXPECT_EQ(Weichen_Table[3].address, 2044);
  // A folder that cannot be written: the failure is reported, and the user told.
  Settings_Load();   // a new run: the user has not been told yet
  std::string shown;
  gui::test::StepWhenShown(kMessageWindow, [&shown] {
    shown = gui::GetGadgetText(kMessageText);
    return true;
  });
  gui::test::ClickWhenShown(kMessageButton1);
  EXPECT_EQ(Weichen_SaveFile("/proc/no/such/weichen.ini"), 0);
  gui::test::ClearSteps();
  EXPECT_EQ(shown.rfind("T1563\r/proc/no/such/weichen.ini\r", 0), 0u) << shown;
}

}  // namespace
