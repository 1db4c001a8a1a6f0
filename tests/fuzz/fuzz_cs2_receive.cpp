// Bytes of the CS2/3's TCP stream through the receive buffer, the frame codec,
// its log form and the receive handler, on the fake transport and clock. The
// first byte chooses the scene: bits 0..1 the size of the pieces the bytes
// arrive in (1, 7, 13 or all at once), bit 2 while a CV read waits for its
// answer, bit 3 while a loco read waits (else one main-loop poll). The rest is
// the stream's bytes.
//
// The link stays open from one input to the next, as in the program; it is
// opened again when an input took it down.

#include <string>

#include "fuzz/fuzz_support.h"
#include "sim/cs2_sim.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

namespace {

FakeCs2* g_station = nullptr;

FakeCs2& Station() {
  if (g_station && CS_Interface.online == 1 && CS_Interface.link_open == 1) return *g_station;
  delete g_station;
  g_station = new FakeCs2;
  if (g_station->Connect() != 1) Fuzz_Fail("the simulated CS2/3 did not connect");
  return *g_station;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int scene = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  FakeCs2& st = Station();
  MCS_Receive_All();
  MCS_RxClear(MCS_RxBuffer);
  Loco_InitState(Loco_State);
  Loco_State.address = 3;
  static const size_t kPieces[4] = {1, 7, 13, 100000};
  const size_t piece = kPieces[scene & 3];
  int delay = 1;
  for (size_t at = 0; at < bytes.size(); at += piece) st.tcp->Push(bytes.substr(at, piece), (scene & 12) ? delay++ : 0);
  if (scene & 4) {
    st.sim.cvs[29] = 6;
    int value = 0, abort = 0;
    MCS_ReadCV(3, 29, value, abort);
  } else if (scene & 8) {
    MCS_GetLoco(Loco_State);
  } else {
    System_Poll(0, 0);
  }
  if (MCS_Link.own_hash < 0 || MCS_Link.own_hash > 0xFFFF || !MCS_HashValid(uint16_t(MCS_Link.own_hash)))
    Fuzz_Fail("own hash left its pattern");
  return 0;
}
