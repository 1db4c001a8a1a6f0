// The one FIFO event queue and the program's way of taking events out of it.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QRadioButton>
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
int g_userWaits = 0;               // loops waiting for the user now (see UserWait)
QPointer<QTimer> g_waitWorkTimer;  // runs the wait work from Qt's event loop
std::function<bool(const Event&)> g_isStop;
// Events are numbered as they are queued; the program's work began when it took its last
// event, and what was queued before that was given before the work (see DropCommandsGiven).
uint64_t g_queuedCount = 0;
uint64_t g_workBegan = 0;
bool g_userWork = false;   // the last event taken was the user's input (a timer's is not)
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

// `begins`: the program's work on the event begins (a loop waiting for the user took it; not a
// wait that looks for its abort).
Event Take(std::deque<Event>::iterator at, bool begins = true) {
  g_last = *at;
  g_queue.erase(at);
  if (begins) {
    g_workBegan = g_queuedCount;
    // A field left or a choice made starts work as a click does (a live write).
    g_userWork = g_last.input && g_last.kind != EventKind::Timer;
  }
  RunHandlers(g_last);
  return g_last;
}

// Qt's pending work, without waiting: what it queues lands in g_queue.
void Pump() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Add(const Event& e) {
  // A timer that fired again before the program took its last tick ticks once (as a
  // system timer would).
  if (e.kind == EventKind::Timer)
    for (const Event& q : g_queue)
      if (q.kind == EventKind::Timer && q.window == e.window && q.gadget == e.gadget) return;
  g_queue.push_back(e);
  g_queue.back().queuedAs = ++g_queuedCount;
  if (g_waiting) g_waiting->quit();
}

// The wait work, from the timer: only while a loop waits for the user (its own, a requester's
// or one Qt runs inside them), never while the program works.
void WaitWorkTick() {
  if (g_userWaits == 0) return;
  // Work that opens a loop of its own (a message) waits there, not in the loop it interrupts.
  QEventLoop* const waiting = g_waiting;
  g_waiting = nullptr;
  detail::RunWaitWork();
  g_waiting = waiting;
  if (g_waiting && !g_queue.empty()) g_waiting->quit();
}

void StartWaitWorkTimer() {
  if (g_waitWorkTimer || !QCoreApplication::instance()) return;
  g_waitWorkTimer = new QTimer(QCoreApplication::instance());
  g_waitWorkTimer->setInterval(WaitWorkEveryMs);
  QObject::connect(g_waitWorkTimer, &QTimer::timeout, WaitWorkTick);
  g_waitWorkTimer->start();
}

// Whether the click undone is a check box's or a toggle button's: what the gadget shows again.
void UndoToggle(const Event& e) {
  if (e.kind != EventKind::Gadget || e.type != TypeLeftClick) return;
  Gadget* g = FindGadget(e.gadget);
  auto* b = g ? qobject_cast<QAbstractButton*>(g->widget) : nullptr;
  if (!b || !b->isCheckable() || qobject_cast<QRadioButton*>(b)) return;
  if (auto* c = qobject_cast<QCheckBox*>(b); c && c->isTristate()) return;
  const detail::Quiet quiet;
  g->SetState(b->isChecked() ? 0 : 1);
}
// The events the program's own posts and the user's input build alike.
Event CustomEvent(int number, int window, int gadget, int type, int64_t data) {
  Event e;
  e.kind = EventKind::Custom;
  e.custom = number;
  e.window = window;
  e.gadget = gadget;
  e.type = type;
  e.data = data;
  return e;
}
Event MenuEvent(int window, int item) {
  Event e;
  e.kind = EventKind::Menu;
  e.window = window;
  e.gadget = item;
  return e;
}

}  // namespace

namespace detail {
void Enqueue(const Event& e) {
  Event input = e;
  input.input = true;
  Add(input);
}
void PostInputEvent(int number, int window, int gadget, int type, int64_t data) {
  Enqueue(CustomEvent(number, window, gadget, type, data));
}
void PostInputMenuEvent(int window, int item, int key) {
  Event e = MenuEvent(window, item);
  e.data = key;
  Enqueue(e);
}

UserWait::UserWait() {
  ++g_userWaits;
  StartWaitWorkTimer();
}
UserWait::~UserWait() { --g_userWaits; }

void ExecUntilQueued(QEventLoop& loop) {
  QEventLoop* const outer = g_waiting;
  g_waiting = &loop;
  loop.exec(QEventLoop::DialogExec);
  g_waiting = outer;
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

namespace {
std::deque<Event>::iterator FirstTakeable(const std::function<bool(const Event&)>& leave) {
  if (!leave) return g_queue.begin();
  return std::find_if(g_queue.begin(), g_queue.end(), [&](const Event& e) { return !leave(e); });
}
}  // namespace

Event WaitWindowEventLeaving(int timeoutMs, const std::function<bool(const Event&)>& leave) {
  if (auto it = FirstTakeable(leave); it != g_queue.end()) return Take(it);
  if (!QCoreApplication::instance()) return (g_last = Event());
  const detail::UserWait waiting;
  if (timeoutMs != 0) detail::UserMayAct();
  Pump();
  if (FirstTakeable(leave) == g_queue.end() && timeoutMs != 0 && !g_waiting) {
    // The wait work runs from its timer meanwhile (see SetWaitWork).
    QElapsedTimer waited;
    waited.start();
    while (FirstTakeable(leave) == g_queue.end()) {
      QEventLoop loop;
      QTimer timer;
      timer.setSingleShot(true);
      timer.setTimerType(Qt::PreciseTimer);
      QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
      if (timeoutMs > 0) {
        const int left = timeoutMs - int(waited.elapsed());
        if (left <= 0) break;
        timer.start(left);
      }
      const size_t queued = g_queue.size();
      g_waiting = &loop;
      loop.exec();
      g_waiting = nullptr;
      if (timeoutMs > 0 && waited.elapsed() >= timeoutMs) break;
      // An event left for the loop below came: the loop that waits may want to know.
      if (g_queue.size() > queued) break;
    }
  }
  if (auto it = FirstTakeable(leave); it != g_queue.end()) return Take(it);
  return (g_last = Event());
}

Event WaitWindowEvent(int timeoutMs) { return WaitWindowEventLeaving(timeoutMs, nullptr); }

Event WindowEvent() { return WaitWindowEvent(0); }

void SetWaitWork(std::function<void()> work) {
  g_waitWork = std::move(work);
  StartWaitWorkTimer();
}

bool IsCommand(const Event& e) {
  if (!e.input) return false;
  switch (e.kind) {
    case EventKind::Gadget:
      if (e.type == TypeChange || e.type == TypeFocus || e.type == TypeLostFocus) return false;
      // The description editor's canvas: drawing and typing.
      if (e.type >= TypeMouseEnter && e.type <= TypeResize) return false;
      // TypeDrag is TypeLeftClick's number: a track bar's moving thumb; an option is a choice.
      if (e.type == TypeLeftClick && (GadgetKind(e.gadget) == KindTrackBar || GadgetKind(e.gadget) == KindOption))
        return false;
      return true;
    case EventKind::Menu:
    case EventKind::CloseWindow:
    case EventKind::RightClick:
    case EventKind::LeftButtonUp:
    case EventKind::KeyUp:
    case EventKind::MouseWheel:
    case EventKind::Custom:   // a key pressed, a pop-up asked for
      return true;
    default:
      return false;
  }
}

void SetStopInput(std::function<bool(const Event&)> isStop) { g_isStop = std::move(isStop); }
bool IsStopInput(const Event& e) { return e.input && g_isStop && g_isStop(e); }

void TakeInInput() {
  detail::UserMayAct();
  if (QCoreApplication::instance()) Pump();
}

bool WaitWorkRuns() { return g_waitWorkRunning; }

std::vector<Event> DropCommandsGiven() {
  std::vector<Event> dropped;
  // Work of the program's own (a timer's) leaves the user's input its turn: it waits for no one.
  if (!g_userWork) return dropped;
  std::erase_if(g_queue, [&dropped](const Event& e) {
    if (!IsCommand(e) || IsStopInput(e) || e.queuedAs <= g_workBegan) return false;
    dropped.push_back(e);
    return true;
  });
  for (const Event& e : dropped) UndoToggle(e);
  return dropped;
}

Event TakeMatchingEvent(const std::function<bool(const Event&)>& match) {
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it)
    if (match(*it)) return Take(it, false);
  return Event();
}
bool IsEventQueued(const std::function<bool(const Event&)>& match) {
  for (const Event& e : g_queue)
    if (match(e)) return true;
  return false;
}

void MarkQueuedWhileBusy() {
  TakeInInput();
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
  Add(CustomEvent(number, window, gadget, type, data));
}

void PostGadgetEvent(int window, int gadget, int type, int64_t data) {
  Event e;
  e.kind = EventKind::Gadget;
  e.window = window;
  e.gadget = gadget;
  e.type = type;
  e.data = data;
  Add(e);
}

void PostMenuEvent(int window, int item) { Add(MenuEvent(window, item)); }

void PostCloseEvent(int window) {
  Event e;
  e.kind = EventKind::CloseWindow;
  e.window = window;
  Add(e);
}

int PendingEvents() { return (int)g_queue.size(); }
void ClearEvents() { g_queue.clear(); }

void BindGadgetEvent(int gadget, EventHandler handler) { g_gadgetHandlers[gadget] = std::move(handler); }
void UnbindGadgetEvent(int gadget) { g_gadgetHandlers.erase(gadget); }
void BindEvent(EventKind kind, int window, EventHandler handler) {
  g_kindHandlers[{(int)kind, window}] = std::move(handler);
}
void UnbindEvent(EventKind kind, int window) { g_kindHandlers.erase({(int)kind, window}); }

namespace test {
void ForgetLastEvent() { g_last = Event(); }
}  // namespace test

}  // namespace gui
