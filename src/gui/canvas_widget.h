// Private to src/gui: the widget behind a canvas gadget.
#pragma once

#include <QImage>
#include <QWidget>

#include "gui/internal.h"

namespace gui::detail {

// Widget behind a canvas gadget. StartDrawing paints into its buffer, which it crops to the
// widget's size first. StopDrawing asks the widget to repaint.
class CanvasWidget : public QWidget {
 public:
  explicit CanvasWidget(int flags);
  QImage buffer;   // what the program drew; shown as is
  // Input fields kept by the widget's own handlers, starting at zero.
  int mouseX = 0, mouseY = 0, buttons = 0, modifiers = 0, key = 0, input = 0, wheelDelta = 0;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // merge defaults to false, so a post is queued as a separate event unless the caller asks
  // otherwise.
  void Post(int type, int64_t data, bool merge = false);
  void Mouse(QMouseEvent* ev);
  int flags_;
};

// StartDrawing treats a null result as no target and fails.
CanvasWidget* CanvasOf(int gadget);

}  // namespace gui::detail
