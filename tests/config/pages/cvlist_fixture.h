// The CV list (page 6) and the CV information (page 7) built on a main window
// (window 0, the owner of the bit editor and the reset dialog) with the fixture
// language ("T<n>") and CV texts, against the fake station when online.
#pragma once

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <string>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/pages.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "support/fake_station.h"
#include "support/when_shown.h"

class CVListTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(1); }
  void TearDown() override {
    if (fake_) FakeStation::Remove();
    fake_ = nullptr;
    Settings = SettingsRecord{};
    App_State.page = App_State.page_shown = 0;
    CV_FocusGadget = -1;
    gui::test::Reset();
  }

  void Build(int family, const std::string& texts = WVT_TEST_FIXTURES + "/cv_texts/") {
    gui::test::Reset();
    ASSERT_TRUE(Tools_LoadLanguage(0, WVT_TEST_FIXTURES + "/lang/"));
    CVList_Read_CV_Data_From(texts);
    CV_CreateTables();
    Decoder_Typ = family;
    CV_Set_Defaults();
    Loco_InitState(Loco_State);
    gui::OpenWindow(0, 0, 0, 1160, 660, "main", gui::WindowSystemMenu);
    gui::PanelGadget(kCVListPanel, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::PanelGadget(11818, 0, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::HideGadget(11818, true);
    CVList_Create();
    CVList_Info();
    App_State.page = App_State.page_shown = 6;
    CVList_Refresh();
    gui::test::Pump();
    gui::ClearEvents();
  }

  FakeStation& Online() {
    fake_ = &FakeStation::Install();
    return *fake_;
  }

  static int Field(int cv) { return kCVListField + cv; }
  static int Label(int cv) { return kCVListLabel + cv; }
  static int Bank2Field(int cv) { return kCVListBank2Field + cv - kBank2First; }
  static int Bank2Label(int cv) { return kCVListBank2Label + cv - kBank2First; }

  // Field events go where the main loop sends them.
  void Dispatch() {
    gui::test::Pump();
    for (;;) {
      const gui::Event e = gui::WaitWindowEvent(0);
      if (e.kind == gui::EventKind::None) break;
      if (e.kind != gui::EventKind::Gadget) continue;
      if (e.gadget > kCVListField && e.gadget <= kCVListField + kCvMax) CVList_OnField(e.gadget);
      if (e.gadget >= kCVListBank2Field && e.gadget < kCVListBank2Field + kBank2Count) CVList_OnBank2Field(e.gadget);
    }
  }

  // Puts the focus into a field (its tab shown first), as a click would.
  void FocusField(int field) {
    gui::SetGadgetState(kCVListPanel, field >= kCVListBank2Field ? 2 : (field - kCVListField > 510 ? 1 : 0));
    ASSERT_TRUE(gui::test::Focus(field)) << field;
    Dispatch();
  }

  void TypeInto(int field, const std::string& text) {
    FocusField(field);
    ASSERT_TRUE(gui::test::ReplaceText(field, text));
    Dispatch();
  }

  FakeStation* fake_ = nullptr;
};
