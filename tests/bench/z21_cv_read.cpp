// Reads CV1..CV1024 (or CV1..CVn for an argument n) through the CV range dialog
// from the simulated Z21 on loopback UDP, answering at once, after the whole
// connect path: once on the programming track, once on the main. Prints the
// total next to the sum of the waits the program itself demands (per CV the
// poll window after it, 200 ms on the programming track and 50 ms on the main,
// plus one 1 ms wait step per request: one read on the programming track, two
// on the main), and their ratio.

#include <cstdio>
#include <cstdlib>

#include "app/app_hooks.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"

namespace {

int RangeRead(int n, int pom, Z21Sim& sim) {
  Test_SetPoM(pom);
  for (int cv = 1; cv <= n; cv++) CV_State[size_t(cv)] = kCvStateNone;
  const int requestsBefore = sim.Count(0x40, pom ? 0xE6 : 0x23);
  constexpr int kRangeWindow = 7, kStart = 11718, kClose = 11720;
  gui::PostGadgetEvent(kRangeWindow, kStart, 0);
  Test_ClickWhenShown(kRangeWindow, kClose);
  const int64_t t0 = Station_NowMs();
  CV_RangeDialog(0);
  const int64_t total = Station_NowMs() - t0;
  int ok = 0;
  for (int cv = 1; cv <= n; cv++) ok += CV_State[size_t(cv)] == kCvStateRead;
  const int requests = sim.Count(0x40, pom ? 0xE6 : 0x23) - requestsBefore;
  const double window = pom ? 50.0 : 200.0;
  const double mandated = window * n + 1.0 * requests;
  std::printf("Z21 over loopback UDP, range dialog CV1..CV%d on the %s: %d read\n", n,
              pom ? "main" : "programming track", ok);
  std::printf("  total            %10.0f ms\n", double(total));
  std::printf("  mandated waits   %10.0f ms  (%d x %.0f ms poll window, %d requests x 1 ms)\n", mandated, n, window,
              requests);
  std::printf("  ratio            %10.3f     (target 1.05 or less)\n", double(total) / mandated);
  return ok == n ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  App_SetHooks();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gui::Init(argc, argv);
  int n = argc > 1 ? std::atoi(argv[1]) : 1024;
  if (n < 1 || n > 1024) n = 1024;

  Station_TestReset();
  Test_AnswerMessages(true);
  Z21Sim sim;
  for (int cv = 1; cv <= 1024; cv++) sim.cvs[cv] = cv & 0xFF;
  Z21UdpSim udp(sim);
  if (!udp.ok()) {
    std::printf("no free loopback address for the simulated Z21\n");
    return 1;
  }
  Net_PingOverride = Z21Test_PingOk;
  Settings.z21_lan = udp.ip();
  Settings.z21_use = 1;
  Decoder_Typ = 3;  // every CV allowed
  Settings.susi_cv = 1;
  Settings.cv_min = 1;
  Settings.cv_max = n;
  Loco_State.address = 3;

  open_com(3);
  if (CS_Interface.online != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  int failed = RangeRead(n, 0, sim);
  failed += RangeRead(n, 1, sim);
  System_Close();
  Net_PingOverride = nullptr;
  Test_AnswerMessages(false);
  return failed ? 1 : 0;
}
