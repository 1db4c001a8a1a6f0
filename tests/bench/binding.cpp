// Prints how long a full refresh (Set_Gadgetes) and a full collection
// (Page_GetCVs) take over a test page with more than 2,000 bound gadgets.

#include <chrono>
#include <cstdio>

#include "app/app_hooks.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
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
  std::printf("bound gadgets: %d\n", rows * 3 + 13);
  std::printf("Set_Gadgetes: %.2f ms per run (%d runs)\n", setMs / runs, runs);
  std::printf("Page_GetCVs:  %.2f ms per run (%d runs)\n", getMs / runs, runs);
  TestPage_Close();
  gui::Shutdown();
  return 0;
}
