#pragma once
// Where a window kept from an earlier run goes back to: onto a screen of the desktop as it is
// now, since screens may have been removed, moved or made smaller since. Pure geometry.

#include <vector>

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// The window `r` moved (never resized) onto the screen that holds most of it, or, where no
// screen holds any of it, the nearest: whole where it fits, else its top left corner on the
// screen, so that its title bar can be reached. No screens: `r` as it is.
ScreenRect Window_OntoScreens(const ScreenRect& r, const std::vector<ScreenRect>& screens);
