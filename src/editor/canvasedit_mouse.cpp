// Mouse, wheel and double click of the editor, with its scroll bars.

#include <algorithm>
#include <cmath>

#include "editor/canvasedit_gadget.h"
#include "editor/canvasedit_model.h"
#include "gui/gui.h"

namespace {

// Half-open rectangle test: the right and bottom edges are outside.
bool Inside(int px, int py, int x, int y, int w, int h) { return px >= x && px < x + w && py >= y && py < y + h; }

// A hidden bar is never hit.
bool InBar(const CanvasEdit_ScrollBar& b, int x, int y) {
  return !b.hidden && Inside(x, y, b.bar_x, b.bar_y, b.bar_w, b.bar_h);
}
bool InBtn1(const CanvasEdit_ScrollBar& b, int x, int y) { return Inside(x, y, b.btn1_x, b.btn1_y, b.btn_size, b.btn_size); }
bool InBtn2(const CanvasEdit_ScrollBar& b, int x, int y) { return Inside(x, y, b.btn2_x, b.btn2_y, b.btn_size, b.btn_size); }
bool InThumb(const CanvasEdit_ScrollBar& b, int x, int y) { return Inside(x, y, b.thumb_x, b.thumb_y, b.thumb_w, b.thumb_h); }

// Draw codes of a bar: track and thumb, first arrow, second arrow.
struct BarCodes {
  // Part codes for CanvasEdit_Draw: the horizontal bar uses 2, 8 and 16 for track, left and right,
  // and the vertical bar uses 1, 4 and 32 for track, up and down.
  int thumb, btn1, btn2;
};
constexpr BarCodes kHCodes{2, 8, 16};
constexpr BarCodes kVCodes{1, 4, 32};

// Shape 2 is the I-beam and any other shape the default pointer; the toolkit is only called when
// the shape changes.
void SetCursor(CanvasEdit_Instance& e, int shape) {
  if (e.cursor_shape == shape) return;
  e.cursor_shape = shape;
  gui::SetGadgetCursor(e.gadget, shape == 2 ? gui::CursorIBeam : gui::CursorDefault);
}

void SetBarPosition(CanvasEdit_Instance& e, bool vertical, int position) {
  vertical ? CanvasEdit_SetVScroll(e, position) : CanvasEdit_SetHScroll(e, position);
}

// Pointer over a shown bar during a move: part states, thumb drag.
void MoveOverBar(CanvasEdit_Instance& e, CanvasEdit_ScrollBar& b, bool vertical, int x, int y) {
  const BarCodes codes = vertical ? kVCodes : kHCodes;
  SetCursor(e, 0);
  const int old1 = b.btn1_state, old2 = b.btn2_state, oldt = b.thumb_state;
  // Part states: 0 idle, 1 on the bar but off the part, 3 hovered, 2 pressed. A pressed part stays
  // pressed while the pointer moves.
  auto hover = [](int state, bool over) { return state == 2 ? 2 : (over ? 3 : 1); };
  b.btn1_state = hover(b.btn1_state, InBtn1(b, x, y));
  b.btn2_state = hover(b.btn2_state, InBtn2(b, x, y));
  b.thumb_state = hover(b.thumb_state, InThumb(b, x, y));
  bool text_changed = false;
  // The thumb only drags with the pointer on it and a drag started by PressBar; pixels_per_unit >
  // 0 keeps the division below defined.
  if (InThumb(b, x, y) && b.drag_start != -1 && b.pixels_per_unit > 0) {
    const int p = vertical ? y : x;
    const int track_start = vertical ? b.track_y : b.track_x;
    const int track_len = vertical ? b.track_h : b.track_w;
    const int thumb_len = vertical ? b.thumb_h : b.thumb_w;
    int& thumb_start = vertical ? b.thumb_y : b.thumb_x;
    // The thumb moves by the pointer's change since the last move and is kept within the track.
    thumb_start = std::clamp(thumb_start + p - b.drag_start, track_start,
                             std::max(track_start, track_start + track_len - thumb_len));
    // Position from the thumb's offset in the track; for example 45 pixels at 1.5 pixels per unit
    // with minimum 0 give 30.
    int position = static_cast<int>(std::lround((thumb_start - track_start) / b.pixels_per_unit)) + b.minimum;
    position = std::clamp(position, b.minimum, std::max(b.minimum, b.maximum));
    // Each move measures from the last point, not from the press.
    b.drag_start = p;
    if (position != b.position) {
      b.position = position;
      (vertical ? e.first_row : e.hoffset) = position;
      text_changed = true;
    }
  }
  b.pointer_over = 1;
  // Only parts whose state or scroll changed are redrawn.
  if (text_changed || oldt != b.thumb_state) CanvasEdit_Draw(e, codes.thumb);
  if (old1 != b.btn1_state) CanvasEdit_Draw(e, codes.btn1);
  if (old2 != b.btn2_state) CanvasEdit_Draw(e, codes.btn2);
}

// Pointer off a shown bar during a move: everything idle, drag and autoscroll stop.
void LeaveBar(CanvasEdit_Instance& e, CanvasEdit_ScrollBar& b, bool vertical) {
  const BarCodes codes = vertical ? kVCodes : kHCodes;
  const int old1 = b.btn1_state, old2 = b.btn2_state, oldt = b.thumb_state;
  b.pointer_over = 0;
  // All parts go idle, and any thumb drag or held arrow on this bar ends.
  b.btn1_state = b.btn2_state = b.thumb_state = 0;
  b.autoscroll_dir = 0;
  b.drag_start = -1;
  // Only parts that were not idle are redrawn.
  if (oldt != 0) CanvasEdit_Draw(e, codes.thumb);
  if (old1 != 0) CanvasEdit_Draw(e, codes.btn1);
  if (old2 != 0) CanvasEdit_Draw(e, codes.btn2);
}

// Press on a shown bar: arrows start autoscrolling, the thumb starts a drag.
void PressBar(CanvasEdit_Instance& e, CanvasEdit_ScrollBar& b, bool vertical, int x, int y) {
  const BarCodes codes = vertical ? kVCodes : kHCodes;
  b.drag_start = -1;
  // Acts only after a move over the bar has set pointer_over.
  if (!b.pointer_over) return;
  auto press_arrow = [&](int& state, int direction, int code) {
    // A part that is already pressed ignores another press.
    if (state == 2) return;
    // With delay 3, AutoScrollBar starts scrolling on the third timer tick.
    b.autoscroll_delay = 3;
    b.autoscroll_dir = direction;
    state = 2;
    CanvasEdit_Draw(e, code);
  };
  if (InBtn1(b, x, y)) {
    press_arrow(b.btn1_state, vertical ? 4 : 8, codes.btn1);
  } else if (InBtn2(b, x, y)) {
    press_arrow(b.btn2_state, vertical ? 32 : 16, codes.btn2);
  } else if (InThumb(b, x, y)) {
    if (b.thumb_state == 2) return;
    b.thumb_state = 2;
    // The pointer coordinate along the bar at the press starts the drag.
    b.drag_start = vertical ? y : x;
    CanvasEdit_Draw(e, codes.thumb);
  }
}

// Release on a shown bar: one step on an arrow, one page on the track.
void ReleaseBar(CanvasEdit_Instance& e, CanvasEdit_ScrollBar& b, bool vertical, int x, int y) {
  const BarCodes codes = vertical ? kVCodes : kHCodes;
  b.drag_start = -1;
  b.autoscroll_dir = 0;
  if (b.pointer_over) {
    // A release on an arrow steps by hstep or vstep. A release on the track before the thumb pages
    // back, and one behind it pages forward. A release on the thumb leaves the position unchanged.
    const int step = vertical ? e.vstep : e.hstep;
    const int p = vertical ? y : x;
    const int thumb_start = vertical ? b.thumb_y : b.thumb_x;
    const int thumb_end = thumb_start + (vertical ? b.thumb_h : b.thumb_w);
    int code = codes.thumb;
    if (InBtn1(b, x, y)) {
      SetBarPosition(e, vertical, b.position - step);
      b.btn1_state = 3;
      code = codes.btn1;
    } else if (InBtn2(b, x, y)) {
      SetBarPosition(e, vertical, b.position + step);
      b.btn2_state = 3;
      code = codes.btn2;
    } else if (p < thumb_start) {
      SetBarPosition(e, vertical, b.position - b.page);
    } else if (p >= thumb_end) {
      SetBarPosition(e, vertical, b.position + b.page);
    }
    // A pressed thumb returns to hovered or on-bar.
    if (b.thumb_state == 2) b.thumb_state = InThumb(b, x, y) ? 3 : 1;
    CanvasEdit_Draw(e, code);
  }
  e.button_down = 0;
  e.drag_phase = 1;
  // A release on a bar also ends a text press; a leftover selection state is reset and redrawn.
  if (e.sel_state != 0) {
    e.sel_state = 0;
    CanvasEdit_Draw(e, 0);
  }
}

}  // namespace

void CanvasEdit_OnMouseDown(CanvasEdit_Instance& e, int x, int y, int modifiers) {
  // The selection is cleared first, so the Shift branch below starts from press_pos, not from the
  // old anchor.
  CanvasEdit_ClearSelection(e);
  e.button_down = 1;
  e.drag_phase = 1;
  if (InBar(e.hbar, x, y)) {
    PressBar(e, e.hbar, false, x, y);
    return;
  }
  if (InBar(e.vbar, x, y)) {
    PressBar(e, e.vbar, true, x, y);
    return;
  }
  // Moves the caret to the clicked position.
  const int position = CanvasEdit_PositionFromPoint(e, x, y, 1);
  if (position != 0) {
    // A plain click unsets the anchor. A Shift+click on another position selects from the previous
    // press position to here.
    if (!(modifiers & gui::ModShift)) {
      e.anchor = -1;
    } else if (position != e.press_pos) {
      e.anchor = e.press_pos;
      e.sel_end = position;
      e.sel_state = 2;
    }
    // Remembered for the next Shift+click.
    e.press_pos = position;
    e.press_caret_x = e.caret_x;
  }
  // A layout so that a Shift+click selection shows at once.
  CanvasEdit_Layout(e);
  CanvasEdit_Draw(e, 0);
}

void CanvasEdit_OnMouseMove(CanvasEdit_Instance& e, int x, int y) {
  // The horizontal bar is checked first. A pointer over a shown bar is handled there, skipping the
  // text logic; each shown bar the pointer is not on is set idle.
  for (int vertical = 0; vertical < 2; vertical++) {
    CanvasEdit_ScrollBar& b = vertical ? e.vbar : e.hbar;
    if (b.hidden) continue;
    if (InBar(b, x, y)) {
      MoveOverBar(e, b, vertical, x, y);
      return;
    }
    LeaveBar(e, b, vertical);
  }
  // Outside the visible area the selection state is dropped and the drag returns to phase 1.
  if (x > e.visible_width || y > e.visible_height) {
    // Between the text and a bar, in the corner or on the border.
    const bool was = e.sel_state != 0;
    e.sel_state = 0;
    e.drag_phase = 1;
    if (was) CanvasEdit_Draw(e, 0);
  } else if (e.button_down) {
    // Phase 1: the first move with the button down that reaches another position starts a
    // selection from the caret at the press to the new position and switches to phase 2.
    if (e.drag_phase == 1 && !CanvasEdit_SelectionActive(e)) {
      const int before = e.caret;
      const int position = CanvasEdit_PositionFromPoint(e, x, y, 1);
      if (position != 0 && position != before) {
        e.anchor = before;
        e.sel_end = position;
        e.sel_state = 2;
        e.drag_phase = 2;
        // Refresh without keeping the caret visible, so starting a selection does not scroll.
        CanvasEdit_Refresh(e, 0);
      }
    } else if (e.drag_phase == 2 && CanvasEdit_SelectionActive(e)) {
      // Phase 2: PositionFromPoint has moved the caret, the selection end follows it, and keeping
      // the caret visible scrolls when the drag passes an edge.
      const int position = CanvasEdit_PositionFromPoint(e, x, y, 1);
      if (position != 0 && position != e.sel_end) {
        e.sel_end = e.caret;
        CanvasEdit_Refresh(e, 1);
      }
    }
  } else {
    e.drag_phase = 1;
  }
  // The I-beam only shows strictly inside the inner text rectangle.
  const bool in_text = x > e.left_margin && x <= e.left_margin + e.inner_width && y > e.top_margin &&
                       y <= e.top_margin + e.inner_height;
  SetCursor(e, in_text ? 2 : 0);
}

void CanvasEdit_OnMouseUp(CanvasEdit_Instance& e, int x, int y) {
  if (InBar(e.hbar, x, y)) {
    ReleaseBar(e, e.hbar, false, x, y);
    return;
  }
  if (InBar(e.vbar, x, y)) {
    ReleaseBar(e, e.vbar, true, x, y);
    return;
  }
  // Only a phase-2 drag ending inside the visible area fixes the selection end at the release
  // point and lays out again.
  if (x <= e.visible_width && y <= e.visible_height && e.drag_phase == 2) {
    const int position = CanvasEdit_PositionFromPoint(e, x, y, 1);
    if (position != 0) {
      e.sel_end = position;
      e.press_caret_x = e.caret_x;
      CanvasEdit_Layout(e);
      CanvasEdit_Draw(e, 0);
    }
    e.drag_phase = 1;
  }
  e.button_down = 0;
}

void CanvasEdit_OnDoubleClick(CanvasEdit_Instance& e, int x, int y) {
  const int position = CanvasEdit_PositionFromPoint(e, x, y, 1);
  if (position == 0) return;
  const int n = static_cast<int>(e.text.size());
  int from = position, to = position;
  // The position <= n guard keeps the index in range; a click after the last character is treated
  // as a word.
  if (position <= n && e.text[position - 1] == U' ') {
    CanvasEdit_BlankRun(e, position, &from, &to);
  } else {
    // The scan back starts behind the clicked character, so that a click on
    // a word's first letter does not reach into the word before.
    from = CanvasEdit_WordStart(e, std::min(position + 1, n + 1), CanvasEdit_SepAll);
    to = CanvasEdit_WordEnd(e, position, CanvasEdit_SepAll);
  }
  // An empty range selects nothing.
  if (from == to) return;
  e.anchor = from;
  e.sel_end = to;
  e.sel_state = 2;
  // The caret goes to the end of the selected run.
  e.caret = to;
  CanvasEdit_Refresh(e, 0);
}

void CanvasEdit_OnWheel(CanvasEdit_Instance& e, int delta) {
  // The horizontal bar scrolls only while the pointer is over it; otherwise the vertical bar
  // scrolls. A positive delta scrolls back; for example one notch with vstep 16 moves the position
  // up by 16.
  if (e.hbar.pointer_over && !e.hbar.hidden) {
    CanvasEdit_SetHScroll(e, e.hbar.position - delta * e.hstep);
    CanvasEdit_Draw(e, 2);
  } else if (!e.vbar.hidden) {
    CanvasEdit_SetVScroll(e, e.vbar.position - delta * e.vstep);
    CanvasEdit_Draw(e, 1);
  }
}

void CanvasEdit_OnMouseLeave(CanvasEdit_Instance& e) {
  // Leaving the gadget resets every bar part, drag and text press, and code 3 redraws everything.
  for (CanvasEdit_ScrollBar* b : {&e.hbar, &e.vbar}) {
    b->btn1_state = b->btn2_state = b->thumb_state = 0;
    b->drag_start = -1;
  }
  e.button_down = 0;
  e.drag_phase = 1;
  CanvasEdit_Draw(e, 3);
}
