// Track bars: drag posts TypeDrag, release and keyboard steps post TypeChange, and a left
// click beside the thumb jumps to the clicked position.
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {

struct TrackG : Gadget {
  QSlider* s = nullptr;
  void SetState(int v) override { s->setValue(v); }
  int GetState() override { return s->value(); }
  void SetAttribute(int a, int v) override {
    if (a == AttrMinimum) s->setMinimum(v);
    if (a == AttrMaximum) s->setMaximum(v);
    if (a == AttrTrackPageSize) s->setPageStep(v);
  }
  int GetAttribute(int a) override {
    if (a == AttrMinimum) return s->minimum();
    if (a == AttrMaximum) return s->maximum();
    if (a == AttrTrackPageSize) return s->pageStep();
    return 0;
  }
};

// Position of a click at (x, y) in a track bar of the given size; `ok` false when the bar is
// too small to place a click.
int ClickedValue(bool vertical, int x, int y, int w, int h, int min, int max, bool* ok) {
  *ok = vertical ? h > 12 : w > 13;
  if (!*ok) return min;
  double v = vertical ? max - std::nearbyint(double(y - 4) * (max - min) / (h - 12))
                      : min + std::nearbyint(double(x - 5) * (max - min) / (w - 13));
  return (int)std::clamp<double>(v, std::min(min, max), std::max(min, max));
}

class Slider : public QSlider {
 public:
  int number = -1;
  bool jumped = false;   // the press set the value by position; the release reports it

 protected:
  void mousePressEvent(QMouseEvent* ev) override {
    if (ev->button() == Qt::LeftButton && !OnHandle(ev->position().toPoint())) {
      bool ok = false;
      QPoint p = ev->position().toPoint();
      int v = ClickedValue(orientation() == Qt::Vertical, p.x(), p.y(), width(), height(),
                           minimum(), maximum(), &ok);
      if (ok) {
        setFocus(Qt::MouseFocusReason);
        {
          QSignalBlocker b(this);
          setValue(v);
        }
        jumped = true;
        ev->accept();
        return;
      }
    }
    QSlider::mousePressEvent(ev);
  }
  void mouseReleaseEvent(QMouseEvent* ev) override {
    if (jumped && ev->button() == Qt::LeftButton) {
      jumped = false;
      EnqueueGadget(number, TypeChange);
      ev->accept();
      return;
    }
    QSlider::mouseReleaseEvent(ev);
  }

 private:
  bool OnHandle(QPoint p) {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    return handle.contains(p);
  }
};
}  // namespace

int TrackBarGadget(int gadget, int x, int y, int w, int h, int min, int max, int flags) {
  auto* g = new TrackG;
  g->kind = KindTrackBar;
  auto* s = new Slider;
  g->s = s;
  g->widget = s;
  s->setOrientation((flags & TrackBarVertical) ? Qt::Vertical : Qt::Horizontal);
  s->setRange(min, max);
  s->setPageStep(1);
  s->setTracking(true);
  if (flags & TrackBarTicks) s->setTickPosition(QSlider::TicksBelow);
  int n = Register(gadget, g, x, y, w, h);
  if (n < 0) return -1;
  s->number = n;
  QObject::connect(s, &QSlider::sliderMoved, [n] { EnqueueGadget(n, TypeDrag); });
  QObject::connect(s, &QSlider::sliderReleased, [n] { EnqueueGadget(n, TypeChange); });
  // Keys and clicks on the groove (steps) change the value at once.
  QObject::connect(s, &QSlider::actionTriggered, [n](int action) {
    if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
      EnqueueGadget(n, TypeChange);
  });
  return n;
}

}  // namespace gui
