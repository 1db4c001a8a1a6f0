// Reads CV1..CV1024 (or CV1..CVn for an argument n) through the CV range dialog
// from the simulated CS2/3 on loopback TCP, answering at once, after the whole
// connect path, on the programming track. Prints the total next to the sum of
// the waits the program itself demands (per CV the 200 ms poll window after it,
// plus one 1 ms wait step each for the read and for the GO that leaves
// programming-track mode), and their ratio.

#include <cstdio>
#include <cstdlib>

#include "app/app_hooks.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"

int main(int argc, char** argv) {
  App_SetHooks();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gui::Init(argc, argv);
  int n = argc > 1 ? std::atoi(argv[1]) : 1024;
  if (n < 1 || n > 1024) n = 1024;

  Station_TestReset();
  Test_AnswerMessages(true);
  Cs2Sim sim;
  Cs2Sim_Standard(sim);
  for (int cv = 1; cv <= 1024; cv++) sim.cvs[cv] = cv & 0xFF;
  Cs2TcpSim tcp(sim);
  if (!tcp.ok()) {
    std::printf("no free loopback address for the simulated CS2/3\n");
    return 1;
  }
  Net_PingOverride = Z21Test_PingOk;
  Settings.mcs_lan = tcp.ip();
  Settings.mcs_use = 1;
  Decoder_Typ = 3;  // every CV allowed
  Settings.susi_cv = 1;
  Settings.cv_min = 1;
  Settings.cv_max = n;
  Loco_State.address = 3;

  const int64_t c0 = Station_NowMs();
  open_com(4);
  const int64_t connect = Station_NowMs() - c0;
  if (CS_Interface.online != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  Test_SetPoM(0);
  for (int cv = 1; cv <= n; cv++) CV_State[size_t(cv)] = kCvStateNone;
  const int readsBefore = sim.Count(kMcsReadConfig);
  constexpr int kRangeWindow = 7, kStart = 11718, kClose = 11720;
  gui::PostGadgetEvent(kRangeWindow, kStart, 0);
  Test_ClickWhenShown(kRangeWindow, kClose);
  const int64_t t0 = Station_NowMs();
  CV_RangeDialog(0);
  const int64_t total = Station_NowMs() - t0;
  int ok = 0;
  for (int cv = 1; cv <= n; cv++) ok += CV_State[size_t(cv)] == kCvStateRead;
  const int reads = sim.Count(kMcsReadConfig) - readsBefore;
  const double mandated = 200.0 * n + 2.0 * reads;
  std::printf("CS2/3 over loopback TCP, range dialog CV1..CV%d on the programming track: %d read\n", n, ok);
  std::printf("  connect path     %10.0f ms  (open, ping, detection, description, loco list)\n", double(connect));
  std::printf("  total            %10.0f ms\n", double(total));
  std::printf("  mandated waits   %10.0f ms  (%d x 200 ms poll window, %d reads x 2 x 1 ms)\n", mandated, n, reads);
  std::printf("  ratio            %10.3f     (target 1.05 or less)\n", double(total) / mandated);
  System_Close();
  Net_PingOverride = nullptr;
  Test_AnswerMessages(false);
  return ok == n ? 0 : 1;
}
