// A station that started again while the program stayed connected.

#include "base/lang.h"
#include "base/log.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"

namespace {
constexpr int kTextRestarted = 1787;
}  // namespace

void System_StationRestarted() {
  if (CS_Interface.online != 1 || CS_Interface.restarted) return;
  CS_Interface.restarted = 1;
  Log_Line("System_StationRestarted " + CS_Interface.name + " started again");
}

void System_TakeStationRestart() {
  if (!CS_Interface.restarted || System_CommandRuns()) return;
  CS_Interface.restarted = 0;
  CommLog_Line(1, 1, CS_Interface.name + " " + Lang(kTextRestarted));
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
