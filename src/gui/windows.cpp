// Numbered windows: frame, inner area, placement, timers and the desktop.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include "gui/internal.h"

namespace gui {
namespace detail {
namespace {
std::map<int, std::unique_ptr<WindowRec>> g_windows;
int g_currentListWindow = -1;
std::string g_untitled;

QString ShownTitle(const std::string& title) { return Q(title.empty() ? g_untitled : title); }

// A blocked window that the user activates hands the focus on to its newest dialog.
void PassFocusToDialog(int window) {
  WindowRec* w = FindWindow(window);
  if (!w || !w->blocked) return;
  int d = TopDialogOf(window);
  if (d < 0) return;
  WindowRec* dialog = FindWindow(d);
  if (QGuiApplication::platformName() != "offscreen") dialog->frame->raise();
  dialog->frame->activateWindow();
}

// Puts the outer frame (title bar and borders included) on rectangle r: the inner size is r
// less the frame's margins, known once the window manager has framed the window.
void PlaceFrame(WindowRec* w, const QRect& r) {
  QMainWindow* f = w->frame;
  const QRect inner = f->geometry(), outer = f->frameGeometry();
  const int dw = outer.width() - inner.width(), dh = outer.height() - inner.height();
  const QSize size(std::max(1, r.width() - dw), std::max(1, r.height() - dh));
  // A window the user cannot size keeps its size, and only takes the place: a placement kept
  // under another window manager (other title-bar heights), or one that counts the frame in
  // although the window's size was meant without it, would otherwise cut its content.
  const bool keepSize = !w->sizable || f->minimumSize() == f->maximumSize();
  if (!keepSize) f->resize(size);
  // With the margins known (or before the window is shown) Qt places the frame itself; a window
  // shown a moment ago asks the window manager to put its frame there.
  QWindow* handle = f->windowHandle();
  if (dw || dh || !f->isVisible() || !handle) f->move(r.topLeft());
  else handle->setFramePosition(r.topLeft());
  w->normalRect = keepSize ? QRect(r.topLeft(), QSize(f->width() + dw, f->height() + dh)) : r;
  // Not framed yet (shown a moment ago): the margins come later, and with them the size.
  if (dw == 0 && dh == 0 && f->isVisible() && !(f->windowFlags() & Qt::FramelessWindowHint) &&
      QGuiApplication::platformName() != "offscreen")
    w->pendingFrame = w->normalRect;
}

// Where the window's outer frame is going: a placement asked for before the window manager
// framed the window is met only later, and until then the frame still shows the old place.
QRect PlannedFrame(const WindowRec* w) {
  return w->pendingFrame.isValid() ? w->pendingFrame : w->frame->frameGeometry();
}

std::function<std::vector<std::string>()> g_cancelCaptions;

// The button a dialog's close request clicks (nullptr: none).
Gadget* CancelGadgetOf(int window) {
  const std::vector<Gadget*> gadgets = GadgetsOfWindow(window);
  std::vector<Gadget*> buttons;
  for (Gadget* g : gadgets)
    if (g->kind == KindButton) buttons.push_back(g);
  auto usable = [](Gadget* g) { return g->widget->isVisible() && g->widget->isEnabled(); };
  if (g_cancelCaptions)
    for (const std::string& caption : g_cancelCaptions())
      for (Gadget* g : buttons)
        if (!caption.empty() && usable(g) && g->GetText() == caption) return g;
  if (buttons.size() == 1 && usable(buttons[0])) return buttons[0];
  return nullptr;
}

QAbstractButton* CancelButtonOf(int window) {
  Gadget* g = CancelGadgetOf(window);
  return g ? qobject_cast<QAbstractButton*>(g->widget) : nullptr;
}

// The button Return presses in a window when nothing inside took the key: the focused button,
// else the window's default button (ButtonDefault); nullptr when neither is usable.
QAbstractButton* ReturnButtonOf(QWidget* frame, int window) {
  auto usable = [](QWidget* b) { return b && b->isVisible() && b->isEnabled(); };
  auto* focused = qobject_cast<QPushButton*>(frame->focusWidget());
  if (focused && usable(focused) && GadgetOfWidget(focused)) return focused;
  for (Gadget* g : GadgetsOfWindow(window))
    if (auto* b = qobject_cast<QPushButton*>(g->widget); b && b->isDefault() && usable(b)) return b;
  return nullptr;
}

// The frame of a numbered window: reports close, size, move and activation to the queue.
class Frame : public QMainWindow {
 public:
  Frame(int number, QWidget* parent) : QMainWindow(parent), number_(number) {}
  int number_;

 protected:
  void closeEvent(QCloseEvent* ev) override {
    ev->ignore();   // the program decides
    CloseRequest();
  }
  // Keys that nothing inside the window took: Esc closes a dialog with a close box; Return
  // presses the focused or the default button, as Space presses the focused one.
  void keyPressEvent(QKeyEvent* ev) override {
    const WindowRec* w = FindWindow(number_);
    const bool plain = (ev->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier && w && w->owner >= 0 &&
        (windowFlags() & Qt::WindowCloseButtonHint) && !w->blocked) {
      ev->accept();
      CloseRequest();
      return;
    }
    if ((ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) && plain && w && !w->blocked && !ev->isAutoRepeat())
      if (QAbstractButton* b = ReturnButtonOf(this, number_)) {
        ev->accept();
        b->click();
        return;
      }
    QMainWindow::keyPressEvent(ev);
  }
  void CloseRequest() {
    const WindowRec* w = FindWindow(number_);
    if (w && w->owner >= 0 && !w->blocked)
      if (QAbstractButton* cancel = CancelButtonOf(number_)) {
        cancel->click();
        return;
      }
    Event e;
    e.kind = EventKind::CloseWindow;
    e.window = number_;
    Enqueue(e);
  }
  void resizeEvent(QResizeEvent* ev) override {
    QMainWindow::resizeEvent(ev);
    Remember();
    Post(EventKind::SizeWindow);
  }
  void moveEvent(QMoveEvent* ev) override {
    QMainWindow::moveEvent(ev);
    Remember();
    Post(EventKind::MoveWindow);
  }
  void changeEvent(QEvent* ev) override {
    QMainWindow::changeEvent(ev);
    if (ev->type() == QEvent::ActivationChange && isActiveWindow()) {
      Post(EventKind::ActivateWindow);
      const int n = number_;
      QTimer::singleShot(0, [n] { PassFocusToDialog(n); });
    }
  }

 private:
  void Post(EventKind k) {
    if (!isVisible()) return;
    Event e;
    e.kind = k;
    e.window = number_;
    Enqueue(e);
  }
  void Remember() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    WindowRec* w = FindWindow(number_);
    if (!w) return;
    // A placement asked for before the window manager framed the window: now it can be met.
    if (w->pendingFrame.isValid() && frameGeometry() != geometry()) {
      const QRect r = w->pendingFrame;
      w->pendingFrame = QRect();
      PlaceFrame(w, r);
      return;
    }
    w->normalRect = frameGeometry();
  }
};

// A dialog stays above the window that opened it and goes with it: it offers no minimise
// button. Its Motif hints say so already, but openbox ignores them and takes the buttons from
// the window type alone; of the types it knows, only toolbars and menus lose minimise. So the
// dialog names the toolbar type first and the dialog type after it (window managers that do
// not take toolbars read it as a dialog). Qt sets the type only on a window that exists.
void OfferNoMinimise(QMainWindow* frame) {
  frame->winId();
  frame->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}

Qt::WindowFlags FlagsFor(int flags, bool dialog) {
  Qt::WindowFlags f = dialog ? Qt::Dialog : (flags & WindowTool) ? Qt::Tool : Qt::Window;
  if (flags & WindowBorderless) return f | Qt::FramelessWindowHint;
  f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (dialog) return f | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (flags & WindowSystemMenu) {
    f |= Qt::WindowSystemMenuHint;
    if (!(flags & WindowNoClose)) f |= Qt::WindowCloseButtonHint;
  }
  if (flags & WindowMinimizeGadget) f |= Qt::WindowMinimizeButtonHint;
  if (flags & WindowMaximizeGadget) f |= Qt::WindowMaximizeButtonHint;
  if (flags & WindowNoActivate) f |= Qt::WindowDoesNotAcceptFocus;
  return f;
}
}  // namespace

WindowRec* FindWindow(int window) {
  auto it = g_windows.find(window);
  return it == g_windows.end() ? nullptr : it->second.get();
}

WindowRec* WindowOfWidget(const QWidget* w) {
  if (!w) return nullptr;
  const QWidget* top = w->window();
  for (auto& [n, rec] : g_windows)
    if (rec->frame == top) return rec.get();
  return nullptr;
}

void UserMayAct() {
  for (auto& [n, rec] : g_windows) rec->waitedFor = true;
}

std::vector<int> WindowNumbers() {
  std::vector<int> out;
  for (auto& [n, rec] : g_windows) out.push_back(n);
  return out;
}

int TopDialogOf(int window) {
  int top = -1;
  long newest = -1;
  for (auto& [n, rec] : g_windows)
    if (rec->owner == window && rec->frame->isVisible() && rec->opened > newest) {
      top = n;
      newest = rec->opened;
    }
  return top;
}

int CurrentListWindowDefault() { return g_currentListWindow; }
void SetCurrentListWindow(int window) { g_currentListWindow = window; }

void FreeAllWindows() {
  std::vector<int> numbers;
  for (auto& [n, rec] : g_windows) numbers.push_back(n);
  for (int n : numbers) CloseWindow(n);
}
}  // namespace detail

using namespace detail;

void ResetGadgetListTo(int window);   // gadgets.cpp

int OpenWindow(int window, int x, int y, int width, int height, const std::string& title,
               int flags, int parent) {
  if (!QApplication::instance()) return -1;
  if (window == Any) window = FreeNumber(g_windows);
  if (FindWindow(window)) {
    Log("gui: window " + std::to_string(window) + " replaced");
    CloseWindow(window);
  }
  WindowRec* p = parent >= 0 ? FindWindow(parent) : nullptr;
  auto rec = std::make_unique<WindowRec>();
  rec->number = window;
  rec->owner = p ? parent : -1;
  rec->sizable = flags & WindowSizeGadget;
  static long opened = 0;
  rec->opened = ++opened;
  rec->title = title;
  auto* frame = new Frame(window, p ? p->frame : nullptr);
  frame->setWindowFlags(FlagsFor(flags, p != nullptr));
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  frame->setWindowTitle(ShownTitle(title));
  rec->frame = frame;
  rec->client = new QWidget(frame);
  rec->client->setObjectName("client");
  frame->setCentralWidget(rec->client);
  rec->drawFont = DefaultGadgetFont();
  frame->setFont(DefaultGadgetFont());
  QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                               : QRect(0, 0, 1280, 1024);
  if (flags & WindowScreenCentered) {
    x = screen.x() + (screen.width() - width) / 2;
    y = screen.y() + (screen.height() - height) / 2;
  } else if (flags & WindowParentCentered) {
    // An owner not shown yet has no place to centre on: then the screen is the reference.
    const QRect pg = p && p->frame->isVisible() ? PlannedFrame(p) : screen;
    x = pg.x() + (pg.width() - width) / 2;
    y = pg.y() + (pg.height() - height) / 2;
  }
  frame->resize(width, height);
  frame->move(x, y);
  if (!(flags & WindowSizeGadget)) frame->setFixedSize(width, height);
  rec->normalRect = QRect(x, y, width, height);
  g_windows[window] = std::move(rec);
  ResetGadgetListTo(window);
  const bool visible = !(flags & WindowInvisible);
  if (visible && (flags & WindowNoActivate)) frame->setAttribute(Qt::WA_ShowWithoutActivating);
  if (p) OfferNoMinimise(frame);
  if (visible) {
    frame->show();
    if (!(flags & WindowNoActivate)) {
      if (QGuiApplication::platformName() != "offscreen") frame->raise();
      frame->activateWindow();
    }
  }
  return window;
}

void CloseWindow(int window) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  FreeMenusOfWindow(window);
  FreeGadgetsOfWindow(window);
  for (auto& [n, t] : w->timers) delete t;
  // Child windows are Qt children of the frame: close them as numbered windows first.
  std::vector<int> children;
  for (auto& [n, rec] : g_windows)
    if (n != window && rec->frame->parentWidget() && rec->frame->parentWidget()->window() == w->frame)
      children.push_back(n);
  for (int c : children) CloseWindow(c);
  QMainWindow* frame = w->frame;
  const int owner = w->owner;
  g_windows.erase(window);
  frame->hide();
  delete frame;
  DropEventsOf(window);
  if (CurrentListWindowDefault() == window) SetCurrentListWindow(-1);
  // The owner's input comes back with its last dialog.
  if (WindowRec* o = FindWindow(owner); o && o->blocked && TopDialogOf(owner) < 0) {
    DisableWindow(owner, false);
    if (o->frame->isVisible()) SetActiveWindow(owner);
  }
}

int WindowOwner(int window) {
  WindowRec* w = FindWindow(window);
  return w ? w->owner : -1;
}

void SetWindowOwner(int window, int owner) {
  WindowRec* w = FindWindow(window);
  WindowRec* o = FindWindow(owner);
  if (!w) return;
  if (!o) owner = -1;
  for (int up = owner; up >= 0; up = WindowOwner(up))
    if (up == window) return;
  if (w->owner == owner) return;
  QMainWindow* f = w->frame;
  const bool shown = f->isVisible();
  const QRect outer = f->frameGeometry();
  // A dialog is a Qt child of its owner's frame (it closes with it); Qt hides a window whose
  // parent changes, and sets its transient parent when it is shown again.
  f->setParent(o ? o->frame : nullptr, f->windowFlags());
  w->owner = owner;
  if (QWindow* handle = f->windowHandle()) handle->setTransientParent(o ? o->frame->windowHandle() : nullptr);
  if (!shown) return;
  f->show();
  // While the window was hidden, the window manager gave it back where its frame stood and
  // maps it there: once it is framed again, the frame goes back to its place.
  if (QGuiApplication::platformName() != "offscreen") w->pendingFrame = outer;
}

int WindowButtons(int window) {
  WindowRec* w = FindWindow(window);
  if (!w) return 0;
  Qt::WindowFlags f = w->frame->windowFlags();
  if (f & Qt::FramelessWindowHint) return 0;
  int out = 0;
  if (f & Qt::WindowCloseButtonHint) out |= WindowSystemMenu;
  if (f & Qt::WindowMinimizeButtonHint) out |= WindowMinimizeGadget;
  if (f & Qt::WindowMaximizeButtonHint) out |= WindowMaximizeGadget;
  return out;
}

void SetUntitledWindowTitle(const std::string& title) {
  g_untitled = title;
  for (auto& [n, rec] : g_windows)
    if (rec->title.empty()) rec->frame->setWindowTitle(ShownTitle(rec->title));
}

void SetCancelCaptions(std::function<std::vector<std::string>()> captions) { g_cancelCaptions = std::move(captions); }

int CancelGadget(int window) {
  const Gadget* g = CancelGadgetOf(window);
  return g ? g->number : -1;
}

bool IsWindow(int window) { return FindWindow(window) != nullptr; }

void SetWindowTitle(int window, const std::string& title) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  w->title = title;
  w->frame->setWindowTitle(ShownTitle(title));
}
std::string GetWindowTitle(int window) {   // as shown
  WindowRec* w = FindWindow(window);
  return w ? S(w->frame->windowTitle()) : std::string();
}

void ResizeWindow(int window, int x, int y, int width, int height) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  // Sizes are those of the inner area: a menu bar comes on top.
  QRect g = w->client->geometry();
  const int bar = w->frame->geometry().height() - g.height();
  int nw = width < 0 ? w->frame->width() : width, nh = (height < 0 ? g.height() : height) + bar;
  if (w->frame->minimumSize() == w->frame->maximumSize()) w->frame->setFixedSize(nw, nh);
  else w->frame->resize(nw, nh);
  QPoint pos = w->frame->pos();
  w->frame->move(x < 0 ? pos.x() : x, y < 0 ? pos.y() : y);
}

// The place the window is going to: callers centre their dialogs on it.
int WindowX(int window) { WindowRec* w = FindWindow(window); return w ? PlannedFrame(w).x() : 0; }
int WindowY(int window) { WindowRec* w = FindWindow(window); return w ? PlannedFrame(w).y() : 0; }
int WindowWidth(int window) { WindowRec* w = FindWindow(window); return w ? w->client->width() : 0; }
int WindowHeight(int window) { WindowRec* w = FindWindow(window); return w ? w->client->height() : 0; }

void WindowBounds(int window, int minW, int minH, int maxW, int maxH) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  // Like OpenWindow's size, the bounds are the area below the menu bar: the frame adds its bar.
  const int dw = w->frame->width() - w->client->width(), dh = w->frame->height() - w->client->height();
  w->frame->setMinimumSize(minW < 0 ? 0 : minW + dw, minH < 0 ? 0 : minH + dh);
  w->frame->setMaximumSize(maxW < 0 ? QWIDGETSIZE_MAX : maxW + dw, maxH < 0 ? QWIDGETSIZE_MAX : maxH + dh);
}

void HideWindow(int window, bool hide) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  if (hide) w->frame->hide();
  else w->frame->show();
}
bool IsWindowVisible(int window) { WindowRec* w = FindWindow(window); return w && w->frame->isVisible(); }
// Only the window's own input is blocked: disabling the frame would disable its dialogs too,
// which are Qt children of it.
void DisableWindow(int window, bool disable) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  w->blocked = disable;
  w->client->setEnabled(!disable);
  if (QWidget* bar = w->frame->menuWidget()) bar->setEnabled(!disable);
  for (auto& [key, s] : w->shortcuts) s->setEnabled(!disable);
}
bool IsWindowDisabled(int window) {
  WindowRec* w = FindWindow(window);
  return w && w->blocked;
}

void SetActiveWindow(int window) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  if (!w->frame->isVisible()) w->frame->show();
  if (QGuiApplication::platformName() != "offscreen") w->frame->raise();
  w->frame->activateWindow();
  QApplication::setActiveWindow(w->frame);
}

int GetActiveWindow() {
  WindowRec* w = WindowOfWidget(QApplication::activeWindow());
  return w ? w->number : -1;
}

void StickyWindow(int window, bool onTop) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  bool vis = w->frame->isVisible();
  w->frame->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (vis) w->frame->show();
}

void SetWindowOpacity(int window, int alpha) {
  if (WindowRec* w = FindWindow(window)) w->frame->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void SetWindowColor(int window, int colour) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  ApplyPalette(w->client, ColorBack, colour);
}

void SetWindowFont(int window, int font) {
  if (WindowRec* w = FindWindow(window)) w->drawFont = FontOf(font);
}

int GetWindowState(int window) {
  WindowRec* w = FindWindow(window);
  if (!w) return StateNormal;
  if (w->frame->windowState() & Qt::WindowMinimized) return StateMinimized;
  if (w->frame->windowState() & Qt::WindowMaximized) return StateMaximized;
  return StateNormal;
}

void SetWindowState(int window, int state) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  if (state == StateMinimized) w->frame->showMinimized();
  else if (state == StateMaximized) w->frame->showMaximized();
  else w->frame->showNormal();
}

bool GetWindowPlacement(int window, Placement* out) {
  WindowRec* w = FindWindow(window);
  if (!w || !out) return false;
  QRect r = w->normalRect;
  out->left = r.x();
  out->top = r.y();
  out->right = r.x() + r.width();
  out->bottom = r.y() + r.height();
  out->state = GetWindowState(window);
  return true;
}

void SetWindowPlacement(int window, const Placement& p) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  w->frame->showNormal();
  PlaceFrame(w, QRect(p.left, p.top, p.right - p.left, p.bottom - p.top));
  if (p.state != StateNormal) SetWindowState(window, p.state);
}

void AddWindowTimer(int window, int timer, int intervalMs) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  RemoveWindowTimer(window, timer);
  auto* t = new QTimer(w->frame);
  QObject::connect(t, &QTimer::timeout, [window, timer] {
    Event e;
    e.kind = EventKind::Timer;
    e.window = window;
    e.gadget = timer;
    Enqueue(e);
  });
  t->start(std::max(1, intervalMs));
  w->timers[timer] = t;
}

void RemoveWindowTimer(int window, int timer) {
  WindowRec* w = FindWindow(window);
  if (!w) return;
  auto it = w->timers.find(timer);
  if (it == w->timers.end()) return;
  delete it->second;
  w->timers.erase(it);
}

int DesktopWidth() {
  QScreen* s = QApplication::primaryScreen();
  return s ? s->availableGeometry().width() : 0;
}
int DesktopHeight() {
  QScreen* s = QApplication::primaryScreen();
  return s ? s->availableGeometry().height() : 0;
}

std::vector<Placement> ScreenAreas() {
  std::vector<Placement> areas;
  QScreen* primary = QApplication::primaryScreen();
  auto add = [&](QScreen* s) {
    const QRect r = s->availableGeometry();
    areas.push_back({r.x(), r.y(), r.x() + r.width(), r.y() + r.height(), StateNormal});
  };
  if (primary) add(primary);
  for (QScreen* s : QApplication::screens())
    if (s != primary) add(s);
  return areas;
}

}  // namespace gui
