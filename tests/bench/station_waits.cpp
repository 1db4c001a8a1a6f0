// What waiting on a station costs the processor. Reads CV1..CVn (argument, default 8)
// through the CV range dialog from the simulated VK40 on loopback UDP, answering at
// once, on the programming track, and prints the wall time of the CVs next to the waits
// the program itself demands (per CV the 1000 ms poll window after it, plus two 1 ms
// wait steps per read) and the main thread's CPU time over the same span; then the same
// for a chain of bare 1 ms wait steps.

#include <sys/prctl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_start.h"
#include "base/settings.h"
#include "bench/thread_cpu.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "platform/clock.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "support/when_shown.h"

namespace {

double WallMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void Report(double wall, double mandated, double cpu) {
  std::printf("  wall             %10.1f ms\n", wall);
  std::printf("  mandated waits   %10.1f ms\n", mandated);
  std::printf("  ratio            %10.3f     (target 1.02 or less)\n", wall / mandated);
  std::printf("  thread CPU       %10.1f ms  (%.2f %% of the wall time)\n", cpu, 100.0 * cpu / wall);
}

struct Run {
  double wall = 0, cpu = 0;
  int ok = 0, reads = 0;
};

// CV1..CVn read through the range dialog, as a user starts it.
Run RangeRead(Vk40Sim& sim, int n) {
  Settings.cv_max = n;
  for (int cv = 1; cv <= n; cv++) CV_State[size_t(cv)] = kCvStateNone;
  const int readsBefore = sim.Count(0x16, 0x08);
  constexpr int kRangeWindow = 7, kStart = 11718, kClose = 11720;
  gui::PostGadgetEvent(kRangeWindow, kStart, 0);
  Test_ClickWhenShown(kRangeWindow, kClose);
  Run r;
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ThreadCpuMs();
  CV_RangeDialog(0);
  r.cpu = ThreadCpuMs() - cpu0;
  r.wall = WallMs(t0);
  for (int cv = 1; cv <= n; cv++) r.ok += CV_State[size_t(cv)] == kCvStateRead;
  r.reads = sim.Count(0x16, 0x08) - readsBefore;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Bench_StartAsTheProgram(argc, argv);
  int n = argc > 1 ? std::atoi(argv[1]) : 8;
  if (n < 2 || n > 1024) n = 8;

  UdpVk40 station;
  for (int cv = 1; cv <= 1024; cv++) station.sim.cvs[cv] = cv & 0xFF;
  if (station.Connect() != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  Test_AnswerMessages(true);
  Test_SetPoM(0);
  Decoder_Typ = 3;  // every CV allowed
  Settings.susi_cv = 1;
  Settings.cv_min = 1;
  // A first run enters the programming mode and selects the bank; of the runs after it, one
  // of CV1 alone is what a run costs beside its CVs (the dialog, the pause after the last
  // CV), taken off so the figures are those of the CVs themselves.
  RangeRead(station.sim, 1);
  const Run one = RangeRead(station.sim, 1);
  const Run all = RangeRead(station.sim, n);
  const int cvs = n - 1, reads = all.reads - one.reads;
  std::printf("VK40 over loopback UDP, range dialog on the programming track: CV1..CV%d, %d of them read,\n", n,
              all.ok);
  std::printf("less a run of CV1 alone (%.1f ms, %.1f ms CPU): %d CVs\n", one.wall, one.cpu, cvs);
  Report(all.wall - one.wall, 1000.0 * cvs + 2.0 * reads, all.cpu - one.cpu);
  std::printf("  (%d x 1000 ms poll window, %d reads x 2 x 1 ms)\n", cvs, reads);

  constexpr int kSteps = 2000;
  const auto s0 = std::chrono::steady_clock::now();
  const double scpu0 = ThreadCpuMs();
  for (int i = 0; i < kSteps; i++) Station_SleepMs(1);
  const double scpu = ThreadCpuMs() - scpu0;
  std::printf("%d bare 1 ms wait steps (the waiting thread's timer slack: %ld ns)\n", kSteps,
              long(::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL)));
  Report(WallMs(s0), kSteps, scpu);

  System_Close();
  Test_AnswerMessages(false);
  return all.ok == n ? 0 : 1;
}
