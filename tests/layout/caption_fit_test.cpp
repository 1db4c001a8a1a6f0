// Every caption readable: the whole program started with its own language files and CV
// texts, in German and in English; every tab of the configuration pages (each decoder
// family) and every dialog is shown as a user would open it, and each caption must fit its
// gadget in the font it is drawn in, and each gadget must lie inside its tab or window.
// The offenders are printed in one list. Pictures of the tabs and dialogs go to the build
// folder.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/app_fixture.h"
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
#include "gui/layout_query.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "station/core/system.h"
#include "update/update.h"
#include "update/update_dialog.h"
#include "support/fake_station.h"

namespace {

constexpr int kFamilyCombo = 11085;
constexpr int kKonfigPanel = 11811, kFahrPanel = 11812;
constexpr int kEffectCodesButton = 11147, kEffectCodesWindow = 22, kEffectCodesOk = 11808;

// Captions the fixed geometry cannot hold even in the narrow font: gadget -> why.
const std::map<int, const char*> kCaptionExceptions = {
    // The 42-pixel combo of the upper half of CV64 on the effects page: its values 10 to 14
    // are numbers, not texts, and need 15 pixels where the field leaves 13 (their last
    // pixels touch the arrow).
    {645, "CV64 upper-half combo"},
};

// Gadgets whose fixed place reaches a little beyond what holds them: gadget -> why.
const std::map<int, const char*> kAreaExceptions = {
    // The page panels stand at x 115, 1040 wide, in a page area 1153 wide: 2 pixels beyond.
    {11811, "page panel"}, {11812, "page panel"}, {11813, "page panel"}, {11814, "page panel"},
    {11815, "page panel"}, {11816, "page panel"}, {11817, "page panel"}, {11818, "page panel"},
    // The communication log spans x 115 .. 115 + 1041 of the same 1153-pixel page area.
    {11098, "second communication-log list"},
    // Container 11451 is 409 wide and its frames 405 wide at x 5: the last pixel column is cut.
    {12069, "frame in container 11451"}, {12070, "frame in container 11451"},
    {11189, "frame in container 11451"}, {11203, "frame in container 11451"},
    {11210, "frame in container 11451"},
    // The parts dialog's title text is 600 wide at x 20 in a window 600 wide.
    {11169, "parts dialog title"},
};

std::string Describe(const gui::test::Caption& c) {
  std::ostringstream out;
  out << "\"" << c.text << "\" needs " << c.needWidth << " x " << c.needHeight << ", has " << c.width << " x "
      << c.height;
  return out.str();
}

class CaptionFitTest : public AppTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path build(WVT_BUILD_DIR);
    for (const auto& entry : fs::directory_iterator(build)) {
      const std::string name = entry.path().filename().string();
      if (name == "lang.de" || name == "lang.en" || (name.rfind("CV_", 0) == 0 && entry.path().extension() == ".csv"))
        fs::copy_file(entry.path(), fs::path(folder) / name, fs::copy_options::overwrite_existing);
    }
    fs::copy(build / "img", fs::path(folder) / "img", fs::copy_options::recursive);
    Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + "language = " + std::to_string(GetParam()) + "\r\n");
    ASSERT_TRUE(Start());
    helper_ = gui::OpenWindow(gui::Any, 0, 0, 10, 10, "", gui::WindowInvisible);
    gui::AddWindowTimer(helper_, 1, 20);
    gui::BindEvent(gui::EventKind::Timer, helper_, [this](const gui::Event&) {
      if (user_ && !acted_) acted_ = user_();
    });
    gui::UseGadgetList(0);
  }
  void TearDown() override {
    if (FakeStation::Current()) FakeStation::Remove();
    gui::UnbindEvent(gui::EventKind::Timer, helper_);
    gui::CloseWindow(helper_);
    AppTest::TearDown();
  }

  std::string Lang() const { return GetParam() == 1 ? "en" : "de"; }

  // Checks every visible gadget of the window; `where` names the view in the list.
  void CheckWindow(int window, const std::string& where) {
    gui::test::Pump();
    for (int g : gui::test::GadgetsOfWindow(window)) {
      if (!gui::IsGadgetVisible(g)) continue;
      if (!kCaptionExceptions.count(g))
        for (const auto& c : gui::test::CaptionsOf(g))
          if (c.needWidth > c.width || c.needHeight > c.height)
            Note(g, where + ": gadget " + std::to_string(g) + " " + Describe(c));
      gui::test::Area rect, seen;
      if (gui::GadgetKind(g) == gui::KindContainer || kAreaExceptions.count(g) ||
          !gui::test::GadgetArea(g, &rect, &seen))
        continue;
      if (rect.x < seen.x || rect.y < seen.y || rect.x + rect.width > seen.x + seen.width ||
          rect.y + rect.height > seen.y + seen.height) {
        std::ostringstream out;
        out << where << ": gadget " << g << " at (" << rect.x << ", " << rect.y << ", " << rect.width << " x "
            << rect.height << ") outside (" << seen.x << ", " << seen.y << ", " << seen.width << " x "
            << seen.height << ")";
        Note(g, out.str());
      }
    }
  }

  void Note(int gadget, const std::string& line) {
    if (noted_.insert(gadget).second) offenders_.push_back(line);
  }

  void Turn() { Turns(5); gui::test::Pump(); }

  // Opens a dialog through `open` (it waits in its own loop); meanwhile the "user" checks
  // window `window`, pictures it and closes it with `close`.
  void CheckDialog(int window, const std::string& name, const std::function<void()>& open,
                   const std::function<bool()>& close) {
    acted_ = false;
    bool seen = false;
    user_ = [&, window] {
      if (!gui::IsWindow(window) || !gui::IsWindowVisible(window)) return false;
      seen = true;
      CheckWindow(window, Lang() + " " + name);
      gui::test::GrabWindow(window, std::string(WVT_BUILD_DIR) + "/layout_" + Lang() + "_" + name + ".png");
      return close();
    };
    open();
    user_ = nullptr;
    EXPECT_TRUE(seen) << name;
  }

  void ExpectNoOffenders() {
    std::string list;
    for (const auto& l : offenders_) list += "  " + l + "\n";
    EXPECT_TRUE(offenders_.empty()) << offenders_.size() << " offenders:\n" << list;
  }

  std::vector<std::string> offenders_;
  std::set<int> noted_;
  std::function<bool()> user_;
  bool acted_ = false;
  int helper_ = -1;
};

TEST_P(CaptionFitTest, EveryTabOfTheConfigurationPages) {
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
          gui::test::GrabWindow(0, std::string(WVT_BUILD_DIR) + "/layout_" + Lang() + "_family" +
                                       std::to_string(family) + "_" + view + ".png");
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
  ExpectNoOffenders();
}

TEST_P(CaptionFitTest, EveryDialog) {
  for (int kind : {0, 1, 3, 4}) {
    CheckDialog(kMessageWindow, "message" + std::to_string(kind),
                [&] { Gui_MessageRequester(::Lang(1237), ::Lang(1228), kind); },
                [] { return gui::test::Click(kMessageButton1); });
  }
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
  }, [] { return gui::test::Click(11766); });
  Gui_WaitWindow_Open(::Lang(3));
  CheckWindow(kWaitWindow, Lang() + " wait");
  gui::test::GrabWindow(kWaitWindow, std::string(WVT_BUILD_DIR) + "/layout_" + Lang() + "_wait.png");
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
  CheckDialog(5, "about", [] { App_About(); }, [] { return gui::test::Click(11765); });
  CheckDialog(23, "new_version", [] { App_NewVersionDialog("4.20.012", "wvt_setup.bin", "index.html"); },
              [] { return gui::test::Click(11759); });
  // The update dialogs; the software dialog asks a closed port for the maker's version file.
  ::setenv("WVT_WSU_FOLDER", "http://127.0.0.1:1/update/", 1);
  for (int use : {0, 1})
    CheckDialog(update_dialog::kUpdateWindow, use ? "update_software" : "update_sound", [use] { Update_Dialog(use); },
                [] { return gui::test::Click(update_dialog::kClose); });
  ::unsetenv("WVT_WSU_FOLDER");
  ExpectNoOffenders();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFitTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "English" : "German"; });

}  // namespace
