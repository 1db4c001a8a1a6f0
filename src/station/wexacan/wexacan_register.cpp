// The WEXACAN operations in the core's dispatch table.
#include "station/core/system_protocol.h"
#include "station/wexacan/wexacan.h"

void WEXACAN_RegisterOps() {
  SystemProtocolOps& ops = System_WexacanOps;
  ops.connect = WEXACAN_Connect;
  ops.close = WEXACAN_Close;
  ops.poll = WEXACAN_Poll;
  ops.get_loco = WEXACAN_Get_Fahrzeug;
  ops.set_loco = WEXACAN_SetLoco;
  ops.prog_track = WEXACAN_ProgTrack;
  ops.track_pwr = WEXACAN_TrackPwr;
  ops.e_stop = WEXACAN_E_Stop;
  ops.read_cv = WEXACAN_ReadCV;
  ops.write_cv = WEXACAN_WriteCV;
  // MAN and RG go out alone (WEXACAN_ManRg); speed, direction and stop travel in one word.
  ops.drive_parts_alone = kDriveMan | kDriveRg;
}
