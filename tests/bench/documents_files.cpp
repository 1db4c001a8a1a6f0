// Prints how long opening and saving a 20 MB sound project and a CV set with a
// picture take.

#include "support/test_paths.h"
#include <chrono>
#include <cstdio>

#include "app/app_hooks.h"
#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/vehicle_info_data.h"
#include "config/pages/vehicle_picture.h"
#include "documents/wpp_file.h"
#include "documents/wvt_file.h"
#include "gui/gui.h"
#include "../documents/wpp_bytes.h"
#include "support/temp_folder.h"

namespace {

template <typename F>
double Millis(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  App_SetHooks();
  gui::Init(argc, argv);
  Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/");
  CV_CreateTables();
  CV_Set_Defaults();
  Sound_Init_SampleNames();
  const std::string folder = Test_MakeTempFolder();

  WppFixture f;
  f.bytes.resize(20000000, '\x5A');
  Test_WriteFile(folder + "/big.wpp", f.bytes);
  int ok = 1;
  const double open = Millis([&] { ok &= Import_WPP(folder + "/big.wpp"); });
  const double save = Millis([&] { ok &= WPP_Write(folder + "/big_out.wpp"); });
  std::printf("sound project 20 MB: open %.1f ms, save %.1f ms%s\n", open, save, ok ? "" : " (FAILED)");

  PixelImage photo = Image_Filled(1000, 247, 0x808080);
  for (size_t i = 0; i < photo.argb.size(); ++i) photo.argb[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  VehicleInfo_SetPicture(WPR_Picture_Fit(photo));
  const std::string set = folder + "/set.wvt";
  const double write = Millis([&] { ok &= WPR_WriteFile_WVT(set); });
  WPR_CVSetParts parts;
  const double read = Millis([&] { ok &= WPR_ReadFile_WVT(set, parts); });
  std::printf("CV set with picture: save %.1f ms, open %.1f ms%s\n", write, read, ok ? "" : " (FAILED)");
  return ok ? 0 : 1;
}
