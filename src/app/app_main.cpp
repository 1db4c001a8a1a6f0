// The program's entry: start-up, main loop, exit sequence.
#include "app/app_main.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "app/app_hooks.h"
#include "base/app_state.h"
#include "frame/fonts.h"
#include "config/model/cv_set.h"
#include "base/log.h"
#include "gui/gui.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/instance_lock.h"
#include "station/core/system.h"

namespace {
std::string g_parameter;
std::string g_startFolder;
}  // namespace

std::string App_GetParameter() { return g_parameter; }
std::string App_StartFolder() { return g_startFolder; }

int App_Startup(int argc, char** argv) {
  // All waits run on this thread; their 1 ms steps are counted per exchange.
  Clock_FineTimerSlack();
  App_SetHooks();
  g_parameter = argc > 1 && argv[1] ? argv[1] : "";
  char cwd[4096];
  g_startFolder = ::getcwd(cwd, sizeof cwd) ? cwd : "";
  App_ArmExit();
  App_HoldStartupMessages();

  CV_CreateTables();
  App_LoadFonts();
  App_InitState();
  CommLog_On = 0;
  CommLog_Level = 1;
  CS_PumpEvents = 0;

  App_Quit = 0;
  if (!App_Init()) {
    App_ShowStartupMessages();   // nothing is held yet when the start fails: holds no more
    if (!App_State.viewer) InstanceLock_Release();
    return 0;
  }
  App_BuildPages();
  App_Start();
  return 1;
}

int App_Main(int argc, char** argv) {
  // A file-size limit (ulimit -f) would end the program at the write that meets it, with the
  // work unsaved and a temporary file left; ignored, that write fails with EFBIG, which every
  // writer reports (the original kept, the temporary file removed).
  std::signal(SIGXFSZ, SIG_IGN);
  // The pages take some 50 MB of small blocks: one heap in large pages for all of them.
  Heap_Reserve(size_t(64) << 20);
  gui::Init(argc, argv);
  // The toolkit's own notes (a gadget number replaced, a requester without answer) belong
  // in the debug log beside the program's lines.
  gui::SetLogHook([](const std::string& line) { Log_Line(line); });
  if (!App_Startup(argc, argv)) {
    gui::Shutdown();
    return 1;
  }
  App_Run();
  App_Exit();
  gui::Shutdown();
  return 0;
}
