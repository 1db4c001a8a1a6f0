// Drawing of the text area: rows, marks, selection, caret and border.

#include "editor/canvasedit_gadget.h"
#include "editor/canvasedit_model.h"
#include "gui/gui.h"
#include "platform/codepage.h"

namespace {

// Keeps only the low 24 bits of a colour value, so any high byte never reaches the toolkit's
// colour argument.
int Rgb(uint32_t c) { return static_cast<int>(c & 0xFFFFFF); }

// Restricts output to the text area, whose size is the visible size minus the left and top
// margins, measured from the canvas origin.
void ClipText(const CanvasEdit_Instance& e) {
  gui::ClipOutput(0, 0, e.visible_width - e.left_margin, e.visible_height - e.top_margin);
}

}  // namespace

// A vertical line one pixel wide and caret_height tall at the caret position; drawn in the caret
// colour it shows the caret, and in the background colour it erases it.
void CanvasEdit_DrawCaretLine(CanvasEdit_Instance& e, int colour) {
  gui::Line(e.caret_x, e.caret_y, 1, e.caret_height, colour);
}

// Restores what the caret line covered when the blink turns off. With no character under the
// caret, or only an LF, there is no glyph to redraw, so the line is painted in the background
// colour. Otherwise the character is redrawn opaquely, in the selection colours when Layout found
// the caret inside the selection.
void CanvasEdit_DrawCaretCell(CanvasEdit_Instance& e) {
  if (e.caret_char.empty() || e.caret_char == U"\n") {
    CanvasEdit_DrawCaretLine(e, Rgb(e.col_back));
    return;
  }
  uint32_t fore = e.caret_in_selection ? e.col_sel_text : e.col_text;
  uint32_t back = e.caret_in_selection ? e.col_sel_back : e.col_back;
  gui::DrawingMode(gui::DrawDefault);
  ClipText(e);
  gui::DrawText(e.caret_x, e.caret_y, Utf8_Encode(e.caret_char), Rgb(fore), Rgb(back));
  gui::UnclipOutput();
}

// Repaints the whole text area and then the scroll-bar parts named by part, and does nothing when
// the drawing cannot start. hstep and vstep are taken from the current font here; the arrow
// releases and the wheel use them as scroll steps.
void CanvasEdit_Draw(CanvasEdit_Instance& e, int part) {
  if (!gui::StartDrawing(gui::CanvasOutput(e.gadget))) return;
  gui::DrawingFont(e.font);
  e.hstep = e.metrics->Width(U"ABC");
  e.vstep = e.metrics->Height(U"X");
  gui::DrawingMode(gui::DrawDefault);
  // The background starts at 1,1, leaving the outer pixel for the border.
  gui::Box(1, 1, e.visible_width, e.visible_height, Rgb(e.col_back));
  ClipText(e);

  const int lm = e.left_margin, lh = e.line_height;
  // Turns a row's layout x into canvas x: add the left margin, subtract the horizontal scroll, and
  // add one for the border.
  const int x_shift = lm - e.hoffset + 1;
  const bool active = CanvasEdit_SelectionActive(e);
  for (const CanvasEdit_Row& row : e.rows) {
    // Layout y plus top margin, minus the rows scrolled off the top, plus one for the border; for
    // example row.y 40, top_margin 2, first_row 2 and line_height 16 give 40 + 2 - 32 + 1 = 11.
    const int y = row.y + e.top_margin - e.first_row * lh + 1;
    if (y + lh < 0) continue;
    // A row start of 0 only occurs for an empty text, which draws no characters.
    std::u32string chars = row.start >= 1 ? e.text.substr(row.start - 1, row.length) : U"";
    // With marks shown, each LF is drawn as the sign 0xB6; without marks, a trailing LF is dropped
    // so no glyph is drawn for it.
    if (e.flags & CanvasEdit_ShowMarks) {
      for (char32_t& c : chars)
        if (c == U'\n') c = 0xB6;
    } else if (!chars.empty() && chars.back() == U'\n') {
      chars.pop_back();
    }
    // Plain text goes on transparently. Marks and the selection are then drawn opaquely at their
    // own x, covering the plain glyphs under them.
    gui::DrawingMode(gui::DrawTransparent);
    gui::DrawText(row.x + x_shift, y, Utf8_Encode(chars), Rgb(e.col_text));
    gui::DrawingMode(gui::DrawDefault);
    for (const CanvasEdit_Mark& m : row.marks)
      gui::DrawText(m.x + x_shift, y, Utf8_Encode(m.text), Rgb(m.colour), Rgb(e.col_back));
    if (active && row.selected)
      gui::DrawText(row.sel_x + x_shift, y, Utf8_Encode(row.sel_text), Rgb(e.col_sel_text),
                    Rgb(e.col_sel_back));
    // The first row whose bottom passes inner_height is still drawn, clipped, and ends the loop.
    if (y + lh > e.inner_height) break;
  }

  // The caret is placed again because the scroll offsets may have changed since the last layout.
  CanvasEdit_PlaceCaret(e);
  if (CanvasEdit_MayShowCaret(e) && !e.not_focused) {
    CanvasEdit_DrawCaretLine(e, Rgb(e.col_caret));
    // Phase 1 records that the caret line is on screen; BlinkCaret toggles it from here.
    e.caret_phase = 1;
  }
  // The border lies outside the text clip, so it is drawn only after the clip is removed.
  gui::UnclipOutput();
  if (!(e.flags & CanvasEdit_NoBorder)) {
    gui::DrawingMode(gui::DrawOutlined);
    gui::Box(0, 0, e.width, e.height, Rgb(e.col_border));
    gui::DrawingMode(gui::DrawDefault);
  }
  CanvasEdit_DrawBars(e, part);
  gui::StopDrawing();
}
