// Numbered fonts and the default gadget font.
#include <QApplication>
#include <QFontMetrics>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {
std::map<int, QFont> g_fonts;
int g_defaultFont = -1;
}  // namespace

namespace detail {
QFont FontOf(int font) {
  auto it = g_fonts.find(font);
  return it == g_fonts.end() ? DefaultGadgetFont() : it->second;
}
QFont DefaultGadgetFont() {
  auto it = g_fonts.find(g_defaultFont);
  return it == g_fonts.end() ? QApplication::font() : it->second;
}
void FreeAllFonts() {
  g_fonts.clear();
  g_defaultFont = -1;
}
}  // namespace detail

int LoadFont(int font, const std::string& name, int size, int flags) {
  if (font == Any) font = FreeNumber(g_fonts);
  QFont f(Q(name));
  f.setPointSize(std::max(1, size));
  f.setBold(flags & FontBold);
  f.setItalic(flags & FontItalic);
  f.setUnderline(flags & FontUnderline);
  g_fonts[font] = f;
  return font;
}

void FreeFont(int font) {
  g_fonts.erase(font);
  if (g_defaultFont == font) g_defaultFont = -1;
}
bool IsFont(int font) { return g_fonts.count(font) != 0; }
void SetGadgetDefaultFont(int font) { g_defaultFont = font; }
int GetGadgetDefaultFont() { return g_defaultFont; }

int MeasureTextWidth(int font, const std::string& text) {
  return QFontMetrics(FontOf(font)).horizontalAdvance(Q(text));
}
int MeasureTextHeight(int font, const std::string& text) {
  (void)text;
  return QFontMetrics(FontOf(font)).height();
}
int WindowTextWidth(int window, const std::string& text) {
  WindowRec* w = FindWindow(window);
  return QFontMetrics(w ? w->drawFont : DefaultGadgetFont()).horizontalAdvance(Q(text));
}
int WindowTextHeight(int window, const std::string& text) {
  (void)text;
  WindowRec* w = FindWindow(window);
  return QFontMetrics(w ? w->drawFont : DefaultGadgetFont()).height();
}

}  // namespace gui
