// The gadget table, gadget lists and the calls every gadget kind shares.
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPalette>
#include <QWidget>

#include <unordered_map>

#include "gui/internal.h"

namespace gui {
namespace detail {
namespace {
std::map<int, Gadget*> g_gadgets;
// The number of each gadget's own widget.
std::unordered_map<const QObject*, int> g_numberOfWidget;

struct ListEntry {
  int window = -1;
  int owner = -1;   // container gadget, -1 for the window itself
  int tab = -1;
};
std::vector<ListEntry> g_lists;
std::map<QWidget*, int> g_lastInParent;   // last gadget made in a list parent
}  // namespace

Gadget::~Gadget() = default;

bool Gadget::ColourShown(int which, int colour) const {
  return colour >= 0 && colour == (which == ColorFront ? shownFront : which == ColorBack ? shownBack : -2);
}

void Gadget::NoteColour(int which, int colour) {
  if (colour < 0) {
    shownFront = shownBack = -2;   // the whole palette went back to the default
    return;
  }
  if (which == ColorFront) shownFront = colour;
  if (which == ColorBack) shownBack = colour;
}

void Gadget::SetColor(int which, int colour) {
  if (ColourShown(which, colour)) return;
  colours[which] = colour;
  ApplyPalette(widget, which, colour);
  NoteColour(which, colour);
}
int Gadget::GetColor(int which) {
  auto it = colours.find(which);
  if (it != colours.end()) return it->second;
  QPalette p = widget->palette();
  return Rgb(which == ColorFront ? p.color(widget->foregroundRole()) : p.color(widget->backgroundRole()));
}

void ApplyPalette(QWidget* w, int which, int colour) {
  QPalette p = w->palette();
  if (colour < 0) {
    w->setPalette(QPalette());
    return;
  }
  QColor c = Colour(colour);
  if (which == ColorFront) {
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
  } else if (which == ColorBack) {
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setAutoFillBackground(true);
  } else {
    return;
  }
  w->setPalette(p);
}

Gadget* FindGadget(int gadget) {
  auto it = g_gadgets.find(gadget);
  return it == g_gadgets.end() ? nullptr : it->second;
}

Gadget* FindGadgetOfKind(int gadget, int kind) {
  Gadget* g = FindGadget(gadget);
  return g && g->kind == kind ? g : nullptr;
}

Gadget* GadgetOfWidget(const QObject* o) {
  for (; o; o = o->parent()) {
    auto it = g_numberOfWidget.find(o);
    if (it != g_numberOfWidget.end()) {
      Gadget* g = FindGadget(it->second);
      if (g && g->widget == o) return g;
    }
    if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) return nullptr;
  }
  return nullptr;
}

QWidget* CurrentListParent() {
  if (g_lists.empty()) return nullptr;
  const ListEntry& e = g_lists.back();
  if (e.owner < 0) {
    WindowRec* w = FindWindow(e.window);
    return w ? w->client : nullptr;
  }
  Gadget* g = FindGadget(e.owner);
  return g ? g->ListParent(e.tab) : nullptr;
}

int CurrentListWindow() { return g_lists.empty() ? -1 : g_lists.back().window; }

void PushGadgetList(Gadget* g, int tab) { g_lists.push_back({g->window, g->number, tab}); }

int LastGadgetInList(QWidget* parent) {
  auto it = g_lastInParent.find(parent);
  return it == g_lastInParent.end() ? -1 : it->second;
}

int Register(int number, Gadget* g, int x, int y, int w, int h) {
  QWidget* parent = CurrentListParent();
  if (!parent) {
    Log("gui: gadget " + std::to_string(number) + " made without a gadget list");
    delete g->widget;
    delete g;
    return -1;
  }
  if (number == Any) number = FreeNumber(g_gadgets);
  if (FindGadget(number)) {
    Log("gui: gadget " + std::to_string(number) + " replaced");
    g->widget->setParent(nullptr);   // the freed gadget may be the one it was made in
    FreeGadget(number);
    parent = CurrentListParent();   // the freed gadget may have held the list
    if (!parent) {
      delete g->widget;
      delete g;
      return -1;
    }
  }
  g->number = number;
  g->window = CurrentListWindow();
  NoteGadgetNumber(number, g->window);
  g_numberOfWidget[g->widget] = number;
  // Widgets are made inside their parent where they can be: moving a finished widget
  // there, or giving it the font it would inherit anyway, makes Qt resolve the font of
  // every part of it again, which for thousands of gadgets is most of the start-up.
  if (g->widget->parentWidget() != parent) g->widget->setParent(parent);
  const QFont font = DefaultGadgetFont();
  if (parent->font() != font) g->SetFont(font);
  g->widget->setGeometry(x, y, std::max(0, w), std::max(0, h));
  // A widget inside a parent not shown yet is shown with it (unless hidden first); one
  // added to a shown parent must be shown itself.
  if (parent->isVisible()) g->widget->show();
  g_gadgets[number] = g;
  g_lastInParent[parent] = number;
  return number;
}

void KeepInnerFonts(Gadget* container) {
  if (!container->ListParent(-1) && container->kind != KindPanel) return;
  for (QWidget* w : container->widget->findChildren<QWidget*>())
    if (!w->testAttribute(Qt::WA_SetFont) && g_numberOfWidget.count(w)) w->setFont(w->font());
}

void FreeAllGadgets() {
  // Everything goes at once: a widget inside another gadget's widget goes with it, so only
  // the outermost are deleted. Freeing them one by one would look through every other gadget
  // for each container, and each deletion through every event Qt still holds for any widget:
  // with thousands of gadgets that was most of the time a whole program took to end.
  std::vector<QWidget*> outermost;
  for (auto& [n, g] : g_gadgets) {
    bool inner = false;
    for (QWidget* p = g->widget->parentWidget(); p && !inner; p = p->parentWidget())
      inner = g_numberOfWidget.count(p) > 0;
    if (!inner) outermost.push_back(g->widget);
    delete g;
  }
  g_gadgets.clear();
  g_numberOfWidget.clear();
  g_lastInParent.clear();
  if (!g_lists.empty()) g_lists.resize(1);
  for (QWidget* w : outermost) w->hide();
  QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
  QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
  for (QWidget* w : outermost) delete w;
}

std::vector<Gadget*> GadgetsOfWindow(int window) {
  std::vector<Gadget*> out;
  for (auto& [n, g] : g_gadgets)
    if (g->window == window) out.push_back(g);
  return out;
}

void FreeGadgetsOfWindow(int window) {
  std::vector<int> numbers;
  for (auto& [n, g] : g_gadgets)
    if (g->window == window) numbers.push_back(n);
  for (int n : numbers) FreeGadget(n);
  std::vector<ListEntry> kept;
  for (auto& e : g_lists)
    if (e.window != window) kept.push_back(e);
  g_lists = kept;
}
}  // namespace detail

using namespace detail;

void ResetGadgetListTo(int window) { g_lists.assign(1, ListEntry{window, -1, -1}); }

void UseGadgetList(int window) {
  if (FindWindow(window)) ResetGadgetListTo(window);
}

void OpenGadgetList(int gadget, int tab) {
  Gadget* g = FindGadget(gadget);
  // A panel may be opened before its first tab exists: the tabs added next take the gadgets.
  if (!g || (!g->ListParent(tab) && g->kind != KindPanel)) return;
  PushGadgetList(g, tab);
}

void CloseGadgetList() {
  if (g_lists.size() > 1) g_lists.pop_back();
}

bool IsGadget(int gadget) { return FindGadget(gadget) != nullptr; }

void FreeGadget(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  // Gadgets inside it go first, so no number points at a deleted widget. Only
  // a gadget with a gadget list of its own can hold others.
  std::vector<int> inner;
  if (g->ListParent(-1) || g->kind == KindPanel)
    for (auto& [n, o] : g_gadgets)
      if (o != g && g->widget->isAncestorOf(o->widget)) inner.push_back(n);
  g_gadgets.erase(gadget);
  for (int n : inner) FreeGadget(n);
  std::vector<ListEntry> kept;
  for (auto& e : g_lists)
    if (e.owner != gadget) kept.push_back(e);
  if (kept.empty() && !g_lists.empty()) kept.push_back(g_lists.front());
  g_lists = kept;
  for (auto it = g_lastInParent.begin(); it != g_lastInParent.end();) {
    if (it->second == gadget || it->first == g->widget || g->widget->isAncestorOf(it->first))
      it = g_lastInParent.erase(it);
    else
      ++it;
  }
  QWidget* w = g->widget;
  g_numberOfWidget.erase(w);
  delete g;
  w->hide();
  delete w;
}

int GadgetKind(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->kind : 0; }
int GadgetWindow(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->window : -1; }
int GadgetX(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->widget->x() : 0; }
int GadgetY(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->widget->y() : 0; }
int GadgetScreenX(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->widget->mapToGlobal(QPoint(0, 0)).x() : 0; }
int GadgetScreenY(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->widget->mapToGlobal(QPoint(0, 0)).y() : 0; }
int GadgetWidth(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->widget->width() : 0; }
int GadgetHeight(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->widget->height() : 0; }

void ResizeGadget(int gadget, int x, int y, int width, int height) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  QRect r = g->widget->geometry();
  g->widget->setGeometry(x < 0 ? r.x() : x, y < 0 ? r.y() : y, width < 0 ? r.width() : width,
                         height < 0 ? r.height() : height);
}

void HideGadget(int gadget, bool hide) {
  if (Gadget* g = FindGadget(gadget)) g->widget->setVisible(!hide);
}
bool IsGadgetHidden(int gadget) { Gadget* g = FindGadget(gadget); return g && g->widget->isHidden(); }
bool IsGadgetVisible(int gadget) { Gadget* g = FindGadget(gadget); return g && g->widget->isVisible(); }
void DisableGadget(int gadget, bool disable) {
  if (Gadget* g = FindGadget(gadget)) {
    g->ownDisabled = disable;
    g->widget->setEnabled(!g->ownDisabled && !g->held);
  }
}
void HoldGadget(int gadget, bool hold) {
  if (Gadget* g = FindGadget(gadget)) {
    // A held field gives the focus up to no other gadget: it comes back to it afterwards.
    if (hold && !g->held && (g->focusBeforeHold = g->FocusWidget()->hasFocus())) g->FocusWidget()->clearFocus();
    g->held = hold;
    g->widget->setEnabled(!g->ownDisabled && !g->held);
    // The field the user worked in gets the focus back, unless it went elsewhere meanwhile.
    if (!hold && g->focusBeforeHold) {
      g->focusBeforeHold = false;
      const QWidget* now = QApplication::focusWidget();
      if (g->widget->isEnabled() && (!now || now->window() == g->widget->window()))
        g->FocusWidget()->setFocus(Qt::OtherFocusReason);
    }
    // A picture button drawn disabled turns only a little lighter: held, it is faded until
    // it plainly cannot be used.
    if (g->kind == KindButtonImage) {
      QGraphicsOpacityEffect* faded = nullptr;
      if (hold) {
        faded = new QGraphicsOpacityEffect(g->widget);
        faded->setOpacity(0.3);
      }
      g->widget->setGraphicsEffect(faded);
    }
  }
}
bool IsGadgetDisabled(int gadget) { Gadget* g = FindGadget(gadget); return g && !g->widget->isEnabled(); }

void SetActiveGadget(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  if (WindowRec* w = FindWindow(g->window)) {
    if (!w->frame->isActiveWindow() && w->frame->isVisible()) {
      w->frame->activateWindow();
      QApplication::setActiveWindow(w->frame);
    }
  }
  g->FocusWidget()->setFocus(Qt::OtherFocusReason);
}

int GetActiveGadget() {
  Gadget* g = GadgetOfWidget(QApplication::focusWidget());
  return g ? g->number : -1;
}

void RedrawGadget(int gadget) {
  if (Gadget* g = FindGadget(gadget)) g->widget->update();
}

int GadgetRequiredWidth(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->Required().width() : 0; }
int GadgetRequiredHeight(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->Required().height() : 0; }

void SetGadgetText(int gadget, const std::string& text) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->SetText(text);
}
std::string GetGadgetText(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->GetText() : std::string(); }
void SetGadgetState(int gadget, int state) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->SetState(state);
}
int GetGadgetState(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->GetState() : 0; }
void SetGadgetData(int gadget, int64_t data) { if (Gadget* g = FindGadget(gadget)) g->data = data; }
int64_t GetGadgetData(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->data : 0; }
void SetGadgetAttribute(int gadget, int attribute, int value) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->SetAttribute(attribute, value);
}
int GetGadgetAttribute(int gadget, int attribute) { Gadget* g = FindGadget(gadget); return g ? g->GetAttribute(attribute) : 0; }
void SetGadgetFont(int gadget, int font) { if (Gadget* g = FindGadget(gadget)) g->SetFont(FontOf(font)); }
void SetGadgetColor(int gadget, int which, int colour) { if (Gadget* g = FindGadget(gadget)) g->SetColor(which, colour); }
int GetGadgetColor(int gadget, int which) { Gadget* g = FindGadget(gadget); return g ? g->GetColor(which) : 0; }

int AddGadgetItem(int gadget, int position, const std::string& text, int image) {
  Gadget* g = FindGadget(gadget);
  if (!g) return -1;
  Quiet q;
  return g->AddItem(position, text, image);
}
void RemoveGadgetItem(int gadget, int position) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->RemoveItem(position);
}
void ClearGadgetItems(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->ClearItems();
}
int CountGadgetItems(int gadget) { Gadget* g = FindGadget(gadget); return g ? g->CountItems() : 0; }
void SetGadgetItemText(int gadget, int item, const std::string& text, int column) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->SetItemText(item, text, column);
}
std::string GetGadgetItemText(int gadget, int item, int column) {
  Gadget* g = FindGadget(gadget);
  return g ? g->GetItemText(item, column) : std::string();
}
void SetGadgetItemData(int gadget, int item, int64_t data) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->SetItemData(item, data);
}
int64_t GetGadgetItemData(int gadget, int item) { Gadget* g = FindGadget(gadget); return g ? g->GetItemData(item) : 0; }
void SetGadgetItemState(int gadget, int item, int state) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  Quiet q;
  g->SetItemState(item, state);
}
int GetGadgetItemState(int gadget, int item) { Gadget* g = FindGadget(gadget); return g ? g->GetItemState(item) : 0; }
void SetGadgetItemColor(int gadget, int item, int which, int colour, int column) {
  if (Gadget* g = FindGadget(gadget)) g->SetItemColor(item, which, colour, column);
}
void SetGadgetItemImage(int gadget, int item, int image) {
  if (Gadget* g = FindGadget(gadget)) g->SetItemImage(item, image);
}

void SetRightClickEvent(int gadget, bool on) {
  if (Gadget* g = FindGadget(gadget)) g->rightClickEvent = on;
}

void SetGadgetRightClickEvent(int gadget, int number) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  g->rightClickEvent = true;
  g->rightClickNumber = number;
}

void SetGadgetShortcutsFirst(int gadget, std::vector<int> keys) {
  if (Gadget* g = FindGadget(gadget)) g->keysGiven = std::move(keys);
}

void SetGadgetCursor(int gadget, int cursor) {
  Gadget* g = FindGadget(gadget);
  if (!g) return;
  static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::CrossCursor, Qt::IBeamCursor,
                                           Qt::PointingHandCursor, Qt::WaitCursor,
                                           Qt::SizeHorCursor, Qt::SizeVerCursor};
  g->widget->setCursor(shapes[(cursor >= 0 && cursor <= 6) ? cursor : 0]);
}

void SetBusyCursor(bool on) {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace gui
