#pragma once
// What the frame's windows need from the command-station layer above them: the
// program sets these at start-up (App_SetHooks).

#include <functional>

#include "gui/gui.h"

struct FrameHooksRecord {
  // Serves the connection while a message window waits (System_Poll(0, 0)).
  std::function<void()> poll_station;
  // Programming on the main (CS_PoM) and whether the station reads CVs there.
  std::function<int()> pom;
  std::function<int()> can_read_on_main;
  // The windows that live beside a dialog (Dialog_WaitEvent): an event of one of them handled
  // as the main loop handles it, or refused with its line while the station is held; false
  // when the event is of none of them (App's Dispatch_Beside).
  std::function<bool(const gui::Event& e)> beside_event;
  // Whether an event is one of those windows' (App's Dispatch_LivesBeside).
  std::function<bool(const gui::Event& e)> lives_beside;
  // A stop of the locos (System_IsLocoStop) that runs now beside a dialog: nothing holds the
  // station. Held, it stays queued for the work that holds it, which it stops.
  std::function<bool(const gui::Event& e)> stop_runs_now;
};

extern FrameHooksRecord Frame_Hooks;
