// Layout queries: gadget areas and the room captions need, measured the way Qt draws them.
#include "gui/layout_query.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>

#include "gui/internal.h"

namespace gui::test {
using namespace gui::detail;
namespace {

QString Plain(QString text) { return text.replace("&&", "\x01").remove('&').replace('\x01', '&'); }

int LongestLine(const QFont& font, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, LineWidth(font, line));
  return widest;
}

Caption LabelCaption(QLabel* l) {
  const QFontMetrics fm(l->font());
  const QString text = l->text();
  const int frame = 2 * l->frameWidth();
  const int room = l->width() - frame;
  Caption c{S(text), 0, 0, l->width(), l->height()};
  const int lines = int(text.count('\n')) + 1;
  if (LongestLine(l->font(), text) <= room) {
    c.needWidth = LongestLine(l->font(), text) + frame;
    c.needHeight = lines * fm.height() + frame;
  } else {   // a label wraps its words: the words must fit across, the lines down
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, room), 100000), Qt::TextWordWrap, text);
    c.needWidth = r.width() + frame;
    c.needHeight = r.height() + frame;
  }
  return c;
}

Caption BoxCaption(QAbstractButton* b, bool option) {
  const QFontMetrics fm(b->font());
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  const QRect contents = b->style()->subElementRect(
      option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
  const int text = TextAdvance(b->font(), Plain(b->text()));
  // Boxes drawn with the text on the left keep the indicator's room on the right.
  return Caption{S(Plain(b->text())), contents.left() + text + 1, fm.height(), b->width(), b->height()};
}

Caption ButtonCaption(QPushButton* b) {
  const QFontMetrics fm(b->font());
  // A 2-pixel border on each side and a pixel of air between border and text.
  return Caption{S(Plain(b->text())), TextAdvance(b->font(), Plain(b->text())) + 6, fm.height() + 4, b->width(),
                 b->height()};
}

std::vector<Caption> ComboCaptions(QComboBox* c) {
  const QFontMetrics fm(c->font());
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  std::vector<Caption> out;
  for (int i = 0; i < c->count(); ++i) {
    const QString t = c->itemText(i);
    if (t.isEmpty()) continue;
    const int icon = c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4;
    out.push_back({S(t), TextAdvance(c->font(), t) + icon + 2, fm.height(), field.width(), field.height()});
  }
  return out;
}

Caption TabCaption(QTabWidget* t) {
  QStringList titles;
  for (int i = 0; i < t->count(); ++i) titles << t->tabText(i);
  return Caption{S(titles.join(" | ")), t->tabBar()->sizeHint().width(), t->tabBar()->sizeHint().height(),
                 t->width(), t->tabBar()->sizeHint().height()};
}

// A grid's column titles must fit their columns; its cells wrap their words, so each word
// must fit across its column and the wrapped lines down the row.
std::vector<Caption> GridCaptions(QTableWidget* t) {
  const QFontMetrics fm(t->font());
  const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
  std::vector<Caption> out;
  for (int c = 0; c < t->columnCount(); ++c) {
    if (t->isColumnHidden(c)) continue;   // a hidden column shows nothing that could be cut
    const QTableWidgetItem* title = t->horizontalHeaderItem(c);
    if (title && !title->text().isEmpty())
      out.push_back({S(title->text()), TextAdvance(t->horizontalHeader()->font(), title->text()) + margin,
                     fm.height(), t->columnWidth(c), t->horizontalHeader()->height()});
    for (int r = 0; r < t->rowCount(); ++r) {
      const QTableWidgetItem* cell = t->item(r, c);
      if (!cell || cell->text().isEmpty()) continue;
      const int room = std::max(1, t->columnWidth(c) - margin);
      const QRect need = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, cell->text());
      out.push_back({S(cell->text()), need.width() + margin, need.height(), t->columnWidth(c), t->rowHeight(r)});
    }
  }
  return out;
}

}  // namespace

namespace {
bool g_recording = false;
std::map<int, std::set<int>> g_windowsOfNumber;
}  // namespace

void RecordGadgetNumbers() {
  g_recording = true;
  g_windowsOfNumber.clear();
}
std::map<int, std::set<int>> RecordedGadgetNumbers() { return g_windowsOfNumber; }

std::vector<int> GadgetsOfWindow(int window) {
  std::vector<int> out;
  for (int n = 0; n < FirstFreeNumber + 100000; ++n)
    if (Gadget* g = FindGadget(n); g && g->window == window) out.push_back(n);
  return out;
}

bool GadgetArea(int gadget, Area* rect, Area* visible) {
  Gadget* g = FindGadget(gadget);
  WindowRec* w = g ? FindWindow(g->window) : nullptr;
  if (!g || !w) return false;
  QWidget* client = w->client;
  const QRect own(g->widget->mapTo(client, QPoint(0, 0)), g->widget->size());
  // A scroll area shows its inner area piece by piece: the whole of it counts,
  // wherever it is scrolled to (the scroll area itself is checked as a gadget).
  QRect seen(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21);
  bool scrolled = false;
  for (QWidget* a = g->widget->parentWidget(); a && a != client; a = a->parentWidget()) {
    if (qobject_cast<QScrollArea*>(a)) {
      scrolled = true;
      break;
    }
    if (qobject_cast<QScrollArea*>(a->parentWidget())) continue;
    seen &= QRect(a->mapTo(client, QPoint(0, 0)), a->size());
  }
  if (!scrolled) seen &= client->rect();
  *rect = {own.x(), own.y(), own.width(), own.height()};
  *visible = {seen.x(), seen.y(), seen.width(), seen.height()};
  return true;
}

std::vector<Caption> CaptionsOf(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return {};
  QWidget* w = g->widget;
  std::vector<Caption> out;
  switch (g->kind) {
    case KindText:
    case KindHyperLink:
      if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) out.push_back(LabelCaption(l));
      break;
    case KindCheckBox:
    case KindOption:
      if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
        out.push_back(BoxCaption(b, g->kind == KindOption));
      break;
    case KindButton:
      if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) out.push_back(ButtonCaption(b));
      break;
    case KindFrame:
      if (!g->GetText().empty())
        out.push_back({g->GetText(), g->Required().width(), g->Required().height(), w->width(), w->height()});
      break;
    case KindComboBox:
      if (auto* c = qobject_cast<QComboBox*>(w)) out = ComboCaptions(c);
      break;
    case KindPanel:
      if (auto* t = qobject_cast<QTabWidget*>(w); t && t->count() > 0) out.push_back(TabCaption(t));
      break;
    case KindString:   // a read-only field without a border stands as a caption
      if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly() && !e->hasFrame() && !e->text().isEmpty()) {
        const QFontMetrics fm(e->font());
        const QMargins m = e->textMargins();
        // The field keeps two pixels of air on each side of its text.
        out.push_back({S(e->text()), TextAdvance(e->font(), e->text()) + m.left() + m.right() + 4, fm.height(),
                       e->width(), e->height()});
      }
      break;
    case KindGrid:
      if (auto* t = qobject_cast<QTableWidget*>(w)) out = GridCaptions(t);
      break;
    default:
      break;
  }
  return out;
}

}  // namespace gui::test

namespace gui::detail {
void NoteGadgetNumber(int number, int window) {
  if (gui::test::g_recording && number < FirstFreeNumber) gui::test::g_windowsOfNumber[number].insert(window);
}
}  // namespace gui::detail
