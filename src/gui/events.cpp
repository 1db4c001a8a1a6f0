// The one FIFO event queue and the program's way of taking events out of it.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>

#include "gui/internal.h"

namespace gui {
namespace {
std::deque<Event> g_queue;
Event g_last;
QEventLoop* g_waiting = nullptr;   // the loop WaitWindowEvent runs while it waits
std::function<void()> g_waitWork;
bool g_waitWorkRunning = false;
std::map<int, EventHandler> g_gadgetHandlers;
std::map<std::pair<int, int>, EventHandler> g_kindHandlers;   // (kind, window)

void RunHandlers(const Event& e) {
  if (e.kind == EventKind::Gadget) {
    auto it = g_gadgetHandlers.find(e.gadget);
    if (it != g_gadgetHandlers.end()) {
      EventHandler h = it->second;   // a handler may unbind itself
      h(e);
    }
  }
  for (int w : {e.window, -1}) {
    auto it = g_kindHandlers.find({(int)e.kind, w});
    if (it != g_kindHandlers.end()) {
      EventHandler h = it->second;
      h(e);
    }
  }
}

Event Take(std::deque<Event>::iterator at) {
  g_last = *at;
  g_queue.erase(at);
  RunHandlers(g_last);
  return g_last;
}
Event Take() { return Take(g_queue.begin()); }

// Qt's pending work, without waiting: what it queues lands in g_queue.
void Pump() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}
}  // namespace

namespace detail {
void Enqueue(const Event& e) {
  // A timer that fired again before the program took its last tick ticks once (as a
  // system timer would).
  if (e.kind == EventKind::Timer)
    for (const Event& q : g_queue)
      if (q.kind == EventKind::Timer && q.window == e.window && q.gadget == e.gadget) return;
  g_queue.push_back(e);
  if (g_waiting) g_waiting->quit();
}

// Events of a window that is gone are obsolete: a second click on a dialog's button that
// closed it must not answer the next dialog opened under the same number.
void RunWaitWork() {
  if (!g_waitWork || g_waitWorkRunning) return;
  g_waitWorkRunning = true;
  const std::function<void()> work = g_waitWork;  // the work may replace itself
  work();
  g_waitWorkRunning = false;
}

void DropEventsOf(int window) {
  std::erase_if(g_queue, [window](const Event& q) { return q.window == window; });
}

namespace {
int g_quiet = 0;
}
Quiet::Quiet() { ++g_quiet; }
Quiet::~Quiet() { --g_quiet; }
bool IsQuiet() { return g_quiet > 0; }

void EnqueueMerged(const Event& e) {
  if (g_quiet > 0) return;
  if (!g_queue.empty()) {
    Event& last = g_queue.back();
    if (last.kind == e.kind && last.gadget == e.gadget && last.type == e.type && last.window == e.window) {
      last = e;
      return;
    }
  }
  Enqueue(e);
}

void EnqueueGadget(int gadget, int type, int64_t data) {
  if (g_quiet > 0) return;
  Gadget* g = FindGadget(gadget);
  Event e;
  e.kind = EventKind::Gadget;
  e.window = g ? g->window : -1;
  e.gadget = gadget;
  e.type = type;
  e.data = data;
  Enqueue(e);
}
}  // namespace detail

Event WaitWindowEvent(int timeoutMs) {
  if (!g_queue.empty()) return Take();
  if (!QCoreApplication::instance()) return (g_last = Event());
  Pump();
  if (g_queue.empty() && timeoutMs != 0 && !g_waiting) {
    // The wait goes in slices with the program's wait work between them, so a loop that
    // waits long for the user does not hold up the station link.
    QElapsedTimer waited;
    waited.start();
    while (g_queue.empty()) {
      detail::RunWaitWork();
      if (!g_queue.empty()) break;
      int slice = WaitWorkEveryMs;
      if (timeoutMs > 0) {
        const int left = timeoutMs - int(waited.elapsed());
        if (left <= 0) break;
        slice = std::min(slice, left);
      }
      QEventLoop loop;
      QTimer timer;
      timer.setSingleShot(true);
      timer.setTimerType(Qt::PreciseTimer);
      QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
      timer.start(slice);
      g_waiting = &loop;
      loop.exec();
      g_waiting = nullptr;
      if (timeoutMs > 0 && waited.elapsed() >= timeoutMs) break;
    }
  }
  if (g_queue.empty()) return (g_last = Event());
  return Take();
}

Event WindowEvent() { return WaitWindowEvent(0); }

void SetWaitWork(std::function<void()> work) { g_waitWork = std::move(work); }

Event TakeMatchingEvent(const std::function<bool(const Event&)>& match) {
  if (QCoreApplication::instance()) Pump();
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it)
    if (match(*it)) return Take(it);
  return Event();
}
bool IsEventQueued(const std::function<bool(const Event&)>& match) {
  for (const Event& e : g_queue)
    if (match(e)) return true;
  return false;
}

void MarkQueuedWhileBusy() {
  if (QCoreApplication::instance()) Pump();
  for (Event& e : g_queue) e.queuedWhileBusy = true;
}
const Event& LastEvent() { return g_last; }
EventKind EventKindNow() { return g_last.kind; }
int EventWindow() { return g_last.window; }
int EventGadget() { return g_last.gadget; }
int EventMenu() { return g_last.gadget; }
int EventType() { return g_last.type; }
int64_t EventData() { return g_last.data; }

void PostEvent(int number, int window, int gadget, int type, int64_t data) {
  Event e;
  e.kind = EventKind::Custom;
  e.custom = number;
  e.window = window;
  e.gadget = gadget;
  e.type = type;
  e.data = data;
  detail::Enqueue(e);
}

void PostGadgetEvent(int window, int gadget, int type, int64_t data) {
  Event e;
  e.kind = EventKind::Gadget;
  e.window = window;
  e.gadget = gadget;
  e.type = type;
  e.data = data;
  detail::Enqueue(e);
}

void PostMenuEvent(int window, int item) {
  Event e;
  e.kind = EventKind::Menu;
  e.window = window;
  e.gadget = item;
  detail::Enqueue(e);
}

void PostCloseEvent(int window) {
  Event e;
  e.kind = EventKind::CloseWindow;
  e.window = window;
  detail::Enqueue(e);
}

int PendingEvents() { return (int)g_queue.size(); }
void ClearEvents() { g_queue.clear(); }

void BindGadgetEvent(int gadget, EventHandler handler) { g_gadgetHandlers[gadget] = std::move(handler); }
void UnbindGadgetEvent(int gadget) { g_gadgetHandlers.erase(gadget); }
void BindEvent(EventKind kind, int window, EventHandler handler) {
  g_kindHandlers[{(int)kind, window}] = std::move(handler);
}
void UnbindEvent(EventKind kind, int window) { g_kindHandlers.erase({(int)kind, window}); }

}  // namespace gui
