// Prints how long a full refresh (Set_Gadgetes, the CV list's refresh included;
// also beyond its thirteen mandated 1 ms pauses) and a full collection
// (Page_GetCVs) take over a test page with more than 2,000 bound gadgets, the
// CV list's own refresh and read-back alone, and how long a
// forced function-overview rebuild takes over the real pages. The first
// argument sets the number of runs (10), more of them for a profiler.

#include "support/test_paths.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_hooks.h"
#include "base/lang.h"
#include "frame/panels.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/function_overview.h"
#include "config/pages/pages.h"
#include "config/pages/scripts_data.h"
#include "config/pages/vehicle_info_data.h"
#include "gui/gui.h"
#include "support/test_page.h"

namespace {

// The general, driving, effects, servo, sound and mapping pages with a random
// CV set and a sound project of 16 scripts: the median of forced rebuilds
// (collection, seven sources, both images).
void OverviewFigure() {
  const std::string folder = std::string(WVT_BUILD_DIR) + "/";
  Tools_LoadLanguage(0, folder);
  CVList_Read_CV_Data_From(folder);
  Decoder_Typ = 1;
  CV_Set_Defaults();
  VehicleInfo_Init();
  Gui_RegistryReset(0, 11142);
  Panel_Reset();
  gui::OpenWindow(0, 0, 0, 1045, 630, "pages", gui::WindowSystemMenu);
  for (int p : {0, 1, 2, 3, 4, 5}) {
    gui::PanelGadget(11811 + p, 0, 0, 1040, 625);
    gui::CloseGadgetList();
  }
  Konfig_Create();
  Fahr_Create();
  Effekt_Create();
  Servo_Create();
  Sound_CreateGadgets();
  Sound_CreateWPP_Gadgeds();
  Mapping_Create();
  std::mt19937 random(5);
  for (int cv = 1; cv <= kCvMax; ++cv) CV_SetValue(cv, long(random() % 256));
  CV_SetValue(837, 0);
  CV_SetValue(843, 0);
  Set_Gadgetes(0);
  WPP_Scripts().count = 16;
  for (int k = 1; k <= 16; ++k) {
    WPP_Script& script = WPP_Scripts().scripts[size_t(k)];
    script.name = "Script " + std::to_string(k);
    script.stepCount = 100;
    for (int i = 1; i <= 100; ++i) {
      script.steps[size_t(i)].command = long(random() % 29);
      script.steps[size_t(i)].paramValues[1] = long(random() % 32);
      script.steps[size_t(i)].paramValues[2] = long(random() % 32);
    }
  }
  std::vector<double> ms;
  for (int r = 0; r < 15; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    FunctionOverview_Rebuild(1);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  int items = 0;
  for (int k = 0; k < kOverviewKeys; ++k) items += FunctionOverview_KeyItemCount(k);
  for (int o = 0; o < kOverviewOutputs; ++o) items += FunctionOverview_OutputItemCount(o);
  std::printf("FunctionOverview_Rebuild(1): %.2f ms (median of %zu, pages 0..5 built, family 1, %d items)\n",
              ms[ms.size() / 2], ms.size(), items);
  Binding_ClearCases();
  gui::CloseWindow(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  App_SetHooks();
  gui::Init(argc, argv);
  CV_CreateTables();
  CV_Set_Defaults();
  const int rows = 700;   // three gadgets each, beside the page's own
  TestPage_Build(rows);
  for (int i = 0; i < rows; ++i) CV_SetValue(300 + i, i % 256);
  // The CV list on a main window of its own, as the program builds it.
  gui::OpenWindow(0, 0, 0, 1160, 660, "main", gui::WindowInvisible);
  gui::PanelGadget(kCVListPanel, 0, 0, 1040, 625);
  gui::CloseGadgetList();
  CVList_Create();

  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  // Median and min of a figure over the runs.
  auto figure = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f)", v[v.size() / 2], v.front());
    return std::string(text);
  };
  // A full refresh pauses 1 ms after every hundredth CV of both banks.
  const int pauses = 13;
  std::vector<double> pause, set, get;
  for (int r = 0; r < runs; ++r) {
    auto t0 = Clock::now();
    for (int i = 0; i < pauses; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto t1 = Clock::now();
    Set_Gadgetes(0);
    auto t2 = Clock::now();
    Page_GetCVs();
    auto t3 = Clock::now();
    pause.push_back(ms(t0, t1));
    set.push_back(ms(t1, t2));
    get.push_back(ms(t2, t3));
  }
  // The list alone: a refresh with nothing to change, one after every CV changed
  // its value and state, and the read-back of every field.
  std::vector<double> same, all, take;
  for (int r = 0; r < runs; ++r) {
    auto t0 = Clock::now();
    CVList_Refresh();
    auto t1 = Clock::now();
    for (int n = 1; n <= kCvMax; ++n) {
      CV_SetValue(n, (CV_Value(n) + 1) % 256);
      CV_State[size_t(n)] = (CV_State[size_t(n)] + 1) % 4;
    }
    auto t2 = Clock::now();
    CVList_Refresh();
    auto t3 = Clock::now();
    CVList_Get_Values();
    auto t4 = Clock::now();
    same.push_back(ms(t0, t1));
    all.push_back(ms(t2, t3));
    take.push_back(ms(t3, t4));
  }
  std::printf("bound gadgets: %d; median (min) of %d runs\n", rows * 3 + 13, runs);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  std::printf("Set_Gadgetes: %s ms, its %d pauses of 1 ms %s ms, %.2f (%.2f) ms beyond them\n",
              figure(set).c_str(), pauses, figure(pause).c_str(), median(set) - median(pause),
              least(set) - least(pause));
  std::printf("Page_GetCVs:  %s ms\n", figure(get).c_str());
  std::printf("CVList_Refresh, nothing changed: %s ms\n", figure(same).c_str());
  std::printf("CVList_Refresh, every CV changed: %s ms\n", figure(all).c_str());
  std::printf("CVList_Get_Values: %s ms\n", figure(take).c_str());
  TestPage_Close();
  OverviewFigure();
  gui::Shutdown();
  return 0;
}
