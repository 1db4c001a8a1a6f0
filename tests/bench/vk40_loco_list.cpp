// The VK40 loco list and object viewer against the simulated station on loopback
// UDP, with the debug log on: N loco objects (argument, default 500) and 100
// accessories. Prints the time from opening the list to its first loop turn and
// the viewer's fill time, each next to the waits the program itself demands (one
// 1 ms wait step per exchange), their ratio and a measured bare 1 ms step.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/bench_start.h"
#include "bench/thread_cpu.h"
#include "base/log.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "platform/clock.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "stationdata/loco_objects.h"
#include "stationdata/stationdata.h"
#include "support/temp_folder.h"

namespace {

double BareStepMs() {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; i++) Station_SleepMs(1);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 200;
}


void Report(const char* what, double total, double mandated, int exchanges, double step, double cpu) {
  std::printf("%s\n", what);
  std::printf("  total            %10.1f ms\n", total);
  std::printf("  mandated waits   %10.1f ms  (%d exchanges x 1 ms)\n", mandated, exchanges);
  std::printf("  ratio            %10.3f     (target 1.05 or less)\n", total / mandated);
  std::printf("  bare 1 ms step   %10.3f ms\n", step);
  std::printf("  thread CPU       %10.1f ms  (%.1f us per exchange)\n", cpu, cpu * 1000 / exchanges);
}

}  // namespace

int main(int argc, char** argv) {
  Bench_StartAsTheProgram(argc, argv);
  int n = argc > 1 ? std::atoi(argv[1]) : 500;
  if (n < 1 || n > 16000) n = 500;

  UdpVk40 station;  // reset, messages answered, the simulator on loopback UDP
  Vk40Sim& sim = station.sim;
  const std::string folder = Test_MakeTempFolder() + "/";
  Log_Open("WVT", folder + "wvtdebug.log");  // debug log on
  for (int i = 1; i <= n; i++) sim.AddLoco(i + 1, "Lok " + std::to_string(i + 1), 0);
  for (int i = 1; i <= 100; i++) sim.classes[0x3000].push_back({uint16_t(0x3000 + i), 0, 0});
  if (station.Connect() != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  const double step = BareStepMs();

  // The list: count, N + 1 walk steps, N reads; timed to its first loop turn.
  std::chrono::steady_clock::time_point t0, firstTurn;
  double cpu0 = 0, cpu = 0;
  gui::test::StepWhenShown(kLocoListWindow, [&] {
    if (!gui::IsGadget(kListClose)) return false;
    firstTurn = std::chrono::steady_clock::now();
    cpu = ThreadCpuMs() - cpu0;
    gui::test::Click(kListClose);
    return true;
  });
  t0 = std::chrono::steady_clock::now();
  cpu0 = ThreadCpuMs();
  VK40_LocoList_Dialog();
  const int listExchanges = 1 + (n + 1) + n;
  Report(("loco list, " + std::to_string(n) + " objects, to its first loop turn").c_str(),
         std::chrono::duration<double, std::milli>(firstTurn - t0).count(), listExchanges, listExchanges, step, cpu);

  // The viewer: seven counts, N + 1 index requests for the locos, 101 for the accessories.
  gui::test::StepWhenShown(kObjectViewerWindow, [&] {
    if (!gui::IsGadget(kViewerClose)) return false;
    firstTurn = std::chrono::steady_clock::now();
    cpu = ThreadCpuMs() - cpu0;
    gui::test::Click(kViewerClose);
    return true;
  });
  t0 = std::chrono::steady_clock::now();
  cpu0 = ThreadCpuMs();
  VK40_ObjectViewer();
  const int viewerExchanges = 7 + (n + 1) + 101;
  Report(("object viewer, " + std::to_string(n) + " locos and 100 accessories").c_str(),
         std::chrono::duration<double, std::milli>(firstTurn - t0).count(), viewerExchanges, viewerExchanges, step, cpu);
  System_Close();
  Test_AnswerMessages(false);
  return 0;
}
