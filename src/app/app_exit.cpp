// The end of the program's life: the exit sequence, the restart and the
// single-instance lock.
#include <cstdio>

#include "app/app_main.h"
#include "base/app_state.h"
#include "app/help.h"
#include "base/log.h"
#include "app/mainwin.h"
#include "base/settings.h"
#include "platform/install_path.h"
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "stationdata/stationdata.h"

namespace {
int g_exitDone = 0;
}  // namespace

// Start-up arms the exit sequence again (a program may be started more than
// once in one process, as the tests do).
void App_ArmExit() { g_exitDone = 0; }

int App_SingleInstance(int waitMs) {
  std::string error;
  return InstanceLock_Acquire(waitMs, &error) ? 0 : 1;
}

void App_Exit() {
  if (g_exitDone) return;
  g_exitDone = 1;
  VK40_Shutdown_Free();
  App_CloseHelp();
  MainWin_RemoveKeyHook();
  if (!App_State.viewer) {
    if (CS_Interface.online == 1) {
      SoftCab_Close();
      Weichen_Close();
    }
    Weichen_Save();
    // A loco chosen from a station's list belongs to the connection: the settings keep
    // the cab's own DCC address, which the next start drives.
    Loco_EndListLoco(Loco_State);
    Settings_Save();
    System_Close();
  }
  CommLog_Close();
  Log_Close();
  // Only now may another start become the full instance: until the last write of the
  // turnouts, the settings and the logs, a start in between must be a viewer.
  if (!App_State.viewer) InstanceLock_Release();
}

void App_Restart() {
  std::string error;
  const std::string self = Platform_ExecutablePath();
  if (self.empty() || !Process_Start(self, {kAppRestartParameter}, "", &error))
    std::fprintf(stderr, "wvt: restart failed: %s\n", error.c_str());
}
