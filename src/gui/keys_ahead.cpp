// Keys typed while a file requester opens. The user answers a question and types the file
// name at once; the window system hands those keys to whichever window has the focus at the
// moment (the box that just closed, the main window the window manager gave the focus back to)
// until the requester has it, and the toolkit drops keys meant for a window the requester
// blocks. Here they are held as they come and given to the requester, in their order, once it
// is the window with the focus; only then do later keys go their own way. Only presses that
// began after the requester was made are the requester's: a key already down then (the Return
// that answered the question or chose the menu item) is dropped with its repeats and its
// release, and a key's repeats are not held. The same watch of the window system's keys tells
// the keyboard's repeats from new presses for the shortcuts (WindowSystemRepeat).
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <deque>
#include <map>
#include <set>

#include "gui/internal.h"

namespace gui::detail {

// The keys of one requester: held from its making until it has the focus, then given to it.
class KeysToRequester {
 public:
  KeysToRequester(QWidget& dialog, xcb_connection_t* x, const std::set<int>& downBefore)
      : dialog_(dialog), x_(x), downBefore_(downBefore) {
    focus_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &dialog_, [this] { Pass(); });
  }
  ~KeysToRequester() { QObject::disconnect(focus_); }

  // Whether the key event is taken here (held, or dropped).
  bool Take(xcb_key_press_event_t* key) {
    const bool press = (key->response_type & 0x7f) == XCB_KEY_PRESS;
    // The keyboard repeats a key as a release and a press of the same moment.
    const auto released = releasedAt_.find(key->detail);
    const bool repeat = press && released != releasedAt_.end() && released->second == key->time;
    if (!press) releasedAt_[key->detail] = key->time;
    if (repeat && released->second == beforeReleasedAt_[key->detail]) downBefore_.insert(key->detail);
    if (downBefore_.count(key->detail)) {
      if (!press) {
        downBefore_.erase(key->detail);
        beforeReleasedAt_[key->detail] = key->time;
      }
      return true;
    }
    if (done_) return false;
    const xcb_window_t requester = Window();
    // A key given on here comes back marked as its own child, which no window is.
    if ((key->response_type & 0x80) && requester && key->event == requester && key->child == requester) {
      --underway_;
      return false;
    }
    // A press of a key already down is the keyboard's repeat too.
    if (press && (!down_.insert(key->detail).second || repeat)) return true;
    if (!press) down_.erase(key->detail);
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
  std::set<int> downBefore_;   // keys whose press the program took before the requester, until released
  std::set<int> down_;         // keys pressed since, until released
  std::map<int, xcb_timestamp_t> releasedAt_;         // per key, when it was last released
  std::map<int, xcb_timestamp_t> beforeReleasedAt_;   // the same for the keys down before
  int underway_ = 0;           // keys sent on that have not come back yet
  bool reached_ = false;
  bool done_ = false;
};

namespace {

// Every key the program takes in passes here: it knows which keys are down (their press taken,
// their release not yet) and which presses repeated a held key, and hands the keys to the
// requester that opens.
class KeyWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Keys sent on to a requester are copies of keys taken before.
    if (!(event->response_type & 0x80)) {
      if (kind == XCB_KEY_PRESS) {
        down.insert(key->detail);
        const auto released = releasedAt.find(key->detail);
        if (released != releasedAt.end() && released->second == key->time) {
          repeats.push_back({key->detail, key->time});
          if (repeats.size() > 16) repeats.pop_front();
        }
      } else {
        down.erase(key->detail);
        releasedAt[key->detail] = key->time;
      }
    }
    return requester && requester->Take(key);
  }
  std::set<int> down;
  std::map<int, xcb_timestamp_t> releasedAt;                 // per key, its last release
  std::deque<std::pair<int, xcb_timestamp_t>> repeats;       // the last presses that repeated
  KeysToRequester* requester = nullptr;
};

KeyWatch* g_watch = nullptr;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

void WatchKeys() {
  if (g_watch || !Connection()) return;
  g_watch = new KeyWatch;
  QCoreApplication::instance()->installNativeEventFilter(g_watch);
}

bool WindowSystemRepeat(quint32 scanCode, quint64 time) {
  if (!g_watch) return false;
  for (const auto& [code, at] : g_watch->repeats)
    if (quint32(code) == scanCode && at == xcb_timestamp_t(time)) return true;
  return false;
}

KeysAhead::KeysAhead(QWidget& requester) {
  if (!g_watch) return;
  outer_ = g_watch->requester;
  keys_ = std::make_unique<KeysToRequester>(requester, Connection(), g_watch->down);
  g_watch->requester = keys_.get();
}
KeysAhead::~KeysAhead() {
  if (g_watch && keys_) g_watch->requester = outer_;
}

}  // namespace gui::detail
