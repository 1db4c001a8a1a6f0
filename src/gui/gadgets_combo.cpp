// Combo boxes. Entries whose item data is not 0 (the program uses 1) are headings: drawn
// grey and not choosable; choosing one keeps the last valid selection.
#include <QAbstractListModel>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QStandardItemModel>

#include <vector>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

constexpr int DataRole = Qt::UserRole + 1;

// The entries of a box filled as a whole: text, picture and data each. Qt's standard
// model keeps an object per entry with a table of roles; the pages fill dozens of boxes
// with hundreds of entries, and this plain list takes them in one go. Boxes filled an
// entry at a time keep the standard model: changing the model costs more than a few
// entries.
class ComboModel : public QAbstractListModel {
 public:
  struct Entry {
    QString text;
    QIcon icon;
    qlonglong data = 0;
  };
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : int(entries_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const Entry* e = At(index);
    if (!e) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return e->text;
    if (role == Qt::DecorationRole) return e->icon.isNull() ? QVariant() : QVariant(e->icon);
    if (role == DataRole) return QVariant::fromValue<qlonglong>(e->data);
    return {};
  }
  // Headings (data not 0) can be neither chosen nor selected.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    const Entry* e = At(index);
    if (!e) return Qt::NoItemFlags;
    return e->data != 0 ? Qt::NoItemFlags : Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    Entry* e = const_cast<Entry*>(At(index));
    if (!e) return false;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
      e->text = value.toString();
    } else if (role == Qt::DecorationRole) {
      e->icon = value.value<QIcon>();
    } else if (role == DataRole) {
      e->data = value.toLongLong();
    } else {
      return false;
    }
    emit dataChanged(index, index, {role});
    return true;
  }
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1) return false;
    beginInsertRows(parent, row, row + count - 1);
    entries_.insert(entries_.begin() + row, size_t(count), Entry{});
    endInsertRows();
    return true;
  }
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    entries_.erase(entries_.begin() + row, entries_.begin() + row + count);
    endRemoveRows();
    return true;
  }
  // All entries anew, plain texts with data 0.
  void Replace(const QStringList& texts) {
    beginResetModel();
    entries_.assign(size_t(texts.size()), Entry{});
    for (qsizetype i = 0; i < texts.size(); ++i) entries_[size_t(i)].text = texts[i];
    endResetModel();
  }

 private:
  const Entry* At(const QModelIndex& index) const {
    if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() >= rowCount())
      return nullptr;
    return &entries_[size_t(index.row())];
  }
  std::vector<Entry> entries_;
};

struct ComboG : Gadget {
  QComboBox* c = nullptr;
  ComboModel* model = nullptr;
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
    // Our own model derives the flags from the data.
    auto* standard = qobject_cast<QStandardItemModel*>(c->model());
    if (QStandardItem* it = standard ? standard->item(i) : nullptr) {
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
  if (!g->model) {
    g->model = new ComboModel(g->c);
    g->c->setModel(g->model);
  }
  g->model->Replace(list);
  g->c->setUpdatesEnabled(true);
}

}  // namespace gui
