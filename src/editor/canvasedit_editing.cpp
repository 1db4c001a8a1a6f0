// Editing primitives on the instance's text and selection.

#include <algorithm>

#include "editor/canvasedit_model.h"

// A selection counts as active only with sel_state 2 and both anchor and sel_end set; -1 marks an
// end as unset.
void CanvasEdit_ClearSelection(CanvasEdit_Instance& e) {
  e.sel_state = 0;
  e.anchor = -1;
  e.sel_end = -1;
}

int CanvasEdit_SelectionActive(const CanvasEdit_Instance& e) {
  return e.sel_state == 2 && e.anchor != -1 && e.sel_end != -1 ? 1 : 0;
}

std::u32string CanvasEdit_SelectedText(const CanvasEdit_Instance& e) {
  if (!CanvasEdit_SelectionActive(e)) return U"";
  const int n = static_cast<int>(e.text.size());
  // Positions are 1-based and the end is exclusive, and both are clamped to 1..n+1 so substr stays
  // in range. For example anchor 5, sel_end 2 and a length of 10 give substr(1, 3), the characters
  // at positions 2 to 4.
  int s = std::clamp(std::min(e.anchor, e.sel_end), 1, n + 1);
  int en = std::clamp(std::max(e.anchor, e.sel_end), 1, n + 1);
  return e.text.substr(s - 1, en - s);
}

void CanvasEdit_DeleteRange(CanvasEdit_Instance& e, int from, int count) {
  const int n = static_cast<int>(e.text.size());
  // A start outside 1..n or a non-positive count leaves the text unchanged; a count running past
  // the end is cut at the last character.
  if (from < 1 || from > n || count <= 0) return;
  count = std::min(count, n - from + 1);
  e.text.erase(from - 1, count);
  e.text_length = static_cast<int>(e.text.size());
}

void CanvasEdit_DeleteSelection(CanvasEdit_Instance& e) {
  if (!CanvasEdit_SelectionActive(e)) return;
  int s = std::max(std::min(e.anchor, e.sel_end), 1);
  int en = std::max(e.anchor, e.sel_end);
  CanvasEdit_DeleteRange(e, s, en - s);
  // The caret lands where the removed range started.
  e.caret = s;
  CanvasEdit_ClearSelection(e);
}

void CanvasEdit_Insert(CanvasEdit_Instance& e, const std::u32string& text) {
  // The caret is clamped into 1..n+1 first and ends up just after the inserted text.
  if (e.caret < 1) e.caret = 1;
  const int n = static_cast<int>(e.text.size());
  if (e.caret > n + 1) e.caret = n + 1;
  e.text.insert(e.caret - 1, text);
  e.caret += static_cast<int>(text.size());
  e.text_length = static_cast<int>(e.text.size());
}

// Starting a selection anchors it at the caret from before the move; an existing selection keeps
// its anchor and only moves its end.
void CanvasEdit_Extend(CanvasEdit_Instance& e, int caret_before) {
  if (e.sel_state == 2) {
    e.sel_end = e.caret;
  } else {
    e.anchor = caret_before;
    e.sel_end = e.caret;
    e.sel_state = 2;
  }
}
