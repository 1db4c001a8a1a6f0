// Layout of the text into display rows, caret placement and the positions
// that the mouse and the row keys ask for.

#include <algorithm>

#include "editor/canvasedit_model.h"

namespace {

// Removes every LF, not only a trailing one; widths are measured on text without line feeds.
std::u32string WithoutLF(std::u32string s) {
  s.erase(std::remove(s.begin(), s.end(), U'\n'), s.end());
  return s;
}

// A row's characters (LF included).
std::u32string RowChars(const CanvasEdit_Instance& e, const CanvasEdit_Row& row) {
  // An empty text's row starts at 0, and a row with no characters yields nothing.
  if (row.start < 1 || row.length <= 0) return U"";
  return e.text.substr(row.start - 1, row.length);
}

// Width of the row's characters from its start up to (not including) position.
int RowWidthBefore(const CanvasEdit_Instance& e, const CanvasEdit_Row& row, int position) {
  // The count of characters is clamped to the row; for example start 10, length 6 and position 13
  // measure 3 characters.
  int n = std::clamp(position - row.start, 0, row.length);
  if (row.start < 1 || n == 0) return 0;
  return e.metrics->Width(WithoutLF(e.text.substr(row.start - 1, n)));
}

// Records the part of the word [p, p + word.size()) drawn at x that lies in [s, en).
void AddSelectedPart(CanvasEdit_Instance& e, CanvasEdit_Row& row, int p, const std::u32string& word,
                     int x, int s, int en) {
  // Takes the overlap of the word's span and the selection's end-exclusive span. Only the row's
  // first selected part sets sel_x, and later parts are appended, so each row draws its selection
  // as one run. For example a word "hello " at p 8 and x 50 with s 10 and en 20 adds "llo ", and
  // sel_x becomes 50 plus the width of "he".
  int n = static_cast<int>(word.size());
  int from = std::max(p, s);
  int to = std::min(p + n, en);
  if (from >= to) return;
  std::u32string part = WithoutLF(word.substr(from - p, to - from));
  if (!row.selected) {
    row.selected = 1;
    row.sel_x = x + e.metrics->Width(WithoutLF(word.substr(0, from - p)));
  }
  row.sel_text += part;
}

void AddMarks(CanvasEdit_Instance& e, CanvasEdit_Row& row, const std::u32string& word_with_lf, int x) {
  std::u32string word = WithoutLF(word_with_lf);
  // Each sign marks only the first occurrence of its character in the word. A centred sign is
  // shifted by half the difference between the character's width and the sign's width.
  auto mark = [&](char32_t c, char32_t sign, uint32_t colour, int centre) {
    size_t k = word.find(c);
    if (k == std::u32string::npos) return;
    int mx = x + e.metrics->Width(word.substr(0, k));
    std::u32string text(1, sign);
    if (centre) mx += (e.metrics->Width(word.substr(k, 1)) - e.metrics->Width(text)) / 2;
    row.marks.push_back({mx, text, colour});
  };
  mark(U' ', 0xB7, 0x4682B4, 1);
  mark(0xB6, 0xB6, 0x2E8B57, 0);
  mark(0xAD, 0xAD, 0xFA8072, 0);
}

// A row begins at the row's left x and the current y, starting at the given text position.
void StartRow(CanvasEdit_Instance& e, int x0, int y, int position) {
  CanvasEdit_Row row;
  row.x = x0;
  row.y = y;
  row.start = position;
  e.rows.push_back(row);
}

}  // namespace

// Rebuilds every row. The text is split at each LF into paragraphs, which keep their LF, and each
// paragraph is split at each blank into words, which keep their trailing blank or LF. With
// wrapping, a word that would pass inner_width starts a new row. The selection parts and marks are
// recorded per word, and the caret is placed last.
void CanvasEdit_Layout(CanvasEdit_Instance& e) {
  CanvasEdit_Metrics& m = *e.metrics;
  e.rows.clear();
  e.widest = 0;
  e.line_height = m.Height(U"Abc");
  e.caret_height = e.line_height;
  e.text_length = static_cast<int>(e.text.size());
  const bool wrap = e.flags & (CanvasEdit_WordWrap | CanvasEdit_WordWrap2);
  const int x0 = e.left_margin;
  int y = e.top_margin;
  // Position 0 stands for an empty text; the row helpers treat a start below 1 as no characters.
  int position = e.text.empty() ? 0 : 1;

  int s = -1, en = -1;
  if (CanvasEdit_SelectionActive(e)) {
    s = std::min(e.anchor, e.sel_end);
    en = std::max(e.anchor, e.sel_end);
  }
  // DrawCaretCell uses this flag; the caret counts as inside from the start up to, but not
  // including, the end.
  e.caret_in_selection = s != -1 && e.caret >= s && e.caret < en;

  size_t i = 0;
  for (;;) {
    size_t lf = e.text.find(U'\n', i);
    // The last paragraph is everything after the final LF, which may be empty, so a text ending in
    // LF gets a last empty row.
    std::u32string para = lf == std::u32string::npos ? e.text.substr(i) : e.text.substr(i, lf - i + 1);
    int x = x0;
    StartRow(e, x0, y, position);
    size_t j = 0;
    for (;;) {
      size_t b = para.find(U' ', j);
      // Consecutive blanks give words made of a single blank.
      std::u32string word = b == std::u32string::npos ? para.substr(j) : para.substr(j, b - j + 1);
      std::u32string bare = WithoutLF(word);
      if (wrap) {
        std::u32string core = bare;
        while (!core.empty() && core.back() == U' ') core.pop_back();
        // The fit test ignores trailing blanks, so a blank may hang past inner_width without
        // wrapping.
        if (e.inner_width < x + m.Width(core)) {
          if (e.rows.back().end_text.empty()) e.rows.back().end_text.push_back(U'\n');
          x = x0;
          y += e.line_height;
          StartRow(e, x0, y, position);
        }
      }
      CanvasEdit_Row& row = e.rows.back();
      if (s != -1) AddSelectedPart(e, row, position, word, x, s, en);
      if (e.flags & CanvasEdit_ShowMarks) AddMarks(e, row, word, x);
      int w = m.Width(bare);
      x += w;
      row.width += w;
      e.widest = std::max(e.widest, row.width);
      // Length and position both count blanks and LFs, so the next row's start follows on
      // directly.
      row.length += static_cast<int>(word.size());
      position += static_cast<int>(word.size());
      if (b == std::u32string::npos) break;
      j = b + 1;
    }
    // The next paragraph starts one line lower.
    y += e.line_height;
    if (lf == std::u32string::npos) break;
    i = lf + 1;
  }
  CanvasEdit_PlaceCaret(e);
}

void CanvasEdit_PlaceCaret(CanvasEdit_Instance& e) {
  const int lm = e.left_margin, tm = e.top_margin, lh = e.line_height;
  e.text_length = static_cast<int>(e.text.size());
  // The caret is clamped to 0..length+1. The three branches below handle no position or no rows, a
  // position on a character, and the position after the last character.
  if (e.caret > e.text_length + 1) e.caret = e.text_length + 1;
  if (e.caret < 0) e.caret = 0;
  // Caret 0 or no rows: the top-left corner of the text area, with the caret raised to 1.
  if (e.caret == 0 || e.rows.empty()) {
    e.caret = std::max(e.caret, 1);
    e.caret_x = lm + 1;
    e.caret_y = tm + 1;
    e.caret_row = 0;
    e.caret_char.clear();
  } else if (e.caret <= e.text_length) {
    int r = 0;
    // Finds the first row whose range from start to start + length, with the end included, holds
    // the caret. A position on a row boundary therefore matches the earlier row first.
    while (r < static_cast<int>(e.rows.size()) &&
           !(e.rows[r].start <= e.caret && e.caret <= e.rows[r].start + e.rows[r].length))
      r++;
    if (r == static_cast<int>(e.rows.size())) r = static_cast<int>(e.rows.size()) - 1;
    const CanvasEdit_Row& row = e.rows[r];
    const bool at_end = e.caret == row.start + row.length;
    // A boundary position is drawn at the next row's left edge. For example row 0 has start 1 and
    // length 6 and row 1 starts at 7; caret 7 matches row 0 at its end and is drawn at row 1's x.
    if (at_end && r + 1 < static_cast<int>(e.rows.size())) {
      r++;
      e.caret_x = e.rows[r].x + lm - e.hoffset + 1;
      e.caret_char = e.text.substr(e.caret - 1, 1);
    } else {
      e.caret_x = row.x + lm + RowWidthBefore(e, row, e.caret) - e.hoffset + 1;
      if (at_end) {
        e.caret_char.clear();
      } else {
        e.caret_char = e.text.substr(e.caret - 1, 1);
      }
    }
    e.caret_row = r;
    // Shifted by the scrolled-off rows, as in Draw.
    e.caret_y = e.rows[r].y + tm - e.first_row * lh + 1;
  } else {
    int r = static_cast<int>(e.rows.size()) - 1;
    const CanvasEdit_Row& row = e.rows[r];
    // After a final LF the caret sits at the start of the last, empty row; otherwise it sits after
    // the last row's measured width.
    if (e.caret >= 2 && e.text[e.caret - 2] == U'\n') {
      e.caret_x = row.x + lm - e.hoffset + 1;
    } else {
      e.caret_x = row.x + lm + e.metrics->Width(WithoutLF(RowChars(e, row))) - e.hoffset + 1;
    }
    e.caret_row = r;
    e.caret_y = row.y + tm - e.first_row * lh + 1;
    e.caret_char.clear();
  }
  // The width is 0 when no character or only an LF stands under the caret.
  e.caret_char_width = e.caret_char.empty() || e.caret_char == U"\n" ? 0 : e.metrics->Width(e.caret_char);
}

int CanvasEdit_PositionFromPoint(CanvasEdit_Instance& e, int x, int y, int move) {
  const int lh = e.line_height;
  // The row is chosen by y alone. Within it, the position is that of the first character whose
  // running width exceeds x + hoffset, or else the position after the row's last character that is
  // not an LF. For example with widths 7 for "a" and 14 for "ab" and x + hoffset 10, the result is
  // start + 1, between a and b.
  for (const CanvasEdit_Row& row : e.rows) {
    int ry = row.y + e.top_margin - e.first_row * lh + 1;
    if (y < ry || y >= ry + lh) continue;
    std::u32string chars = RowChars(e, row);
    bool ends_lf = !chars.empty() && chars.back() == U'\n';
    int n = static_cast<int>(chars.size()) - (ends_lf ? 1 : 0);
    int position = row.start + n;
    for (int k = 0; k < n; k++) {
      if (e.metrics->Width(chars.substr(0, k + 1)) > x + e.hoffset) {
        position = row.start + k;
        break;
      }
    }
    // An empty text's row starts at 0, which is reported like a missed row.
    if (position <= 0) return 0;
    if (move) {
      e.caret = position;
      CanvasEdit_PlaceCaret(e);
    }
    return position;
  }
  return 0;
}

int CanvasEdit_RowStep(const CanvasEdit_Instance& e, int direction) {
  // The target row is chosen by index, with 0 past either end. The caret goes to the first
  // character whose running width reaches caret_x, or to start + length - 1 when caret_x is at or
  // beyond the row's width; for a row ending in LF that position stands before the LF.
  int r = e.caret_row + direction;
  if (r < 0 || r >= static_cast<int>(e.rows.size())) return 0;
  const CanvasEdit_Row& row = e.rows[r];
  std::u32string chars = WithoutLF(RowChars(e, row));
  // A row with no characters besides an LF gives its start.
  if (chars.empty()) return std::max(row.start, 1);
  int n = static_cast<int>(chars.size());
  if (e.caret_x >= e.metrics->Width(chars)) return row.start + row.length - 1;
  for (int k = 0; k < n; k++) {
    if (e.metrics->Width(chars.substr(0, k + 1)) >= e.caret_x) return row.start + k;
  }
  return row.start + row.length - 1;
}
