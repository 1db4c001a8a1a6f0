// The test driver: user input as real Qt input events on the real widgets. Mouse and key
// input goes through the window (as the window system would deliver it), so focus changes,
// shortcuts and context menus happen as they do for a user.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

#include "gui/canvas_widget.h"
#include "gui/keys_qt.h"
#include "gui/testdriver.h"

namespace gui::test {
void ClearRequesterAnswers();   // requesters.cpp
}

namespace gui::test {
using namespace gui::detail;
namespace {

// Returns nullptr for an unknown gadget number, and every caller turns that into a false result
// before any event is sent.
QWidget* WidgetOf(int gadget) {
  Gadget* g = FindGadget(gadget);
  return g ? g->widget : nullptr;
}

// Makes the window of w the active one, as a click into it would.
void Activate(QWidget* w) {
  QWidget* top = w->window();
  // A hidden window cannot become active, so the active window is left as it is.
  if (!top->isVisible()) return;
  // Both calls are made. activateWindow asks the window system, and setActiveWindow updates Qt's
  // own idea of the active window at once, so the synthetic events that follow see the window as
  // active without waiting for the window system.
  if (QApplication::activeWindow() != top) {
    top->activateWindow();
    QApplication::setActiveWindow(top);
  }
}

// Mouse input through the window of w at point p of w.
void MouseAt(QWidget* w, QPoint p, QEvent::Type type, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = {}) {
  QWidget* top = w->window();
  QWindow* win = top->windowHandle();
  if (!win || !top->isVisible()) {   // hidden window: straight to the widget
    if (type == QEvent::MouseButtonPress) QTest::mousePress(w, b, mods, p);
    else if (type == QEvent::MouseButtonRelease) QTest::mouseRelease(w, b, mods, p);
    else QTest::mouseMove(w, p);
    return;
  }
  // The QTest window overloads take coordinates of the top-level window, so the widget-local point
  // is mapped. A point (5,5) in a button placed at (100,40) becomes (105,45).
  QPoint at = w->mapTo(top, p);
  if (type == QEvent::MouseButtonPress) QTest::mousePress(win, b, mods, at);
  else if (type == QEvent::MouseButtonRelease) QTest::mouseRelease(win, b, mods, at);
  else QTest::mouseMove(win, at);
}

// Activating first makes focus-on-click behave as for a user. Press and release at one point form
// the click, and processEvents lets the clicked signals and posted follow-up events run before the
// caller checks results.
void ClickWidget(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  Activate(w);
  MouseAt(w, p, QEvent::MouseButtonPress, b);
  MouseAt(w, p, QEvent::MouseButtonRelease, b);
  QApplication::processEvents();
}

// The low 28 bits of key give the key code, while ToQtModifiers reads the modifiers from the full
// value. It falls back to the top-level widget when the window has no native handle or is hidden.
// It always returns true.
bool Key(QWidget* anyInWindow, int key) {
  QWidget* top = anyInWindow->window();
  Activate(top);
  Qt::Key k = Qt::Key(ToQtKey(key & 0x0FFFFFFF));
  Qt::KeyboardModifiers mods = ToQtModifiers(key);
  if (QWindow* win = top->windowHandle(); win && top->isVisible()) QTest::keyClick(win, k, mods);
  else QTest::keyClick(top, k, mods);
  QApplication::processEvents();
  return true;
}

// rect() is in local coordinates and QRect::center uses the inclusive right and bottom edges, so a
// 100x25 widget gives (49,12).
QPoint Centre(QWidget* w) { return w->rect().center(); }

// Where a check box or option reacts: its indicator at the left.
QPoint Indicator(QWidget* w) { return QPoint(std::min(8, w->width() / 2), w->height() / 2); }

// Fills in the same style option the slider paints with, so the style reports where the handle
// really is in slider coordinates. Tick marks are requested only when the slider shows them,
// because they can move the handle within the widget.
QRect SliderHandle(QSlider* s) {
  QStyleOptionSlider opt;
  opt.initFrom(s);
  opt.orientation = s->orientation();
  opt.minimum = s->minimum();
  opt.maximum = s->maximum();
  opt.sliderPosition = s->sliderPosition();
  opt.sliderValue = s->value();
  opt.tickPosition = s->tickPosition();
  opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  if (s->tickPosition() != QSlider::NoTicks) opt.subControls |= QStyle::SC_SliderTickmarks;
  return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

// An action can belong to menus, tool bars and buttons at once. The first QMenu among them is
// used, and null, meaning no menu, makes ClickAction fail.
QMenu* MenuHolding(QAction* a) {
  for (QObject* o : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) return m;
  return nullptr;
}

// Disabled or hidden actions are refused rather than clicked. A closed menu is popped up at the
// screen origin, and processEvents lets it lay out before actionGeometry is read. If the menu is
// still open after the click, for example after a submenu entry, it is hidden.
bool ClickAction(QMenu* menu, QAction* a) {
  if (!menu || !a || !a->isEnabled() || !a->isVisible()) return false;
  if (!menu->isVisible()) menu->popup(QPoint(0, 0));
  QApplication::processEvents();
  QPoint p = menu->actionGeometry(a).center();
  MouseAt(menu, p, QEvent::MouseButtonPress);
  MouseAt(menu, p, QEvent::MouseButtonRelease);
  QApplication::processEvents();
  if (menu->isVisible()) menu->hide();
  return true;
}
}  // namespace

// Check boxes and options are hit at their indicator and all other kinds at the centre. Hidden or
// disabled gadgets get no event and report false.
bool Click(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g || !g->widget->isVisible() || !g->widget->isEnabled()) return false;
  bool indicator = g->kind == KindCheckBox || g->kind == KindOption;
  ClickWidget(g->widget, indicator ? Indicator(g->widget) : Centre(g->widget));
  return true;
}

// Walks every fragment of every block and clicks the first one whose anchor equals href exactly.
// The cursor is made visible first so that the point lies on the viewport, which is where
// QTextBrowser takes mouse input.
bool ClickHtmlLink(int gadget, const std::string& href) {
  Gadget* g = FindGadgetOfKind(gadget, KindHtml);
  auto* b = g ? qobject_cast<QTextBrowser*>(g->widget) : nullptr;
  if (!b || !b->isVisible()) return false;
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid() || f.charFormat().anchorHref() != Q(href)) continue;
      QTextCursor c(b->document());
      // Stepping one character into a longer fragment puts cursorRect inside the link rather than
      // on its border with the text before it. A fragment at position 40 with length 6 puts the
      // cursor at 41.
      c.setPosition(f.position() + (f.length() > 1 ? 1 : 0));
      b->setTextCursor(c);
      b->ensureCursorVisible();
      ClickWidget(b->viewport(), b->cursorRect(c).center());
      return true;
    }
  }
  return false;
}

// x and y are local to the gadget's widget. Unlike Click, this does not check whether the widget
// is visible or enabled.
bool ClickAt(int gadget, int x, int y) {
  QWidget* w = WidgetOf(gadget);
  if (!w) return false;
  ClickWidget(w, QPoint(x, y));
  return true;
}

// Uses the same window-or-widget routing as MouseAt, written out here because MouseAt has no
// double-click type.
bool DoubleClickAt(int gadget, int x, int y) {
  QWidget* w = WidgetOf(gadget);
  if (!w) return false;
  Activate(w);
  QWidget* top = w->window();
  QPoint at = w->mapTo(top, QPoint(x, y));
  if (QWindow* win = top->windowHandle(); win && top->isVisible()) QTest::mouseDClick(win, Qt::LeftButton, {}, at);
  else QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(x, y));
  QApplication::processEvents();
  return true;
}

// A negative x or y means the centre. Both the click and its coordinates refer to the gadget's
// FocusWidget, not to its outer widget.
bool RightClick(int gadget, int x, int y) {
  Gadget* g = FindGadget(gadget);
  if (!g) return false;
  QWidget* w = g->FocusWidget();
  QPoint p = (x < 0 || y < 0) ? Centre(w) : QPoint(x, y);
  ClickWidget(w, p, Qt::RightButton);
  return true;
}

// x and y are relative to the window's client widget.
bool RightClickWindow(int window, int x, int y) {
  WindowRec* w = FindWindow(window);
  if (!w) return false;
  ClickWidget(w->client, QPoint(x, y), Qt::RightButton);
  return true;
}

// MouseFocusReason gives the same focus reason a click would. The result tells whether focus was
// actually taken, which fails when the window is hidden or the widget does not accept focus.
bool Focus(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return false;
  Activate(g->widget);
  g->FocusWidget()->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  return g->FocusWidget()->hasFocus();
}

// Each character is sent as its own key click. Characters below 0x80 fit in Latin-1, so toLatin1
// gives QTest a character it can map to a key code.
bool TypeText(int gadget, const std::string& text) {
  Gadget* g = FindGadget(gadget);
  if (!g || !Focus(gadget)) return false;
  QWidget* top = g->widget->window();
  QWindow* win = top->windowHandle();
  for (QChar c : Q(text)) {
    if (c.unicode() >= 0x80) {
      // Letters beyond ASCII (umlauts, ß) arrive as typed text without a key code.
      QTest::sendKeyEvent(QTest::Click, g->FocusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (win && top->isVisible()) {
      QTest::keyClick(win, c.toLatin1());
    } else {
      QTest::keyClick(g->FocusWidget(), c.toLatin1());
    }
  }
  QApplication::processEvents();
  return true;
}

// Ctrl+A selects everything and the typed text then replaces the selection. With empty text,
// Delete removes the selection, since typing nothing would leave it selected.
bool ReplaceText(int gadget, const std::string& text) {
  Gadget* g = FindGadget(gadget);
  if (!g || !Focus(gadget)) return false;
  Key(g->widget, KeyLetter('A') | ModControl);
  if (text.empty()) return Key(g->widget, KeyDelete);
  return TypeText(gadget, text);
}

// A negative toGadget only clears focus. Otherwise focus moves to that gadget and its Focus result
// is returned.
bool Leave(int gadget, int toGadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return false;
  if (toGadget >= 0) return Focus(toGadget);
  g->FocusWidget()->clearFocus();
  QApplication::processEvents();
  return true;
}

// Focusing first makes Return reach this gadget instead of whatever widget held focus.
bool PressReturn(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g || !Focus(gadget)) return false;
  return Key(g->widget, KeyReturn);
}

// The key goes to the frame's window without changing which gadget has focus.
bool PressKey(int window, int key) {
  WindowRec* w = FindWindow(window);
  return w && Key(w->frame, key);
}

bool PressKeyInGadget(int gadget, int key) {
  Gadget* g = FindGadget(gadget);
  if (!g || !Focus(gadget)) return false;
  return Key(g->widget, key);
}

// The arrow buttons are found among the spin gadget's children by object name. A missing or hidden
// button makes the call fail.
static bool SpinArrow(int gadget, const char* name) {
  Gadget* g = FindGadgetOfKind(gadget, KindSpin);
  if (!g) return false;
  auto* b = g->widget->findChild<QToolButton*>(name);
  if (!b || !b->isVisible()) return false;
  ClickWidget(b, Centre(b));
  return true;
}
bool SpinUp(int gadget) { return SpinArrow(gadget, "up"); }
bool SpinDown(int gadget) { return SpinArrow(gadget, "down"); }

// The drag distance is the difference between the slider positions of the current and wanted
// values. Vertical sliders run upside down relative to the pixel axis, which is why the flag is
// inverted appearance XOR vertical. For example, a horizontal slider with range 0..100 and span
// 200 moving from 25 to 75 is dragged from 50 to 150, so 100 px.
bool DragTrackBar(int gadget, int value) {
  auto* s = qobject_cast<QSlider*>(WidgetOf(gadget));
  if (!s || !s->isVisible()) return false;
  Activate(s);
  QRect h = SliderHandle(s);
  QPoint from = h.center();
  bool horizontal = s->orientation() == Qt::Horizontal;
  int span = (horizontal ? s->width() - h.width() : s->height() - h.height());
  int now = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), s->value(), span,
                                            s->invertedAppearance() != !horizontal);
  int want = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), value, span,
                                             s->invertedAppearance() != !horizontal);
  QPoint to = horizontal ? from + QPoint(want - now, 0) : from + QPoint(0, want - now);
  MouseAt(s, from, QEvent::MouseButtonPress);
  const int steps = 5;
  // Five intermediate moves let the slider follow the drag as it would a hand-moved mouse. The
  // call returns true whatever value the slider ends on.
  for (int i = 1; i <= steps; ++i) MouseAt(s, from + (to - from) * i / steps, QEvent::MouseMove);
  MouseAt(s, to, QEvent::MouseButtonRelease);
  QApplication::processEvents();
  return true;
}

bool ChooseComboEntry(int gadget, int index) {
  auto* c = qobject_cast<QComboBox*>(WidgetOf(gadget));
  if (!c || index < 0 || index >= c->count() || !c->isEnabled()) return false;
  Activate(c);
  // The open list ignores a release that comes within the double-click time of opening.
  int dbl = QApplication::doubleClickInterval();
  QApplication::setDoubleClickInterval(1);
  c->showPopup();
  QApplication::setDoubleClickInterval(dbl);
  // Gives the popup time to show and lay out its view before item rectangles are measured.
  QTest::qWait(10);
  QAbstractItemView* view = c->view();
  // Uses the combo's model column and root index so the row matches what the list view shows.
  QModelIndex idx = c->model()->index(index, c->modelColumn(), c->rootModelIndex());
  view->scrollTo(idx);
  QPoint p = view->visualRect(idx).center();
  QWidget* vp = view->viewport();
  QTest::mouseMove(vp, p);
  QTest::mousePress(vp, Qt::LeftButton, {}, p);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
  QApplication::processEvents();
  if (view->isVisible()) c->hidePopup();   // the entry took no click: the user gives up
  QApplication::processEvents();
  // Success is judged by the resulting index, so a disabled entry or a refused click reports
  // false.
  return c->currentIndex() == index;
}

// Clicks the centre of the tab's rectangle in the first QTabBar found below the panel widget.
bool ChooseTab(int panel, int index) {
  Gadget* g = FindGadgetOfKind(panel, KindPanel);
  if (!g) return false;
  auto* bar = g->widget->findChild<QTabBar*>();
  if (!bar || index < 0 || index >= bar->count()) return false;
  ClickWidget(bar, bar->tabRect(index).center());
  return true;
}

// A window without a menu, where menu is negative, fails.
bool ChooseMenuItem(int window, int item) {
  WindowRec* w = FindWindow(window);
  if (!w || w->menu < 0) return false;
  QAction* a = FindMenuAction(w->menu, item);
  return a && ClickAction(MenuHolding(a), a);
}

bool ChoosePopupItem(int menu, int item) {
  QMenu* popup = PopupMenuWidget(menu);
  QAction* a = FindMenuAction(menu, item);
  if (!popup || !a) return false;
  QMenu* holder = MenuHolding(a);
  // A user cannot pick from a closed popup. Actions held by a submenu fall through to ClickAction,
  // which pops that submenu up itself.
  if (holder == popup && !popup->isVisible()) return false;   // the menu is not shown
  return ClickAction(holder, a);
}

// For a list, line is a row. For a tree, only top-level items count. Any other widget type fails.
// The item is scrolled into view first so its rectangle lies on the viewport.
bool ClickListLine(int gadget, int line) {
  QWidget* w = WidgetOf(gadget);
  QRect r;
  QAbstractItemView* v = nullptr;
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (!l->item(line)) return false;
    l->scrollToItem(l->item(line));
    r = l->visualItemRect(l->item(line));
    v = l;
  } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    QTreeWidgetItem* it = t->topLevelItem(line);
    if (!it) return false;
    t->scrollToItem(it);
    r = t->visualItemRect(it);
    v = t;
  }
  if (!v) return false;
  ClickWidget(v->viewport(), r.center());
  return true;
}

// A gadget number of zero or more takes precedence over the window. Scroll areas get the event on
// their viewport, where they handle wheel input.
bool Wheel(int window, int gadget, int notches) {
  QWidget* target = nullptr;
  if (gadget >= 0) {
    Gadget* g = FindGadget(gadget);
    if (g) target = g->kind == KindCanvas ? g->widget : g->FocusWidget();
  } else if (WindowRec* w = FindWindow(window)) {
    target = w->client;
  }
  if (!target) return false;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
  QPointF p = target->rect().center();
  // 120 is one standard wheel step of angleDelta, so notches counts steps, and positive values
  // turn the wheel away from the user. The event is sent straight to the target without a window
  // hit test.
  QWheelEvent ev(p, target->mapToGlobal(p), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &ev);
  QApplication::processEvents();
  return true;
}

// No button is held and the window is not activated.
bool MouseMove(int gadget, int x, int y) {
  QWidget* w = WidgetOf(gadget);
  if (!w) return false;
  MouseAt(w, QPoint(x, y), QEvent::MouseMove);
  QApplication::processEvents();
  return true;
}

// Any value other than right or middle means the left button.
static Qt::MouseButton QtButton(int button) {
  return button == MouseRight ? Qt::RightButton : button == MouseMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

// Activates the window as a press would. MouseUp does not, so the pair behaves like a split click
// or a drag.
bool MouseDown(int gadget, int x, int y, int button) {
  QWidget* w = WidgetOf(gadget);
  if (!w) return false;
  Activate(w);
  MouseAt(w, QPoint(x, y), QEvent::MouseButtonPress, QtButton(button));
  QApplication::processEvents();
  return true;
}

bool MouseUp(int gadget, int x, int y, int button) {
  QWidget* w = WidgetOf(gadget);
  if (!w) return false;
  MouseAt(w, QPoint(x, y), QEvent::MouseButtonRelease, QtButton(button));
  QApplication::processEvents();
  return true;
}

// Returns true whether or not the frame actually closed.
bool CloseBox(int window) {
  WindowRec* w = FindWindow(window);
  if (!w) return false;
  w->frame->close();   // the frame refuses and reports CloseWindow
  QApplication::processEvents();
  return true;
}

// Reports only the window flag, not whether closing would succeed.
bool HasCloseBox(int window) {
  WindowRec* w = FindWindow(window);
  return w && (w->frame->windowFlags() & Qt::WindowCloseButtonHint);
}

// width and height describe the client area. The extra height of the frame over the client is
// added, so a 300 px frame with a 276 px client adds 24. Width is passed through unchanged.
bool UserResizeWindow(int window, int width, int height) {
  WindowRec* w = FindWindow(window);
  if (!w) return false;
  int menu = w->frame->height() - w->client->height();
  w->frame->resize(width, height + menu);
  QApplication::processEvents();
  return true;
}

// x and y place the frame, not the client.
bool UserMoveWindow(int window, int x, int y) {
  WindowRec* w = FindWindow(window);
  if (!w) return false;
  w->frame->move(x, y);
  QApplication::processEvents();
  return true;
}

// An unknown gadget yields an empty string.
std::string ToolTipText(int gadget) {
  QWidget* w = WidgetOf(gadget);
  return w ? S(w->toolTip()) : std::string();
}

// Reads the enabled flag from column 0 of the model row.
bool IsComboEntryEnabled(int gadget, int index) {
  auto* c = qobject_cast<QComboBox*>(WidgetOf(gadget));
  if (!c || index < 0 || index >= c->count()) return false;
  return c->model()->index(index, 0).flags() & Qt::ItemIsEnabled;
}

// Returns -1 for an unknown line, a widget that is neither a list nor a tree, or an item with no
// brush set. Trees are read in column 0, and which selects background or foreground.
int ListLineColor(int gadget, int line, int which) {
  QWidget* w = WidgetOf(gadget);
  QBrush b;
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (!l->item(line)) return -1;
    b = which == ColorBack ? l->item(line)->background() : l->item(line)->foreground();
  } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    if (!t->topLevelItem(line)) return -1;
    b = which == ColorBack ? t->topLevelItem(line)->background(0) : t->topLevelItem(line)->foreground(0);
  } else {
    return -1;
  }
  return b.style() == Qt::NoBrush ? -1 : Rgb(b.color());
}

// Pending events are handled once, then qWait keeps processing events for ms milliseconds.
void Pump(int ms) {
  QApplication::processEvents();
  if (ms > 0) QTest::qWait(ms);
}

// Fails for an unknown window or when the PNG cannot be written.
bool GrabWindow(int window, const std::string& path) {
  WindowRec* w = FindWindow(window);
  return w && w->frame->grab().save(Q(path), "PNG");
}

// Shutdown comes first and the settings are restored after it. processEvents then lets events
// posted during teardown run, and ClearEvents last discards whatever they queued.
void Reset() {
  Shutdown();
  ClearRequesterAnswers();
  SetKeyDownEvent(0);
  SetGadgetWheel(true);
  SetRightClickEventNumber(0, 11142);
  SetToolTipMaxWidth(1024);
  QApplication::processEvents();
  ClearEvents();
}

}  // namespace gui::test
