// Every caption readable: every tab of the configuration pages (each decoder family) and
// every dialog of the frame is shown as a user would open it, in German and in English.
#include "support/test_paths.h"
#include "layout/caption_fit.h"

#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "app/help.h"
#include "app/settings_dialog.h"
#include "app/update_check.h"
#include "documents/documents.h"
#include "documents/parts_dialog.h"
#include "documents/project_file.h"
#include "documents/unsaved_dialog.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "station/core/system.h"
#include "update/update.h"
#include "update/update_dialog.h"

namespace {

using caption_fit::CaptionFitTest;

constexpr int kKonfigPanel = 11811;
constexpr int kEffectCodesButton = 11147, kEffectCodesWindow = 22, kEffectCodesOk = 11808;

}  // namespace

void caption_fit::CaptionFitTest::VisitEveryTab() {
  for (int family : {0, 1, 2, 3}) {
    ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, family));
    Turn();
    ASSERT_EQ(Decoder_Typ, family);
    CheckWindow(0, Lang() + " family " + std::to_string(family) + " main window");
    bool codesSeen = false;
    for (int page : {0, 1, 2, 3, 4, 5, 6, 7}) {
      if (page >= 3 && !gui::IsGadgetVisible(kPageButtonFirst + page)) continue;   // a page the family lacks
      if (page == 5 && family > 1) continue;   // the sound page exists for families 0 and 1 only
      ASSERT_TRUE(gui::test::Click(kPageButtonFirst + page));
      const int panel = kKonfigPanel + page;
      // A user waits for the page to appear (a slow machine takes more than one turn).
      for (int i = 0; i < 200 && !gui::IsGadgetVisible(panel); ++i) Turn();
      for (int tab = 0; tab < gui::CountGadgetItems(panel); ++tab) {
        if (gui::GetGadgetItemText(panel, tab).empty()) continue;   // a tab this family does not show
        // The sample grid shows its output and event columns while a project is open.
        const bool sampleTab = page == 5 && tab == 5;
        if (sampleTab) {
          App_State.project_open = 1;
          Sound_SampleGrid_Fill();
        }
        ASSERT_TRUE(gui::test::ChooseTab(panel, tab));
        Turn();
        const std::string view = "page" + std::to_string(page) + "_tab" + std::to_string(tab);
        CheckWindow(0, Lang() + " family " + std::to_string(family) + " " + view);
        if (sampleTab) {
          App_State.project_open = 0;
          Sound_SampleGrid_Fill();
        }
        // The first pages look alike in families 2 and 3; the effects and servo pages do not.
        if (family <= 1 || page >= 3)
          Picture(0, "family" + std::to_string(family) + "_" + view);
        // The effect-code window explains the codes in words that differ by family.
        if (!codesSeen && gui::IsGadgetVisible(kEffectCodesButton)) {
          codesSeen = true;
          CheckDialog(kEffectCodesWindow, "family" + std::to_string(family) + "_effect_codes", [this] {
            ASSERT_TRUE(gui::test::Click(kEffectCodesButton));
            Turn();
          }, [] { return gui::test::Click(kEffectCodesOk); });
        }
      }
    }
    EXPECT_EQ(codesSeen, gui::IsGadgetVisible(kPageButtonFirst + 3)) << "family " << family;
  }
}

void caption_fit::CaptionFitTest::VisitEveryDialog() {
  for (int kind : {0, 1, 3, 4}) {
    CheckDialog(kMessageWindow, "message" + std::to_string(kind),
                [&] { Gui_MessageRequester(::Lang(1237), ::Lang(1228), kind); },
                [] { return gui::test::Click(kMessageButton1); });
  }
  // The settings dialog's note on fields it did not take (their labels one a line, without
  // the colon that leads to the field).
  CheckDialog(kMessageWindow, "message_not_taken",
              [&] { Gui_MessageRequester("", ::Lang(1969) + "\rVK40 IP\rVK40 -> PC Port", 0); },
              [] { return gui::test::Click(kMessageButton1); });
  // The CS2/3 loco list's refusal of a loco the cab cannot drive (its name follows).
  CheckDialog(kMessageWindow, "message_list_loco_refused",
              [&] { Gui_MessageRequester("", ::Lang(1480) + "\rKöf 2 Rangierlok", 0); },
              [] { return gui::test::Click(kMessageButton1); });
  CheckDialog(kInfoWindow, "start_notice", [] {
    int flag = 0;
    Gui_InfoDialog(0, ::Lang(147), "", ::Lang(146), flag);
  }, [] { return gui::test::Click(kInfoButton1); });
  Gui_WarningOff = 0;
  CheckDialog(kInfoWindow, "connect_warning", [] { Gui_ConnectWarning(); },
              [] { return gui::test::Click(kInfoButton2); });
  CheckDialog(28, "unsaved_changes", [] {
    DocChangeFlags all;
    all.cvs = all.outputs = all.keys = all.description = all.picture = 1;
    int named = 0;
    WPR_UnsavedChanges_Dialog(all, &named);
  }, [] { return gui::test::Click(11774); });
  CheckDialog(29, "cv_set_parts", [] {
    WPR_CVSetParts parts;
    WPR_CVSetParts_Dialog(parts);
  }, [] { return gui::test::Click(11771); });
  CheckDialog(27, "file_content", [] { WPR_FileTypes_Window(); }, [] { return gui::test::Click(11769); });
  CheckDialog(11, "sound_sets", [] {
    std::vector<WPR_Set> sets(2);
    sets[0].nummer = 1;
    sets[0].name = "Dampf";
    sets[1].kind = 1;
    sets[1].nummer = 2;
    sets[1].name = "Diesel \xC3\x96lfeuerung";
    long chosen = 0;
    WPR_ChooseSoundSet(sets, &chosen);
  }, [] { return gui::test::Click(12898); });
  Gui_WaitWindow_Open(::Lang(3));
  Look(kWaitWindow, "wait");
  Gui_WaitWindow_Close();
  FakeStation::Install();
  for (int write : {0, 1})
    CheckDialog(7, write ? "cv_range_write" : "cv_range_read", [write] { CV_RangeDialog(write); },
                [] { return gui::test::CloseBox(7); });
  for (int family : {0, 1, 2}) {
    Decoder_Typ = family;
    CheckDialog(12, "cv8_family" + std::to_string(family), [] { Decoder_CV8_Dialog(); },
                [] { return gui::test::Click(11780); });
  }
  ASSERT_TRUE(gui::test::Click(kPageButtonFirst + 6));
  for (int i = 0; i < 200 && !gui::IsGadgetVisible(kKonfigPanel + 6); ++i) Turn();
  ASSERT_TRUE(gui::test::Focus(14025 + 29));
  Turn();
  CheckDialog(35, "bit_editor", [] { CVList_BitEditor(); }, [] { return gui::test::Click(11731); });
  CheckDialog(3, "settings", [] { Settings_Dialog(); }, [] { return gui::test::Click(11766); });
  CheckDialog(14, "support", [] { Support_SendMessage(); }, [] { return gui::test::Click(12081); });
  CheckDialog(5, "about", [] { App_About(); }, [] { return gui::test::Click(12883); });
  CheckDialog(23, "new_version", [] { App_NewVersionDialog("4.20.012", "wvt_setup.bin", "index.html"); },
              [] { return gui::test::Click(11759); });
  // The update dialogs; the software dialog asks a closed port for the maker's version file.
  ::setenv("WVT_WSU_FOLDER", "http://127.0.0.1:1/update/", 1);
  for (int use : {0, 1})
    CheckDialog(update_dialog::kUpdateWindow, use ? "update_software" : "update_sound", [use] { Update_Dialog(use); },
                // Close stands held while the version file is asked for: the user waits for it.
                [] {
                  return !gui::IsGadgetDisabled(update_dialog::kClose) && gui::test::Click(update_dialog::kClose);
                });
  ::unsetenv("WVT_WSU_FOLDER");
}

namespace {

TEST_P(CaptionFitTest, EveryTabOfTheConfigurationPages) {
  VisitEveryTab();
  ExpectNoOffenders();
}

TEST_P(CaptionFitTest, EveryDialog) {
  VisitEveryDialog();
  ExpectNoOffenders();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFitTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "English" : "German"; });

}  // namespace
