// Keyboard, typed characters and the clipboard of the editor.

#include <algorithm>

#include "editor/canvasedit_gadget.h"
#include "editor/canvasedit_model.h"
#include "gui/gui.h"
#include "platform/codepage.h"

namespace {

// The minus key of the main keyboard (the toolkit's code for it).
constexpr int kKeyMinus = gui::KeyOemMinus;

// Puts the selection on the clipboard as UTF-8; with no selection that is an empty string.
void Copy(const CanvasEdit_Instance& e) {
  gui::SetClipboardText(Utf8_Encode(CanvasEdit_SelectedText(e)));
}

void Paste(CanvasEdit_Instance& e) {
  std::u32string in = Utf8_Decode(gui::GetClipboardText());
  std::u32string text;
  // CR LF and a lone CR both become LF, so the text holds only LF line ends; for example
  // "a\r\nb\rc" becomes "a\nb\nc".
  for (size_t i = 0; i < in.size(); i++) {
    if (in[i] == U'\r') {
      text.push_back(U'\n');
      if (i + 1 < in.size() && in[i + 1] == U'\n') i++;
    } else {
      text.push_back(in[i]);
    }
  }
  // Pasted text replaces any selection and leaves the caret after it.
  CanvasEdit_DeleteSelection(e);
  CanvasEdit_Insert(e, text);
}

// The row index is clamped to the existing rows, so page moves past either end land on the first
// or last row. The start 0 of an empty text becomes position 1.
int RowStart(const CanvasEdit_Instance& e, int row) {
  if (e.rows.empty()) return 1;
  row = std::clamp(row, 0, static_cast<int>(e.rows.size()) - 1);
  return std::max(e.rows[row].start, 1);
}

// End of the caret's row: before its LF (or after it with after_lf).
int RowEnd(const CanvasEdit_Instance& e, bool after_lf) {
  // The end is one past the row's last character. The index start + length - 2 reads that last
  // character in 0-based terms; for example start 5 and length 4 with an LF at 8 give 9, or 8
  // (before the LF) without after_lf.
  if (e.rows.empty()) return 1;
  const CanvasEdit_Row& row = e.rows[e.caret_row];
  int end = std::max(row.start, 1) + row.length;
  if (!after_lf && row.length > 0 && e.text[row.start + row.length - 2] == U'\n') end--;
  return end;
}

// Keys that change the text and are refused in read-only mode. Ctrl+Delete is left out because
// OnKey ignores it anyway.
bool IsEditKey(int key, bool shift, bool ctrl) {
  switch (key) {
    case gui::KeyBack:
    case gui::KeyReturn:
      return true;
    case gui::KeyInsert:
      return shift;
    case gui::KeyDelete:
      return !ctrl;
    case 'D':
    case 'V':
    case 'X':
    case kKeyMinus:
      return ctrl;
    default:
      return false;
  }
}

}  // namespace

void CanvasEdit_OnKey(CanvasEdit_Instance& e, int key, int modifiers) {
  const bool shift = modifiers & gui::ModShift;
  const bool ctrl = modifiers & gui::ModControl;
  if ((e.flags & CanvasEdit_ReadOnly) && IsEditKey(key, shift, ctrl)) return;
  // The caret from before the key is the anchor a new Shift selection starts from.
  const int before = e.caret;
  const int n = static_cast<int>(e.text.size());
  const bool active = CanvasEdit_SelectionActive(e);
  int post = 0;
  auto clear = [&] { CanvasEdit_ClearSelection(e); };
  auto extend = [&] { CanvasEdit_Extend(e, before); };
  // A target of 0, as RowStep returns past the first or last row, leaves the caret in place but
  // still extends or clears the selection.
  auto move_or_extend = [&](int to, bool ext) {
    if (to > 0) e.caret = to;
    ext ? extend() : clear();
  };

  switch (key) {
    case gui::KeyBack:
      // A selection goes also when the caret stands at the text start.
      if (active) {
        CanvasEdit_DeleteSelection(e);
      } else if (e.caret > 1) {
        CanvasEdit_DeleteRange(e, e.caret - 1, 1);
        e.caret = std::max(e.caret - 1, 1);
      }
      clear();
      post = CanvasEdit_TypeChanged;
      break;
    case gui::KeyReturn:
      CanvasEdit_Insert(e, U"\n");
      clear();
      post = CanvasEdit_TypeReturn;
      break;
    case gui::KeyPageUp:
      // PageUp goes to the start of the row one page minus one above, and PageDown to the row one
      // page plus one below. For example row 30 with 10 visible rows gives row 21 or row 41,
      // clamped by RowStart.
      e.caret = RowStart(e, std::max(e.caret_row - CanvasEdit_VisibleRows(e) + 1, 0));
      clear();
      break;
    case gui::KeyPageDown:
      e.caret = RowStart(e, e.caret_row + CanvasEdit_VisibleRows(e) + 1);
      clear();
      break;
    case gui::KeyEnd:
      if (ctrl) {
        // After the last character.
        e.caret = n + 1;
        clear();
      } else {
        // With Shift the end goes behind the row's LF, so the selection takes it in.
        move_or_extend(RowEnd(e, shift), shift);
      }
      break;
    case gui::KeyHome:
      if (ctrl) {
        e.caret = 1;
        clear();
      } else {
        move_or_extend(RowStart(e, e.caret_row), shift);
      }
      break;
    case gui::KeyLeft:
    case gui::KeyRight: {
      const bool left = key == gui::KeyLeft;
      if (ctrl) {
        // Word jumps. Shift extends the selection. Without Shift an active selection is not
        // cleared; its end follows the caret.
        e.caret = left ? CanvasEdit_WordStart(e, e.caret, CanvasEdit_SepAll)
                       : CanvasEdit_WordEnd(e, e.caret, CanvasEdit_SepAll);
        if (shift) {
          extend();
        } else if (active) {
          e.sel_end = e.caret;
        }
      } else {
        // The caret stays within 1..n+1.
        if (left && e.caret > 1) e.caret--;
        if (!left && e.caret <= n) e.caret++;
        shift ? extend() : clear();
      }
      break;
    }
    case gui::KeyUp:
    case gui::KeyDown: {
      const bool up = key == gui::KeyUp;
      // Ctrl without Shift jumps by paragraph; Ctrl+Shift moves by row like a plain arrow.
      if (ctrl && !shift) {
        e.caret = up ? CanvasEdit_ParagraphStart(e, e.caret) : CanvasEdit_NextParagraphStart(e, e.caret);
        clear();
      } else {
        move_or_extend(CanvasEdit_RowStep(e, up ? -1 : 1), shift);
      }
      break;
    }
    case gui::KeyInsert:
      if (shift) {
        Paste(e);
        post = CanvasEdit_TypeChanged;
      } else if (ctrl && active) {
        Copy(e);
        clear();
      }
      break;
    case gui::KeyDelete:
      // Returns before the refresh and posts nothing.
      if (ctrl) return;
      // Shift+Delete cuts the selection and does nothing without one.
      if (shift) {
        if (active) {
          Copy(e);
          CanvasEdit_DeleteSelection(e);
        }
      } else if (active) {
        CanvasEdit_DeleteSelection(e);
      } else {
        // At the end of the text DeleteRange removes nothing, but the changed event still follows.
        CanvasEdit_DeleteRange(e, e.caret, 1);
      }
      clear();
      post = CanvasEdit_TypeChanged;
      break;
    default:
      if (!ctrl) return;
      switch (key) {
        case 'A':
          // Select all, with the caret at the end.
          e.anchor = 1;
          e.sel_end = e.caret = n + 1;
          e.sel_state = 2;
          break;
        case 'C':
          if (!active) return;
          Copy(e);
          clear();
          break;
        case 'D':
          if (active) {
            CanvasEdit_DeleteSelection(e);
          } else {
            // Without a selection Ctrl+D only moves the caret to the start, yet it still posts the
            // changed event.
            e.caret = 1;
          }
          post = CanvasEdit_TypeChanged;
          break;
        case 'V':
          Paste(e);
          post = CanvasEdit_TypeChanged;
          break;
        case 'X':
          if (active) {
            Copy(e);
            CanvasEdit_DeleteSelection(e);
          }
          clear();
          post = CanvasEdit_TypeChanged;
          break;
        case kKeyMinus:
          // Ctrl+minus inserts the character 0xAD, which Layout marks when marks are shown.
          CanvasEdit_Insert(e, std::u32string(1, char32_t(0xAD)));
          post = CanvasEdit_TypeChanged;
          break;
        default:
          return;  // Ctrl+Z and every other key: nothing
      }
  }
  // Every key that reaches this point lays out again and keeps the caret in view; only then is the
  // event posted.
  CanvasEdit_Refresh(e, 1);
  if (post) CanvasEdit_Post(e, post);
}

void CanvasEdit_OnInput(CanvasEdit_Instance& e, char32_t c) {
  if (e.flags & CanvasEdit_ReadOnly) return;
  if (c < 0x20 || c == 0x7F) return;  // control characters come as keys
  CanvasEdit_DeleteSelection(e);
  if (e.caret == 0) e.caret = 1;
  CanvasEdit_Insert(e, std::u32string(1, c));
  // Here the changed event is posted before the refresh, the reverse of the order in OnKey.
  CanvasEdit_ClearSelection(e);
  CanvasEdit_Post(e, CanvasEdit_TypeChanged);
  CanvasEdit_Refresh(e, 1);
}
