// The Z21 operations in the core's dispatch table.
#include "station/core/system_protocol.h"
#include "station/z21/z21.h"

void RocoZ21_RegisterOps() {
  SystemProtocolOps& ops = System_Z21Ops;
  ops.connect = RocoZ21_Connect;
  ops.close = RocoZ21_Close;
  ops.poll = RocoZ21_Poll;
  ops.get_loco = RocoZ21_GetLoco;
  ops.set_loco = [](LocoStateRecord& loco) {
    const LocoStateRecord command = loco;
    RocoZ21_SetLoco(command, loco);
  };
  ops.prog_track = RocoZ21_ProgTrack;
  ops.track_pwr = RocoZ21_TrackPwr;
  ops.e_stop = RocoZ21_E_Stop;
  ops.read_cv = RocoZ21_ReadCV;
  ops.write_cv = RocoZ21_WriteCV;
  // Speed and direction travel in one byte; MAN and RG are the cab's own.
  ops.drive_parts_alone = kDriveMan | kDriveRg;
}
