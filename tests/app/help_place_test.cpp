// Where the help viewer opens: beside its owner where the screen has room, otherwise clear of
// the owner's title bar, menu bar and buttons, never over them; cut to the room where no side
// has enough.

#include <gtest/gtest.h>

#include "app/help_place.h"

namespace {

bool Overlap(const HelpBox& a, const HelpBox& b) {
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

TEST(HelpViewerPlace, BesideTheOwnerOrClearOfItsBarsAndButtons) {
  const HelpBox big{0, 0, 1280, 1024}, small{0, 0, 1024, 768}, wide{0, 0, 1600, 1000};
  const struct {
    const char* what;
    HelpBox screen, owner;
    int bars;
    HelpBox buttons, place;
  } cases[] = {
      {"the settings dialog: between its title bar and its buttons, cut", big, {175, 110, 932, 597}, 140,
       {480, 665, 320, 20}, {226, 144, 830, 517}},
      {"room right of the owner", big, {0, 100, 400, 300}, 130, {100, 370, 200, 20}, {404, 100, 830, 660}},
      {"room left of the owner", big, {880, 100, 400, 300}, 130, {980, 370, 200, 20}, {46, 100, 830, 660}},
      {"room above the owner", big, {100, 700, 900, 300}, 730, {150, 950, 200, 20}, {135, 36, 830, 660}},
      {"the main window: right of its button column, below its menus", big, {0, 0, 1280, 1000}, 20,
       {3, 24, 110, 700}, {117, 24, 830, 660}},
      {"the main window on a wide screen", wide, {100, 30, 1200, 900}, 80, {105, 85, 150, 800}, {259, 84, 830, 660}},
      {"no side has room: cut to the largest", small, {50, 50, 930, 620}, 80, {355, 630, 320, 20},
       {100, 84, 830, 542}},
      {"no buttons: the owner's bottom edge stays free", big, {200, 100, 880, 800}, 130, {}, {225, 134, 830, 660}},
  };
  for (const auto& c : cases) {
    const HelpBox p = Help_ViewerPlace(c.screen, c.owner, c.bars, c.buttons, 830, 660);
    EXPECT_EQ(p, c.place) << c.what << ": " << p.x << ", " << p.y << ", " << p.w << " x " << p.h;
    EXPECT_FALSE(Overlap(p, c.buttons.w > 0 ? c.buttons : HelpBox{c.owner.x, c.owner.Bottom() - 1, c.owner.w, 1}))
        << c.what;
    EXPECT_FALSE(Overlap(p, {c.owner.x, c.owner.y, c.owner.w, c.bars - c.owner.y})) << c.what << ": the bars";
    EXPECT_TRUE(p.x >= c.screen.x && p.y >= c.screen.y && p.Right() <= c.screen.Right() &&
                p.Bottom() <= c.screen.Bottom())
        << c.what;
  }
}

}  // namespace
