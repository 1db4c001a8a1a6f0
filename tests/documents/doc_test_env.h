#pragma once
// A fresh document state for the document tests: fixture language, default CV
// set of family 0, default samples, no document open, a scratch folder.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/scripts_data.h"
#include "config/pages/vehicle_info_data.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "support/temp_folder.h"

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/"));
    Settings = SettingsRecord{};
    App_State = AppStateRecord{};
    CV_CreateTables();
    Decoder_Typ = 0;
    CV_Set_Defaults();
    Sound_Init_SampleNames();
    WPP_Script_Clear();
    gui::ClearEvents();
    folder_ = Test_MakeTempFolder();
  }
  void TearDown() override { gui::test::Reset(); }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  static std::string Fixture(const std::string& name) { return std::string(WVT_TEST_FIXTURES) + "/documents/" + name; }

  std::string folder_;
};
