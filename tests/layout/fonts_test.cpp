// The fonts the program names are drawn with the widths its pixel geometry was measured in:
// faces this desktop lacks come as their metric twins, at their point size at 96 dots per
// inch, even on this test screen that claims 120.
#include <gtest/gtest.h>

#include "gui/gui.h"

namespace {

TEST(Fonts, NamedFacesKeepTheirWidthsAtNinetySixDpi) {
  struct Case {
    const char* face;
    int points;
    const char* text;
    int width;
  } cases[] = {
      // Arial's advance widths: 11 pixels for 8 points, 9 for 7, 13 for 10.
      {"Microsoft Sans Serif", 8, "Anfahr- und Bremszeit", 110},
      {"Arial", 8, "Anfahr- und Bremszeit", 110},
      {"arial", 8, "Geschwindigkeitstabelle", 118},
      {"Microsoft Sans Serif", 7, "Anfahr- und Bremszeit", 90},
      {"Microsoft Sans Serif", 10, "Anfahr- und Bremszeit", 130},
      {"Courier", 7, "0123456789", 54},   // fixed pitch: 10 characters of 5.4 pixels
  };
  for (const Case& c : cases) {
    const int font = gui::LoadFont(gui::Any, c.face, c.points);
    EXPECT_EQ(gui::MeasureTextWidth(font, c.text), c.width) << c.face << " " << c.points;
    gui::FreeFont(font);
  }
}

TEST(Fonts, LineHeightFollowsThePixelSizeNotTheScreen) {
  const int small = gui::LoadFont(gui::Any, "Microsoft Sans Serif", 8);
  const int large = gui::LoadFont(gui::Any, "Microsoft Sans Serif", 10);
  EXPECT_LE(gui::MeasureTextHeight(small, "Ag"), 13);   // 11 pixels, not 13 as 120 dpi would give
  EXPECT_LE(gui::MeasureTextHeight(large, "Ag"), 15);
  gui::FreeFont(small);
  gui::FreeFont(large);
}

}  // namespace
