// Resident memory of a session: the whole program started in-process as wvt starts
// (the same heap reservation), connected to the simulated VK40 on the fake clock, repeats
// one user action at a time and prints after each repeat the resident size, the heap's
// bytes in use and the resident size a malloc_trim would leave. A kept block shows as a
// growing "in use"; a heap that merely touches new pages shows as a growing "rss" with a
// flat "in use".
//
//   bench_session_memory [repeats [read|save|wait|keys|reported]]   (default 12 per action, each action)
//
// "keys" clicks the cab's F1..F12 in turn, 300 toggles a repeat (each repeat flips every
// key 25 times), as an evening of driving does. "reported" does the same with a station that
// reports every switched function and the loco's speed to its clients, the cab included.

#include "bench/bench_start.h"
#include "support/test_paths.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_hooks.h"
#include "app/app_main.h"
#include "app/mainloop.h"
#include "base/app_state.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "platform/heap.h"
#include "sim/vk40_sim.h"
#include "station/cab/cab.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"

namespace fs = std::filesystem;

namespace {

constexpr int kVk40Button = 11762, kReadCVsItem = 11831, kSaveAsItem = 11036;
constexpr int kRangeStart = 11718, kRangeClose = 11720, kRangeFrom = 11721, kRangeTo = 11722;

double ResidentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double InUseMB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void Turns(int n) {
  for (int i = 0; i < n && !App_Quit; ++i) App_LoopTurn();
}

void Settle() {
  for (int i = 0; i < 2000 && (i < 5 || gui::PendingEvents() > 0 || gui::test::PendingSteps() > 0); ++i) {
    App_LoopTurn();
    gui::test::Pump();
  }
}

void ReadRange() {
  gui::test::InputWhenShown(kRangeFrom, [] { gui::test::ReplaceText(kRangeFrom, "1"); });
  gui::test::InputWhenShown(kRangeTo, [] { gui::test::ReplaceText(kRangeTo, "512"); });
  gui::test::ClickWhenShown(kRangeStart);
  gui::test::ClickWhenShown(kRangeClose);
  gui::test::ChooseMenuItem(0, kReadCVsItem);
  Settle();
}

void SaveAs(const std::string& path) {
  gui::test::QueueRequesterAnswer(gui::ResultOk, path);
  gui::PostMenuEvent(0, kSaveAsItem);
  Settle();
}

// 300 toggles of F1..F12, in turn, each taken by the main loop before the next.
void ToggleFunctionKeys() {
  for (int i = 0; i < 300; ++i) {
    gui::test::Click(kCabF0 + 1 + i % 12);
    Turns(2);
  }
  Settle();
}

struct Figures {
  double rss, inUse;
};

Figures Measure() { return {ResidentMB(), InUseMB()}; }

void Repeat(const char* name, int repeats, const std::function<void()>& action) {
  std::printf("%s, %d times after one warm-up:\n", name, repeats);
  action();
  const Figures first = Measure();
  Figures last = first;
  for (int i = 1; i <= repeats; ++i) {
    action();
    last = Measure();
    std::printf("  %2d: rss %7.1f MB  in use %7.2f MB\n", i, last.rss, last.inUse);
  }
  std::printf("  growth per repeat: rss %+.3f MB, in use %+.4f MB\n", (last.rss - first.rss) / repeats,
              (last.inUse - first.inUse) / repeats);
  malloc_trim(0);
  std::printf("  after malloc_trim: rss %7.1f MB\n", ResidentMB());
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
  const std::string folder = Bench_InstallFolder();
  // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb under an X server draws as a
  // desktop does, hover looks included).
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("WVT_INSTALL_PATH", folder.c_str(), 1);
  ::setenv("WVT_LOCK_FILE", (folder + "/wvt.lock").c_str(), 1);
  ::setenv("WVT_UPDATE_FOLDER", "http://127.0.0.1:1/wvt/", 1);
  App_SetHooks();
  // As wvt's own start: the pages' heap reserved before anything is made.
  Heap_Reserve(size_t(64) << 20);
  int args = 1;
  char name[] = "wvt";
  char* argvWvt[] = {name, nullptr};
  gui::Init(args, argvWvt);
  if (!App_Startup(1, argvWvt)) {
    std::printf("start-up failed\n");
    return 1;
  }
  Turns(20);

  Vk40Sim sim;
  for (int cv = 1; cv <= 512; ++cv) sim.cvs[cv] = (cv * 7) & 0xFF;
  FakeClock::Install();
  Vk40FakeUdp udp(sim, "127.0.0.1");
  WEXACAN_Transport = &udp;
  Settings.vk40_lan = "127.0.0.1";
  Settings.vk40_nid_auto = 0;
  Settings.vk40_nid = 1;
  Gui_WarningOff = 1;
  gui::test::Click(kVk40Button);
  Settle();
  if (CS_Interface.online != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  std::printf("started and connected: rss %.1f MB, in use %.2f MB\n", ResidentMB(), InUseMB());
  const std::string only = argc > 2 ? argv[2] : "";
  if (only.empty() || only == "read") Repeat("range read CV1..512", repeats, ReadRange);
  const std::string path = folder + "/bench.wvt";
  if (only.empty() || only == "save") Repeat("save CV set as", repeats, [&] { SaveAs(path); });
  // The link served in the pauses after transfers: 512 s of the station's clock.
  if (only.empty() || only == "wait")
    Repeat("the pause after a transfer (System_Poll(1, 1)), 512 times", repeats, [] {
      for (int i = 0; i < 512; ++i) System_Poll(1, 1);
    });

  if (only.empty() || only == "keys") {
    if (!gui::IsGadget(kCabF0 + 12)) {
      std::printf("the cab's function keys are not shown\n");
      return 1;
    }
    Repeat("F1..F12 toggled in the cab, 300 times", repeats, ToggleFunctionKeys);
  }
  if (only.empty() || only == "reported") {
    sim.function_report_ms = 5;
    sim.drive_report_ms = 5;
    Repeat("F1..F12 toggled in the cab, 300 times, each switch reported by the station", repeats,
           ToggleFunctionKeys);
    sim.function_report_ms = sim.drive_report_ms = -1;
  }

  gui::test::Click(kVk40Button);
  Settle();
  App_Exit();
  FakeClock::Remove();
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
