// Word, blank-run and paragraph positions for the keys and the double click.

#include "editor/canvasedit_model.h"

namespace {

// forward: the scan runs towards the text end (closing brackets separate).
bool IsSeparator(char32_t c, int classes, bool forward) {
  if (c == U' ' || c == U'\r' || c == U'\n') return true;
  if (classes & CanvasEdit_SepAll) classes |= CanvasEdit_SepPunctuation | CanvasEdit_SepBrackets | CanvasEdit_SepQuotes;
  if ((classes & CanvasEdit_SepPunctuation) && std::u32string_view(U".:,;!?").find(c) != std::u32string_view::npos)
    return true;
  if (classes & CanvasEdit_SepBrackets) {
    std::u32string_view set = forward ? U")]}>" : U"([{<";
    if (set.find(c) != std::u32string_view::npos) return true;
  }
  if ((classes & CanvasEdit_SepQuotes) && std::u32string_view(U"\"'\u00AB\u00BB").find(c) != std::u32string_view::npos)
    return true;
  return false;
}

}  // namespace

int CanvasEdit_WordStart(const CanvasEdit_Instance& e, int position, int classes) {
  int i = position - 1;  // 1-based index of the character before the position
  if (i > static_cast<int>(e.text.size())) i = static_cast<int>(e.text.size());
  if (i >= 1 && IsSeparator(e.text[i - 1], classes, false)) i--;
  while (i >= 1 && !IsSeparator(e.text[i - 1], classes, false)) i--;
  return i + 1;
}

int CanvasEdit_WordEnd(const CanvasEdit_Instance& e, int position, int classes) {
  const int n = static_cast<int>(e.text.size());
  int i = position + 1;
  while (i <= n && !IsSeparator(e.text[i - 1], classes, true)) i++;
  return i > n ? n + 1 : i;
}

void CanvasEdit_BlankRun(const CanvasEdit_Instance& e, int position, int* from, int* to) {
  const int n = static_cast<int>(e.text.size());
  int a = position, b = position;
  while (a > 1 && e.text[a - 2] == U' ') a--;
  while (b <= n && e.text[b - 1] == U' ') b++;
  *from = a;
  *to = b;
}

namespace {

// Walks the paragraphs from position 1: each one's start and the position
// after its LF (text length + 1 for the last). The LF search starts at the
// paragraph's second character, so an empty paragraph joins the next one.
template <typename Visit>
void WalkParagraphs(const CanvasEdit_Instance& e, Visit visit) {
  const int n = static_cast<int>(e.text.size());
  int s = 1;
  while (s <= n) {
    int lf = 0;
    for (int i = s + 1; i <= n; i++) {
      if (e.text[i - 1] == U'\n') {
        lf = i;
        break;
      }
    }
    if (visit(s, lf)) return;
    if (lf == 0) return;
    s = lf + 1;
  }
}

}  // namespace

int CanvasEdit_ParagraphStart(const CanvasEdit_Instance& e, int caret) {
  const int n = static_cast<int>(e.text.size());
  // At position 1 there is no earlier paragraph: the caret stays at the text start.
  int result = 1;
  WalkParagraphs(e, [&](int s, int lf) {
    int after = lf ? lf + 1 : n + 1;
    if (s < caret && caret <= after) {
      result = s;
      return true;
    }
    return false;
  });
  return result;
}

int CanvasEdit_NextParagraphStart(const CanvasEdit_Instance& e, int caret) {
  const int n = static_cast<int>(e.text.size());
  int result = n + 1;
  WalkParagraphs(e, [&](int s, int lf) {
    if (lf && s <= caret && caret <= lf) {
      result = lf + 1;
      return true;
    }
    return false;
  });
  return result;
}
