#pragma once
// Vector paths on the open drawing (anti-aliased): a closed polygon filled
// and outlined in one colour.

#include <utility>
#include <vector>

namespace gui {

// Points in output coordinates; argb 0xAARRGGBB; outline 0 draws no outline.
void FillPolygon(const std::vector<std::pair<double, double>>& points, int argb, double outline = 1.0);

}  // namespace gui
