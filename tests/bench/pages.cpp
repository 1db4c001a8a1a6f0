// Prints how long a full refresh (Set_Gadgetes) and a full collection
// (Page_GetCVs) take with the configuration pages 0..5 built as the program
// builds them, with the install folder's texts. The refresh pauses 1 ms after
// every hundredth CV (13 pauses); the figure beyond them is printed too. For
// the sound page also: a full refresh that refills the 63 sample combos (256
// samples), the sample grid's fill after a sample was renamed (a fill with
// nothing changed keeps the rows), and the script list filled with 20
// scripts of 260 steps. Figures are the median (min) of the runs; the first
// argument sets the number of runs (15), more of them for a profiler.

#include "support/test_paths.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "app/app_hooks.h"
#include "base/lang.h"
#include "frame/panels.h"
#include "config/binding/binding.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/pages.h"
#include "config/pages/scripts_data.h"
#include "config/pages/sound.h"
#include "config/pages/sound_slots.h"
#include "config/pages/vehicle_names.h"
#include "gui/gui.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  App_SetHooks();
  gui::Init(argc, argv);
  const std::string folder = std::string(WVT_BUILD_DIR) + "/";
  Tools_LoadLanguage(0, folder);
  CVList_Read_CV_Data_From(folder);
  CV_CreateTables();
  Decoder_Typ = 1;
  CV_Set_Defaults();
  VehicleInfo_Init();
  Gui_RegistryReset(0, 11142);
  Panel_Reset();
  gui::OpenWindow(0, 0, 0, 1045, 630, "pages", gui::WindowSystemMenu);
  for (int p = 0; p < 6; ++p) {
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
  Sound_SampleCount = 256;
  for (int i = 1; i <= 256; ++i) Sound_SampleNames[size_t(i)] = "A sample of a long name " + std::to_string(i);
  std::mt19937 random(3);
  for (int cv = 1; cv <= kCvMax; ++cv) CV_SetValue(cv, long(random() % 256));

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
    pause.push_back(Ms(t0, t1));
    set.push_back(Ms(t1, t2));
    get.push_back(Ms(t2, t3));
  }
  std::vector<double> refill, grid, scripts;
  for (int r = 0; r < runs; ++r) {
    Sound_Set_SamplesChanged(1);
    auto t0 = Clock::now();
    Set_Gadgetes(0);
    Sound_SampleNames[1] = (r % 2 ? "A sample of a long name " : "Renamed ") + std::string("1");
    auto t1 = Clock::now();
    Sound_SampleGrid_Fill();
    auto t2 = Clock::now();
    refill.push_back(Ms(t0, t1));
    grid.push_back(Ms(t1, t2));
  }
  WPP_Scripts().count = kScriptMax;
  for (int j = 1; j <= kScriptMax; ++j) {
    WPP_Script& s = WPP_Scripts().scripts[size_t(j)];
    s.name = "Script " + std::to_string(j);
    s.stepCount = kScriptStepMax;
    for (int i = 1; i <= kScriptStepMax; ++i) {
      WPP_ScriptStep& step = s.steps[size_t(i)];
      step.command = (i % 28) + 1;
      for (int k = 1; k <= 4; ++k) step.paramValues[size_t(k)] = long(random() % 40);
    }
  }
  for (int r = 0; r < 5; ++r) {
    auto t0 = Clock::now();
    WPP_Script_FillList();
    scripts.push_back(Ms(t0, Clock::now()));
  }
  std::printf("pages 0..5 built, %zu gadgets registered, family 1, median of %d runs\n",
              Gui_GadgetList.size(), runs);
  std::printf("Set_Gadgetes: %.2f (%.2f) ms (its %d pauses of 1 ms take %.2f (%.2f) ms: %.2f (%.2f) ms beyond them)\n",
              Median(set), Min(set), pauses, Median(pause), Min(pause), Median(set) - Median(pause),
              Min(set) - Min(pause));
  std::printf("Page_GetCVs:  %.2f (%.2f) ms\n", Median(get), Min(get));
  std::printf("Set_Gadgetes refilling the 63 sample combos (256 samples): %.2f (%.2f) ms (%.2f (%.2f) ms beyond the pauses)\n",
              Median(refill), Min(refill), Median(refill) - Median(pause), Min(refill) - Min(pause));
  std::printf("Sound_SampleGrid_Fill after a sample was renamed (256 rows): %.2f (%.2f) ms\n", Median(grid), Min(grid));
  std::printf("WPP_Script_FillList (20 scripts x 260 steps): %.2f (%.2f) ms\n", Median(scripts), Min(scripts));
  gui::Shutdown();
  return 0;
}
