// Canvas gadgets: a pixel buffer the program draws on, with mouse, wheel, key and focus events.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "gui/canvas_widget.h"
#include "gui/keys_qt.h"

namespace gui {
using namespace detail;

namespace detail {
// Mouse tracking reports moves with no button held. The buffer covers the whole widget, so
// painting is opaque. The widget takes focus only with CanvasKeyboard.
CanvasWidget::CanvasWidget(int flags) : flags_(flags) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy((flags & CanvasKeyboard) ? Qt::StrongFocus : Qt::NoFocus);
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The border is drawn over the buffer, along its outermost pixels.
  p.drawImage(0, 0, buffer);
  if (flags_ & CanvasBorder) {
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, width() - 1, height() - 1);
  }
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  // On a size change, the old pixels stay at the top left and new area is white; the size is at
  // least 1 x 1. A TypeResize event is posted only when the size really changed.
  if (buffer.size() == size()) return;
  QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  grown.fill(Qt::white);
  QPainter p(&grown);
  p.drawImage(0, 0, buffer);
  p.end();
  buffer = grown;
  Post(TypeResize, 0);
}

// The last mouse, wheel and modifier state goes into every event. Nothing is queued for a widget
// with no gadget or while IsQuiet holds. With `merge`, mouse moves go to EnqueueMerged instead of
// Enqueue.
void CanvasWidget::Post(int type, int64_t data, bool merge) {
  Gadget* g = GadgetOfWidget(this);
  if (!g) return;
  Event e;
  e.kind = EventKind::Gadget;
  e.window = g->window;
  e.gadget = g->number;
  e.type = type;
  e.data = data;
  e.x = mouseX;
  e.y = mouseY;
  e.wheelDelta = (type == TypeMouseWheel) ? wheelDelta : 0;
  e.modifiers = modifiers;
  if (IsQuiet()) return;
  if (merge) EnqueueMerged(e);
  else Enqueue(e);
}

void CanvasWidget::Mouse(QMouseEvent* ev) {
  QPoint p = ev->position().toPoint();
  mouseX = p.x();
  mouseY = p.y();
  modifiers = FromQtModifiers(ev->modifiers());
  // A bitmask of the buttons held after this event, read later through AttrCanvasButtons.
  buttons = ((ev->buttons() & Qt::LeftButton) ? MouseLeft : 0) |
            ((ev->buttons() & Qt::RightButton) ? MouseRight : 0) |
            ((ev->buttons() & Qt::MiddleButton) ? MouseMiddle : 0);
}

void CanvasWidget::mousePressEvent(QMouseEvent* ev) {
  Mouse(ev);
  // A click gives a keyboard canvas the focus before the button event is posted.
  if ((flags_ & CanvasKeyboard) && !hasFocus()) setFocus(Qt::MouseFocusReason);
  if (ev->button() == Qt::LeftButton) Post(TypeLeftButtonDown, 0);
  if (ev->button() == Qt::RightButton) Post(TypeRightButtonDown, 0);
}
void CanvasWidget::mouseReleaseEvent(QMouseEvent* ev) {
  Mouse(ev);
  if (ev->button() == Qt::LeftButton) Post(TypeLeftButtonUp, 0);
  // A right release posts TypeRightButtonUp, then TypeRightClick, in that order.
  if (ev->button() == Qt::RightButton) {
    Post(TypeRightButtonUp, 0);
    Post(TypeRightClick, 0);
  }
}
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* ev) {
  Mouse(ev);
  if (ev->button() == Qt::LeftButton) Post(TypeLeftDoubleClick, 0);
}
void CanvasWidget::mouseMoveEvent(QMouseEvent* ev) {
  Mouse(ev);
  Post(TypeMouseMove, 0, true);
}
void CanvasWidget::enterEvent(QEnterEvent*) { Post(TypeMouseEnter, 0); }
void CanvasWidget::leaveEvent(QEvent*) { Post(TypeMouseLeave, 0); }

void CanvasWidget::wheelEvent(QWheelEvent* ev) {
  QPoint p = ev->position().toPoint();
  mouseX = p.x();
  mouseY = p.y();
  // Only the vertical wheel turn counts; it goes both into the event's data and into wheelDelta.
  wheelDelta = ev->angleDelta().y();
  modifiers = FromQtModifiers(ev->modifiers());
  Post(TypeMouseWheel, wheelDelta);
  ev->accept();
}

void CanvasWidget::keyPressEvent(QKeyEvent* ev) {
  modifiers = FromQtModifiers(ev->modifiers());
  key = FromQtKey(ev->key());
  Post(TypeKeyDown, key);
  QString t = ev->text();
  // TypeInput follows TypeKeyDown only for printable text: not below 32, not 127, and not with
  // Ctrl or Alt held. It carries the first code point.
  if (!t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127 &&
      !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    input = (int)t.toUcs4().value(0);
    Post(TypeInput, input);
  }
  ev->accept();
}
void CanvasWidget::keyReleaseEvent(QKeyEvent* ev) {
  // Repeated key-ups are skipped, while repeated presses still post TypeKeyDown, so a held key
  // gives many downs and one up.
  if (ev->isAutoRepeat()) return;
  modifiers = FromQtModifiers(ev->modifiers());
  key = FromQtKey(ev->key());
  Post(TypeKeyUp, key);
  ev->accept();
}

bool CanvasWidget::focusNextPrevChild(bool next) {
  if (flags_ & CanvasKeyboard) return false;   // Tab reaches the canvas as a key
  return QWidget::focusNextPrevChild(next);
}

namespace {
struct CanvasG : Gadget {
  CanvasWidget* c = nullptr;
  // These return the state of the last event the widget saw; unknown attributes give 0.
  int GetAttribute(int a) override {
    switch (a) {
      case AttrCanvasMouseX: return c->mouseX;
      case AttrCanvasMouseY: return c->mouseY;
      case AttrCanvasButtons: return c->buttons;
      case AttrCanvasModifiers: return c->modifiers;
      case AttrCanvasKey: return c->key;
      case AttrCanvasInput: return c->input;
      case AttrCanvasWheelDelta: return c->wheelDelta;
    }
    return 0;
  }
};
}  // namespace

// nullptr when the number is not a canvas gadget.
CanvasWidget* CanvasOf(int gadget) {
  Gadget* g = FindGadgetOfKind(gadget, KindCanvas);
  return g ? static_cast<CanvasG*>(g)->c : nullptr;
}
}  // namespace detail

int CanvasGadget(int gadget, int x, int y, int w, int h, int flags) {
  auto* g = new detail::CanvasG;
  g->kind = KindCanvas;
  g->postsFocus = (flags & CanvasKeyboard) != 0;
  g->c = new CanvasWidget(flags);
  // The buffer starts white and at least 1 x 1, so a zero width or height still gives a drawable
  // image.
  g->c->buffer = QImage(QSize(std::max(1, w), std::max(1, h)), QImage::Format_RGB32);
  g->c->buffer.fill(Qt::white);
  g->widget = g->c;
  return Register(gadget, g, x, y, w, h);
}

}  // namespace gui
