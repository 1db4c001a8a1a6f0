#include "support/test_paths.h"
#include "fuzz/fuzz_support.h"

#include "app/app_hooks.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/scripts_data.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/documents.h"
#include "gui/gui.h"

namespace {

std::string g_folder;

void RemoveFolder() {
  std::error_code ignored;
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

void Fuzz_Init(int* argc, char*** argv) {
  static bool done = false;
  if (done) return;
  done = true;
  App_SetHooks();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt only looks at its own options; the engine's arguments are left alone.
  static int qtArgc = 1;
  static char* qtArgv[] = {argc && *argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
  gui::Init(qtArgc, qtArgv);
  // Memory is faster than a disk for the many small files a campaign writes.
  const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  g_folder = base + "/wvt-fuzz-" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(g_folder);
  std::atexit(RemoveFolder);
  if (!Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/")) Fuzz_Fail("fixture language missing");
  Fuzz_ResetDocument();
}

void Fuzz_ResetDocument() {
  Settings = SettingsRecord{};
  App_State = AppStateRecord{};
  App_State.program_folder = g_folder;
  CV_CreateTables();
  Decoder_Typ = 0;
  CV_Set_Defaults();
  Sound_Init_SampleNames();
  WPP_Script_Clear();
  VehicleInfo_Init();
  WPR_ResetDocuments(App_State);
}

const std::string& Fuzz_Folder() { return g_folder; }

std::string Fuzz_WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = g_folder + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!out) Fuzz_Fail("cannot write " + path);
  return path;
}

void Fuzz_Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

std::vector<std::string> Fuzz_Datagrams(const uint8_t* p, size_t left) {
  std::vector<std::string> out;
  while (left >= 2 && out.size() < 64) {
    size_t n = size_t(p[0]) | size_t(p[1]) << 8;
    p += 2, left -= 2;
    if (n > left) n = left;
    out.emplace_back(reinterpret_cast<const char*>(p), n);
    p += n, left -= n;
  }
  return out;
}
