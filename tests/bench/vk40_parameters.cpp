// The VK40's parameters read against the simulated station on loopback UDP: 1000
// parameters in 20 groups, 100 of them with three options. Prints the walk's time
// next to the waits the program itself demands (one 1 ms wait step per exchange:
// every walk answer including the last, every value read) and their ratio. Also
// the catalogue load at start-up (shipped catalogues and a 500-entry user
// catalogue) and the export and import of a 500-entry loco-image list.

#include "support/test_paths.h"
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_start.h"
#include "bench/thread_cpu.h"
#include "base/app_state.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "platform/clock.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "stationdata/catalogue_files.h"
#include "stationdata/device_params.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/wsc_codec.h"
#include "support/temp_folder.h"

namespace {
double Ms(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}
// The process's resident memory in KiB (the second field of /proc/self/statm, in pages).
long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

int main(int argc, char** argv) {
  Bench_StartAsTheProgram(argc, argv);
  UdpVk40 station;  // reset, messages answered, the simulator on loopback UDP
  Vk40Sim& sim = station.sim;
  const std::string folder = Test_MakeTempFolder() + "/";
  App_State.program_folder = folder;

  auto& table = sim.params[0xC001];
  uint32_t tag = 1;
  int withOptions = 0;
  for (int g = 0; g < 20; ++g) {
    table.push_back({tag++, uint16_t(kParamGroupHeader), 0, 0, 0, "", "Gruppe" + std::to_string(g)});
    for (int p = 0; p < 50; ++p) {
      table.push_back({tag++, 0, 0, 1000, uint16_t(p), "ms", "Parameter" + std::to_string(p)});
      if (p % 10 == 0 && withOptions < 100) {
        ++withOptions;
        for (int o = 0; o < 3; ++o) table.push_back({tag++, uint16_t(kParamOption), 0, 0, 0, "", "Wahl" + std::to_string(o)});
      }
    }
  }
  table.push_back({0xFFFFFFFF, 0, 0, 0, 0, "", ""});
  if (station.Connect() != 1) {
    std::printf("connect failed\n");
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ThreadCpuMs();
  VK40_ReadParameters(0);
  const double total = Ms(t0);
  const double cpu = ThreadCpuMs() - cpu0;
  const int exchanges = int(table.size()) + 1000;  // walk answers incl. the last, value reads
  std::printf("VK40_ReadParameters(0): %zu parameters, %zu groups\n", VK40_Params.size(), VK40_ParaGroups.size());
  std::printf("  total            %10.1f ms\n", total);
  std::printf("  mandated waits   %10.1f ms  (%d exchanges x 1 ms)\n", double(exchanges), exchanges);
  std::printf("  ratio            %10.3f     (target 1.05 or less)\n", total / exchanges);
  const auto s0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; i++) Station_SleepMs(1);
  std::printf("  bare 1 ms step   %10.3f ms\n", Ms(s0) / 200);
  std::printf("  thread CPU       %10.1f ms  (%.1f us per exchange)\n", cpu, cpu * 1000 / exchanges);
  System_Close();

  // Catalogues: the shipped ones and a user catalogue of 500 entries.
  const std::string build = std::string(WVT_BUILD_DIR) + "/";
  mkdir((folder + "xml").c_str(), 0755);
  Test_WriteFile(folder + "xml/WexaSymbole.wsx", Test_ReadFile(build + "xml/WexaSymbole.wsx"));
  Test_WriteFile(folder + "xml/WxaLocoImg.wsx", Test_ReadFile(build + "xml/WxaLocoImg.wsx"));
  VK40_Catalogues_ResetImages();
  for (int i = 1; i <= 500; ++i) {
    VK40_LocoImage e;
    e.Num = 100 + i;
    e.Name = "Lok " + std::to_string(i);
    e.user = 1;
    e.File150x50 = "l" + std::to_string(i) + ".1.bmp";
    e.File279x92 = "l" + std::to_string(i) + ".2.bmp";
    e.image_large = Image_Filled(279, 92, uint32_t(i * 2654435761u) & 0xFFFFFF);
    e.image_small = Image_Scale(e.image_large, 150, 50);
    VK40_LocoImage_Append(e);
  }
  VK40_SaveUserLocoImages();
  t0 = std::chrono::steady_clock::now();
  VK40_LoadXML();
  std::printf("VK40_LoadXML: shipped catalogues + 500 user entries  %8.1f ms (%zu pictures, %zu symbols)\n", Ms(t0),
              VK40_LocoImages.size() - 1, VK40_FxIndex.size() + VK40_TachoIndex.size());

  const std::string out = Test_MakeTempFolder() + "/";
  t0 = std::chrono::steady_clock::now();
  const VK40_ExportResult r = VK40_ExportToFolder(out, 1, 0, "bench", nullptr);
  std::printf(".wsc export of 500 entries (1001 files)  %8.1f ms (%d failed)\n", Ms(t0), r.failed);
  t0 = std::chrono::steady_clock::now();
  std::vector<VK40_WscRow> rows = VK40_WscParse(Test_ReadFile(out + "bench.wsc"));
  VK40_WscPictures pictures(out);
  for (VK40_WscRow& row : rows) pictures.Load(row);
  std::printf(".wsc import preview of %zu entries      %8.1f ms\n", rows.size(), Ms(t0));
  // A list whose 5000 rows name one picture: the preview holds that picture once.
  std::string sameFile;
  for (int i = 0; i < 5000; ++i)
    sameFile += "[Image]\r\nId=" + std::to_string(i + 1) + "\r\nFile=2|" + rows[0].record.File279x92 +
                "\r\n[/Image]\r\n";
  const long rssBefore = ResidentKiB();
  t0 = std::chrono::steady_clock::now();
  std::vector<VK40_WscRow> same = VK40_WscParse(sameFile);
  VK40_WscPictures samePictures(out);
  for (VK40_WscRow& row : same) samePictures.Load(row);
  std::printf(".wsc import preview of %zu rows, one file %8.1f ms (%zu decoded, %ld KiB more resident)\n", same.size(),
              Ms(t0), samePictures.FilesDecoded(), ResidentKiB() - rssBefore);
  std::vector<VK40_LocoImage> records;
  for (VK40_WscRow& row : same) records.push_back(std::move(row.record));
  t0 = std::chrono::steady_clock::now();
  VK40_LocoImages_AppendAll(std::move(records));
  VK40_LocoImages_Sort();
  std::printf(".wsc import of those rows into %zu entries %8.1f ms\n", VK40_LocoImages.size() - 1, Ms(t0));
  VK40_UserFile = VK40_UserFileState::NotTried;
  Test_AnswerMessages(false);
  return 0;
}
