// The editor's own scroll bars: strips, tracks, thumbs and arrow buttons in
// the classic or the thin style.

#include <cmath>

#include "editor/canvasedit_gadget.h"
#include "gui/canvas_extra_paths.h"
#include "gui/gui.h"

namespace {

// share of a, the rest b, per channel, rounded.
int Blend(uint32_t a, uint32_t b, double share) {
  // Takes the three low bytes (the alpha byte is ignored). Example: Blend(0x3399FF, 0xC8C8C8, 0.1)
  // gives red 51*0.1+200*0.9=185.1→185, green 195.3→195, blue 205.5→206, which is 0xB9C3CE.
  int out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<int>(std::lround(ca * share + cb * (1.0 - share))) << shift;
  }
  return out;
}

bool Thin(const CanvasEdit_Instance& e) { return e.scroll_style & CanvasEdit_ThinScrollBars; }

// Fills the whole track first, which erases the previous thumb. A thumb of zero width or height
// leaves only the track.
void DrawThumb(CanvasEdit_Instance& e, const CanvasEdit_ScrollBar& bar, bool vertical) {
  if (bar.hidden) return;
  gui::DrawingMode(gui::DrawDefault);
  gui::Box(bar.track_x, bar.track_y, bar.track_w, bar.track_h, static_cast<int>(e.sc_track));
  int x = bar.thumb_x, y = bar.thumb_y, w = bar.thumb_w, h = bar.thumb_h;
  if (w <= 0 || h <= 0) return;
  // In the thin style, states 2 and 3 take the hover colour and the rest take the highlight. State
  // 0 is drawn 2 pixels narrower on each side across the bar as a plain box; the other states use
  // the full width with rounded corners.
  if (Thin(e)) {
    int colour = (bar.thumb_state == 2 || bar.thumb_state == 3) ? e.sc_hover : e.sc_highlight;
    if (bar.thumb_state == 0) {
      if (vertical) {
        x += 2;
        w -= 4;
      } else {
        y += 2;
        h -= 4;
      }
      gui::Box(x, y, w, h, colour);
    } else {
      gui::RoundBox(x, y, w, h, 4, 4, colour);
    }
    return;
  }
  // In the classic style, state 1 is 10% highlight over the thumb colour, state 3 is 10% over the
  // hover colour, and state 2 is 20% over the thumb colour. State 0 keeps the plain thumb colour.
  int colour = static_cast<int>(e.sc_thumb);
  if (bar.thumb_state == 1) colour = Blend(e.sc_highlight, e.sc_thumb, 0.1);
  if (bar.thumb_state == 3) colour = Blend(e.sc_highlight, e.sc_hover, 0.1);
  if (bar.thumb_state == 2) colour = Blend(e.sc_highlight, e.sc_thumb, 0.2);
  if (e.scroll_style & CanvasEdit_RoundThumbs) {
    gui::RoundBox(x, y, w, h, 4, 4, colour);
  } else {
    gui::Box(x, y, w, h, colour);
  }
}

// dir: 4 up, 8 left, 16 right, 32 down.
void DrawArrowGlyph(const CanvasEdit_Instance& e, int bx, int by, int size, int dir, int colour, bool pressed) {
  const double cx = bx + size / 2.0, cy = by + size / 2.0;
  const bool vertical = dir == 4 || dir == 32;
  // A sign of -1 puts the tip at the smaller coordinate. Example for an up arrow in a 17-pixel
  // button: cx=cy=8.5, the tip lands at (8.5, 6.5), and the ends land at (4.5, 10.5) and (12.5,
  // 10.5).
  const double sign = (dir == 4 || dir == 8) ? -1.0 : 1.0;  // pointing towards the smaller values
  // Forces full opacity on top of the RGB colour.
  const int argb = static_cast<int>(0xFF000000u | static_cast<uint32_t>(colour));
  if (!Thin(e)) {
    // open chevron 8 x 4 (4 x 8 sideways), 2 pixels wide
    const double half = 4.0, depth = 2.0;
    if (vertical) {
      gui::ThickLine(cx - half, cy - sign * depth, cx, cy + sign * depth, 2.0, argb);
      gui::ThickLine(cx, cy + sign * depth, cx + half, cy - sign * depth, 2.0, argb);
    } else {
      gui::ThickLine(cx - sign * depth, cy - half, cx + sign * depth, cy, 2.0, argb);
      gui::ThickLine(cx + sign * depth, cy, cx - sign * depth, cy + half, 2.0, argb);
    }
    return;
  }
  // closed triangle 10 x 7 (7 x 10 sideways), smaller while pressed
  const double half = (pressed ? 8.0 : 10.0) / 2.0, depth = (pressed ? 5.0 : 7.0) / 2.0;
  std::vector<std::pair<double, double>> points;
  if (vertical) {
    points = {{cx - half, cy - sign * depth}, {cx + half, cy - sign * depth}, {cx, cy + sign * depth}};
  } else {
    points = {{cx - sign * depth, cy - half}, {cx - sign * depth, cy + half}, {cx + sign * depth, cy}};
  }
  gui::FillPolygon(points, argb, 1.0);
}

void DrawArrowButton(CanvasEdit_Instance& e, const CanvasEdit_ScrollBar& bar, int which, int dir) {
  if (bar.hidden) return;
  const int bx = which == 1 ? bar.btn1_x : bar.btn2_x;
  const int by = which == 1 ? bar.btn1_y : bar.btn2_y;
  const int state = which == 1 ? bar.btn1_state : bar.btn2_state;
  // True when any button of either bar is pressed, so any thin glyph drawn at that moment is drawn
  // in its smaller size.
  const bool pressed = e.hbar.btn1_state == 2 || e.hbar.btn2_state == 2 || e.vbar.btn1_state == 2 ||
                       e.vbar.btn2_state == 2;
  gui::DrawingMode(gui::DrawDefault);
  if (Thin(e)) {
    gui::Box(bx, by, bar.btn_size, bar.btn_size, static_cast<int>(e.sc_track));
    // In the thin style, state 0 draws no glyph, only the track-coloured square.
    int glyph = -1;
    if (state == 1) glyph = static_cast<int>(e.sc_highlight);
    if (state == 3) glyph = static_cast<int>(e.sc_hover);
    if (state == 2) glyph = static_cast<int>(e.sc_glyph);
    if (glyph >= 0) DrawArrowGlyph(e, bx, by, bar.btn_size, dir, glyph, pressed);
    return;
  }
  // In the classic style, state 1 keeps the plain face colour.
  int face = static_cast<int>(e.sc_face);
  if (state == 3) face = Blend(e.sc_highlight, e.sc_face, 0.1);
  if (state == 2) face = Blend(e.sc_highlight, e.sc_face, 0.2);
  gui::Box(bx, by, bar.btn_size, bar.btn_size, face);
  DrawArrowGlyph(e, bx, by, bar.btn_size, dir, static_cast<int>(e.sc_glyph), pressed);
}

}  // namespace

// part 1 redraws the vertical thumb and part 2 the horizontal one. Part 3 redraws strips, buttons
// and thumbs. Parts 4, 8, 16 and 32 redraw one thumb plus the arrow button with that direction
// code. Any other value draws nothing.
void CanvasEdit_DrawBars(CanvasEdit_Instance& e, int part) {
  CanvasEdit_ScrollBar& h = e.hbar;
  CanvasEdit_ScrollBar& v = e.vbar;
  switch (part) {
    case 1:
      DrawThumb(e, v, true);
      break;
    case 2:
      DrawThumb(e, h, false);
      break;
    case 3:
      gui::DrawingMode(gui::DrawDefault);
      // The strips stay inside a 1-pixel border, running from 1 to width-2 (or height-2).
      if (!h.hidden) gui::Box(1, h.bar_y, e.width - 2, e.thickness, static_cast<int>(e.col_strip));
      if (!v.hidden) gui::Box(v.bar_x, 1, e.thickness, e.height - 2, static_cast<int>(e.col_strip));
      DrawArrowButton(e, h, 1, 8);
      DrawArrowButton(e, h, 2, 16);
      DrawArrowButton(e, v, 1, 4);
      DrawArrowButton(e, v, 2, 32);
      // The thumbs are drawn after the buttons.
      DrawThumb(e, h, false);
      DrawThumb(e, v, true);
      break;
    case 4:
      DrawThumb(e, v, true);
      DrawArrowButton(e, v, 1, 4);
      break;
    case 8:
      DrawThumb(e, h, false);
      DrawArrowButton(e, h, 1, 8);
      break;
    case 16:
      DrawThumb(e, h, false);
      DrawArrowButton(e, h, 2, 16);
      break;
    case 32:
      DrawThumb(e, v, true);
      DrawArrowButton(e, v, 2, 32);
      break;
    default:
      break;
  }
}
