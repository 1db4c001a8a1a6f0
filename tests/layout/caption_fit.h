// The caption check's fixture: the whole program started with its own language files and CV
// texts in the language of the parameter (0 German, 1 English); views are checked (every
// caption fits its gadget in the font it is drawn in, every gadget lies inside its tab or
// window) and pictured into the build folder as layout_<language>_<name>.png. The offenders
// are gathered and listed at the end of each test.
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
    {12351, "country combo of the loco-picture entry"}, {12123, "country combo of the loco-object editor"},
    // The removable drives as the system names them (here the test's long temporary folder).
    {12569, "drive combo of the loco-picture export"},
};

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

  // Checks window `window` and pictures it as `name`.
  void Look(int window, const std::string& name) {
    CheckWindow(window, Lang() + " " + name);
    gui::test::GrabWindow(window, std::string(WVT_BUILD_DIR) + "/layout_" + Lang() + "_" + name + ".png");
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

  // The views that LookWhenShown saw.
  bool Seen(const std::string& name) const { return seen_.count(name) > 0; }

  void ExpectNoOffenders() {
    std::string list;
    for (const auto& l : offenders_) list += "  " + l + "\n";
    EXPECT_TRUE(offenders_.empty()) << offenders_.size() << " offenders:\n" << list;
  }

  std::vector<std::string> offenders_;
  std::set<int> noted_;
  std::set<std::string> seen_;
  std::function<bool()> user_;
  bool acted_ = false;
  int helper_ = -1;
};

}  // namespace caption_fit
