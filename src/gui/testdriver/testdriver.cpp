// The test driver: user input as real Qt input events on the real widgets. Mouse and key
// input goes through the window (as the window system would deliver it), so focus changes,
// shortcuts and context menus happen as they do for a user.
#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QSpontaneKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <QDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "gui/canvas_widget.h"
#include "gui/keys_qt.h"
#include "gui/testdriver/testdriver.h"

namespace gui::test {
// Drives the program's Qt interface for tests as a user would. Each action first checks, through
// Reach or ReachWindow, that its gadget or window is shown, exposed, not blocked, enabled and not
// covered by a dialog; when it is not, it records a gtest failure with the reason. Otherwise it
// sends mouse, key and wheel events through the top-level QWindow, so the toolkit routes them
// itself. Steps queued with the WhenShown functions run from a 5 ms timer, also inside modal
// loops, and each waits until its target is shown and the program waits for the user. Query
// functions read back what widgets show, and Reset empties the step queue and restores the
// driver's settings between tests.
void ClearRequesterAnswers();   // requesters.cpp
}

namespace gui::test {
using namespace gui::detail;
namespace {

// Every failure reason for a gadget starts with this text; gadget 7 gives "gadget 7".
std::string Name(int gadget) { return "gadget " + std::to_string(gadget); }

// Starts at the owner of window, not at window itself, so a window is never counted as owned by
// itself; a dialog of a dialog still counts as owned by the outer window.
bool OwnedBy(int window, int owner) {
  for (int o = WindowOwner(window); o >= 0; o = WindowOwner(o))
    if (o == owner) return true;
  return false;
}

// A visible dialog of `window` (or of its dialogs) over the desktop point: -1 when none.
// Dialogs always lie above their owner.
int DialogCovering(int window, QPoint global) {
  // Windows are checked in the order WindowNumbers gives, and the first match is returned.
  for (int n : WindowNumbers()) {
    WindowRec* w = FindWindow(n);
    // frameGeometry includes the window decoration, so a point under a dialog's title bar also
    // counts as covered.
    if (OwnedBy(n, window) && w->frame->isVisible() && w->frame->frameGeometry().contains(global)) return n;
  }
  return -1;
}

std::string Blocked(int window) {
  // The blocking dialog is named only when TopDialogOf gives a non-negative number.
  int d = TopDialogOf(window);
  return "window " + std::to_string(window) + " is blocked" +
         (d >= 0 ? " by its dialog " + std::to_string(d) : std::string(" (no dialog open)"));
}

// Why a user could not reach point p of the gadget ("" when they could).
std::string WhyUnreachable(int gadget, Gadget* g, QPoint p) {
  // The checks run from coarsest to finest and the first failing one gives the reason, so a hidden
  // gadget in a blocked window is reported as hidden, not as blocked.
  if (!g) return Name(gadget) + " does not exist";
  WindowRec* w = FindWindow(g->window);
  // A frame that is visible but not yet exposed by the window system counts as not shown.
  if (!w || !w->frame->isVisible() || !w->frame->windowHandle() || !w->frame->windowHandle()->isExposed())
    return Name(gadget) + ": its window " + std::to_string(g->window) + " is not shown";
  // isVisible is false when any ancestor is hidden, which is how a gadget on a tab page that is
  // not selected shows up here.
  if (!g->widget->isVisible()) return Name(gadget) + " is hidden (or on a tab not shown)";
  if (w->blocked) return Name(gadget) + ": " + Blocked(g->window);
  if (!g->widget->isEnabled()) return Name(gadget) + " is disabled";
  // p is in gadget coordinates; mapping it to the desktop lets DialogCovering compare it with the
  // dialog frames.
  int d = DialogCovering(g->window, g->widget->mapToGlobal(p));
  if (d >= 0) return Name(gadget) + " is covered by window " + std::to_string(d);
  return "";
}

// The gadget when a user could reach point p of it (its middle by default); else the running
// test fails with the reason and the result is nullptr.
// A user waits until a window that is being shown is on the screen.
void WaitExposed(WindowRec* w) {
  // Waits only on a window that is visible but not yet exposed, and gives up after 1000 ms; the
  // later checks then report it as not shown.
  if (w && w->frame->isVisible() && w->frame->windowHandle() && !w->frame->windowHandle()->isExposed())
    (void)QTest::qWaitForWindowExposed(w->frame, 1000);
}

// Checks reachability at *at, or at the widget's middle when at is null.
Gadget* Reach(int gadget, const char* action, const QPoint* at = nullptr) {
  Gadget* g = FindGadget(gadget);
  // Waiting first lets a window that was just shown pass the exposed check instead of failing at
  // once.
  if (g) WaitExposed(FindWindow(g->window));
  // Without a gadget the point stays a default QPoint, which WhyUnreachable never uses because it
  // returns first.
  QPoint p = at ? *at : g ? g->widget->rect().center() : QPoint();
  std::string why = WhyUnreachable(gadget, g, p);
  if (why.empty()) return g;
  // ADD_FAILURE records a non-fatal failure: the test goes on, and the caller must handle the
  // nullptr.
  ADD_FAILURE() << "test driver: cannot " << action << ": " << why;
  return nullptr;
}

// Keys and menus reach a window only while it takes input.
WindowRec* ReachWindow(int window, const char* action) {
  WindowRec* w = FindWindow(window);
  WaitExposed(w);
  // The checks stop at the first one that fails; for a window only existence, visibility and the
  // blocked flag count, not exposure or covering dialogs.
  std::string why;
  if (!w) why = "window " + std::to_string(window) + " does not exist";
  else if (!w->frame->isVisible()) why = "window " + std::to_string(window) + " is not shown";
  else if (w->blocked) why = Blocked(window);
  if (why.empty()) return w;
  ADD_FAILURE() << "test driver: cannot " << action << ": " << why;
  return nullptr;
}

// Shares Reach's checks and failure reporting for callers that need only the widget.
QWidget* WidgetOf(int gadget, const char* action, const QPoint* at = nullptr) {
  Gadget* g = Reach(gadget, action, at);
  return g ? g->widget : nullptr;
}

// Makes the window of w the active one, as a click into it would. What the window system
// still has to deliver comes first: a window the program has just shown comes up and takes
// the activation before a user sees it and acts. Left pending, that activation would land
// between the press and the release, take the focus from the pressed button and swallow
// the click.
void Activate(QWidget* w) {
  QApplication::processEvents();
  QWidget* top = w->window();
  // A hidden window is left inactive; MouseAt then sends the input straight to the widget.
  if (!top->isVisible()) return;
  // activateWindow asks the window system, while setActiveWindow makes Qt treat the window as
  // active at once, so the events that follow find it active.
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
  // QTest's window overloads take window coordinates, so p is mapped from w to its top-level
  // widget; Qt then delivers to whatever widget lies under that point.
  QPoint at = w->mapTo(top, p);
  if (type == QEvent::MouseButtonPress) QTest::mousePress(win, b, mods, at);
  else if (type == QEvent::MouseButtonRelease) QTest::mouseRelease(win, b, mods, at);
  else QTest::mouseMove(win, at);
}

// Press and release land on the same point with no move between them; the final processEvents lets
// the slots on the click run before the caller looks at the results.
void ClickWidget(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  Activate(w);
  MouseAt(w, p, QEvent::MouseButtonPress, b);
  MouseAt(w, p, QEvent::MouseButtonRelease, b);
  QApplication::processEvents();
}

bool Key(QWidget* anyInWindow, int key) {
  QWidget* top = anyInWindow->window();
  Activate(top);
  // The low 28 bits hold the key code and ToQtModifiers reads the modifier bits from the rest;
  // KeyLetter('A') | ModControl becomes Ctrl+A.
  Qt::Key k = Qt::Key(ToQtKey(key & 0x0FFFFFFF));
  Qt::KeyboardModifiers mods = ToQtModifiers(key);
  if (QWindow* win = top->windowHandle(); win && top->isVisible()) QTest::keyClick(win, k, mods);
  else QTest::keyClick(top, k, mods);
  QApplication::processEvents();
  // Always true; the bool lets callers return it directly.
  return true;
}

QPoint Centre(QWidget* w) { return w->rect().center(); }

// Where a check box or option reacts: its indicator at the left.
QPoint Indicator(QWidget* w) { return QPoint(std::min(8, w->width() / 2), w->height() / 2); }

// Builds the style option the slider paints with, so the style gives the handle's rectangle at its
// current position, in slider coordinates.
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

// An action can be associated with several objects; the first QMenu among them is taken, or
// nullptr when there is none.
QMenu* MenuHolding(QAction* a) {
  for (QObject* o : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) return m;
  return nullptr;
}

bool ClickAction(QMenu* menu, QAction* a) {
  if (!menu || !a || !a->isEnabled() || !a->isVisible()) return false;
  // A closed menu is popped up at the desktop origin so that its actions get a geometry; the click
  // then goes through the menu's own window.
  if (!menu->isVisible()) menu->popup(QPoint(0, 0));
  QApplication::processEvents();
  // actionGeometry is in menu coordinates, which MouseAt maps to the menu's window.
  QPoint p = menu->actionGeometry(a).center();
  MouseAt(menu, p, QEvent::MouseButtonPress);
  MouseAt(menu, p, QEvent::MouseButtonRelease);
  QApplication::processEvents();
  // A menu still open after the click is hidden so later input does not reach it; the result stays
  // true either way.
  if (menu->isVisible()) menu->hide();
  return true;
}
}  // namespace

bool Click(int gadget) {
  Gadget* g = Reach(gadget, "click");
  if (!g) return false;
  // Check boxes and options react at their indicator, so the click goes there; every other kind is
  // clicked in its middle.
  bool indicator = g->kind == KindCheckBox || g->kind == KindOption;
  ClickWidget(g->widget, indicator ? Indicator(g->widget) : Centre(g->widget));
  return true;
}

// Goes ahead only when the single reason against a click is that the gadget is disabled; a
// missing, hidden, blocked or covered gadget fails, and so does an enabled one, with the reason
// "is available".
bool ClickUnavailable(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (g) WaitExposed(FindWindow(g->window));
  const std::string why = WhyUnreachable(gadget, g, g ? g->widget->rect().center() : QPoint());
  if (!g || why != Name(gadget) + " is disabled") {
    ADD_FAILURE() << "test driver: cannot click an unavailable gadget: " << (why.empty() ? Name(gadget) + " is available" : why);
    return false;
  }
  // Unlike Click, this always hits the middle, even for check boxes.
  ClickWidget(g->widget, Centre(g->widget));
  return true;
}

// No failure is recorded here: a gadget that is not a visible HTML gadget, or a document without a
// fragment whose anchor matches href exactly, gives false.
bool ClickHtmlLink(int gadget, const std::string& href) {
  Gadget* g = FindGadgetOfKind(gadget, KindHtml);
  auto* b = g ? qobject_cast<QTextBrowser*>(g->widget) : nullptr;
  if (!b || !b->isVisible()) return false;
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid() || f.charFormat().anchorHref() != Q(href)) continue;
      QTextCursor c(b->document());
      // One character into the link puts the cursor rectangle on the link's own text rather than
      // on its boundary with the text before; a one-character link uses its start.
      c.setPosition(f.position() + (f.length() > 1 ? 1 : 0));
      b->setTextCursor(c);
      // Scrolls the link into the viewport so that the cursor rectangle, and the click, fall on
      // what is seen.
      b->ensureCursorVisible();
      // cursorRect is in viewport coordinates, so the click goes to the viewport and not to the
      // browser.
      ClickWidget(b->viewport(), b->cursorRect(c).center());
      return true;
    }
  }
  return false;
}

// Reachability is checked at (x, y) itself, so a dialog that covers only that point makes the
// click fail.
bool ClickAt(int gadget, int x, int y) {
  QPoint p(x, y);
  QWidget* w = WidgetOf(gadget, "click", &p);
  if (!w) return false;
  ClickWidget(w, QPoint(x, y));
  return true;
}

bool DoubleClickAt(int gadget, int x, int y) {
  QPoint p(x, y);
  QWidget* w = WidgetOf(gadget, "double-click", &p);
  if (!w) return false;
  Activate(w);
  QWidget* top = w->window();
  QPoint at = w->mapTo(top, QPoint(x, y));
  // mouseDClick on the window takes window coordinates, hence the mapping to the top-level widget.
  if (QWindow* win = top->windowHandle(); win && top->isVisible()) QTest::mouseDClick(win, Qt::LeftButton, {}, at);
  else QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(x, y));
  QApplication::processEvents();
  return true;
}

bool RightClick(int gadget, int x, int y) {
  Gadget* g = Reach(gadget, "right-click");
  if (!g) return false;
  // The click goes to the focus widget, while Reach checked the middle of g->widget.
  QWidget* w = g->FocusWidget();
  // A negative x or y means the middle of the focus widget.
  QPoint p = (x < 0 || y < 0) ? Centre(w) : QPoint(x, y);
  ClickWidget(w, p, Qt::RightButton);
  return true;
}

bool RightClickWindow(int window, int x, int y) {
  WindowRec* w = ReachWindow(window, "right-click");
  if (!w) return false;
  // (x, y) is in client coordinates; covering dialogs are not checked for a window.
  ClickWidget(w->client, QPoint(x, y), Qt::RightButton);
  return true;
}

bool Focus(int gadget) {
  Gadget* g = Reach(gadget, "focus");
  if (!g) return false;
  Activate(g->widget);
  // MouseFocusReason gives widgets that look at the focus reason a change that seems to come from
  // a click.
  g->FocusWidget()->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // The result tells whether the focus really arrived, for example false for a widget that takes
  // no focus.
  return g->FocusWidget()->hasFocus();
}

bool TypeText(int gadget, const std::string& text) {
  Gadget* g = Reach(gadget, "type into");
  // Focus comes first because key events sent to the window go to its focus widget.
  if (!g || !Focus(gadget)) return false;
  QWidget* top = g->widget->window();
  QWindow* win = top->windowHandle();
  for (QChar c : Q(text)) {
    if (c.unicode() >= 0x80) {
      // Letters beyond ASCII (umlauts, ß) arrive as typed text without a key code.
      QTest::sendKeyEvent(QTest::Click, g->FocusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (win && top->isVisible()) {
      // An ASCII character converts to the same char, which keyClick turns into a key code.
      QTest::keyClick(win, c.toLatin1());
    } else {
      QTest::keyClick(g->FocusWidget(), c.toLatin1());
    }
  }
  QApplication::processEvents();
  return true;
}

bool ReplaceText(int gadget, const std::string& text) {
  Gadget* g = Reach(gadget, "type into");
  if (!g || !Focus(gadget)) return false;
  // Ctrl+A selects all the text; an empty text then deletes the selection, any other text replaces
  // it as it is typed.
  Key(g->widget, KeyLetter('A') | ModControl);
  if (text.empty()) return Key(g->widget, KeyDelete);
  return TypeText(gadget, text);
}

bool Leave(int gadget, int toGadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) {
    ADD_FAILURE() << "test driver: cannot leave: " << Name(gadget) << " does not exist";
    return false;
  }
  // Reachability of the gadget left is not checked; a non-negative toGadget moves the focus by
  // Focus, which reports its own failures.
  if (toGadget >= 0) return Focus(toGadget);
  // Otherwise the focus is only dropped, which sends the focus-out without giving the focus to
  // another gadget.
  g->FocusWidget()->clearFocus();
  QApplication::processEvents();
  return true;
}

bool PressReturn(int gadget) {
  Gadget* g = Reach(gadget, "press Return in");
  if (!g || !Focus(gadget)) return false;
  return Key(g->widget, KeyReturn);
}

bool PressKey(int window, int key) {
  // The key goes to whatever widget has the focus in the window, as Key sends through the frame's
  // window.
  WindowRec* w = ReachWindow(window, "press a key in");
  return w && Key(w->frame, key);
}

bool PressKeyInGadget(int gadget, int key) {
  Gadget* g = Reach(gadget, "press a key in");
  if (!g || !Focus(gadget)) return false;
  return Key(g->widget, key);
}

bool HoldKey(int window, int key, int repeats) {
  WindowRec* w = ReachWindow(window, "hold a key in");
  if (!w) return false;
  QWidget* top = w->frame->window();
  Activate(top);
  QWindow* win = top->windowHandle();
  // Without a native, visible window this returns false and records no failure.
  if (!win || !top->isVisible()) return false;
  const Qt::Key k = Qt::Key(ToQtKey(key & 0x0FFFFFFF));
  const Qt::KeyboardModifiers mods = ToQtModifiers(key);
  // Text is set only for the printable keys from Key_Space up to Key_Escape, whose Qt::Key values
  // match their Latin-1 characters; it is lowered, so a letter arrives unshifted.
  const QString text = k >= Qt::Key_Space && k < Qt::Key_Escape ? QString(QChar(k)).toLower() : QString();
  // The window system's repeat: a release and a press, both marked as repeated.
  QTest::simulateEvent(win, true, k, mods, text, false);
  for (int i = 0; i < repeats; ++i) {
    QTest::simulateEvent(win, false, k, mods, text, true);
    QTest::simulateEvent(win, true, k, mods, text, true);
    // Processing after each pair lets the handlers see every repeat on its own.
    QApplication::processEvents();
  }
  // The closing release, not marked as repeated, ends the hold.
  QTest::simulateEvent(win, false, k, mods, text, false);
  QApplication::processEvents();
  return true;
}

static bool SpinArrow(int gadget, const char* name) {
  Gadget* g = Reach(gadget, "click the arrow of");
  if (!g || g->kind != KindSpin) return false;
  // The arrows are found by the child object names "up" and "down"; a wrong kind or a missing or
  // hidden arrow gives false without a failure.
  auto* b = g->widget->findChild<QToolButton*>(name);
  if (!b || !b->isVisible()) return false;
  ClickWidget(b, Centre(b));
  return true;
}
bool SpinUp(int gadget) { return SpinArrow(gadget, "up"); }
bool SpinDown(int gadget) { return SpinArrow(gadget, "down"); }

bool DragTrackBar(int gadget, int value) {
  auto* s = qobject_cast<QSlider*>(WidgetOf(gadget, "drag"));
  if (!s) return false;
  Activate(s);
  QRect h = SliderHandle(s);
  QPoint from = h.center();
  bool horizontal = s->orientation() == Qt::Horizontal;
  // span is how far the handle can travel, the slider's length less one handle, as
  // sliderPositionFromValue expects.
  int span = (horizontal ? s->width() - h.width() : s->height() - h.height());
  // The last argument is true for an inverted horizontal slider and for an upright one that is not
  // inverted, because upright sliders put their minimum at the bottom.
  int now = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), s->value(), span,
                                            s->invertedAppearance() != !horizontal);
  int want = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), value, span,
                                             s->invertedAppearance() != !horizontal);
  // The drag moves by the difference of the two pixel positions from the handle's middle: with
  // range 0 to 100 and span 200, going from 25 to 75 moves 50 to 150, so 100 px.
  QPoint to = horizontal ? from + QPoint(want - now, 0) : from + QPoint(0, want - now);
  MouseAt(s, from, QEvent::MouseButtonPress);
  const int steps = 5;
  // Five moves with the button held, each at i/5 of the way in integer steps; 100 px gives 20, 40,
  // 60, 80 and 100.
  for (int i = 1; i <= steps; ++i) MouseAt(s, from + (to - from) * i / steps, QEvent::MouseMove);
  MouseAt(s, to, QEvent::MouseButtonRelease);
  QApplication::processEvents();
  // True even when the slider stops at another value; callers check the value themselves.
  return true;
}

bool ChooseComboEntry(int gadget, int index) {
  auto* c = qobject_cast<QComboBox*>(WidgetOf(gadget, "open"));
  if (!c || index < 0 || index >= c->count()) return false;
  Activate(c);
  // The open list ignores a release that comes within the double-click time of opening.
  int dbl = QApplication::doubleClickInterval();
  // With an interval of 1 ms, the 10 ms wait below puts the release well outside the double-click
  // time.
  QApplication::setDoubleClickInterval(1);
  c->showPopup();
  QTest::qWait(10);
  QAbstractItemView* view = c->view();
  // The index uses the combo's model column and root, the same ones the popup view shows.
  QModelIndex idx = c->model()->index(index, c->modelColumn(), c->rootModelIndex());
  view->scrollTo(idx);
  QWidget* vp = view->viewport();
  // An entry may be laid out wider than a narrow list: click inside what is seen.
  QPoint p = view->visualRect(idx).center();
  // The x is capped at half the viewport's width, so a long entry is clicked inside the visible
  // part.
  p.setX(std::min(p.x(), vp->width() / 2));
  QTest::mouseMove(vp, p);
  QTest::mousePress(vp, Qt::LeftButton, {}, p);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
  QApplication::processEvents();
  QApplication::setDoubleClickInterval(dbl);
  if (view->isVisible()) c->hidePopup();   // the entry took no click: the user gives up
  QApplication::processEvents();
  // The result tells whether the entry became current, so an entry that took no click gives false.
  return c->currentIndex() == index;
}

bool ChooseTab(int panel, int index) {
  Gadget* g = Reach(panel, "choose a tab of");
  if (!g || g->kind != KindPanel) return false;
  // The first QTabBar found among the panel's children is used; tabRect is in bar coordinates.
  auto* bar = g->widget->findChild<QTabBar*>();
  if (!bar || index < 0 || index >= bar->count()) return false;
  ClickWidget(bar, bar->tabRect(index).center());
  return true;
}

bool ChooseMenuItem(int window, int item) {
  WindowRec* w = ReachWindow(window, "open the menu of");
  // A negative menu number means the window has no menu, which gives false without a failure.
  if (!w || w->menu < 0) return false;
  QAction* a = FindMenuAction(w->menu, item);
  // The item is clicked in the QMenu that holds it, popped up on its own, not opened from the menu
  // bar.
  return a && ClickAction(MenuHolding(a), a);
}

bool ChoosePopupItem(int menu, int item) {
  QMenu* popup = PopupMenuWidget(menu);
  QAction* a = FindMenuAction(menu, item);
  if (!popup || !a) return false;
  QMenu* holder = MenuHolding(a);
  // Only an item of the popup itself needs the popup shown; an item held by another menu is shown
  // by ClickAction, and a null holder makes ClickAction return false.
  if (holder == popup && !popup->isVisible()) return false;   // the menu is not shown
  return ClickAction(holder, a);
}

bool ClickGridHeader(int gadget, int column) {
  auto* g = qobject_cast<QTableWidget*>(WidgetOf(gadget, "click a column title of"));
  if (!g || column < 0 || column >= g->columnCount() || g->isColumnHidden(column)) return false;
  QHeaderView* h = g->horizontalHeader();
  // sectionViewportPosition takes horizontal scrolling into account, so x is the middle of the
  // title as it currently lies in the header viewport.
  const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
  ClickWidget(h->viewport(), QPoint(x, h->height() / 2));
  return true;
}

bool ClickListLine(int gadget, int line) {
  QWidget* w = WidgetOf(gadget, "click a line of");
  QRect r;
  QAbstractItemView* v = nullptr;
  // List widgets, tree widgets and tables are handled; any other kind gives false without a
  // failure.
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (!l->item(line)) return false;
    l->scrollToItem(l->item(line));
    r = l->visualItemRect(l->item(line));
    v = l;
  } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    // For a tree only top-level items count as lines, so children are never reached by number.
    QTreeWidgetItem* it = t->topLevelItem(line);
    if (!it) return false;
    t->scrollToItem(it);
    r = t->visualItemRect(it);
    v = t;
  } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
    // A grid's line: its first shown cell.
    int column = 0;
    while (column < g->columnCount() && g->isColumnHidden(column)) ++column;
    // When every column is hidden, column equals columnCount, item gives null and the result is
    // false.
    if (line < 0 || line >= g->rowCount() || !g->item(line, column)) return false;
    g->scrollToItem(g->item(line, column));
    r = g->visualItemRect(g->item(line, column));
    v = g;
  }
  if (!v) return false;
  // visualItemRect is in viewport coordinates and was taken after scrolling, so the click lands on
  // the line as shown.
  ClickWidget(v->viewport(), r.center());
  return true;
}

bool EditGridCell(int gadget, int row, int column, const std::string& text) {
  auto* t = qobject_cast<QTableWidget*>(WidgetOf(gadget, "edit a cell of"));
  if (!t || !t->item(row, column)) return false;
  Activate(t);
  QApplication::processEvents();
  t->scrollToItem(t->item(row, column));
  const QPoint p = t->visualItemRect(t->item(row, column)).center();
  // Both clicks go straight to the viewport, not through the window: the single click selects the
  // cell, the double click opens its editor when the table edits on a double click.
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
  QApplication::processEvents();
  // An open cell editor is a line edit inside the table.
  QLineEdit* editor = nullptr;
  // The last visible line edit found is taken as the editor.
  for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  if (!editor) return false;
  editor->setFocus();
  // Ctrl+A selects the editor's text so the typed text replaces it; no Return is sent, so the
  // editor stays open.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, Q(text));
  QApplication::processEvents();
  return true;
}

int GridRowHeight(int gadget, int row) {
  auto* t = qobject_cast<QTableWidget*>(FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr);
  // -1 for a missing gadget, a gadget that is not a table, or a row out of range.
  return t && row >= 0 && row < t->rowCount() ? t->rowHeight(row) : -1;
}

int ListLineHeight(int gadget, int line) {
  Gadget* g = FindGadget(gadget);
  auto* v = qobject_cast<QAbstractItemView*>(g ? g->widget : nullptr);
  if (!v || !v->model() || line < 0 || line >= v->model()->rowCount()) return -1;
  // Works for any item view; the height is that of the line's first column as laid out now.
  return v->visualRect(v->model()->index(line, 0)).height();
}

int FontLineHeight(int gadget) {
  Gadget* g = FindGadget(gadget);
  // lineSpacing is the distance from one baseline to the next in the widget's font.
  return g ? QFontMetrics(g->widget->font()).lineSpacing() : -1;
}

bool GridColumnShown(int gadget, int column) {
  auto* t = qobject_cast<QTableWidget*>(FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr);
  return t && column >= 0 && column < t->columnCount() && !t->isColumnHidden(column);
}

bool Wheel(int window, int gadget, int notches) {
  QWidget* target = nullptr;
  if (gadget >= 0) {
    Gadget* g = Reach(gadget, "turn the wheel over");
    // A canvas takes the turn on its own widget, any other gadget on its focus widget; the window
    // is used only when gadget is negative.
    if (g) target = g->kind == KindCanvas ? g->widget : g->FocusWidget();
  } else if (WindowRec* w = ReachWindow(window, "turn the wheel over")) {
    target = w->client;
  }
  if (!target) return false;
  // A scroll area takes wheel input on its viewport, so the turn is aimed there.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
  // As the window system delivers a turn: to the window, at the point under the pointer; the
  // toolkit finds the widget there and passes the turn up to the parents that leave it.
  QWidget* top = target->window();
  QWindow* win = top->windowHandle();
  if (!win || !top->isVisible()) return false;
  const QPointF p = target->mapTo(top, target->rect().center());
  // 120 units of angle delta per notch, positive y for a turn away from the user, no pixel delta,
  // and the position in window coordinates.
  QWheelEvent ev(p, top->mapToGlobal(p), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  // Marked as spontaneous, the event is treated as one from the window system, so it is routed
  // like a real turn.
  QSpontaneKeyEvent::setSpontaneous(&ev);
  QApplication::sendEvent(win, &ev);
  QApplication::processEvents();
  return true;
}

bool MouseMove(int gadget, int x, int y) {
  // No reachability check and no failure: a missing gadget only gives false.
  QWidget* w = FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr;
  if (!w) return false;
  MouseAt(w, QPoint(x, y), QEvent::MouseMove);
  QApplication::processEvents();
  return true;
}

static Qt::MouseButton QtButton(int button) {
  // Any button number other than MouseRight and MouseMiddle gives the left button.
  return button == MouseRight ? Qt::RightButton : button == MouseMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

// Sends only the press; MouseUp sends the release.
bool MouseDown(int gadget, int x, int y, int button) {
  QPoint p(x, y);
  QWidget* w = WidgetOf(gadget, "press a mouse button over", &p);
  if (!w) return false;
  Activate(w);
  MouseAt(w, QPoint(x, y), QEvent::MouseButtonPress, QtButton(button));
  QApplication::processEvents();
  return true;
}

bool MouseUp(int gadget, int x, int y, int button) {
  // Unlike MouseDown, no reachability check is made, so the release arrives even when something
  // now covers the gadget.
  QWidget* w = FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr;
  if (!w) return false;
  MouseAt(w, QPoint(x, y), QEvent::MouseButtonRelease, QtButton(button));
  QApplication::processEvents();
  return true;
}

bool CloseBox(int window) {
  // Neither the blocked flag nor visibility is checked before the close is asked for.
  WindowRec* w = FindWindow(window);
  if (!w) return false;
  w->frame->close();   // the frame refuses and reports CloseWindow
  QApplication::processEvents();
  return true;
}

bool UserResizeWindow(int window, int width, int height) {
  WindowRec* w = FindWindow(window);
  if (!w) return false;
  // The part of the frame above the client: a frame of 330 with a client of 300 gives 30, so a
  // height of 400 resizes the frame to 430.
  int menu = w->frame->height() - w->client->height();
  w->frame->resize(width, height + menu);
  QApplication::processEvents();
  return true;
}

bool UserMoveWindow(int window, int x, int y) {
  WindowRec* w = FindWindow(window);
  if (!w) return false;
  // Moves the frame to (x, y) in desktop coordinates.
  w->frame->move(x, y);
  QApplication::processEvents();
  return true;
}

int TransientParent(int window) {
  WindowRec* w = FindWindow(window);
  // The window system's transient parent is mapped back to a window number by searching every
  // window; -1 when there is none or it is not one of the program's windows.
  const QWindow* handle = w ? w->frame->windowHandle() : nullptr;
  const QWindow* parent = handle ? handle->transientParent() : nullptr;
  if (!parent) return -1;
  for (int n : WindowNumbers())
    if (FindWindow(n)->frame->windowHandle() == parent) return n;
  return -1;
}

std::string ShownFont(int gadget) {
  QWidget* w = FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr;
  if (!w) return {};
  // Pixel size, then "1" for bold or "0"; a font set in points gives a pixel size of -1.
  return std::to_string(w->font().pixelSize()) + " " + (w->font().bold() ? "1" : "0");
}

std::string ToolTipText(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g) return {};
  // WrapToolTip runs on the gadget before its tooltip property is read.
  WrapToolTip(g);
  return S(g->widget->toolTip());
}

std::string HoverToolTip(int gadget) {
  Gadget* g = FindGadget(gadget);
  if (!g || !g->widget->isVisible()) return {};
  const QPoint at = g->widget->rect().center();
  // A ToolTip help event at the widget's middle, sent directly, stands in for the pointer resting
  // there.
  QHelpEvent hover(QEvent::ToolTip, at, g->widget->mapToGlobal(at));
  QApplication::sendEvent(g->widget, &hover);
  const std::string text = QToolTip::isVisible() ? S(QToolTip::text()) : std::string();
  // The tooltip is hidden afterwards, so later tests start with none showing.
  QToolTip::hideText();
  return text;
}

bool IsComboEntryEnabled(int gadget, int index) {
  auto* c = qobject_cast<QComboBox*>(FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr);
  if (!c || index < 0 || index >= c->count()) return false;
  // Only column 0 of the combo's model is checked for the enabled flag.
  return c->model()->index(index, 0).flags() & Qt::ItemIsEnabled;
}

int ListLineColor(int gadget, int line, int which) {
  QWidget* w = FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr;
  QBrush b;
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (!l->item(line)) return -1;
    // ColorBack gives the background; any other value of which gives the foreground.
    b = which == ColorBack ? l->item(line)->background() : l->item(line)->foreground();
  } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    if (!t->topLevelItem(line)) return -1;
    b = which == ColorBack ? t->topLevelItem(line)->background(0) : t->topLevelItem(line)->foreground(0);
  } else {
    return -1;
  }
  // An unset brush gives -1, which keeps "no colour set" apart from any colour.
  return b.style() == Qt::NoBrush ? -1 : Rgb(b.color());
}

int EditorLineColor(int gadget, int line) {
  auto* e = qobject_cast<QTextEdit*>(FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr);
  if (!e) return -1;
  QTextBlock b = e->document()->findBlockByNumber(line);
  // An empty or missing block gives -1; otherwise the colour is that of the block's first
  // fragment.
  if (!b.isValid() || b.text().isEmpty()) return -1;
  return Rgb(b.begin().fragment().charFormat().foreground().color());
}

namespace {
// One queued user action; only the front step is ever tried, so the steps run in the order they
// were added.
struct Step {
  int window = -1, gadget = -1;           // shown first: the gadget (else the window)
  std::function<bool()> act;              // tried every tick until it returns true
  bool input = false;                     // a click or key: waits while a dialog blocks the window
  bool requester = false;                 // shown first: an open requester (window and gadget unused)
};
// Steps wait here in the order they were added.
std::deque<Step> g_steps;
// Created on the first AddStep and owned by the application object.
QTimer* g_stepTimer = nullptr;
// act may process events and so fire the timer again; while this is set RunStep returns at once,
// so steps never nest.
bool g_stepRunning = false;

// Shown: the window is on the screen (exposed), the program waits for the user, and the gadget
// is not hidden.
bool Shown(const Step& s) {
  // A requester step looks only at the open requester dialog.
  if (s.requester) {
    QDialog* d = OpenRequester();
    return d && d->isVisible() && d->windowHandle() && d->windowHandle()->isExposed();
  }
  WindowRec* w = nullptr;
  if (s.gadget >= 0) {
    Gadget* g = FindGadget(s.gadget);
    // A missing or hidden gadget is never shown, so its step waits.
    if (!g || IsGadgetHidden(s.gadget)) return false;
    w = FindWindow(g->window);
  } else {
    w = FindWindow(s.window);
  }
  // A user answers the dialog that blocks a window before acting in it again.
  if (w && s.input && w->blocked) return false;
  // A window shows before the program has built it whole (a dialog opens its window, then
  // fetches what it shows): the user meets it once the program waits for them.
  if (w && !w->waitedFor) return false;
  return w && w->frame->isVisible() && w->frame->windowHandle() && w->frame->windowHandle()->isExposed();
}

// The oldest step, once what it acts on is shown; it stays until it reports done.
void RunStep() {
  if (g_stepRunning || g_steps.empty() || !Shown(g_steps.front())) return;
  g_stepRunning = true;
  // A copy, so the function stays alive while it runs even if ClearSteps or Reset empties the
  // queue.
  std::function<bool()> act = g_steps.front().act;
  const bool failedBefore = ::testing::Test::HasFailure();
  bool done = act();
  // A user who cannot act leaves the modal loop waiting for ever: end the program now, the
  // failure above says why.
  if (!failedBefore && ::testing::Test::HasFailure()) {
    fprintf(stderr, "test driver: a step inside a modal loop failed; the loop cannot end, stopping\n");
    fflush(stderr);
    std::_Exit(1);
  }
  // A step that returns false stays at the front and is tried again on the next tick; the
  // emptiness check covers a queue cleared during act.
  if (done && !g_steps.empty()) g_steps.pop_front();
  g_stepRunning = false;
}

void AddStep(Step s) {
  if (!g_stepTimer) {
    // The timer is started only when it is not running, and nothing here stops it when the queue
    // is empty; Reset stops it.
    g_stepTimer = new QTimer(QApplication::instance());
    QObject::connect(g_stepTimer, &QTimer::timeout, RunStep);
  }
  g_steps.push_back(std::move(s));
  if (!g_stepTimer->isActive()) g_stepTimer->start(5);
}
}  // namespace

void ClickWhenShown(int gadget) {
  // The step always reports done, so it is removed after one try; a failed Click ends the program
  // in RunStep.
  AddStep({-1, gadget, [gadget] { Click(gadget); return true; }, true});
}
void PressKeyWhenShown(int window, int key) {
  AddStep({window, -1, [window, key] { PressKey(window, key); return true; }, true});
}
void CloseBoxWhenShown(int window) {
  AddStep({window, -1, [window] { CloseBox(window); return true; }, true});
}
void InputWhenShown(int gadget, std::function<void()> act) {
  AddStep({-1, gadget, [act] { act(); return true; }, true});
}
// No input flag, so the step runs even while a dialog blocks the window.
void StepWhenShown(int window, std::function<bool()> step) { AddStep({window, -1, std::move(step)}); }
// The requester flag makes Shown wait for the open requester instead of a window or gadget.
void StepWhenRequesterShown(std::function<bool()> step) { AddStep({-1, -1, std::move(step), false, true}); }
bool PressKeyInRequester(int key) {
  QDialog* d = OpenRequester();
  if (!d || !d->isVisible()) {
    ADD_FAILURE() << "test driver: no requester is open to press a key in";
    return false;
  }
  return Key(d, key);
}
bool TypeAndReturnInRequester(const std::string& text) {
  QDialog* d = OpenRequester();
  // The name field is found by the object name "fileNameEdit".
  auto* field = d ? d->findChild<QLineEdit*>("fileNameEdit") : nullptr;
  if (!field || !field->isVisible()) {
    ADD_FAILURE() << "test driver: no file requester with a name field is open";
    return false;
  }
  field->setFocus(Qt::MouseFocusReason);
  // Selecting all first makes the typed text replace what the field held.
  field->selectAll();
  QTest::keyClicks(field, Q(text));
  QPointer<QLineEdit> target = field;
  // Return is queued with a zero-delay timer so it arrives once control is back in the event loop;
  // the QPointer skips it if the field is gone by then.
  QTimer::singleShot(0, field, [target] {
    if (target) QTest::keyClick(target, Qt::Key_Return);
  });
  return true;
}
namespace {
// A message box over a requester, whether Qt's dialog opened it or the requester's own check.
QWidget* RequesterBox() {
  // Only the active modal widget counts, and only when it is a visible QMessageBox.
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box && box->isVisible() ? box : nullptr;
}
}  // namespace
bool RequesterBoxShown() { return RequesterBox() != nullptr; }
int RequesterBoxWidth() {
  QWidget* box = RequesterBox();
  return box ? box->width() : 0;
}
int RequesterBoxTitleWidth() {
  QWidget* box = RequesterBox();
  // The title is measured in the application font, not in the font of the window's title bar.
  return box ? QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) : 0;
}
bool GrabRequesterBox(const std::string& path) {
  QWidget* box = RequesterBox();
  // False when no box stands or the PNG cannot be saved.
  return box && box->grab().save(Q(path), "PNG");
}
bool PressKeyInRequesterBox(int key) {
  QWidget* box = RequesterBox();
  if (!box) {
    ADD_FAILURE() << "test driver: the requester shows no box of its own";
    return false;
  }
  return Key(box, key);
}
int PendingSteps() { return int(g_steps.size()); }
int NextStepWindow() {
  if (g_steps.empty()) return -1;
  const Step& s = g_steps.front();
  // A window step gives its window, and a requester step gives -1; a gadget step gives the
  // gadget's window.
  if (s.gadget < 0) return s.window;
  Gadget* g = FindGadget(s.gadget);
  return g ? g->window : -1;
}
// The timer keeps running; it only finds nothing to do.
void ClearSteps() { g_steps.clear(); }

std::string Unreachable(int gadget) {
  Gadget* g = FindGadget(gadget);
  // Empty when the gadget is reachable; unlike Reach, this does not wait for a window to be
  // exposed.
  return WhyUnreachable(gadget, g, g ? g->widget->rect().center() : QPoint());
}

namespace {
// A list icon's lines as drawn, and where in that picture a cell of it lies; false when the
// gadget is no list icon or has no such cell.
bool DrawnCell(int gadget, int line, int column, QImage& img, QRect& cell) {
  auto* t = qobject_cast<QTreeWidget*>(FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr);
  QTreeWidgetItem* it = t ? t->topLevelItem(line) : nullptr;
  if (!it || column < 0 || column >= t->columnCount()) return false;
  // visualRect is in viewport coordinates, the same as the picture of the viewport grabbed below.
  cell = t->visualRect(t->indexFromItem(it, column));
  img = t->viewport()->grab().toImage();
  return true;
}
}  // namespace

int ShownCellColor(int gadget, int line, int column) {
  QImage img;
  QRect r;
  if (!DrawnCell(gadget, line, column, img, r)) return -1;
  QPoint p(r.right() - 3, r.top() + 2);   // clear of left-aligned and centred text
  return img.valid(p) ? Rgb(img.pixelColor(p)) : -1;
}

std::string ShownCellTextSide(int gadget, int line, int column) {
  QImage img;
  QRect r;
  if (!DrawnCell(gadget, line, column, img, r)) return "";
  if (!img.valid(r.topLeft()) || !img.valid(r.bottomRight())) return "";
  // The background is the colour one pixel in from the cell's top-left corner.
  const QRgb back = img.pixel(r.left() + 1, r.top() + 1);
  int first = -1, last = -1;
  // Columns are scanned left to right, and a column counts as inked at its first pixel that
  // differs from the background.
  for (int x = r.left(); x <= r.right(); ++x)
    for (int y = r.top(); y <= r.bottom(); ++y)
      if (img.pixel(x, y) != back) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  if (first < 0) return "";
  const int leftRoom = first - r.left(), rightRoom = r.right() - last;
  // A margin of more than 2 px decides the side: in a cell from 0 to 99, ink from 10 to 49 leaves
  // 10 and 50, giving "left"; ink from 30 to 69 leaves 30 and 30, giving "centre".
  if (leftRoom + 2 < rightRoom) return "left";
  if (rightRoom + 2 < leftRoom) return "right";
  return "centre";
}

std::string ColumnTitleCut(int gadget) {
  auto* t = qobject_cast<QTreeWidget*>(FindGadget(gadget) ? FindGadget(gadget)->widget : nullptr);
  if (!t) return "";
  QHeaderView* h = t->header();
  QFontMetrics fm(h->viewport()->font());   // where the sections are painted
  std::string cut;
  for (int c = 0; c < t->columnCount(); ++c) {
    QString title = t->headerItem()->text(c);
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.rect = QRect(0, 0, h->sectionSize(c), h->height());
    opt.text = title;
    // The style gives the label's rectangle for a section of this size; a title wider than that
    // rectangle is listed, and the titles are joined with ", ".
    QRect label = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h);
    if (fm.horizontalAdvance(title) > label.width()) cut += (cut.empty() ? "" : ", ") + S(title);
  }
  return cut;
}

std::string ToolkitText(const char* context, const char* text) {
  // The text comes back unchanged when no installed translator has it.
  return S(QCoreApplication::translate(context, text));
}

void Pump(int ms) {
  QApplication::processEvents();
  // Events already pending are handled first; a positive ms then keeps the event loop running that
  // long.
  if (ms > 0) QTest::qWait(ms);
}

bool GrabWindow(int window, const std::string& path) {
  WindowRec* w = FindWindow(window);
  // Grabs the whole frame, menu included; false when there is no such window or the save fails.
  return w && w->frame->grab().save(Q(path), "PNG");
}

namespace {
// Set by the file dialog driver just before it empties the name field, and kept until the next
// typing.
std::string g_folderBeforeTyping;

QFileDialog* StandingFileRequester() {
  auto* dialog = qobject_cast<QFileDialog*>(OpenRequester());
  // A missing or hidden file requester records a failure as well as giving nullptr.
  if (!dialog || !dialog->isVisible()) ADD_FAILURE() << "test driver: no file requester stands";
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

// The requester's list as the user sees it (the detail view), once the folder is read.
QTreeView* FileList(QFileDialog* dialog) {
  // The first visible tree view is taken as the list.
  for (QTreeView* list : dialog->findChildren<QTreeView*>()) {
    if (!list->isVisible()) continue;
    (void)QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) > 0; }, 2000);
    QTest::qWait(50);
    return list;
  }
  ADD_FAILURE() << "test driver: the file requester shows no list";
  return nullptr;
}
}  // namespace

std::string FileRequesterFolder() {
  QFileDialog* dialog = StandingFileRequester();
  return dialog ? S(dialog->directory().absolutePath()) : "";
}

std::string FolderShownBeforeTyping() { return g_folderBeforeTyping; }

std::string FileRequesterRow(const std::string& name) {
  QFileDialog* dialog = StandingFileRequester();
  QTreeView* list = dialog ? FileList(dialog) : nullptr;
  if (!list) return "";
  const QAbstractItemModel* m = list->model();
  for (int r = 0; r < m->rowCount(list->rootIndex()); ++r) {
    // The first row whose first column equals name exactly is returned, its columns joined with "
    // | ".
    if (m->index(r, 0, list->rootIndex()).data().toString() != Q(name)) continue;
    std::string row;
    for (int c = 0; c < m->columnCount(list->rootIndex()); ++c)
      row += (c ? " | " : "") + S(m->index(r, c, list->rootIndex()).data().toString());
    return row;
  }
  return "";
}

std::string FileRequesterColumnsCut() {
  QFileDialog* dialog = StandingFileRequester();
  QTreeView* list = dialog ? FileList(dialog) : nullptr;
  if (!list) return "";
  QHeaderView* h = list->header();
  std::string cut;
  for (int c = 0; c < h->count(); ++c) {
    if (h->isSectionHidden(c)) continue;
    // A column counts as cut when its header hint is wider than the section, or when any row's
    // content is.
    bool whole = h->sectionSizeHint(c) <= h->sectionSize(c);
    for (int r = 0; whole && r < list->model()->rowCount(list->rootIndex()); ++r) {
      const QModelIndex index = list->model()->index(r, c, list->rootIndex());
      QStyleOptionViewItem option;
      option.initFrom(list);
      option.features = QStyleOptionViewItem::HasDisplay;
      if (c == 0) option.features |= QStyleOptionViewItem::HasDecoration;
      // Icons without a valid size are measured at 16 by 16.
      option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(16, 16);
      // Indentation counts only in the first column, and only when the root is decorated.
      const int indent = c == 0 ? list->indentation() * (list->rootIsDecorated() ? 1 : 0) : 0;
      whole = list->itemDelegateForIndex(index)->sizeHint(option, index).width() + indent <= h->sectionSize(c);
    }
    if (!whole) cut += (cut.empty() ? "" : ", ") + S(list->model()->headerData(c, Qt::Horizontal).toString());
  }
  return cut;
}

bool FileRequesterCompletionShown() {
  QFileDialog* dialog = StandingFileRequester();
  QLineEdit* field = dialog ? detail::FileNameField(dialog) : nullptr;
  // True only when the name field has a completer whose popup is showing.
  return field && field->completer() && field->completer()->popup() && field->completer()->popup()->isVisible();
}

bool GrabFileRequester(const std::string& path) {
  QFileDialog* dialog = StandingFileRequester();
  // Waiting for the list first lets the picture show the folder once it has been read.
  if (!dialog || !FileList(dialog)) return false;
  return dialog->grab().save(Q(path), "PNG");
}

void TypeInFileRequester(const std::string& text, std::function<void()> afterReturn) {
  // The callback goes to SetFileDialogDriver and the text to QueueTypedAnswer; the callback gets a
  // dialog and the text to type into it.
  detail::SetFileDialogDriver([afterReturn](QWidget* dialog, const std::string& typed) {
    // A user types once the requester shows its folder (it is read in the background).
    if (dialog->windowHandle()) (void)QTest::qWaitForWindowExposed(dialog->windowHandle(), 1000);
    QTest::qWait(100);
    auto* files = qobject_cast<QFileDialog*>(dialog);
    QLineEdit* field = files ? detail::FileNameField(files) : nullptr;
    if (!field || !field->isVisible() || !field->isEnabled()) {
      ADD_FAILURE() << "the file requester shows no name field to type into";
      dialog->close();
      return;
    }
    g_folderBeforeTyping = S(files->directory().absolutePath());
    field->setFocus(Qt::MouseFocusReason);
    // End, Shift+Home and Delete empty the field as a user would before typing.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    for (QChar c : Q(typed)) {
      if (c.unicode() >= 0x80) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
      else QTest::keyClick(field, c.toLatin1());
    }
    QApplication::processEvents();
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    // afterReturn runs only when the dialog is still open after Return.
    if (afterReturn && dialog->isVisible()) afterReturn();
    // Escape on a dialog that is still open rejects it, so the requester ends in every case.
    if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
  });
  detail::QueueTypedAnswer(text);
}

void Reset() {
  // The queue is emptied and the timer stopped before Shutdown, so no queued step runs while the
  // windows go.
  g_steps.clear();
  if (g_stepTimer) g_stepTimer->stop();
  Shutdown();
  ClearRequesterAnswers();
  OpenRequesters(false);
  // These calls put the driver's settings back to fixed values.
  SetKeyDownEvent(0);
  SetGadgetWheel(true);
  SetRightClickEventNumber(0, 11142);
  SetToolTipMaxWidth(1024);
  // Events left from the shutdown are handled first, so ClearEvents removes what they report.
  QApplication::processEvents();
  ClearEvents();
  ForgetLastEvent();
}

}  // namespace gui::test
