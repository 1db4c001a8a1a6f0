// The WEXABIN operations in the core's dispatch table.
#include "station/core/system_protocol.h"
#include "station/wexabin/wexabin.h"

void WEXABIN_RegisterOps() {
  SystemProtocolOps& ops = System_WexabinOps;
  ops.connect = WEXABIN_Connect;
  ops.close = WEXABIN_Close;
  ops.poll = WEXABIN_Poll;
  ops.get_loco = [](LocoStateRecord& loco) { WEXABIN_GetLoco(loco); };
  ops.set_loco = [](LocoStateRecord& loco) {
    const LocoStateRecord command = loco;
    WEXABIN_LocoControl(command, loco);
  };
  // The DIDAZ has one track output and no programming mode to leave.
  ops.track_pwr = [](int, int on, int& abort) { return WEXABIN_TrackPwr(on, abort); };
  ops.e_stop = [](int, int& abort) { return WEXABIN_E_Stop(abort); };
  ops.read_cv = WEXABIN_ReadCV;
  ops.write_cv = WEXABIN_WriteCV;
}
