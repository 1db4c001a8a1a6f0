// Numbered fonts and the default gadget font.
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {
std::map<int, QFont> g_fonts;
int g_defaultFont = -1;

// The pixel geometry of every window assumes the faces the program names. Faces that this
// desktop may lack are drawn in a face of the same widths, so texts take the room they
// were measured for.
const char* MetricFace(const std::string& name) {
  // Keys are lower case, because the name is lowered before lookup.
  static const std::map<std::string, const char*> kFaces = {
      {"arial", "Liberation Sans"},          {"microsoft sans serif", "Liberation Sans"},
      {"ms sans serif", "Liberation Sans"},  {"ms shell dlg", "Liberation Sans"},
      {"ms shell dlg 2", "Liberation Sans"}, {"helvetica", "Liberation Sans"},
      {"courier", "Liberation Mono"},        {"courier new", "Liberation Mono"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
  };
  std::string key;
  // Lowers ASCII letters only: 'A' to 'Z' become 'a' to 'z'.
  for (char c : name) key += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  auto it = kFaces.find(key);
  return it == kFaces.end() ? nullptr : it->second;
}
}  // namespace

namespace detail {
QFont FontOf(int font) {
  auto it = g_fonts.find(font);
  // An unknown number falls back to the default gadget font, not to an error.
  return it == g_fonts.end() ? DefaultGadgetFont() : it->second;
}
// Size in pixels rounds points at 96 dpi to the nearest pixel: 9 points gives (864+36)/72 = 12,
// and 10 points gives 996/72 = 13.
QFont MakeFont(const std::string& name, int points) {
  const char* face = MetricFace(name);
  QFont f(face ? QString(face) : Q(name));
  // The metric face comes first; the named face stays as a second choice.
  if (face) f.setFamilies({QString(face), Q(name)});
  // Points at 96 dots per inch, rounded as the sizes were measured, whatever the screen says.
  f.setPixelSize(std::max(1, (std::max(1, points) * 96 + 36) / 72));
  return f;
}
int TextAdvance(const QFont& font, const QString& text) {
  // The small subtraction keeps a rounding hair from adding a pixel, so an advance of 40.004 gives
  // 40, not 41.
  return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text) - 0.01));
}
int LineWidth(const QFont& font, const QString& line) {
  if (line.isEmpty()) return 0;
  const QFontMetricsF fm(font);
  // A negative right bearing on the last glyph, as with italics, means it draws past its advance,
  // so that overhang is added.
  const qreal overhang = std::max<qreal>(0, -fm.rightBearing(line.back()));
  return int(std::ceil(fm.horizontalAdvance(line) + overhang - 0.01));
}
QFont DefaultGadgetFont() {
  auto it = g_fonts.find(g_defaultFont);
  // With no default set, or a freed one, the application font is used.
  return it == g_fonts.end() ? QApplication::font() : it->second;
}
void FreeAllFonts() {
  g_fonts.clear();
  g_defaultFont = -1;
}
}  // namespace detail

int LoadFont(int font, const std::string& name, int size, int flags) {
  if (font == Any) font = FreeNumber(g_fonts);
  QFont f = MakeFont(name, size);
  f.setBold(flags & FontBold);
  f.setItalic(flags & FontItalic);
  f.setUnderline(flags & FontUnderline);
  // An existing font under this number is replaced.
  g_fonts[font] = f;
  return font;
}

void FreeFont(int font) {
  g_fonts.erase(font);
  // Freeing the default font leaves gadgets on the application font.
  if (g_defaultFont == font) g_defaultFont = -1;
}
bool IsFont(int font) { return g_fonts.count(font) != 0; }
// Any number is accepted; an unloaded one acts like no default.
void SetGadgetDefaultFont(int font) { g_defaultFont = font; }
int GetGadgetDefaultFont() { return g_defaultFont; }

int MeasureTextWidth(int font, const std::string& text) {
  return TextAdvance(FontOf(font), Q(text));
}
int MeasureLineWidth(int font, const std::string& line) { return LineWidth(FontOf(font), Q(line)); }
int MeasureTextHeight(int font, const std::string& text) {
  (void)text;
  // The text is ignored: the height of one line is returned.
  return QFontMetrics(FontOf(font)).height();
}
int WindowTextWidth(int window, const std::string& text) {
  WindowRec* w = FindWindow(window);
  // A missing window is measured with the default gadget font.
  return TextAdvance(w ? w->drawFont : DefaultGadgetFont(), Q(text));
}
int WindowTextHeight(int window, const std::string& text) {
  (void)text;
  WindowRec* w = FindWindow(window);
  return QFontMetrics(w ? w->drawFont : DefaultGadgetFont()).height();
}

}  // namespace gui
