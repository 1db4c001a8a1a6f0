// Reads CV1..CV1024 (or CV1..CVn for an argument n) through the CV range dialog
// from the simulated DIDAZ behind a pseudo-terminal, answering at once, after
// the whole connect path, with the cab opened and the communication log on.
// Prints the total next to the sum of the waits the program itself demands
// (the 200 ms poll window after each CV on the programming track, 2 x 30 ms per
// bank switch), their ratio, and the transfer time of one CV.

#include <cstdio>
#include <cstdlib>

#include "app/app_hooks.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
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
  DidazSim sim;
  for (int cv = 1; cv <= 1024; cv++) sim.cvs[cv] = cv & 0xFF;
  DidazPtySim pty(sim);
  const std::vector<std::string> devices = {pty.slave_path()};
  ComPort_TestDevices = &devices;
  Settings.com = std::string("1");  // g++ 12 at -O2 takes the literal's assign for an overlapping copy
  Decoder_Typ = 3;  // every CV allowed
  Settings.susi_cv = 1;
  Settings.cv_min = 1;
  Settings.cv_max = n;

  open_com(1);
  if (CS_Interface.online != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  SoftCab_Create(0, 0, 1000, 700);
  const int bankWritesBefore = sim.Count(0x13);

  constexpr int kRangeWindow = 7, kStart = 11718, kClose = 11720;
  gui::PostGadgetEvent(kRangeWindow, kStart, 0);
  Test_ClickWhenShown(kRangeWindow, kClose);
  const int64_t t0 = Station_NowMs();
  CV_RangeDialog(0);
  const int64_t total = Station_NowMs() - t0;

  int ok = 0, bankSwitches = 0;
  for (int cv = 1; cv <= n; cv++) ok += CV_State[size_t(cv)] == kCvStateRead;
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    for (size_t i = 0; i < sim.requests.size(); i++) {
      const auto& r = sim.requests[i];
      if (int(i) >= bankWritesBefore && r.size() == 7 && r[1] == 0x13 && r[5] == 31) bankSwitches++;
    }
  }
  const double mandated = 200.0 * n + 60.0 * bankSwitches;
  std::printf("DIDAZ over a pseudo-terminal, range dialog CV1..CV%d: %d read\n", n, ok);
  std::printf("  total            %10.0f ms\n", double(total));
  std::printf("  mandated waits   %10.0f ms  (%d x 200 ms poll window, %d bank switches x 60 ms)\n", mandated, n,
              bankSwitches);
  std::printf("  ratio            %10.3f     (target 1.05 or less)\n", double(total) / mandated);

  // The transfer alone: the same CVs read one after another without the dialog.
  const int m = n < 200 ? n : 200;
  const int64_t t1 = Station_NowMs();
  int ok2 = 0;
  for (int cv = 1; cv <= m; cv++) {
    int address = Loco_State.address, value = 0;
    ok2 += System_ReadCVPaged(address, cv, value, 0, 1);
  }
  const int64_t t2 = Station_NowMs();
  std::printf("  transfer per CV  %10.3f ms  (%d of %d read without the dialog)\n", double(t2 - t1) / m, ok2, m);
  System_Close();
  ComPort_TestDevices = nullptr;
  Test_AnswerMessages(false);
  return 0;
}
