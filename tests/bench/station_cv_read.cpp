// Reads CV1..CV256 from the simulated VK40 on loopback UDP, answering at once,
// and prints the time per CV next to the waits the protocol itself demands.

#include <cstdio>

#include "app/app_hooks.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"

int main(int argc, char** argv) {
  App_SetHooks();
  gui::Init(argc, argv);
  Station_TestReset();
  CommLog_On = 0;  // no views: time the protocol, not the list gadgets
  Vk40Sim sim;
  for (int cv = 1; cv <= 256; cv++) sim.cvs[cv] = cv & 0xFF;
  Vk40UdpSim udp(sim);
  Settings.vk40_lan = "127.0.0.1";
  Settings.vk40_port_recv = udp.port();
  Settings.vk40_port_send = FreeUdpPort();
  Settings.vk40_nid_auto = 0;
  open_com(2);
  if (CS_Interface.online != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  const int n = 256;
  int64_t t0 = Station_NowMs();
  int ok = 0;
  for (int cv = 1; cv <= n; cv++) {
    int address = Loco_State.address, value = 0;
    ok += System_ReadCVPaged(address, cv, value, 0, 1);
  }
  int64_t t1 = Station_NowMs();
  double perCv = double(t1 - t0) / n;
  std::printf("CV1..CV%d read: %d ok, %lld ms in all, %.3f ms per CV (transfer only)\n", n, ok,
              static_cast<long long>(t1 - t0), perCv);
  std::printf("waits the protocol demands per CV:\n");
  std::printf("  programming-track mode switch: once per run (ask + set, answered at once here)\n");
  std::printf("  System_Poll(1, 1) after each CV of the range dialog: 1000 ms (VK40, programming track)\n");
  std::printf("  two waits (programming information, answer) in 1 ms steps: about 2 ms\n");
  std::printf("  range dialog estimate: %.1f ms per CV, of which %.3f ms transfer\n", 1000.0 + perCv, perCv);
  System_Close();
  return 0;
}
