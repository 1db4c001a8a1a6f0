// The one home of every loop beside the main loop (see dialog_loop.h).
#include "frame/dialog_loop.h"

#include "frame/frame_hooks.h"
#include "frame/frame_numbers.h"

namespace {

// The number of live DialogWorkHolds objects; work holds while it is above 0.
int g_workHolds = 0;

// The main window's close box and File > Exit: every dialog ends, and the main loop does what
// they say (posted by the program or given by the user alike).
bool EndsDialogs(const gui::Event& e) {
  return (e.kind == gui::EventKind::CloseWindow && e.window == kMainWindow) ||
         (e.kind == gui::EventKind::Menu && e.gadget == kMenuExit);
}

// Decides what the waiting must leave queued. An event of the loop's own window is never left. Of
// the others, an end event always stays, and so does a stop input, unless the stop_runs_now hook
// says it runs at once.
bool LeftForTheLoopBelow(const gui::Event& e, int window) {
  if (e.window == window) return false;
  if (EndsDialogs(e)) return true;
  return gui::IsStopInput(e) && !(Frame_Hooks.stop_runs_now && Frame_Hooks.stop_runs_now(e));
}

// Checks for a queued end before waiting and again after an empty wait, so the dialog gets its
// close box without blocking. An event of another window that beside_event handles comes back as
// kind None. With endsByMainClose false, the queued ends are simply left for the loop below.
gui::Event Turn(int window, int timeoutMs, bool endsByMainClose) {
  const auto closeBox = [window] {
    gui::Event close;
    close.kind = gui::EventKind::CloseWindow;
    close.window = window;
    return close;
  };
  if (endsByMainClose && gui::IsEventQueued(EndsDialogs)) return closeBox();
  const gui::Event e =
      gui::WaitWindowEventLeaving(timeoutMs, [window](const gui::Event& q) { return LeftForTheLoopBelow(q, window); });
  if (e.kind != gui::EventKind::None && e.window != window && Frame_Hooks.beside_event && Frame_Hooks.beside_event(e))
    return gui::Event();
  if (e.kind == gui::EventKind::None && endsByMainClose && gui::IsEventQueued(EndsDialogs)) return closeBox();
  return e;
}

}  // namespace

// Copying is deleted, so each constructor is matched by exactly one destructor and the count stays
// balanced.
DialogWorkHolds::DialogWorkHolds() { ++g_workHolds; }
DialogWorkHolds::~DialogWorkHolds() { --g_workHolds; }
bool Dialog_WorkHolds() { return g_workHolds > 0; }

bool Dialog_StopQueued(int window) {
  return gui::IsEventQueued([window](const gui::Event& e) { return LeftForTheLoopBelow(e, window); });
}

bool Dialog_EndQueued() { return gui::IsEventQueued(EndsDialogs); }

// Takes matching events until none is left, so every queued end is dropped, not only the first.
void Dialog_DropEnd() {
  while (gui::TakeMatchingEvent(EndsDialogs).kind != gui::EventKind::None) {
  }
}

gui::Event Dialog_WaitEvent(int window, int timeoutMs) { return Turn(window, timeoutMs, true); }

gui::Event Dialog_WaitAnswer(int window, int timeoutMs, bool endQueuedAtOpen) {
  return Turn(window, timeoutMs, !endQueuedAtOpen);
}

void Dialog_BesideRequester() {
  if (!Frame_Hooks.lives_beside || !Frame_Hooks.beside_event) return;
  // Window -1 lets no event count as the loop's own. Events outside the beside windows, or ones
  // the loop below needs, stay queued.
  const auto leave = [](const gui::Event& q) { return !Frame_Hooks.lives_beside(q) || LeftForTheLoopBelow(q, -1); };
  for (;;) {
    // A timeout of 0 handles only what is already queued; the loop returns once the wait yields
    // nothing.
    const gui::Event e = gui::WaitWindowEventLeaving(0, leave);
    if (e.kind == gui::EventKind::None) return;
    Frame_Hooks.beside_event(e);
  }
}

gui::Event Dialog_TransferStep(int window) {
  if (Frame_Hooks.poll_station) Frame_Hooks.poll_station();
  return Dialog_WaitEvent(window, 0);
}

bool Dialog_DownloadStep(int window) {
  const gui::Event e = Dialog_TransferStep(window);
  // Turn also yields this close box when the main window's close box or Exit is queued.
  return !(e.kind == gui::EventKind::CloseWindow && e.window == window);
}
