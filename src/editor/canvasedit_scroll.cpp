// Scroll ranges, scroll-bar geometry and keeping the caret in view.

#include <algorithm>
#include <cmath>

#include "editor/canvasedit_model.h"

// Counts the whole rows that fit between the top and bottom margins, and gives 0 when line_height
// is not positive so nothing divides by zero. For example, visible_height 99, top_margin 1 and
// line_height 16 give (99 - 2) / 16 = 6 rows.
int CanvasEdit_VisibleRows(const CanvasEdit_Instance& e) {
  if (e.line_height <= 0) return 0;
  return (e.visible_height - 2 * e.top_margin) / e.line_height;
}

namespace {

// A total of 0 or less hides the bar and zeroes every range value. Otherwise maximum = total -
// page + 1, never below 0, and the current position is clamped into the new range. For example, 40
// rows with a page of 7 give maximum 34 and range 34.
void SetRange(CanvasEdit_ScrollBar& bar, int total, int page) {
  bar.total = total;
  bar.page = page;
  if (total <= 0) {
    bar.hidden = 1;
    bar.total = bar.page = 0;
    bar.minimum = bar.maximum = bar.range = 0;
    bar.ratio = 0;
    bar.position = 0;
    return;
  }
  bar.hidden = 0;
  bar.minimum = 0;
  bar.maximum = std::max(total - page + 1, bar.minimum);
  bar.range = bar.maximum - bar.minimum;
  bar.ratio = static_cast<double>(page) / total;
  bar.position = std::clamp(bar.position, bar.minimum, bar.maximum);
}

// Thumb length, pixels per unit and thumb start along the track. A range of
// 0 gives a still thumb at the track start instead of a division by zero.
void PlaceThumb(CanvasEdit_ScrollBar& bar, int track_start, int track_len, int* thumb_start, int* thumb_len) {
  // The thumb length is proportional to page / total. For example, a 100 px track with page 7 and
  // total 40 gives lround(17.5) = 18 px, and then (100 - 18) / 34 ≈ 2.41 px per unit.
  int len = bar.total > 0 ? static_cast<int>(std::lround(static_cast<double>(track_len) * bar.page / bar.total)) : 0;
  len = std::clamp(len, 0, std::max(track_len, 0));
  bar.pixels_per_unit = bar.range > 0 ? static_cast<double>(track_len - len) / bar.range : 0.0;
  int start = track_start + static_cast<int>(std::lround((bar.position - bar.minimum) * bar.pixels_per_unit));
  // Keeps the whole thumb inside the track. The std::max keeps the clamp bounds ordered when the
  // thumb fills or exceeds the track.
  start = std::clamp(start, track_start, std::max(track_start, track_start + track_len - len));
  *thumb_start = start;
  *thumb_len = len;
}

}  // namespace

// Both bars lie inside a 1 px edge, and each is shortened by the thickness when the other one
// shows, so the corner is not shared. SetRange must run first, because PlaceThumb reads range and
// position and the lengths read the other bar's hidden flag. With thickness 16, a thin thumb is 6
// px across at offset 5, and a normal one is 12 px at offset 2.
void CanvasEdit_ScrollGeometry(CanvasEdit_Instance& e) {
  const int W = e.width, H = e.height, d = e.thickness;
  const bool thin = e.scroll_style & CanvasEdit_ThinScrollBars;
  const int across = thin ? d - 10 : d - 4;
  const int inset = thin ? 5 : 2;

  CanvasEdit_ScrollBar& h = e.hbar;
  h.bar_x = 1;
  h.bar_y = H - d - 1;
  h.bar_w = e.vbar.hidden ? W - 2 : W - d - 2;
  h.bar_h = d;
  h.btn_size = d;
  h.btn1_x = h.bar_x;
  h.btn1_y = h.bar_y;
  h.btn2_x = h.bar_x + h.bar_w - d;
  h.btn2_y = h.bar_y;
  h.track_x = h.bar_x + d;
  h.track_y = h.bar_y;
  h.track_w = h.bar_w - 2 * d;
  h.track_h = d;
  PlaceThumb(h, h.track_x, h.track_w, &h.thumb_x, &h.thumb_w);
  h.thumb_y = h.bar_y + inset;
  h.thumb_h = across;

  CanvasEdit_ScrollBar& v = e.vbar;
  v.bar_x = W - d - 1;
  v.bar_y = 1;
  v.bar_w = d;
  v.bar_h = e.hbar.hidden ? H - 2 : H - d - 2;
  v.btn_size = d;
  v.btn1_x = v.bar_x;
  v.btn1_y = v.bar_y;
  v.btn2_x = v.bar_x;
  v.btn2_y = v.bar_y + v.bar_h - d;
  v.track_x = v.bar_x;
  v.track_y = v.bar_y + d;
  v.track_w = d;
  v.track_h = v.bar_h - 2 * d;
  PlaceThumb(v, v.track_y, v.track_h, &v.thumb_y, &v.thumb_h);
  v.thumb_x = v.bar_x + inset;
  v.thumb_w = across;
}

// Needs rows, line_height and widest already laid out. Each need test reserves the other bar's
// thickness. For example, width 200 with margin 1 leaves 198 px, or 182 px when the text is taller
// than the gadget, and the horizontal bar shows when widest exceeds that.
void CanvasEdit_UpdateScrollRanges(CanvasEdit_Instance& e) {
  const int d = e.thickness;
  const int rows = static_cast<int>(e.rows.size());
  const int text_h = e.line_height * rows;
  int avail = e.width - 2 * e.left_margin;
  if (e.height - 2 * e.top_margin < text_h) avail -= d;
  const bool hneed = avail < e.widest;
  const bool vneed = e.height - (e.widest > avail ? d : 0) - 2 * e.top_margin < text_h;
  e.visible_width = vneed ? e.width - 3 - d : e.width - 1;
  e.visible_height = hneed ? e.height - 3 - d : e.height - 1;

  if (vneed) {
    SetRange(e.vbar, rows, CanvasEdit_VisibleRows(e) + 1);
  } else {
    SetRange(e.vbar, 0, 0);
  }
  if (hneed) {
    SetRange(e.hbar, e.widest, avail - 2);
  } else {
    SetRange(e.hbar, 0, 0);
  }
  // SetRange has clamped the positions, so text that shrank cannot leave first_row or hoffset past
  // the new maximum.
  e.first_row = e.vbar.position;
  e.hoffset = e.hbar.position;
  CanvasEdit_ScrollGeometry(e);
}

// Uses the track geometry of the last CanvasEdit_ScrollGeometry. The std::max keeps std::clamp's
// upper bound from falling below its lower bound.
void CanvasEdit_SetHScroll(CanvasEdit_Instance& e, int position) {
  CanvasEdit_ScrollBar& h = e.hbar;
  h.position = std::clamp(position, h.minimum, std::max(h.minimum, h.maximum));
  e.hoffset = h.position;
  PlaceThumb(h, h.track_x, h.track_w, &h.thumb_x, &h.thumb_w);
}

void CanvasEdit_SetVScroll(CanvasEdit_Instance& e, int position) {
  CanvasEdit_ScrollBar& v = e.vbar;
  v.position = std::clamp(position, v.minimum, std::max(v.minimum, v.maximum));
  e.first_row = v.position;
  PlaceThumb(v, v.track_y, v.track_h, &v.thumb_y, &v.thumb_h);
}

// Both targets go through the setters, which clamp them, before the caret is placed again. For
// example, FollowX with hoffset 0, caret_x 300, character width 8, inner_width 192 and margin 1
// gives 300 + 8 - 192 - 1 - 1 = 114.
void CanvasEdit_KeepCaretVisible(CanvasEdit_Instance& e) {
  int offset = e.hoffset;
  int first = e.first_row;
  if (e.flags & CanvasEdit_FollowX) {
    const int X = e.caret_x + e.hoffset;
    if (X - offset < e.left_margin + 1) {
      offset = X - e.left_margin;
    } else if (X - offset + e.caret_char_width >= e.inner_width + e.left_margin + 1) {
      offset = X + e.caret_char_width - e.inner_width - e.left_margin - 1;
    }
  }
  if ((e.flags & CanvasEdit_FollowY) && e.line_height > 0) {
    const int before = first;
    if (e.caret_row < first) first = std::max(e.caret_row, 0);
    const int v = e.inner_height / e.line_height;
    // Compares against the first row before any upward move. For example, inner_height 96 and line
    // height 16 give v = 6, so with first 0 a caret on row 7 sets first = 2.
    if (e.caret_row - before > v) first = e.caret_row - v + 1;
  }
  CanvasEdit_SetHScroll(e, offset);
  CanvasEdit_SetVScroll(e, first);
  CanvasEdit_PlaceCaret(e);
}
