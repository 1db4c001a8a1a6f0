// Prints how long a full refresh (Set_Gadgetes, the CV list's refresh included)
// and a full collection (Page_GetCVs) take over a test page with more than 2,000
// bound gadgets, and the CV list's own refresh and read-back alone.

#include <chrono>
#include <cstdio>

#include "app/app_hooks.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "support/test_page.h"

int main(int argc, char** argv) {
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
  const int runs = 10;
  double setMs = 0, getMs = 0;
  for (int r = 0; r < runs; ++r) {
    auto t0 = Clock::now();
    Set_Gadgetes(0);
    auto t1 = Clock::now();
    Page_GetCVs();
    auto t2 = Clock::now();
    setMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    getMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  // The list alone: a refresh with nothing to change, one after every CV changed
  // its value and state, and the read-back of every field.
  double sameMs = 0, allMs = 0, takeMs = 0;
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
    sameMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    allMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    takeMs += std::chrono::duration<double, std::milli>(t4 - t3).count();
  }
  std::printf("bound gadgets: %d\n", rows * 3 + 13);
  std::printf("Set_Gadgetes: %.2f ms per run (%d runs)\n", setMs / runs, runs);
  std::printf("Page_GetCVs:  %.2f ms per run (%d runs)\n", getMs / runs, runs);
  std::printf("CVList_Refresh, nothing changed: %.2f ms per run\n", sameMs / runs);
  std::printf("CVList_Refresh, every CV changed: %.2f ms per run\n", allMs / runs);
  std::printf("CVList_Get_Values: %.2f ms per run\n", takeMs / runs);
  TestPage_Close();
  gui::Shutdown();
  return 0;
}
