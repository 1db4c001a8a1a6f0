#include "app/window_onscreen.h"

#include <algorithm>
#include <climits>

namespace {

long Overlap(const ScreenRect& a, const ScreenRect& b) {
  const long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The gap between the two along one axis (0 where they meet or overlap).
long Gap(int aLow, int aHigh, int bLow, int bHigh) {
  return std::max<long>({0L, long(bLow) - aHigh, long(aLow) - bHigh});
}

long Distance(const ScreenRect& a, const ScreenRect& b) {
  const long dx = Gap(a.left, a.right, b.left, b.right), dy = Gap(a.top, a.bottom, b.top, b.bottom);
  return dx * dx + dy * dy;
}

// The window's start on one axis of the screen: whole where it fits, else at the screen's start.
int Onto(int start, int size, int low, int high) {
  if (size >= high - low) return low;
  return std::clamp(start, low, high - size);
}

}  // namespace

ScreenRect Window_OntoScreens(const ScreenRect& r, const std::vector<ScreenRect>& screens) {
  const ScreenRect* best = nullptr;
  long bestArea = 0, bestDistance = LONG_MAX;
  for (const ScreenRect& s : screens) {
    if (s.Width() <= 0 || s.Height() <= 0) continue;
    const long area = Overlap(r, s), distance = Distance(r, s);
    if (area > bestArea || (bestArea == 0 && area == 0 && distance < bestDistance)) {
      best = &s;
      bestArea = area;
      bestDistance = distance;
    }
  }
  if (!best) return r;
  ScreenRect placed = r;
  placed.left = Onto(r.left, r.Width(), best->left, best->right);
  placed.top = Onto(r.top, r.Height(), best->top, best->bottom);
  placed.right = placed.left + r.Width();
  placed.bottom = placed.top + r.Height();
  return placed;
}
