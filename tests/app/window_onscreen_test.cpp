// A window kept from an earlier run comes back on a screen of today's desktop.

#include <gtest/gtest.h>

#include "app/window_onscreen.h"

namespace {

// The window keeps its size and moves onto the screen it overlaps most, or the nearest one if it
// overlaps none. In "a corner off the right edge" the 1158 by 735 window is pushed back to right
// 1920 and bottom 1080, giving left 762 and top 345. A window larger than the screen starts at its
// corner, and with no screens it stays as kept.
TEST(WindowOntoScreens, TheScreenHoldingMostOrTheNearest) {
  const ScreenRect one{0, 0, 1920, 1080}, two{1920, 0, 3200, 1024};
  const struct {
    const char* what;
    std::vector<ScreenRect> screens;
    ScreenRect kept, placed;
  } cases[] = {
      {"wholly on the screen: stays", {one}, {100, 10, 1258, 745}, {100, 10, 1258, 745}},
      {"far off to the left and below", {one}, {-5000, 90000, -3842, 90735}, {0, 345, 1158, 1080}},
      {"a corner off the right edge", {one}, {1800, 500, 2958, 1235}, {762, 345, 1920, 1080}},
      {"mostly on the second screen", {one, two}, {2000, 100, 3158, 835}, {2000, 100, 3158, 835}},
      {"over both: the one that holds more", {one, two}, {1500, 50, 2658, 785}, {1920, 50, 3078, 785}},
      {"the second screen was removed", {one}, {2000, 100, 3158, 835}, {762, 100, 1920, 835}},
      {"nearest of two when on neither", {one, two}, {3300, 200, 4458, 935}, {2042, 200, 3200, 935}},
      {"larger than the screen: its top left corner on it", {{0, 0, 1024, 768}}, {-300, -50, 1700, 1050},
       {0, 0, 2000, 1100}},
      {"no screen known: as kept", {}, {-5000, 90000, -3842, 90735}, {-5000, 90000, -3842, 90735}},
  };
  for (const auto& c : cases) {
    const ScreenRect p = Window_OntoScreens(c.kept, c.screens);
    EXPECT_EQ(p, c.placed) << c.what << ": " << p.left << ", " << p.top << ", " << p.right << ", " << p.bottom;
  }
}

}  // namespace
