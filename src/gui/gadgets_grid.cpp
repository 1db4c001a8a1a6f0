// Grids: text cells in rows under titled columns, on a table widget. Only the
// columns made editable take the user's edits; nothing here queues an event.
#include <algorithm>

#include <QHeaderView>
#include <QPixmap>
#include <QStyle>
#include <QTableWidget>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

// Settings for one column that Cell applies to each item it makes for that column, so cells added
// later look like the ones already there.
struct Column {
  int alignment = GridLeft;
  bool editable = false;
  int background = -1;
  int front = -1;       // text colour of its cells (-1: the default)
  int sort = GridSortNone;
};

// The table, with its edit state in reach.
struct GridTable : QTableWidget {
  // True only while a cell editor is open; EndGridEdit does nothing otherwise.
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

// Holds one Column per table column, in the same order, because Cell indexes columns by the
// table's column number. sortedColumn and descending keep the last header sort, so a second click
// on the same header can reverse it.
struct GridG : Gadget {
  GridTable* t = nullptr;
  std::vector<Column> columns;
  // Set once the header's click signal is connected, so later SetGridColumnSort calls don't
  // connect it again.
  bool sortHooked = false;
  int sortedColumn = -1;
  bool descending = false;

  bool ValidRow(int r) { return r >= 0 && r < t->rowCount(); }
  bool ValidCell(int r, int c) { return ValidRow(r) && c >= 0 && c < t->columnCount(); }

  // The column must be below columns.size(); callers pass only numbers below the table's column
  // count.
  QTableWidgetItem* Cell(int column, const QString& text) {
    auto* it = new QTableWidgetItem(text);
    const Column& c = columns[size_t(column)];
    Qt::Alignment a = c.alignment == GridCenter ? Qt::AlignHCenter
                      : c.alignment == GridRight ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    it->setTextAlignment(a | Qt::AlignVCenter);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (c.editable) f |= Qt::ItemIsEditable;
    it->setFlags(f);
    if (c.background >= 0) it->setBackground(Colour(c.background));
    if (c.front >= 0) it->setForeground(Colour(c.front));
    return it;
  }

  // A position out of range appends the row. Missing texts become empty cells and extra texts are
  // dropped: with 3 columns and {"a","b"}, the third cell is empty; with pos 10 in a 4-row table,
  // the row goes to index 4.
  int AddCells(int pos, const QStringList& cells) {
    if (pos < 0 || pos > t->rowCount()) pos = t->rowCount();
    t->insertRow(pos);
    for (int c = 0; c < t->columnCount(); ++c)
      t->setItem(pos, c, Cell(c, c < cells.size() ? cells[c] : QString()));
    return pos;
  }

  // Each line of the text fills one column, so "x\ny" sets columns 0 and 1; the image argument is
  // ignored.
  int AddItem(int pos, const std::string& text, int) override { return AddCells(pos, Q(text).split('\n')); }
  void RemoveItem(int r) override { if (ValidRow(r)) t->removeRow(r); }
  void ClearItems() override { t->setRowCount(0); }
  int CountItems() override { return t->rowCount(); }
  void SetItemText(int r, const std::string& text, int c) override {
    if (ValidCell(r, c)) t->item(r, c)->setText(Q(text));
  }
  std::string GetItemText(int r, int c) override {
    return ValidCell(r, c) && t->item(r, c) ? S(t->item(r, c)->text()) : std::string();
  }
  // A row out of range sets the current cell to (-1, 0), which leaves no current cell; a valid row
  // always puts the current cell in column 0.
  void SetState(int r) override { t->setCurrentCell(ValidRow(r) ? r : -1, 0); }
  // Text (front) or background colour of one cell, or of the whole row (column -1).
  void SetItemColor(int r, int which, int colour, int column) override {
    if (!ValidRow(r)) return;
    // A negative colour gives an empty brush, which puts the cell back to the view's default
    // colour.
    const QBrush b = colour < 0 ? QBrush() : QBrush(Colour(colour));
    for (int c = 0; c < t->columnCount(); ++c) {
      // With column -1 every cell of the row is changed; cells that have no item are skipped.
      if ((column >= 0 && c != column) || !t->item(r, c)) continue;
      if (which == ColorFront) t->item(r, c)->setForeground(b);
      if (which == ColorBack) t->item(r, c)->setBackground(b);
    }
  }
  // Returns -1 when there is no current row.
  int GetState() override { return t->currentRow(); }
};

// Callers treat a null result as "no grid with that number" and return without doing anything.
GridG* FindGrid(int gadget) { return static_cast<GridG*>(FindGadgetOfKind(gadget, KindGrid)); }

}  // namespace

int GridGadget(int gadget, int x, int y, int w, int h, int flags) {
  auto* g = new GridG;
  g->kind = KindGrid;
  g->t = new GridTable;
  // The table starts with no columns; AddGridColumn adds them one by one.
  g->t->setColumnCount(0);
  g->t->verticalHeader()->hide();
  // Rows keep a fixed height, and a minimum of 1 lets SetGridRowHeight set very small heights.
  g->t->verticalHeader()->setMinimumSectionSize(1);
  g->t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->t->horizontalHeader()->setStretchLastSection(false);
  g->t->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing on a cell opens its editor, but only items that Cell marked editable accept it.
  g->t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  g->t->setWordWrap(true);
  // A cell shows as many of its lines as the row height takes, none cut to "...".
  g->t->setTextElideMode(Qt::ElideNone);
  g->widget = g->t;
  const int n = Register(gadget, g, x, y, w, h);
  // Clicks are reported only when the flag is given and registration worked; the lambda captures
  // the number, not the gadget.
  if (n >= 0 && (flags & GridClickEvent))
    QObject::connect(g->t, &QTableWidget::cellClicked, [n](int, int) { EnqueueGadget(n, TypeLeftClick); });
  return n;
}

void AddGridColumn(int gadget, const std::string& title, int width, int alignment, bool editable,
                   int background) {
  GridG* g = FindGrid(gadget);
  if (!g) return;
  Quiet q;
  const int c = g->t->columnCount();
  // The brace list sets only alignment, editable and background, so a new column starts with the
  // default text colour and no sorting until SetGridColumnColor or SetGridColumnSort changes them.
  g->columns.push_back({alignment, editable, background});
  g->t->setColumnCount(c + 1);
  g->t->setHorizontalHeaderItem(c, new QTableWidgetItem(Q(title)));
  g->t->setColumnWidth(c, width);
  // Rows that already exist get an empty item in the new column, so every cell has an item.
  for (int r = 0; r < g->t->rowCount(); ++r) g->t->setItem(r, c, g->Cell(c, QString()));
}

int AddGridRowCells(int gadget, const std::vector<std::string>& cells) {
  GridG* g = FindGrid(gadget);
  if (!g) return -1;
  Quiet q;
  QStringList list;
  for (const std::string& c : cells) list << Q(c);
  // Passing -1 appends the row after the last one.
  return g->AddCells(-1, list);
}

void SetGridCellImage(int gadget, int row, int column, int image) {
  GridG* g = FindGrid(gadget);
  if (!g || !g->ValidCell(row, column) || !g->t->item(row, column)) return;
  Quiet q;
  // A pixmap (not an icon) is drawn at its own size, whatever the view's icon size.
  g->t->item(row, column)->setData(Qt::DecorationRole, image >= 0 ? QVariant(Pixmap(image)) : QVariant());
  if (image < 0) return;
  // The picture shows whole: its cell gives room for the margin drawn on each side of it and
  // for the grid line at the cell's right and bottom edge.
  const QPixmap picture = Pixmap(image);
  // Example: a picture 32 pixels wide, a focus margin of 2 (so margin 3) and the grid shown need a
  // column at least 32 + 6 + 1 = 39 wide.
  const int margin = g->t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g->t) + 1;
  const int grid = g->t->showGrid() ? 1 : 0;
  // Column width and row height only grow here and never shrink.
  if (g->t->columnWidth(column) < picture.width() + 2 * margin + grid)
    g->t->setColumnWidth(column, picture.width() + 2 * margin + grid);
  if (g->t->rowHeight(row) < picture.height() + grid) g->t->setRowHeight(row, picture.height() + grid);
}

void SetGridRowHeight(int gadget, int height) {
  if (GridG* g = FindGrid(gadget)) g->t->verticalHeader()->setDefaultSectionSize(height);
}

void SetGridRedraw(int gadget, bool on) {
  // Turning updates off stops repainting during many changes; the table doesn't repaint until it
  // is turned on again.
  if (GridG* g = FindGrid(gadget)) g->t->setUpdatesEnabled(on);
}

void HideGridColumn(int gadget, int column, bool hide) {
  if (GridG* g = FindGrid(gadget)) g->t->setColumnHidden(column, hide);
}

void EndGridEdit(int gadget) {
  GridG* g = FindGrid(gadget);
  if (!g || !g->t->Editing()) return;
  Quiet q;
  // Moving the current cell away commits the open editor and closes it.
  const QModelIndex current = g->t->currentIndex();
  // Clearing the current index closes the editor. Setting the index back with NoUpdate makes the
  // same cell current again without changing the selection.
  g->t->setCurrentIndex(QModelIndex());
  g->t->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

namespace {

// Rows reordered by one column's cells, whole rows moving with their pictures and
// colours; the current row stays with its row. Toolkit-internal, like a list's own
// sorting: it queues no event.
void SortGrid(GridG* g, int column) {
  QTableWidget* t = g->t;
  // A header click on a column whose sort is GridSortNone, or outside the columns, does nothing.
  if (column < 0 || column >= int(g->columns.size()) || g->columns[size_t(column)].sort == GridSortNone) return;
  // A second click on the same column reverses the order; clicking a different column starts
  // ascending.
  g->descending = g->sortedColumn == column ? !g->descending : false;
  g->sortedColumn = column;
  const bool numeric = g->columns[size_t(column)].sort == GridSortNumber;
  const int rows = t->rowCount(), cols = t->columnCount();
  const int current = t->currentRow();
  std::vector<std::vector<QTableWidgetItem*>> items(static_cast<size_t>(rows));
  std::vector<int> order(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    order[size_t(r)] = r;
    // takeItem detaches each item without deleting it, so it can be put back at its new row with
    // its colours and picture.
    for (int c = 0; c < cols; ++c) items[size_t(r)].push_back(t->takeItem(r, c));
  }
  auto text = [&](int r) {
    QTableWidgetItem* it = items[size_t(r)][size_t(column)];
    return it ? it->text() : QString();
  };
  // A stable sort keeps rows with equal keys in the order they had before.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    int cmp;
    if (numeric) {
      // Text that is not a number reads as 0: "abc" sorts together with "0", and " 12" counts as
      // 12 after trimming.
      const qlonglong x = text(a).trimmed().toLongLong(), y = text(b).trimmed().toLongLong();
      cmp = x < y ? -1 : x > y ? 1 : 0;
    } else {
      cmp = QString::compare(text(a), text(b), Qt::CaseInsensitive);
    }
    // Descending order only flips the comparison, so equal rows still keep their earlier order.
    return g->descending ? cmp > 0 : cmp < 0;
  });
  int newCurrent = -1;
  for (int r = 0; r < rows; ++r) {
    const int from = order[size_t(r)];
    // Example: if the current row 2 sorts to the top, newCurrent becomes 0.
    if (from == current) newCurrent = r;
    for (int c = 0; c < cols; ++c) t->setItem(r, c, items[size_t(from)][size_t(c)]);
  }
  // A current column of -1 is clamped to 0.
  if (newCurrent >= 0) t->setCurrentCell(newCurrent, std::max(0, t->currentColumn()));
}

}  // namespace

void SetGridColumnSort(int gadget, int column, int kind) {
  GridG* g = FindGrid(gadget);
  if (!g || column < 0 || column >= int(g->columns.size())) return;
  g->columns[size_t(column)].sort = kind;
  // The sort kind is stored on every call, but the header is connected only on the first.
  if (g->sortHooked) return;
  g->sortHooked = true;
  g->t->horizontalHeader()->setSectionsClickable(true);
  // The click handler looks up the grid by its number on each click, so a grid that no longer
  // exists is never used.
  const int n = g->number;
  QObject::connect(g->t->horizontalHeader(), &QHeaderView::sectionClicked, [n](int section) {
    if (GridG* grid = FindGrid(n)) SortGrid(grid, section);
  });
}

void SetGridColumnColor(int gadget, int column, int colour) {
  GridG* g = FindGrid(gadget);
  if (!g || column < 0 || column >= int(g->columns.size())) return;
  // The stored colour applies to cells made later; the loop recolours the cells that exist now,
  // and a negative colour resets them to the default.
  g->columns[size_t(column)].front = colour;
  for (int r = 0; r < g->t->rowCount(); ++r)
    if (QTableWidgetItem* it = g->t->item(r, column)) it->setForeground(colour < 0 ? QBrush() : QBrush(Colour(colour)));
}

}  // namespace gui
