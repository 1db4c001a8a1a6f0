// Datagrams from the configured Z21 through the packet split and the receive
// handler, on the fake transport and clock of the station tests. The first
// byte chooses the scene: bit 0 while a CV read waits for its answer, bit 1
// programming on the main, bit 2 while a loco read waits (else one main-loop
// poll). The rest is datagrams, each a 16-bit little-endian length and its
// bytes.
//
// The link stays open from one input to the next, as in the program; it is
// opened again when an input took it down.

#include <vector>

#include "fuzz/fuzz_support.h"
#include "sim/z21_sim.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/z21/z21.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

namespace {

FakeZ21* g_station = nullptr;

FakeZ21& Station() {
  if (g_station && CS_Interface.online == 1) return *g_station;
  delete g_station;
  g_station = new FakeZ21;
  if (g_station->Connect() != 1) Fuzz_Fail("the simulated Z21 did not connect");
  return *g_station;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int scene = data[0];
  const std::vector<std::string> datagrams = Fuzz_Datagrams(data + 1, size - 1);
  FakeZ21& st = Station();
  RocoZ21_DrainInput();
  Loco_InitState(Loco_State);
  Loco_State.address = 3;
  CS_PoM = (scene & 2) ? 1 : 0;
  // They arrive after the request went out, before the station's own answer.
  int delay = 1;
  for (const std::string& d : datagrams) st.udp->Push(d, (scene & 5) ? delay++ : 0);
  if (scene & 1) {
    st.sim.cv_delay_ms = delay + 5;
    st.sim.cvs[29] = 6;
    int value = 0, abort = 0;
    RocoZ21_ReadCV(3, 29, value, abort);
  } else if (scene & 4) {
    RocoZ21_GetLoco(Loco_State);
  } else {
    System_Poll(0, 0);
  }
  return 0;
}
