// Combo boxes. Entries whose item data is not 0 (the program uses 1) are headings: drawn
// grey and not choosable; choosing one keeps the last valid selection.
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

constexpr int DataRole = Qt::UserRole + 1;

struct ComboG : Gadget {
  QComboBox* c = nullptr;
  QStandardItemModel* model() { return static_cast<QStandardItemModel*>(c->model()); }
  bool Valid(int i) { return i >= 0 && i < c->count(); }
  void SetText(const std::string& t) override {
    if (c->isEditable()) {
      c->setEditText(Q(t));
      return;
    }
    int i = c->findText(Q(t));
    if (i >= 0) c->setCurrentIndex(i);
  }
  std::string GetText() override { return S(c->currentText()); }
  // An editable box sets its text from the item again, whatever was typed over it.
  void SetState(int s) override {
    const int i = Valid(s) ? s : -1;
    if (i != c->currentIndex() || c->isEditable()) c->setCurrentIndex(i);
  }
  int GetState() override { return c->currentIndex(); }
  int AddItem(int pos, const std::string& t, int image) override {
    if (pos < 0 || pos > c->count()) pos = c->count();
    if (image >= 0) c->insertItem(pos, QIcon(Pixmap(image)), Q(t));
    else c->insertItem(pos, Q(t));
    c->setItemData(pos, QVariant::fromValue<qlonglong>(0), DataRole);
    return pos;
  }
  void RemoveItem(int i) override { if (Valid(i)) c->removeItem(i); }
  void ClearItems() override { c->clear(); }
  int CountItems() override { return c->count(); }
  void SetItemText(int i, const std::string& t, int) override {
    if (!Valid(i)) return;
    const QString text = Q(t);
    if (c->itemText(i) != text) c->setItemText(i, text);
  }
  std::string GetItemText(int i, int) override { return Valid(i) ? S(c->itemText(i)) : std::string(); }
  void SetItemData(int i, int64_t d) override {
    // The flags always follow the data, so the same data again changes nothing.
    if (!Valid(i) || GetItemData(i) == d) return;
    c->setItemData(i, QVariant::fromValue<qlonglong>(d), DataRole);
    if (QStandardItem* it = model()->item(i)) {
      Qt::ItemFlags f = it->flags();
      it->setFlags(d != 0 ? (f & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled))
                          : (f | Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
  }
  int64_t GetItemData(int i) override { return Valid(i) ? c->itemData(i, DataRole).toLongLong() : 0; }
  QWidget* FocusWidget() override { return c; }
  int lastValid = -1;
  int reported = -1;   // selection the program knows of
};

// The box holds exactly these texts (at least one), none of them with a picture.
bool HoldsItems(QComboBox* c, const QStringList& list) {
  if (list.isEmpty() || c->count() != list.size()) return false;
  for (int i = 0; i < list.size(); ++i)
    if (c->itemText(i) != list[i] || c->itemData(i, Qt::DecorationRole).isValid()) return false;
  return true;
}
}  // namespace

int ComboBoxGadget(int gadget, int x, int y, int w, int h, int flags) {
  auto* g = new ComboG;
  g->kind = KindComboBox;
  g->c = new QComboBox(CurrentListParent());
  g->c->setEditable(flags & ComboEditable);
  g->c->setInsertPolicy(QComboBox::NoInsert);
  g->c->setMaxVisibleItems(30);
  g->widget = g->c;
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  QComboBox* c = g->c;
  // Only a user's choice of another normal entry reports; a heading chosen somehow goes back.
  QObject::connect(c, &QComboBox::activated, [g, n](int i) {
    if (g->GetItemData(i) != 0) {
      Quiet q;
      g->c->setCurrentIndex(g->lastValid);
      return;
    }
    if (i == g->reported && !g->c->isEditable()) return;
    g->lastValid = g->reported = i;
    EnqueueGadget(n, TypeChange);
  });
  QObject::connect(c, &QComboBox::currentIndexChanged, [g](int i) {
    if (i >= 0 && g->GetItemData(i) == 0) g->lastValid = i;
    if (IsQuiet()) g->reported = i;   // set by the program: the user has not chosen it
  });
  if (c->isEditable())
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [n] { EnqueueGadget(n, TypeChange); });
  return n;
}

void SetComboItems(int gadget, const std::vector<std::string>& items) {
  auto* g = static_cast<ComboG*>(FindGadgetOfKind(gadget, KindComboBox));
  if (!g) return;
  Quiet q;
  QStringList list;
  list.reserve(qsizetype(items.size()));
  for (const std::string& t : items) list.append(Q(t));
  if (HoldsItems(g->c, list)) {
    // The same items again: only what a refill resets, the heading marks and the choice
    // (the first item, as after a refill).
    for (int i = 0; i < list.size(); ++i) g->SetItemData(i, 0);
    g->SetState(0);
    g->lastValid = g->reported = g->c->currentIndex();
    return;
  }
  // One model reset instead of one insertion per item; the box repaints once.
  g->c->setUpdatesEnabled(false);
  g->c->clear();
  g->c->addItems(list);
  g->c->setUpdatesEnabled(true);
}

}  // namespace gui
