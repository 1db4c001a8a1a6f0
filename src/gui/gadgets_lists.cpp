// List views, list icons (lines with columns), trees and the rich-text editor.
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QListWidget>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include <map>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

constexpr int DataRole = Qt::UserRole + 1;
constexpr int LevelRole = Qt::UserRole + 2;

struct ListViewG : Gadget {
  QListWidget* l = nullptr;
  bool Valid(int i) { return i >= 0 && i < l->count(); }
  int AddItem(int pos, const std::string& t, int image) override {
    if (pos < 0 || pos > l->count()) pos = l->count();
    auto* it = new QListWidgetItem(Q(t));
    if (image >= 0) it->setIcon(QIcon(Pixmap(image)));
    l->insertItem(pos, it);
    return pos;
  }
  void RemoveItem(int i) override { if (Valid(i)) delete l->takeItem(i); }
  void ClearItems() override { l->clear(); }
  int CountItems() override { return l->count(); }
  void SetItemText(int i, const std::string& t, int) override { if (Valid(i)) l->item(i)->setText(Q(t)); }
  std::string GetItemText(int i, int) override { return Valid(i) ? S(l->item(i)->text()) : std::string(); }
  void SetItemData(int i, int64_t d) override { if (Valid(i)) l->item(i)->setData(DataRole, (qlonglong)d); }
  int64_t GetItemData(int i) override { return Valid(i) ? l->item(i)->data(DataRole).toLongLong() : 0; }
  void SetItemState(int i, int s) override { if (Valid(i)) l->item(i)->setSelected(s != 0); }
  int GetItemState(int i) override { return Valid(i) && l->item(i)->isSelected() ? 1 : 0; }
  void SetState(int s) override { l->setCurrentRow(Valid(s) ? s : -1); if (!Valid(s)) l->clearSelection(); }
  int GetState() override { return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1; }
  std::string GetText() override { return l->currentItem() ? S(l->currentItem()->text()) : std::string(); }
  void SetItemColor(int i, int which, int colour, int) override {
    if (!Valid(i)) return;
    if (which == ColorFront) l->item(i)->setForeground(colour < 0 ? QBrush() : QBrush(Colour(colour)));
    if (which == ColorBack) l->item(i)->setBackground(colour < 0 ? QBrush() : QBrush(Colour(colour)));
  }
  void SetItemImage(int i, int image) override { if (Valid(i)) l->item(i)->setIcon(QIcon(Pixmap(image))); }
};

// List icons and trees: both on a tree widget; a list icon keeps every line at the top level.
struct TreeG : Gadget {
  QTreeWidget* t = nullptr;
  int headerFont = -1;
  void SetAttribute(int a, int v) override {
    if (a != AttrListHeaderFont) return;
    headerFont = v;
    t->header()->setFont(FontOf(v));
    t->header()->viewport()->setFont(FontOf(v));   // the sections are painted there
  }
  int GetAttribute(int a) override { return a == AttrListHeaderFont ? headerFont : 0; }
  // The lines in their order (each line, then the lines below it), kept between
  // changes: a line added at the end extends it, any other change has it rebuilt
  // when next asked. A tree of many lines is filled one line at a time.
  std::vector<QTreeWidgetItem*> flat;
  std::vector<int> columnAlign;  // per column: ColumnLeft or ColumnRight (list icons)
  std::map<int, QTreeWidgetItem*> lastOfLevel;  // the last line of each level in that order
  bool flatValid = false;
  void Collect(QTreeWidgetItem* it) {
    flat.push_back(it);
    lastOfLevel[it->data(0, LevelRole).toInt()] = it;
    for (int i = 0; i < it->childCount(); ++i) Collect(it->child(i));
  }
  const std::vector<QTreeWidgetItem*>& Flat() {
    if (flatValid) return flat;
    flat.clear();
    lastOfLevel.clear();
    for (int i = 0; i < t->topLevelItemCount(); ++i) Collect(t->topLevelItem(i));
    flatValid = true;
    return flat;
  }
  // True when nothing follows the line in the order: it and each line above it are
  // the last of their siblings.
  bool IsLastInOrder(QTreeWidgetItem* it) {
    for (; it; it = it->parent()) {
      QTreeWidgetItem* p = it->parent();
      QTreeWidgetItem* lastSibling = p ? p->child(p->childCount() - 1) : t->topLevelItem(t->topLevelItemCount() - 1);
      if (lastSibling != it) return false;
    }
    return true;
  }
  // The index of a line just put into the tree.
  int Added(QTreeWidgetItem* it) {
    if (flatValid && IsLastInOrder(it)) {
      flat.push_back(it);
      lastOfLevel[it->data(0, LevelRole).toInt()] = it;
      return int(flat.size()) - 1;
    }
    flatValid = false;
    return IndexOf(it);
  }
  QTreeWidgetItem* Item(int i) {
    if (kind == KindListIcon) return (i >= 0 && i < t->topLevelItemCount()) ? t->topLevelItem(i) : nullptr;
    const auto& all = Flat();
    return (i >= 0 && i < (int)all.size()) ? all[size_t(i)] : nullptr;
  }
  int IndexOf(QTreeWidgetItem* it) {
    if (!it) return -1;
    if (kind == KindListIcon) return t->indexOfTopLevelItem(it);
    const auto& all = Flat();
    auto p = std::find(all.begin(), all.end(), it);
    return p == all.end() ? -1 : int(p - all.begin());
  }
  int AddItem(int pos, const std::string& text, int image) override { return AddLevel(pos, text, image, 0); }
  int AddLevel(int pos, const std::string& text, int image, int level) {
    auto* it = new QTreeWidgetItem(Q(text).split('\n'));
    it->setData(0, LevelRole, level);
    for (size_t c = 0; c < columnAlign.size(); ++c)
      if (columnAlign[c] == ColumnRight) it->setTextAlignment(int(c), Qt::AlignRight | Qt::AlignVCenter);
    if (image >= 0) it->setIcon(0, QIcon(Pixmap(image)));
    if (kind == KindListIcon || level <= 0) {
      int n = t->topLevelItemCount();
      if (pos < 0 || pos > n) pos = n;
      if (kind == KindTree && pos < n) {   // a tree position counts every line
        QTreeWidgetItem* at = Item(pos);
        while (at && at->parent()) at = at->parent();
        pos = at ? t->indexOfTopLevelItem(at) : n;
      }
      t->insertTopLevelItem(pos, it);
      return kind == KindListIcon ? pos : Added(it);
    }
    // Below the last line of level - 1 before `pos`.
    const auto& all = Flat();
    const int end = (pos < 0 || pos > (int)all.size()) ? (int)all.size() : pos;
    QTreeWidgetItem* parent = nullptr;
    if (end == (int)all.size()) {
      const auto last = lastOfLevel.find(level - 1);
      if (last != lastOfLevel.end()) parent = last->second;
    } else {
      for (int i = end - 1; i >= 0 && !parent; --i)
        if (all[size_t(i)]->data(0, LevelRole).toInt() == level - 1) parent = all[size_t(i)];
    }
    if (!parent) t->addTopLevelItem(it);
    else parent->addChild(it);
    return Added(it);
  }
  void RemoveItem(int i) override {
    delete Item(i);
    flatValid = false;
  }
  void ClearItems() override {
    t->clear();
    flatValid = false;
  }
  int CountItems() override { return kind == KindListIcon ? t->topLevelItemCount() : (int)Flat().size(); }
  void SetItemText(int i, const std::string& s, int col) override {
    if (QTreeWidgetItem* it = Item(i)) it->setText(col, Q(s));
  }
  std::string GetItemText(int i, int col) override {
    QTreeWidgetItem* it = Item(i);
    return it ? S(it->text(col)) : std::string();
  }
  void SetItemData(int i, int64_t d) override { if (QTreeWidgetItem* it = Item(i)) it->setData(0, DataRole, (qlonglong)d); }
  int64_t GetItemData(int i) override { QTreeWidgetItem* it = Item(i); return it ? it->data(0, DataRole).toLongLong() : 0; }
  void SetItemState(int i, int s) override {
    if (QTreeWidgetItem* it = Item(i)) {
      it->setSelected(s & 1);
      if (kind == KindTree) it->setExpanded(s & 2);
    }
  }
  int GetItemState(int i) override {
    QTreeWidgetItem* it = Item(i);
    return it ? (it->isSelected() ? 1 : 0) | (it->isExpanded() ? 2 : 0) : 0;
  }
  void SetState(int s) override {
    QTreeWidgetItem* it = Item(s);
    t->setCurrentItem(it);
    if (!it) t->clearSelection();
  }
  int GetState() override { return t->currentItem() && t->currentItem()->isSelected() ? IndexOf(t->currentItem()) : -1; }
  std::string GetText() override { return t->currentItem() ? S(t->currentItem()->text(0)) : std::string(); }
  void SetItemColor(int i, int which, int colour, int column) override {
    QTreeWidgetItem* it = Item(i);
    if (!it) return;
    QBrush b = colour < 0 ? QBrush() : QBrush(Colour(colour));
    for (int c = 0; c < t->columnCount(); ++c) {
      if (column >= 0 && c != column) continue;
      if (which == ColorFront) it->setForeground(c, b);
      if (which == ColorBack) it->setBackground(c, b);
    }
  }
  void SetItemImage(int i, int image) override { if (QTreeWidgetItem* it = Item(i)) it->setIcon(0, QIcon(Pixmap(image))); }
};

struct EditorG : Gadget {
  QTextEdit* e = nullptr;
  void SetText(const std::string& s) override { e->setPlainText(Q(s)); }
  std::string GetText() override { return S(e->toPlainText()); }
  int AddItem(int pos, const std::string& s, int) override {
    QTextDocument* d = e->document();
    if (pos < 0 || pos >= d->blockCount()) {
      e->append(Q(s));
      return d->blockCount() - 1;
    }
    QTextCursor c(d->findBlockByNumber(pos));
    c.insertText(Q(s) + "\n");
    return pos;
  }
  void ClearItems() override { e->clear(); }
  int CountItems() override { return e->document()->blockCount(); }
  std::string GetItemText(int i, int) override { return S(e->document()->findBlockByNumber(i).text()); }
  void SetAttribute(int a, int v) override { if (a == AttrMaximum) e->setReadOnly(v != 0); }
};

template <class G>
G* MakeTree(int kind, int flags) {
  auto* g = new G;
  g->kind = kind;
  auto* t = new QTreeWidget;
  g->t = t;
  g->widget = t;
  t->setRootIsDecorated(kind == KindTree);
  t->setSelectionMode((flags & ListMultiSelect) ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setUniformRowHeights(true);
  return g;
}

// Grid lines under and right of every cell, drawn over the cell's own background (a style sheet
// rule for the items would replace the cells' colours). The lines lie outside the room the
// cell's text takes, and a line is that much higher: they never cover the text's lowest pixels
// (an underscore).
class GridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(1, 1);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem text(option);
    text.rect.adjust(0, 0, -1, -1);
    QStyledItemDelegate::paint(p, text, index);
    p->save();
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    const QRect& r = option.rect;
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
    p->restore();
  }
};

void WireItemView(QAbstractItemView* v, int n) {
  QObject::connect(v, &QAbstractItemView::clicked, [n] { EnqueueGadget(n, TypeLeftClick); });
  QObject::connect(v, &QAbstractItemView::doubleClicked, [n] { EnqueueGadget(n, TypeLeftDoubleClick); });
  v->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(v, &QWidget::customContextMenuRequested, [n](const QPoint&) { EnqueueGadget(n, TypeRightClick); });
}
}  // namespace

int ListViewGadget(int gadget, int x, int y, int w, int h, int flags) {
  auto* g = new ListViewG;
  g->kind = KindListView;
  g->l = new QListWidget;
  g->l->setSelectionMode((flags & ListMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
  g->widget = g->l;
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  WireItemView(g->l, n);
  QObject::connect(g->l, &QListWidget::itemSelectionChanged, [n] { EnqueueGadget(n, TypeChange); });
  return n;
}

int ListIconGadget(int gadget, int x, int y, int w, int h, const std::string& firstTitle,
                   int firstWidth, int flags) {
  auto* g = MakeTree<TreeG>(KindListIcon, flags);
  g->t->setHeaderLabels({Q(firstTitle)});
  g->t->setColumnWidth(0, firstWidth);
  g->t->setHeaderHidden(flags & ListNoHeader);
  g->t->setAlternatingRowColors(false);
  if (flags & ListGridLines) g->t->setItemDelegate(new GridDelegate(g->t));
  // Disabled means display only: the cells keep their colours and their text stays readable.
  QPalette pal = g->t->palette();
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base})
    pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
  g->t->setPalette(pal);
  g->t->header()->setPalette(pal);
  // Narrow columns keep their titles: the sections take little padding.
  g->t->header()->setStyleSheet("QHeaderView::section { padding: 1px 2px; }");
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  WireItemView(g->t, n);
  QObject::connect(g->t, &QTreeWidget::itemSelectionChanged, [n] { EnqueueGadget(n, TypeChange); });
  return n;
}

int TreeGadget(int gadget, int x, int y, int w, int h, int flags) {
  auto* g = MakeTree<TreeG>(KindTree, flags);
  g->t->setHeaderHidden(true);
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  WireItemView(g->t, n);
  QObject::connect(g->t, &QTreeWidget::itemSelectionChanged, [n] { EnqueueGadget(n, TypeChange); });
  return n;
}

int AddTreeItem(int gadget, int position, const std::string& text, int level) {
  auto* g = static_cast<TreeG*>(FindGadgetOfKind(gadget, KindTree));
  if (!g) return -1;
  Quiet q;
  return g->AddLevel(position, text, -1, level);
}

void ExpandTreeItems(int gadget) {
  auto* g = static_cast<TreeG*>(FindGadgetOfKind(gadget, KindTree));
  if (!g) return;
  Quiet q;
  g->t->expandAll();
}

int GetTreeItemLevel(int gadget, int item) {
  auto* g = static_cast<TreeG*>(FindGadgetOfKind(gadget, KindTree));
  QTreeWidgetItem* it = g ? g->Item(item) : nullptr;
  return it ? it->data(0, LevelRole).toInt() : 0;
}

void AddGadgetColumn(int gadget, int position, const std::string& title, int width, int alignment) {
  auto* g = static_cast<TreeG*>(FindGadgetOfKind(gadget, KindListIcon));
  if (!g) return;
  QTreeWidgetItem* h = g->t->headerItem();
  int count = g->t->columnCount();
  if (position < 0 || position > count) position = count;
  QStringList titles;
  for (int c = 0; c < count; ++c) titles << h->text(c);
  titles.insert(position, Q(title));
  g->t->setColumnCount(count + 1);
  g->t->setHeaderLabels(titles);
  g->t->setColumnWidth(position, width);
  g->columnAlign.resize(size_t(count), ColumnLeft);
  g->columnAlign.insert(g->columnAlign.begin() + position, alignment == ColumnRight ? ColumnRight : ColumnLeft);
  for (size_t c = 0; c < g->columnAlign.size(); ++c)
    h->setTextAlignment(int(c), (g->columnAlign[c] == ColumnRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void SetGadgetColumnWidth(int gadget, int column, int width) {
  auto* g = static_cast<TreeG*>(FindGadgetOfKind(gadget, KindListIcon));
  if (g) g->t->setColumnWidth(column, width);
}

int EditorGadget(int gadget, int x, int y, int w, int h, int flags) {
  auto* g = new EditorG;
  g->kind = KindEditor;
  g->e = new QTextEdit;
  g->e->setAcceptRichText(false);
  g->e->setReadOnly(flags & EditorReadOnly);
  g->e->setLineWrapMode((flags & EditorWordWrap) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  g->widget = g->e;
  int n = Register(gadget, g, x, y, w, h);
  if (n >= 0) QObject::connect(g->e, &QTextEdit::textChanged, [n] { EnqueueGadget(n, TypeChange); });
  return n;
}

void EditorSelectLines(int gadget, int line1, int column1, int line2, int column2) {
  auto* g = static_cast<EditorG*>(FindGadgetOfKind(gadget, KindEditor));
  if (!g) return;
  QTextDocument* d = g->e->document();
  QTextBlock b1 = d->findBlockByNumber(std::max(0, line1));
  QTextBlock b2 = line2 < 0 ? d->lastBlock() : d->findBlockByNumber(line2);
  if (!b1.isValid() || !b2.isValid()) return;
  int start = b1.position() + std::max(0, column1 - 1);
  int end = column2 < 0 ? b2.position() + b2.length() - 1 : b2.position() + column2 - 1;
  QTextCursor c(d);
  c.setPosition(std::clamp(start, 0, d->characterCount() - 1));
  c.setPosition(std::clamp(end, 0, d->characterCount() - 1), QTextCursor::KeepAnchor);
  g->e->setTextCursor(c);
}

void EditorAddLines(int gadget, const std::vector<EditorLine>& lines) {
  auto* g = static_cast<EditorG*>(FindGadgetOfKind(gadget, KindEditor));
  if (!g || lines.empty()) return;
  Quiet q;
  QTextDocument* d = g->e->document();
  bool first = d->isEmpty();
  const bool wasEmpty = first;
  // Without a page the lines are not laid out as they come; given back its page, an
  // empty document filled at once is laid out as a whole, which the editor does for what
  // it shows first and for the rest a piece at a time (a long text otherwise takes a
  // noticeable moment). Lines added to a text are laid out as they come, as before.
  const QSizeF page = d->pageSize();
  if (wasEmpty) d->setPageSize(QSizeF(0, 0));
  QTextCursor c(d);
  c.movePosition(QTextCursor::End);
  c.beginEditBlock();
  for (const EditorLine& line : lines) {
    if (!first) c.insertBlock();
    first = false;
    QTextCharFormat f;
    f.setForeground(Colour(line.colour));
    c.insertText(Q(line.text), f);
  }
  c.endEditBlock();
  // A text that was empty keeps its caret at its start, where the editor shows it.
  if (wasEmpty) {
    g->e->setTextCursor(QTextCursor(d));
    d->setPageSize(page);
  }
}

void EditorSetTopLine(int gadget, int line) {
  auto* g = static_cast<EditorG*>(FindGadgetOfKind(gadget, KindEditor));
  if (!g) return;
  QTextDocument* d = g->e->document();
  QTextBlock b = d->findBlockByNumber(line);
  if (!b.isValid()) return;
  Quiet q;
  // Placing the caret makes the editor lay out the text up to it: only when it moves.
  const QTextCursor shown = g->e->textCursor();
  if (shown.position() != b.position() || shown.hasSelection()) g->e->setTextCursor(QTextCursor(b));
  QScrollBar* bar = g->e->verticalScrollBar();
  // The first line is the top of any layout: no need to lay out a long text first.
  if (line == 0) {
    bar->setValue(0);
    return;
  }
  // The layout reaches the line first, so the scroll range holds it.
  const qreal top = d->documentLayout()->blockBoundingRect(b).top();
  d->documentLayout()->documentSize();
  bar->setValue(int(top));
}

int EditorTopLine(int gadget) {
  auto* g = static_cast<EditorG*>(FindGadgetOfKind(gadget, KindEditor));
  if (!g) return -1;
  // A point inside the first shown line, below the text's top margin: a point within
  // the margin finds no line of a text that is laid out a piece at a time.
  const int margin = int(g->e->document()->documentMargin());
  const int y = std::max(1, margin + 1 - g->e->verticalScrollBar()->value());
  return g->e->cursorForPosition(QPoint(1, y)).blockNumber();
}

void EditorSelectionColor(int gadget, int colour) {
  auto* g = static_cast<EditorG*>(FindGadgetOfKind(gadget, KindEditor));
  if (!g) return;
  Quiet q;
  QTextCharFormat f;
  f.setForeground(Colour(colour));
  g->e->textCursor().mergeCharFormat(f);
}

}  // namespace gui
