// The pages with the small two-sample, two-script sound project at hand: the
// sample list, the scripts and the document flags are reset around each test.
#pragma once

#include "base/app_state.h"
#include "config/model/sound_slots.h"
#include "config/pages/scripts_data.h"
#include "documents/wpp_file.h"
#include "config/pages/pages_fixture.h"
#include "support/temp_folder.h"
#include "documents/wpp_bytes.h"

class SoundProjectTest : public PagesTest {
 protected:
  void SetUp() override {
    App_State = AppStateRecord{};
    Sound_Init_SampleNames();
    WPP_Script_Clear();
    PagesTest::SetUp();
  }
  void TearDown() override {
    App_State = AppStateRecord{};
    WPP_Script_Clear();
    Sound_Init_SampleNames();
    PagesTest::TearDown();
  }
  // Imports the sound project as the open document (the pages not yet refreshed).
  void ImportSoundProject() {
    const std::string path = Test_MakeTempFolder() + "/two.wpp";
    Test_WriteFile(path, WppFixture().bytes);
    ASSERT_EQ(Import_WPP(path), 1);
    App_State.soundproject_open = 1;
  }
};
