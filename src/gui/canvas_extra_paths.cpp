// Filled polygons on the open drawing, built from the drawing primitives:
// spans across the inside, then an anti-aliased outline.

#include "gui/canvas_extra_paths.h"

#include <algorithm>
#include <cmath>

#include "gui/gui.h"

namespace gui {

void FillPolygon(const std::vector<std::pair<double, double>>& points, int argb, double outline) {
  const size_t n = points.size();
  if (n < 3) return;
  double top = points[0].second, bottom = points[0].second;
  for (const auto& p : points) {
    top = std::min(top, p.second);
    bottom = std::max(bottom, p.second);
  }
  // Even-odd spans through the pixel centres.
  for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); y++) {
    const double cy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < n; i++) {
      const auto& a = points[i];
      const auto& b = points[(i + 1) % n];
      if ((a.second <= cy && b.second > cy) || (b.second <= cy && a.second > cy))
        xs.push_back(a.first + (cy - a.second) * (b.first - a.first) / (b.second - a.second));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      if (xs[i + 1] > xs[i]) ThickLine(xs[i], cy, xs[i + 1], cy, 1.0, argb);
  }
  if (outline > 0) {
    for (size_t i = 0; i < n; i++) {
      const auto& a = points[i];
      const auto& b = points[(i + 1) % n];
      ThickLine(a.first, a.second, b.first, b.second, outline, argb);
    }
  }
}

}  // namespace gui
