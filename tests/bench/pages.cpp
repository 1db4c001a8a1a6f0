// Prints how long a full refresh (Set_Gadgetes) and a full collection
// (Page_GetCVs) take with the configuration pages 0..4 built as the program
// builds them, with the install folder's texts. The refresh pauses 1 ms after
// every hundredth CV (13 pauses); the figure beyond them is printed too.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "app/app_hooks.h"
#include "base/lang.h"
#include "frame/panels.h"
#include "config/binding/binding.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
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

}  // namespace

int main(int argc, char** argv) {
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
  for (int p = 0; p < 5; ++p) {
    gui::PanelGadget(11811 + p, 0, 0, 1040, 625);
    gui::CloseGadgetList();
  }
  Konfig_Create();
  Fahr_Create();
  Effekt_Create();
  Servo_Create();
  Mapping_Create();
  std::mt19937 random(3);
  for (int cv = 1; cv <= kCvMax; ++cv) CV_SetValue(cv, long(random() % 256));

  const int pauses = 13, runs = 15;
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
  std::printf("pages 0..4 built, %zu gadgets registered, family 1, median of %d runs\n",
              Gui_GadgetList.size(), runs);
  std::printf("Set_Gadgetes: %.2f ms (its %d pauses of 1 ms take %.2f ms: %.2f ms beyond them)\n",
              Median(set), pauses, Median(pause), Median(set) - Median(pause));
  std::printf("Page_GetCVs:  %.2f ms\n", Median(get));
  gui::Shutdown();
  return 0;
}
