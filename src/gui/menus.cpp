// Menu bars, pop-up menus and keyboard shortcuts; choosing queues a Menu event by item number.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

#include "gui/internal.h"
#include "gui/keys_qt.h"

namespace gui {
using namespace detail;
namespace {
// A record holds either a bar (made by CreateMenu) or a pop-up (made by CreatePopupMenu), never
// both.
struct MenuRec {
  int window = -1;              // menu bar: its window; pop-up: the window it was shown for
  // QPointer becomes null if the window deletes the bar, so later checks of bar do not touch a
  // deleted widget.
  QPointer<QMenuBar> bar;
  QMenu* popup = nullptr;
  std::vector<QMenu*> menus;    // every QMenu of it (titles, sub-menus)
  // A multimap lets one item number be added twice, but Action finds just one of those actions, so
  // the state and text setters change only that one.
  std::multimap<int, QAction*> items;
  // Taken before the bar is added, so FitBar can grow the window by exactly the bar's height.
  QSize inner;                  // menu bar: the window's inner size without it
  bool fixed = false;
};
std::map<int, std::unique_ptr<MenuRec>> g_menus;
// Together with g_stack this is the building context: -1 means MenuTitle, MenuItem and OpenSubMenu
// do nothing.
int g_building = -1;                 // menu that MenuTitle/MenuItem add to
std::vector<QMenu*> g_stack;         // title or sub-menus being filled

MenuRec* Find(int menu) {
  auto it = g_menus.find(menu);
  return it == g_menus.end() ? nullptr : it->second.get();
}

QAction* Action(MenuRec* m, int item) {
  auto it = m->items.find(item);
  return it == m->items.end() ? nullptr : it->second;
}

// The stack holds only QMenu pointers, which is why callers can static_cast the result.
QWidget* Target() {
  if (!g_stack.empty()) return g_stack.back();
  return nullptr;
}

// Any takes a free number; an existing number is freed first, so one number never has two records.
// The stack is cleared, so nothing is added until a title or pop-up is pushed.
int NewMenu(int menu) {
  if (menu == Any) menu = FreeNumber(g_menus);
  if (Find(menu)) {
    Log("gui: menu " + std::to_string(menu) + " replaced");
    FreeMenu(menu);
  }
  g_menus[menu] = std::make_unique<MenuRec>();
  g_building = menu;
  g_stack.clear();
  return menu;
}
}  // namespace

namespace detail {
// FreeMenu erases the entry, so the loop ends.
void FreeAllMenus() {
  while (!g_menus.empty()) FreeMenu(g_menus.begin()->first);
}
// The numbers are gathered first because FreeMenu erases from g_menus, which would break the
// loop's iterator. Pop-ups shown for the window are kept.
void FreeMenusOfWindow(int window) {
  std::vector<int> numbers;
  for (auto& [n, m] : g_menus)
    if (m->bar && m->window == window) numbers.push_back(n);
  for (int n : numbers) FreeMenu(n);
}
QMenu* PopupMenuWidget(int menu) {
  MenuRec* m = Find(menu);
  return m ? m->popup : nullptr;
}
QAction* FindMenuAction(int menu, int item) {
  MenuRec* m = Find(menu);
  return m ? Action(m, item) : nullptr;
}
QMenuBar* MenuBarOf(int menu) {
  MenuRec* m = Find(menu);
  return m ? m->bar : nullptr;
}
int WindowMenu(int window) {
  for (auto& [n, m] : g_menus)
    if (m->bar && m->window == window) return n;
  return -1;
}
}  // namespace detail

// An unknown window gives -1, and a window's earlier bars are freed first. The bar is not sized
// here: FitBar runs on the first title.
int CreateMenu(int menu, int window) {
  WindowRec* w = FindWindow(window);
  if (!w) return -1;
  FreeMenusOfWindow(window);
  menu = NewMenu(menu);
  MenuRec* m = Find(menu);
  m->window = window;
  QSize inner = w->client->size();
  bool fixed = w->frame->minimumSize() == w->frame->maximumSize();
  m->bar = new QMenuBar;
  // Keeps the bar inside the window instead of a desktop-wide menu bar.
  m->bar->setNativeMenuBar(false);
  w->frame->setMenuBar(m->bar);
  w->menu = menu;
  m->inner = inner;
  m->fixed = fixed;
  return menu;
}

// The inner area keeps the size it had without the bar: the window grows by the bar.
static void FitBar(MenuRec* m) {
  WindowRec* w = FindWindow(m->window);
  if (!w || !m->bar) return;
  // An inner area of 400x300 and a bar hint of 24 give a 400x324 frame; a fixed window needs
  // setFixedSize because resize cannot pass its equal minimum and maximum.
  QSize outer(m->inner.width(), m->inner.height() + m->bar->sizeHint().height());
  if (m->fixed) w->frame->setFixedSize(outer);
  else w->frame->resize(outer);
}

int CreatePopupMenu(int menu) {
  menu = NewMenu(menu);
  MenuRec* m = Find(menu);
  m->popup = new QMenu;
  m->menus.push_back(m->popup);
  g_stack.push_back(m->popup);
  return menu;
}

// Resetting the stack to the new title closes any sub-menus left open. The bar is fitted only at
// the first title, when it first gets its height.
void MenuTitle(const std::string& text) {
  MenuRec* m = Find(g_building);
  if (!m || !m->bar) return;
  QMenu* title = m->bar->addMenu(Q(text));
  m->menus.push_back(title);
  g_stack.assign(1, title);
  if (m->menus.size() == 1) FitBar(m);
}

void MenuItem(int item, const std::string& text, int image) {
  MenuRec* m = Find(g_building);
  auto* target = static_cast<QMenu*>(Target());
  if (!m || !target) return;
  QAction* a = target->addAction(Q(text));
  if (image >= 0) a->setIcon(QIcon(Pixmap(image)));
  a->setIconVisibleInMenu(true);
  int menu = g_building;
  // The menu number is looked up at trigger time, so a menu freed by then posts window -1.
  QObject::connect(a, &QAction::triggered, [menu, item] {
    MenuRec* r = Find(menu);
    PostInputMenuEvent(r ? r->window : -1, item);
  });
  m->items.insert({item, a});
}

// This adds a separator line to the current menu, not a bar.
void MenuBar() {
  if (auto* target = static_cast<QMenu*>(Target())) target->addSeparator();
}

void OpenSubMenu(const std::string& text, int image) {
  MenuRec* m = Find(g_building);
  auto* target = static_cast<QMenu*>(Target());
  if (!m || !target) return;
  QMenu* sub = target->addMenu(Q(text));
  if (image >= 0) sub->setIcon(QIcon(Pixmap(image)));
  m->menus.push_back(sub);
  g_stack.push_back(sub);
}

// The bottom entry (the title or pop-up) is never popped.
void CloseSubMenu() {
  if (g_stack.size() > 1) g_stack.pop_back();
}

void FreeMenu(int menu) {
  auto it = g_menus.find(menu);
  if (it == g_menus.end()) return;
  // The record leaves the map before it is torn down.
  std::unique_ptr<MenuRec> m = std::move(it->second);
  g_menus.erase(it);
  if (g_building == menu) {
    g_building = -1;
    g_stack.clear();
  }
  if (m->bar) {
    WindowRec* w = FindWindow(m->window);
    if (w && w->frame->menuWidget() == m->bar) {
      QSize inner = w->client->size();
      // The window then shrinks back to its current inner size, the reverse of FitBar.
      w->frame->setMenuWidget(nullptr);   // the window deletes its old bar itself
      w->menu = -1;
      bool fixed = w->frame->minimumSize() == w->frame->maximumSize();
      if (fixed) w->frame->setFixedSize(inner);
      else w->frame->resize(inner);
    } else {
      // This is reached when the bar is not the window's current menu widget.
      delete m->bar.data();
    }
  }
  delete m->popup;
}

bool IsMenu(int menu) { return Find(menu) != nullptr; }

void SetMenuItemState(int menu, int item, int checked) {
  if (QAction* a = FindMenuAction(menu, item)) {
    // An item becomes checkable at its first set; any nonzero value checks it.
    a->setCheckable(true);
    a->setChecked(checked != 0);
  }
}
int GetMenuItemState(int menu, int item) {
  QAction* a = FindMenuAction(menu, item);
  return a && a->isChecked() ? 1 : 0;
}
void DisableMenuItem(int menu, int item, bool disable) {
  if (QAction* a = FindMenuAction(menu, item)) a->setEnabled(!disable);
}
bool IsMenuItemDisabled(int menu, int item) {
  QAction* a = FindMenuAction(menu, item);
  return a && !a->isEnabled();
}
void SetMenuItemText(int menu, int item, const std::string& text) {
  if (QAction* a = FindMenuAction(menu, item)) a->setText(Q(text));
}
std::string GetMenuItemText(int menu, int item) {
  QAction* a = FindMenuAction(menu, item);
  return a ? S(a->text()) : std::string();
}

void DisplayPopupMenu(int menu, int window, int x, int y) {
  MenuRec* m = Find(menu);
  if (!m || !m->popup) return;
  m->window = window;
  // A negative x or y opens the menu at the mouse pointer.
  QPoint at = (x < 0 || y < 0) ? QCursor::pos() : QPoint(x, y);
  m->popup->popup(at);
}

void AddKeyboardShortcut(int window, int key, int item, bool repeats) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  // An existing shortcut with the same key and modifiers is replaced.
  RemoveKeyboardShortcut(window, key);
  auto* s = new QShortcut(ToSequence(key), w->frame);
  // The shortcut acts only while its window is active, and it starts disabled while the window is
  // blocked.
  s->setContext(Qt::WindowShortcut);
  s->setAutoRepeat(repeats);
  s->setEnabled(!w->blocked);
  // A key taken by a shortcut never reaches the window: report its key-down here.
  auto fire = [window, item, key] {
    PostKeyDown(window, key & 0x0FFFFFFF, key & (ModShift | ModControl | ModAlt), false);
    PostInputMenuEvent(window, item, key);
  };
  QObject::connect(s, &QShortcut::activated, fire);
  // Ambiguous activation also fires, so two shortcuts with one sequence in a window still reach
  // the program.
  QObject::connect(s, &QShortcut::activatedAmbiguously, fire);
  w->shortcuts[key] = s;
}

void RemoveKeyboardShortcut(int window, int key) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  // Qt 6.4 can crash when a shortcut is deleted right before its window hides: switch it
  // off now and let Qt delete it later.
  auto drop = [](QShortcut* s) {
    s->setEnabled(false);
    s->setKey(QKeySequence());
    s->deleteLater();
  };
  // A key of -1 removes every shortcut of the window.
  if (key == -1) {
    for (auto& [k, s] : w->shortcuts) drop(s);
    w->shortcuts.clear();
    return;
  }
  auto it = w->shortcuts.find(key);
  if (it == w->shortcuts.end()) return;
  drop(it->second);
  w->shortcuts.erase(it);
}

bool HasKeyboardShortcut(int window, int key) {
  WindowRec* w = FindWindow(window);
  return w && w->shortcuts.count(key);
}

}  // namespace gui
