// Shared set-up of the tests of the frame's own dialogs (settings, update check,
// support message, help and about): a scratch program folder that is also the
// current folder, the fixture language ("T<n>"), default settings, a main window,
// and message windows answered with their first button (the text is noted).
#pragma once

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/settings.h"
#include "base/version.h"
#include "gui/gui.h"
#include "gui/layout_query.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "support/temp_folder.h"

class FrameDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::test::Reset();
    Station_TestReset();
    char cwd[4096];
    savedCwd_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    folder = Test_MakeTempFolder();
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    App_State.program_folder = folder + "/";
    App_State.version = App_VersionText(kAppVersion, kAppBuild, kAppBuildDate);
    App_State.update_note.clear();
    gui::OpenWindow(0, 100, 100, 1000, 700, "main", gui::WindowSystemMenu);
    Test_AnswerMessages(true);
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    gui::test::Reset();
    Settings = SettingsRecord{};
    if (::chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedCwd_;
  }
  // The program's real language texts (for screenshots a reader can judge).
  static void UseRealLanguage(int language) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
  }
  // A screenshot of the window into the build folder's screenshots/ folder.
  static void Screenshot(int window, const std::string& name) {
    const std::string dir = std::string(WVT_BUILD_DIR) + "/screenshots";
    ::mkdir(dir.c_str(), 0755);
    gui::test::Pump(50);
    EXPECT_TRUE(gui::test::GrabWindow(window, dir + "/" + name + ".png")) << name;
  }

  // What a screenshot pictures: the window shown, the gadgets named present and shown, and
  // every gadget it shows lying whole inside the window and the tab or frame that holds it.
  static void ExpectShownWhole(int window, std::initializer_list<int> gadgets, const std::string& name) {
    ASSERT_TRUE(gui::IsWindow(window)) << name;
    EXPECT_TRUE(gui::IsWindowVisible(window)) << name;
    for (int g : gadgets) EXPECT_TRUE(gui::IsGadget(g) && gui::IsGadgetVisible(g)) << name << ": gadget " << g;
    const int width = gui::WindowWidth(window), height = gui::WindowHeight(window);
    for (int g : gui::test::GadgetsOfWindow(window)) {
      gui::test::Area r, seen;
      if (!gui::IsGadgetVisible(g) || !gui::test::GadgetArea(g, &r, &seen)) continue;
      const bool inside = r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height &&
                          r.x >= seen.x && r.y >= seen.y && r.x + r.width <= seen.x + seen.width &&
                          r.y + r.height <= seen.y + seen.height;
      EXPECT_TRUE(inside) << name << ": gadget " << g << " at " << r.x << ", " << r.y << " (" << r.width << " x "
                          << r.height << ") outside the window (" << width << " x " << height << ")";
    }
  }

  // What a user does in a modal window, queued to run once `gadget` is shown: typing into
  // fields, choosing entries, ticking boxes and dragging bars through the test driver, as a
  // user would. Gadgets the driver has no typing for (the editor) take the value set and
  // the gadget's event.
  static void WhenShown(int window, int gadget, std::function<void()> action) {
    Test_WhenShown(window, gadget, std::move(action));
  }
  static void Type(int window, int gadget, const std::string& text) {
    gui::test::InputWhenShown(gadget, [=] {
      const int kind = gui::GadgetKind(gadget);
      if (kind == gui::KindString || kind == gui::KindSpin || kind == gui::KindIPAddress) {
        EXPECT_TRUE(gui::test::ReplaceText(gadget, text)) << gadget;
        EXPECT_TRUE(gui::test::Leave(gadget)) << gadget;
        return;
      }
      gui::SetGadgetText(gadget, text);
      gui::PostGadgetEvent(window, gadget, gui::TypeChange);
    });
  }
  static void Choose(int window, int gadget, int state) {
    gui::test::InputWhenShown(gadget, [=] {
      switch (gui::GadgetKind(gadget)) {
        case gui::KindComboBox: EXPECT_TRUE(gui::test::ChooseComboEntry(gadget, state)) << gadget; return;
        case gui::KindTrackBar: EXPECT_TRUE(gui::test::DragTrackBar(gadget, state)) << gadget; return;
        case gui::KindCheckBox:
        case gui::KindOption:
          if (gui::GetGadgetState(gadget) != state) { EXPECT_TRUE(gui::test::Click(gadget)) << gadget; }
          return;
        default:
          gui::SetGadgetState(gadget, state);
          gui::PostGadgetEvent(window, gadget, gui::TypeChange);
      }
    });
  }
  static void Press(int window, int gadget) { Test_ClickWhenShown(window, gadget); }

  std::string folder;

 private:
  std::string savedCwd_;
};
