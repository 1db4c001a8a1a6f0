#pragma once
// What the frame's windows need from the command-station layer above them: the
// program sets these at start-up (App_SetHooks).

#include <functional>

struct FrameHooksRecord {
  // Serves the connection while a message window waits (System_Poll(0, 0)).
  std::function<void()> poll_station;
  // Programming on the main (CS_PoM) and whether the station reads CVs there.
  std::function<int()> pom;
  std::function<int()> can_read_on_main;
};

extern FrameHooksRecord Frame_Hooks;
