// The caption check's fixture: the whole program started with its own language files and CV
// texts in the language of the parameter (0 German, 1 English); views are checked (every
// caption fits its gadget in the font it is drawn in, every gadget lies inside its tab or
// window, a row of column heads names each column once, the English UI shows no word that
// only the German texts use) and pictured into the build folder as
// layout_<language>_<name>.png. The offenders are gathered and listed at the end of each test.
#pragma once

#include "support/test_paths.h"
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "gui/layout_query.h"
#include "support/fake_station.h"

namespace caption_fit {

// Captions the fixed geometry cannot hold even in the narrow font: gadget -> why.
inline const std::map<int, const char*> kCaptionExceptions = {
    // The 42-pixel combo of the upper half of CV64 on the effects page: its values 10 to 14
    // are numbers, not texts, and need 15 pixels where the field leaves 13 (their last
    // pixels touch the arrow).
    {645, "CV64 upper-half combo"},
    // Country names come from the country list, not from the program's texts: the longest
    // ("Bosnien und Herzegowina") show whole in the open list only.
    {12123, "country combo of the loco-object editor"},
    // The removable drives as the system names them (here the test's long temporary folder).
    {12569, "drive combo of the loco-picture export"},
};

// Gadgets that show the station's own data (names from its catalogues, loco list and
// device parameters, the cab's loco name) or the country list's codes ("LV"), not the program's
// texts: they stay in the language they came in.
inline const std::set<int> kStationDataGadgets = {11921, 12102, 12351, 12364, 12365, 12558};

// Words the German texts use that are English as well.
inline const std::set<std::string> kWordsOfBothLanguages = {"Volt"};

// Gadgets whose fixed place reaches a little beyond what holds them: gadget -> why.
inline const std::map<int, const char*> kAreaExceptions = {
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

inline std::string Describe(const gui::test::Caption& c) {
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
    // The pictures, and the catalogues and country lists of the station windows.
    for (const char* sub : {"img", "xml", "countries", "icons"})
      if (fs::exists(build / sub)) fs::copy(build / sub, fs::path(folder) / sub, fs::copy_options::recursive);
    Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + "language = " + std::to_string(GetParam()) + "\r\n");
    if (GetParam() == 1) germanOnly_ = GermanOnlyWords();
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

  // The words of a caption: split at blanks, line breaks and the marks around words.
  static std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : text + " ") {
      if (std::string(" \t\r\n,:;()[]\"'/=").find(ch) != std::string::npos) {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += ch;
      }
    }
    return words;
  }

  // The words of the German language file that no English text uses.
  std::set<std::string> GermanOnlyWords() const {
    std::set<std::string> german, english;
    for (const auto& [file, words] : {std::pair{"/lang.de", &german}, std::pair{"/lang.en", &english}}) {
      std::istringstream in(Test_ReadFile(folder + file));
      for (std::string line; std::getline(in, line);)
        for (const std::string& w : Words(line)) words->insert(w);
    }
    std::set<std::string> only;
    for (const std::string& w : german) {
      // Numbers and CV names read alike in both languages.
      const bool cvName = w.size() > 2 && w.rfind("CV", 0) == 0 && w.find_first_not_of("0123456789", 2) == std::string::npos;
      const bool hasLetter = w.find_first_not_of("0123456789.,%+-<>") != std::string::npos;
      if (!english.count(w) && hasLetter && !cvName && !kWordsOfBothLanguages.count(w)) only.insert(w);
    }
    return only;
  }

  // Checks every visible gadget of the window; `where` names the view in the list.
  void CheckWindow(int window, const std::string& where) {
    gui::test::Pump();
    if (!looking_) return;
    // Column heads: short labels side by side; a row that shows a text twice has cut the
    // names it stands for ("A12", "A11" both shown as "A").
    std::map<std::pair<int, int>, std::map<std::string, int>> headRows;
    for (int g : gui::test::GadgetsOfWindow(window)) {
      if (!gui::IsGadgetVisible(g)) continue;
      if (!kCaptionExceptions.count(g))
        for (const auto& c : gui::test::CaptionsOf(g)) {
          if (c.needWidth > c.width || c.needHeight > c.height)
            Note(g, where + ": gadget " + std::to_string(g) + " " + Describe(c));
          for (const std::string& w : Words(c.text))
            if (germanOnly_.count(w) && !kStationDataGadgets.count(g)) Note(g, where + ": gadget " + std::to_string(g) + " shows the German \"" + w + "\"");
        }
      gui::test::Area rect, seen;
      if (gui::GadgetKind(g) == gui::KindText && gui::test::GadgetArea(g, &rect, &seen) && rect.width <= kHeadWidth &&
          !gui::GetGadgetText(g).empty()) {
        const int n = ++headRows[{seen.x * 10000 + seen.y, rect.y}][gui::GetGadgetText(g)];
        if (n == 2) Note(g, where + ": column heads at y " + std::to_string(rect.y) + " show \"" + gui::GetGadgetText(g) + "\" twice");
      }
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
      Look(window, name);
      return close();
    };
    open();
    user_ = nullptr;
    EXPECT_TRUE(seen) << name;
  }

  // Checks window `window` and pictures it as `name`.
  void Look(int window, const std::string& name) {
    CheckWindow(window, Lang() + " " + name);
    Picture(window, name);
  }

  // Pictures window `window` as layout_<language>_<name>.png in the build folder.
  void Picture(int window, const std::string& name) {
    if (looking_) gui::test::GrabWindow(window, std::string(WVT_PICTURE_DIR) + "/layout_" + Lang() + "_" + name + ".png");
  }

  // A user inside a window that runs its own loop: once `gadget` of `window` is shown, the
  // window is checked and pictured as `name`, then `next` does what the user does next
  // (tried again on later ticks until it returns true).
  void LookWhenShown(int window, int gadget, const std::string& name, std::function<bool()> next) {
    auto looked = std::make_shared<bool>(false);
    gui::test::StepWhenShown(window, [this, window, gadget, name, next, looked] {
      if (!gui::IsGadget(gadget) || gui::IsGadgetHidden(gadget)) return false;
      if (!*looked) {
        Look(window, name);
        seen_.insert(name);
        *looked = true;
      }
      return next();
    });
  }

  // Every tab of the configuration pages of every family, and every dialog of the frame, each
  // opened as a user opens it, checked and pictured (caption_fit_test.cpp).
  void VisitEveryTab();
  void VisitEveryDialog();

  // The views that LookWhenShown saw.
  bool Seen(const std::string& name) const { return seen_.count(name) > 0; }

  void ExpectNoOffenders() {
    std::string list;
    for (const auto& l : offenders_) list += "  " + l + "\n";
    EXPECT_TRUE(offenders_.empty()) << offenders_.size() << " offenders:\n" << list;
  }

  static constexpr int kHeadWidth = 40;   // a column head is at most this wide
  // A test that only walks through the views (their checks and pictures are the caption
  // tests' own) switches both off.
  bool looking_ = true;
  std::set<std::string> germanOnly_;       // the English views only
  std::vector<std::string> offenders_;
  std::set<int> noted_;
  std::set<std::string> seen_;
  std::function<bool()> user_;
  bool acted_ = false;
  int helper_ = -1;
};

}  // namespace caption_fit
