// The CS2/3 operations in the core's dispatch table.
#include "station/core/system_protocol.h"
#include "station/cs2/cs2.h"

void MCS_RegisterOps() {
  SystemProtocolOps& ops = System_McsOps;
  ops.connect = MCS_Connect;
  ops.close = MCS_Close;
  ops.poll = MCS_Poll;
  ops.get_loco = MCS_GetLoco;
  ops.set_loco = [](LocoStateRecord& loco) {
    const LocoStateRecord command = loco;
    MCS_SetLoco(command, loco);
  };
  ops.prog_track = MCS_PowerState;
  ops.track_pwr = MCS_TrackPwr;
  ops.e_stop = MCS_E_Stop;
  ops.read_cv = MCS_ReadCV;
  ops.write_cv = MCS_WriteCV;
  // Speed and direction are frames of their own; MAN and RG are the cab's own.
  ops.drive_parts_alone = kDriveSpeed | kDriveDirection | kDriveMan | kDriveRg;
}
