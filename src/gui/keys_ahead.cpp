// Keys typed while a file requester opens. The user answers a question and types the file
// name at once; the window system hands those keys to whichever window has the focus at the
// moment (the box that just closed, the main window the window manager gave the focus back to)
// until the requester has it, and the toolkit drops keys meant for a window the requester
// blocks. Here they are held as they come and given to the requester, in their order, once it
// is the window with the focus; only then do later keys go their own way.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <deque>

#include "gui/internal.h"

namespace gui::detail {
namespace {

class KeysToRequester : public QAbstractNativeEventFilter {
 public:
  KeysToRequester(QWidget& dialog, xcb_connection_t* x) : dialog_(dialog), x_(x) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    focus_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &dialog_, [this] { Pass(); });
  }
  ~KeysToRequester() override {
    QObject::disconnect(focus_);
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (done_ || type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    const xcb_window_t requester = Window();
    // A key given on here comes back marked as its own child, which no window is.
    if ((event->response_type & 0x80) && requester && key->event == requester && key->child == requester) {
      --underway_;
      return false;
    }
    if (Reached() && held_.empty() && underway_ <= 0) {
      done_ = true;
      return false;
    }
    held_.push_back(*key);
    Pass();
    return true;
  }

 private:
  xcb_window_t Window() const {
    QWindow* w = dialog_.windowHandle();
    return w ? xcb_window_t(w->winId()) : 0;
  }
  // Once the requester had the focus, keys go to it as they come, also while a list it opens
  // (the name field's completions) takes them.
  bool Reached() {
    reached_ = reached_ || (dialog_.windowHandle() && QGuiApplication::focusWindow() == dialog_.windowHandle());
    return reached_;
  }

  // Gives the held keys to the requester once it has the focus: sent through the X server,
  // they come back after every key it has received before them. Keys that arrive while some
  // are still on their way follow the same path, so none overtakes another.
  void Pass() {
    if (done_ || !Reached() || held_.empty()) return;
    const xcb_window_t requester = Window();
    for (xcb_key_press_event_t key : held_) {
      const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
      key.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
      key.event = requester;
      key.child = requester;
      xcb_send_event(x_, 0, requester, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                     reinterpret_cast<const char*>(&key));
      ++underway_;
    }
    held_.clear();
    xcb_flush(x_);
  }

  QWidget& dialog_;
  xcb_connection_t* x_;
  QMetaObject::Connection focus_;
  std::deque<xcb_key_press_event_t> held_;
  int underway_ = 0;   // keys sent on that have not come back yet
  bool reached_ = false;
  bool done_ = false;
};

}  // namespace

KeysAhead::KeysAhead(QWidget& requester) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 && x11->connection()) filter_ = std::make_unique<KeysToRequester>(requester, x11->connection());
}
KeysAhead::~KeysAhead() = default;

}  // namespace gui::detail
