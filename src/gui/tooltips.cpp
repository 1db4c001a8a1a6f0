// Multi-line tool-tips: '\r' (also "\r\n" and '\n') breaks a line; longer lines wrap at the
// maximum tip width.
#include <QFontMetrics>
#include <QToolTip>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {
int g_maxWidth = 1024;

QString Wrap(const QString& line, const QFontMetrics& fm) {
  // A line of few characters fits without shaping it: no glyph is wider than maxWidth.
  if (qint64(line.size()) * fm.maxWidth() <= g_maxWidth) return line;
  if (fm.horizontalAdvance(line) <= g_maxWidth) return line;
  QStringList out;
  QString cur;
  for (const QString& word : line.split(' ')) {
    QString next = cur.isEmpty() ? word : cur + ' ' + word;
    if (!cur.isEmpty() && fm.horizontalAdvance(next) > g_maxWidth) {
      out << cur;
      cur = word;
    } else {
      cur = next;
    }
  }
  out << cur;
  return out.join('\n');
}
}  // namespace

namespace detail {
QString ToolTipHtml(const std::string& text) {
  QString t = Q(text);
  t.replace("\r\n", "\n").replace('\r', '\n');
  QFontMetrics fm(QToolTip::font());
  QStringList lines = t.split('\n');
  for (QString& l : lines) l = Wrap(l, fm);
  return lines.join('\n');
}

void WrapToolTip(Gadget* g) {
  if (g->toolTip.empty() || g->toolTipWidth == g_maxWidth) return;
  g->toolTipWidth = g_maxWidth;
  g->widget->setToolTip(ToolTipHtml(g->toolTip));
}
}  // namespace detail

// The tip is wrapped when it is about to show (the filter sees the tool-tip event first):
// measuring the thousands of tips of the pages would take a good part of the start.
void GadgetToolTip(int gadget, const std::string& text) {
  Gadget* g = FindGadget(gadget);
  if (!g || g->toolTip == text) return;
  g->toolTip = text;
  g->toolTipWidth = 0;
  // Plain text keeps the line breaks; an empty text removes the tip.
  g->widget->setToolTip(text.empty() ? QString() : Q(text));
}

void SetToolTipMaxWidth(int pixels) { g_maxWidth = std::max(16, pixels); }

}  // namespace gui
