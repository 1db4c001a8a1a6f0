// The one event loop of the program.
#include "app/mainloop.h"

#include <cstdio>
#include <cstdlib>

#include "app/app_main.h"
#include "base/app_state.h"
#include "app/dispatch.h"
#include "app/mainwin.h"
#include "editor/canvasedit.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/core/system.h"

namespace {
constexpr int kEventWaitMs = 5;
}  // namespace

int App_LoopTurn() {
  System_Poll(0, 0);
  // A cab left by a lost link closes here, where no dialog stands above it.
  SoftCab_CloseWhenOffline();
  const gui::Event event = gui::WaitWindowEvent(kEventWaitMs);
  // The description editor draws itself and runs its own caret and scroll timers.
  if (CanvasEdit_HandleEvent(event)) return App_Quit;
  Gui_TrackFocus(event);
  Dispatch_Event(event);
  return App_Quit;
}

void App_Run() {
  // Start-up benchmark: announce the first finished turn on stdout and end.
  const char* bench = std::getenv("WVT_BENCH_EXIT_AFTER_FIRST_TURN");
  const bool benchExit = bench && *bench == '1';
  while (!App_Quit) {
    App_LoopTurn();
    if (benchExit) {
      std::printf("WVT_BENCH first main-loop turn done\n");
      std::fflush(stdout);
      App_Quit = 1;
    }
  }
}
