// The application-wide event filter. It only looks at Qt's events and queues ours: focus
// of fields, right clicks on registered gadgets, the wheel, key presses and window-level
// mouse and key releases.
#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QMainWindow>
#include <QShortcut>
#include <QWheelEvent>
#include <QWindow>

#include "gui/internal.h"
#include "gui/keys_qt.h"

namespace gui {
using namespace detail;
namespace {
int g_keyDownEvent = 0;
bool g_gadgetWheel = true;
bool g_capsLock = false;
int g_contextWindow = 0;
int g_contextNumber = 11142;
int g_repeatHeld = 0;   // the Qt key of a repeat whose press goes nowhere

WindowRec* WindowOfQWindow(QObject* o) {
  auto* qw = qobject_cast<QWindow*>(o);
  if (!qw) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == qw) return WindowOfWidget(top);
  return nullptr;
}

void PostWindow(EventKind kind, int window, int x = 0, int y = 0, int64_t data = 0, int wheel = 0,
                int mods = 0) {
  Event e;
  e.kind = kind;
  e.window = window;
  e.x = x;
  e.y = y;
  e.data = data;
  e.wheelDelta = wheel;
  e.modifiers = mods;
  Enqueue(e);
}

// Letters typed tell whether Caps Lock is on (upper case without Shift or the reverse).
void NoteCaps(const QKeyEvent* k) {
  QString t = k->text();
  if (t.size() != 1 || !t[0].isLetter()) return;
  bool shift = k->modifiers() & Qt::ShiftModifier;
  g_capsLock = t[0].isUpper() != shift;
}

// The keys a focused field takes beyond those a line of text takes by itself (its characters
// and cursor keys): PageUp and PageDown page it, and a field that steps or lists its values
// takes the arrows Up and Down too.
bool FieldTakes(const Gadget* g, const QKeyEvent* k) {
  if (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
  const int key = k->key();
  const bool paging = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
  const bool arrows = key == Qt::Key_Up || key == Qt::Key_Down;
  switch (g->kind) {
    case KindString:
    case KindIPAddress:
      return paging;
    case KindSpin:
    case KindComboBox:
    case KindEditor:
      return paging || arrows;
    default:
      return false;
  }
}

// Whether the key's character would stand in the line where its cursor is: a number field
// takes a hexadecimal letter after a "$" and refuses it elsewhere.
bool TypesInto(QObject* obj, const QKeyEvent* k) {
  auto* e = qobject_cast<QLineEdit*>(obj);
  const QString typed = k->text();
  if (!e || e->isReadOnly() || typed.isEmpty() || !typed[0].isPrint()) return false;
  if (!e->validator()) return true;
  QString text = e->text();
  int at = e->cursorPosition();
  if (e->hasSelectedText()) {
    at = e->selectionStart();
    text.remove(at, e->selectedText().size());
  }
  text.insert(at, typed);
  int pos = at + int(typed.size());
  return e->validator()->validate(text, pos) != QValidator::Invalid;
}

class Filter : public QObject {
 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        Focus(obj, static_cast<QFocusEvent*>(ev));
        return false;
      case QEvent::ContextMenu:
        return Context(obj);
      case QEvent::Wheel:
        return Wheel(obj, static_cast<QWheelEvent*>(ev));
      case QEvent::ShortcutOverride:
        return RepeatHeld(obj, static_cast<QKeyEvent*>(ev)) || ShortcutFirst(obj, static_cast<QKeyEvent*>(ev));
      case QEvent::KeyPress:
        if (WindowOfQWindow(obj) && g_repeatHeld == static_cast<QKeyEvent*>(ev)->key()) {
          g_repeatHeld = 0;
          return true;
        }
        if (WindowRec* w = WindowOfQWindow(obj)) KeyDown(w, static_cast<QKeyEvent*>(ev));
        return SpinKey(obj, static_cast<QKeyEvent*>(ev));
      case QEvent::KeyRelease:
        if (WindowRec* w = WindowOfQWindow(obj)) {
          auto* k = static_cast<QKeyEvent*>(ev);
          if (!k->isAutoRepeat())
            PostWindow(EventKind::KeyUp, w->number, 0, 0, FromQtKey(k->key()), 0, FromQtModifiers(k->modifiers()));
        }
        return false;
      case QEvent::MouseButtonPress:
        HeldClick(obj, static_cast<QMouseEvent*>(ev));
        Mouse(obj, static_cast<QMouseEvent*>(ev));
        return false;
      case QEvent::MouseButtonRelease:
        Mouse(obj, static_cast<QMouseEvent*>(ev));
        return false;
      case QEvent::ToolTip:
        if (Gadget* g = GadgetOfWidget(obj)) WrapToolTip(g);
        return false;
      default:
        return false;
    }
  }

 private:
  static void Focus(QObject* obj, QFocusEvent* f) {
    Gadget* g = GadgetOfWidget(obj);
    if (!g || !g->postsFocus || g->FocusWidget() != obj) return;
    if (f->type() == QEvent::FocusIn && !g->focusReported) {
      g->focusReported = true;
      EnqueueGadget(g->number, TypeFocus);
    } else if (f->type() == QEvent::FocusOut && g->focusReported && f->reason() != Qt::PopupFocusReason) {
      g->focusReported = false;
      EnqueueGadget(g->number, TypeLostFocus);
    }
  }

  static bool Context(QObject* obj) {
    Gadget* g = GadgetOfWidget(obj);
    if (!g || !g->rightClickEvent) return false;
    // The event is the gadget's window's: beside a dialog, a right click into the cab is the cab's.
    const int window = g->window >= 0 ? g->window : g_contextWindow;
    PostInputEvent(g->rightClickNumber ? g->rightClickNumber : g_contextNumber, window, g->number, TypeContext);
    return true;   // no system context menu on these gadgets
  }

  bool Wheel(QObject* obj, QWheelEvent* w) {
    // The window's event: once per wheel turn, where it enters the window. The toolkit then
    // hands the turn to the widget under the pointer and copies of it to each parent that
    // leaves it (and a scroll area to its scroll bar): none of those is another turn.
    if (WindowRec* win = WindowOfQWindow(obj)) {
      QPoint p = w->position().toPoint();
      PostWindow(EventKind::MouseWheel, win->number, p.x(), p.y(), 0, w->angleDelta().y(),
                 FromQtModifiers(w->modifiers()));
    }
    if (g_gadgetWheel || !obj->isWidgetType()) return false;
    Gadget* g = GadgetOfWidget(obj);
    if (!g || g->kind == KindCanvas) return false;
    w->accept();
    return true;
  }

  // A key as the window gets it (once per press; keys taken by a shortcut come from there).
  static void KeyDown(WindowRec* w, QKeyEvent* k) {
    NoteCaps(k);
    PostKeyDown(w->number, FromQtKey(k->key()), FromQtModifiers(k->modifiers()), k->isAutoRepeat());
  }

  // The keyboard's repeat of a key whose shortcut acts once per press: neither the shortcut
  // nor the widget with the focus gets it. The toolkit marks a repeat only where the window
  // system's press was in when it took the release before it (not so on a loaded machine);
  // the window system's own events tell it always (WindowSystemRepeat).
  static bool RepeatHeld(QObject* obj, QKeyEvent* k) {
    const bool repeat = k->isAutoRepeat() || WindowSystemRepeat(k->nativeScanCode(), k->timestamp());
    if (!repeat || !obj->isWidgetType()) return false;
    WindowRec* w = WindowOfWidget(static_cast<QWidget*>(obj));
    const int key = FromQtKey(k->key()) | FromQtModifiers(k->modifiers());
    const auto shortcut = w ? w->shortcuts.find(key) : std::map<int, QShortcut*>::iterator();
    if (!w || shortcut == w->shortcuts.end() || shortcut->second->autoRepeat()) return false;
    k->accept();
    g_repeatHeld = k->key();
    return true;
  }

  // A field keeps the keys it takes (FieldTakes, and what the toolkit gives a line of text);
  // a key it leaves to its window's shortcuts goes there where it cannot be typed.
  static bool ShortcutFirst(QObject* obj, QKeyEvent* k) {
    Gadget* g = GadgetOfWidget(obj);
    if (!g || g->FocusWidget() != obj) return false;
    WindowRec* w = FindWindow(g->window);
    const int key = FromQtKey(k->key()) | FromQtModifiers(k->modifiers());
    if (w && w->shortcuts.count(key) && std::ranges::find(g->keysGiven, key) != g->keysGiven.end() &&
        !TypesInto(obj, k)) {
      k->ignore();
      return true;
    }
    if (!FieldTakes(g, k)) return false;
    k->accept();
    return true;
  }

  static bool SpinKey(QObject* obj, QKeyEvent* k) {
    if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down) return false;
    Gadget* g = GadgetOfWidget(obj);
    if (!g || g->kind != KindSpin || g->FocusWidget() != obj) return false;
    EnqueueGadget(g->number, k->key() == Qt::Key_Up ? TypeUp : TypeDown);
    return true;
  }

  // A held gadget shows unavailable and takes no click; the click is reported all the same, so
  // that the program can say it was not carried out.
  static void HeldClick(QObject* obj, QMouseEvent* m) {
    if (m->button() != Qt::LeftButton || !obj->isWidgetType()) return;
    Gadget* g = GadgetOfWidget(obj);
    if (g && g->held && !g->widget->isEnabled()) EnqueueGadget(g->number, TypeHeldClick);
  }

  static void Mouse(QObject* obj, QMouseEvent* m) {
    WindowRec* w = WindowOfQWindow(obj);
    if (!w) return;
    QPoint inFrame = m->position().toPoint();
    QPoint inClient = w->client->mapFrom(w->frame, inFrame);
    if (m->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
      PostWindow(EventKind::LeftButtonUp, w->number, inClient.x(), inClient.y());
    if (m->type() == QEvent::MouseButtonPress && m->button() == Qt::RightButton) {
      QWidget* under = w->frame->childAt(inFrame);
      if (!GadgetOfWidget(under) && (!under || under == w->client || w->client->isAncestorOf(under)))
        PostWindow(EventKind::RightClick, w->number, inClient.x(), inClient.y());
    }
  }
};
}  // namespace

namespace detail {
void PostKeyDown(int window, int key, int modifiers, bool autoRepeat) {
  if (!g_keyDownEvent) return;
  PostInputEvent(g_keyDownEvent, window, key, modifiers, (autoRepeat ? 1 : 0) | (g_capsLock ? 2 : 0));
}

void InstallEventFilter() {
  static Filter* filter = nullptr;
  if (filter) return;
  filter = new Filter;
  QApplication::instance()->installEventFilter(filter);
  WatchKeys();
}
}  // namespace detail

void SetKeyDownEvent(int number) { g_keyDownEvent = number; }
bool CapsLockOn() { return g_capsLock; }
void SetGadgetWheel(bool allowed) { g_gadgetWheel = allowed; }
void SetRightClickEventNumber(int window, int number) {
  g_contextWindow = window;
  g_contextNumber = number;
}

}  // namespace gui
