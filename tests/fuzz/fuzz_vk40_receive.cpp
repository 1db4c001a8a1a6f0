// Datagrams from the configured VK40 through decode and dispatch, on the fake
// transport and clock of the station tests. The first byte chooses the scene:
// bit 0 while a CV read waits for its answer, bit 2 while a loco and a device
// parameter are read (else one main-loop poll), bit 1 programming on the main.
// The rest is datagrams, each a 16-bit little-endian length and its bytes.
//
// The link stays open from one input to the next, as in the program (opening it
// pings the station for real); it is opened again when an input took it down or
// changed the station's identity.

#include <vector>

#include "fuzz/fuzz_support.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_data.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

namespace {

FakeVk40* g_station = nullptr;

FakeVk40& Station() {
  if (g_station && CS_Interface.online == 1 && WEXACAN_StationNID == g_station->sim.nid &&
      WEXACAN_SysUID == g_station->sim.uid)
    return *g_station;
  delete g_station;
  g_station = new FakeVk40;
  if (g_station->Connect() != 1) Fuzz_Fail("the simulated station did not connect");
  return *g_station;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int scene = data[0];
  const std::vector<std::string> datagrams = Fuzz_Datagrams(data + 1, size - 1);
  FakeVk40& st = Station();
  WEXACAN_DrainInput();
  Loco_InitState(Loco_State);
  Loco_State.address = 3;
  CS_PoM = (scene & 2) ? 1 : 0;
  if (scene & 1) {
    // They arrive after the request went out, before the station's own answer.
    int delay = 5;
    for (const std::string& d : datagrams) st.udp->Push(d, delay++);
    st.sim.cv_answer_delay_ms = delay + 5;
    st.sim.cvs[29] = 6;
    int value = 0, abort = 0;
    WEXACAN_ReadCV(CS_PoM ? 3 : 0, 29, value, abort);
  } else if (scene & 4) {
    // They arrive after the requests went out: only what names a request may answer it.
    int delay = 1;
    for (const std::string& d : datagrams) st.udp->Push(d, delay++);
    LocoStateRecord loco;
    Loco_InitState(loco);
    loco.address = 3;
    WEXACAN_Get_Fahrzeug(loco);
    WEXACAN_ParamEntry entry;
    WEXACAN_ParameterWalk(0, 0, entry);
    WEXACAN_ReadParameter(0, entry.tag, 0);
  } else {
    for (const std::string& d : datagrams) st.udp->Push(d);
    System_Poll(0, 0);
  }
  return 0;
}
