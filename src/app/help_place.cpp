#include "app/help_place.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kGap = 4;   // between the viewer and what it leaves free

int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

// The viewer in the free area `room`: cut to it, and as near `want` as it allows.
HelpBox Inside(const HelpBox& room, int w, int h, int wantX, int wantY) {
  HelpBox b;
  b.w = std::min(w, room.w);
  b.h = std::min(h, room.h);
  b.x = Clamp(wantX, room.x, room.Right() - b.w);
  b.y = Clamp(wantY, room.y, room.Bottom() - b.h);
  return b;
}

}  // namespace

HelpBox Help_ViewerPlace(const HelpBox& screen, const HelpBox& owner, int barsBottom, const HelpBox& given, int w,
                         int h) {
  const HelpBox buttons = given.w > 0 && given.h > 0 ? given : HelpBox{owner.x, owner.Bottom() - 1, owner.w, 1};
  const int top = screen.y, bottom = screen.Bottom(), left = screen.x, right = screen.Right();
  // Below the owner's title and menu bars: what the viewer may cover of the owner starts there.
  const int below = std::max(barsBottom, owner.y) + kGap;
  const int middleX = owner.x + (owner.w - w) / 2;
  // The free areas, in the order they are tried.
  const std::vector<HelpBox> rooms = {
      {owner.Right() + kGap, top, right - owner.Right() - kGap, screen.h},                   // right of the owner
      {left, top, owner.x - kGap - left, screen.h},                                           // left of the owner
      {left, top, screen.w, owner.y - kGap - top},                                            // above the owner
      {left, below, screen.w, buttons.y - kGap - below},                                      // between bars and buttons
      {left, buttons.Bottom() + kGap, screen.w, bottom - buttons.Bottom() - kGap},            // below the buttons
      {buttons.Right() + kGap, below, right - buttons.Right() - kGap, bottom - below},        // right of them
      {left, below, buttons.x - kGap - left, bottom - below},                                 // left of them
  };
  const std::vector<int> wantX = {owner.Right() + kGap, owner.x - kGap - w, middleX, middleX, middleX,
                                  buttons.Right() + kGap, buttons.x - kGap - w};
  const std::vector<int> wantY = {owner.y, owner.y, owner.y - kGap - h, below, buttons.Bottom() + kGap, below, below};
  for (size_t i = 0; i < rooms.size(); ++i)
    if (rooms[i].w >= w && rooms[i].h >= h) return Inside(rooms[i], w, h, wantX[i], wantY[i]);
  size_t best = 0;
  long bestArea = -1;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const long area = long(std::clamp(rooms[i].w, 0, w)) * long(std::clamp(rooms[i].h, 0, h));
    if (area > bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return Inside(rooms[best], w, h, wantX[best], wantY[best]);
}
