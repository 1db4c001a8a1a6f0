// A station that started again while the program stayed connected.

#include "base/log.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"

namespace {
bool g_restarted = false;
}  // namespace

void System_StationRestarted() {
  if (CS_Interface.online != 1 || g_restarted) return;
  g_restarted = true;
  Log_Line("System_StationRestarted " + CS_Interface.name + " started again");
}

void System_TakeStationRestart() {
  if (CS_Interface.online != 1) g_restarted = false;
  if (!g_restarted || System_CommandRuns()) return;
  g_restarted = false;
  CommLog_Line(1, 1, CS_Interface.name + " restarted !");
  CommLog_Led(1, 0);
  // It holds nothing it was told before: neither the programming mode nor the turnouts'
  // positions nor any loco's drive and functions. The cab's loco is read again, so that the
  // cab shows and sends against what the station holds now.
  CS_Interface.prog_track_active = 0;
  CS_Interface.status_dirty = 1;
  Loco_ForgetFunctions();
  if (Station_Hooks.turnout_forget) Station_Hooks.turnout_forget();
  if (Station_Hooks.select_loco) Station_Hooks.select_loco(0, 0);
}
