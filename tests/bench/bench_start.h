#pragma once
// What the benchmark programs share: starting as wvt starts, and a scratch install folder.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_hooks.h"
#include "gui/gui.h"
#include "platform/clock.h"
#include "support/test_paths.h"

// The program's hooks, the toolkit (offscreen unless a platform is set) and the fine wait
// timer, as the program's start-up sets them.
inline void Bench_StartAsTheProgram(int argc, char** argv) {
  App_SetHooks();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gui::Init(argc, argv);
  Clock_FineTimerSlack();
}

// The install-folder files of a build, copied into a scratch folder; the settings of a
// returning user who has switched the start notice off (it would wait for a click).
inline std::string Bench_InstallFolder() {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/wvt-bench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  const fs::path build(WVT_BUILD_DIR);
  for (const char* name : {"lang.de", "lang.en", "CV_Texte.csv", "CV_Texte_VS.csv", "CV_Texte_VS_P.csv",
                           "CV_Bit_Texte.csv", "CV_Bit_Texte_VS.csv", "img", "icons", "countries", "xml"}) {
    std::error_code ec;
    if (fs::exists(build / name)) fs::copy(build / name, fs::path(folder) / name, fs::copy_options::recursive, ec);
  }
  std::ofstream(folder + "/wvt.ini") << "[wvt]\r\ninfo1 = 1\r\n";
  return folder;
}
