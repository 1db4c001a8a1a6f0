// Pages 0 .. 5 built in a test window with the fixture language and CV texts,
// refreshed and collected the way the program does, against the fake station.
#pragma once

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/lang.h"
#include "frame/panels.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/effekt.h"
#include "config/pages/fahr.h"
#include "config/pages/konfig.h"
#include "config/pages/mapping.h"
#include "config/pages/pages.h"
#include "config/pages/servo.h"
#include "config/pages/sound.h"
#include "config/pages/vehicle_info_data.h"
#include "config/pages/vehicle_info_tab.h"
#include "config/pages/vehicle_names.h"
#include "editor/canvasedit.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "station/core/system.h"
#include "support/fake_station.h"

inline constexpr int kPagesWindow = 902;

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(0); }
  void TearDown() override {
    if (fake_) FakeStation::Remove();
    fake_ = nullptr;
    Binding_ClearCases();
    gui::test::Reset();
  }

  // Builds both pages for a family and shows the default CV set.
  void Build(int family) {
    if (realTexts_) {
      ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_BUILD_DIR) + "/"));
      CVList_Read_CV_Data_From(std::string(WVT_BUILD_DIR) + "/");
    } else {
      ASSERT_TRUE(Tools_LoadLanguage(0, WVT_TEST_FIXTURES + "/lang/"));
      CVList_Read_CV_Data_From(std::string(WVT_TEST_FIXTURES) + "/cv_texts/");
    }
    CV_CreateTables();
    Decoder_Typ = family;
    CV_Set_Defaults();
    VehicleInfo_Init();
    Binding_ClearCases();
    Gui_RegistryReset(0, 11142);
    Panel_Reset();
    VehicleInfo_OutputGadgets.clear();
    VehicleInfo_KeyGadgets.clear();
    gui::OpenWindow(kPagesWindow, 0, 0, 1045, 630, "pages", gui::WindowSystemMenu);
    gui::PanelGadget(kKonfigPanel, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::PanelGadget(kFahrPanel, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::PanelGadget(kMappingPanel, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::PanelGadget(kEffektPanel, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::PanelGadget(kServoPanel, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::PanelGadget(kSoundPanel, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    Konfig_Create();
    Fahr_Create();
    Effekt_Create();
    Servo_Create();
    Sound_CreateGadgets();
    Sound_CreateWPP_Gadgeds();
    Mapping_Create();
    Refresh();
    ShowPage(0);
  }

  // The full refresh: family variants, then every CV, names and combos.
  void Refresh() {
    Konfig_Set_Family();
    Fahr_Set_Family();
    Set_Gadgetes(0);
    VehicleInfo_Show();
    Gui_RefillNameCombos();
    gui::test::Pump();
    gui::ClearEvents();
  }

  void SetFamily(int family) {
    Decoder_Typ = family;
    Refresh();
  }

  // Shows tab `tab` of a page (the other pages hidden, as the main window does).
  void ShowPage(int page, int tab = 0) {
    const int panel = 11811 + page;
    for (int p : {kKonfigPanel, kFahrPanel, kMappingPanel, kEffektPanel, kServoPanel, kSoundPanel}) gui::HideGadget(p, p != panel);
    gui::SetGadgetState(panel, tab);
    gui::test::Pump();
  }

  FakeStation& Online() {
    fake_ = &FakeStation::Install();
    return *fake_;
  }

  // Hands every queued gadget event to the engine, as the main loop does.
  void Dispatch() {
    gui::test::Pump();
    for (;;) {
      const gui::Event e = gui::WaitWindowEvent(0);
      if (e.kind == gui::EventKind::None) break;
      if (e.kind == gui::EventKind::Gadget) Page_GadgetEvent(0, e.gadget, e.type);
    }
  }

  // Types text into a field and leaves it.
  void Enter(int field, const std::string& text) {
    ASSERT_TRUE(gui::test::ReplaceText(field, text));
    ASSERT_TRUE(gui::test::Leave(field));
    Dispatch();
  }

  void Click(int gadget) {
    ASSERT_TRUE(gui::test::Click(gadget));
    Dispatch();
  }

  void Show(int cv, const std::string& value) {
    CV_Values[size_t(cv)] = value;
    Page_SetCV(cv, 0);
  }

  std::vector<std::pair<int, int>> Writes() const {
    std::vector<std::pair<int, int>> out;
    for (const FakeTransfer& t : fake_->Writes())
      if (t.bank == 0) out.push_back({t.cv, t.value});
    return out;
  }

  FakeStation* fake_ = nullptr;
  bool realTexts_ = false;   // the install folder's texts instead of the fixture's (pictures)
};

using Pairs = std::vector<std::pair<int, int>>;
