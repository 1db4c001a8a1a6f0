// The help viewer and the about window.
#include "support/test_paths.h"
#include "app/help.h"
#include "app/settings_dialog.h"
#include "app/web_addresses.h"
#include "app_fixture.h"
#include "frame_dialog_fixture.h"
#include "support/fake_browser.h"

namespace {

constexpr int kHelpWindow = 40, kHelpView = 12876;
constexpr int kAboutWindow = 5, kAboutClose = 12883, kAboutLink = 12882, kAboutBits = 12881;

// Events until the help viewer shows a page whose path ends in `tail`.
bool ShowsPage(const std::string& tail) {
  for (int i = 0; i < 50; i++) {
    const std::string page = gui::GetGadgetText(kHelpView);
    if (page.size() >= tail.size() && page.compare(page.size() - tail.size(), tail.size(), tail) == 0) return true;
    gui::WaitWindowEvent(10);
  }
  return false;
}

class Help : public FrameDialogTest {
 protected:
  void SetUp() override {
    FrameDialogTest::SetUp();
    App_State.program_folder = std::string(WVT_BUILD_DIR) + "/";
  }
  void TearDown() override {
    App_CloseHelp();
    FrameDialogTest::TearDown();
  }
  FakeBrowser browser;
};

TEST_F(Help, TheLanguagePicksTheFolderAndTheStartPageIsTheIndex) {
  const struct {
    int language;
    const char* page;
    const char* shown;
  } cases[] = {
      {1, "", "/help/en/index.htm"},
      {2, "", "/help/de/index.htm"},
      {0, "2_UntersttzteHardware.htm", "/help/de/2_UntersttzteHardware.htm"},
      {1, "2_UntersttzteHardware.htm", "/help/en/2_UntersttzteHardware.htm"},
  };
  for (const auto& c : cases) {
    Settings.language = c.language;
    App_OpenHelp(c.page);
    EXPECT_TRUE(App_HelpIsOpen());
    EXPECT_TRUE(ShowsPage(c.shown)) << c.language << " " << c.page << ": " << gui::GetGadgetText(kHelpView);
  }
}

TEST_F(Help, LinksStayInTheViewerOrGoToTheBrowser) {
  Settings.language = 1;
  App_OpenHelp("");
  ASSERT_TRUE(gui::test::ClickHtmlLink(kHelpView, "2_UntersttzteHardware.htm"));
  EXPECT_TRUE(ShowsPage("/help/en/2_UntersttzteHardware.htm"));
  ASSERT_TRUE(gui::test::ClickHtmlLink(kHelpView, "index.htm"));
  EXPECT_TRUE(ShowsPage("/help/en/index.htm"));
  ASSERT_TRUE(gui::test::ClickHtmlLink(kHelpView, kAppHomePage));
  for (int i = 0; i < 10; i++) gui::WaitWindowEvent(10);
  EXPECT_EQ(browser.Opened(1), std::vector<std::string>{kAppHomePage});
}

TEST_F(Help, AMissingPageShowsANote) {
  App_OpenHelp("no_such_page.htm");
  EXPECT_EQ(gui::GetGadgetText(kHelpView), "");
  gui::test::Pump(20);
  EXPECT_TRUE(App_HelpIsOpen());
  App_CloseHelp();
  EXPECT_FALSE(gui::IsWindow(kHelpWindow));
}

TEST_F(Help, EveryLinkOfOurPagesLeadsToAPage) {
  for (const char* lang : {"de", "en"}) {
    for (const char* page : {"index.htm", "2_UntersttzteHardware.htm", "3_Einstellungen.htm", "4_Support.htm"}) {
      const std::string path = std::string(WVT_BUILD_DIR) + "/help/" + lang + "/" + page;
      const std::string text = Test_ReadFile(path);
      ASSERT_FALSE(text.empty()) << path;
      for (size_t at = text.find("href=\""); at != std::string::npos; at = text.find("href=\"", at + 1)) {
        const std::string href = text.substr(at + 6, text.find('"', at + 6) - at - 6);
        if (href.find("://") != std::string::npos) continue;
        EXPECT_TRUE(Test_PathExists(std::string(WVT_BUILD_DIR) + "/help/" + lang + "/" + href)) << path << " " << href;
      }
    }
  }
}

TEST_F(Help, TheSettingsHelpButtonOpensItsPage) {
  Settings.language = 0;
  Press(kSettingsWindow, kSetHelp);
  // The user waits for the help to appear before closing the settings.
  gui::test::StepWhenShown(kHelpWindow, [] { return true; });
  Press(kSettingsWindow, kSetCancel);
  Settings_Dialog();
  EXPECT_TRUE(App_HelpIsOpen());
  EXPECT_TRUE(ShowsPage("/help/de/2_UntersttzteHardware.htm"));
}

TEST_F(Help, Screenshots) {
  for (int language : {1, 0}) {
    UseRealLanguage(language);
    Settings.language = language;
    App_OpenHelp("2_UntersttzteHardware.htm");
    const std::string name = language == 1 ? "help_en" : "help_de";
    EXPECT_TRUE(ShowsPage(std::string("/help/") + (language == 1 ? "en" : "de") + "/2_UntersttzteHardware.htm")) << name;
    gui::test::Pump(20);
    ExpectShownWhole(kHelpWindow, {kHelpView}, name);
    Screenshot(kHelpWindow, name);
  }
  App_OpenHelp("missing.htm");
  EXPECT_EQ(gui::GetGadgetText(kHelpView), "") << "the note, not a page";
  gui::test::Pump(20);
  ExpectShownWhole(kHelpWindow, {kHelpView}, "help_missing_page");
  Screenshot(kHelpWindow, "help_missing_page");
}

using HelpAtExit = AppTest;

TEST_F(HelpAtExit, TheExitClosesTheViewer) {
  ASSERT_TRUE(Start());
  App_OpenHelp("");
  EXPECT_TRUE(App_HelpIsOpen());
  Exit();
  EXPECT_FALSE(App_HelpIsOpen());
  EXPECT_FALSE(gui::IsWindow(kHelpWindow));
}

class About : public FrameDialogTest {
 protected:
  FakeBrowser browser;
};

TEST_F(About, SizeFollowsThePictureAndTheLinkOpensOurHomePage) {
  int width = 0;
  std::string bits;
  WhenShown(kAboutWindow, kAboutClose, [&] {
    width = gui::WindowWidth(kAboutWindow);
    bits = gui::GetGadgetText(kAboutBits);
  });
  Press(kAboutWindow, kAboutLink);
  Press(kAboutWindow, kAboutClose);
  App_About();
  EXPECT_EQ(width, 340) << "no picture in this program folder";
  EXPECT_EQ(bits, App_BitnessText());
  EXPECT_EQ(App_BitnessText().substr(App_BitnessText().find(" ")), " Program=" + std::to_string(sizeof(void*) * 8) + "bit");
  EXPECT_EQ(browser.Opened(1), std::vector<std::string>{kAppHomePage});
  EXPECT_FALSE(gui::IsWindow(kAboutWindow));

  App_State.program_folder = std::string(WVT_BUILD_DIR) + "/";
  UseRealLanguage(1);
  WhenShown(kAboutWindow, kAboutClose, [&] {
    width = gui::WindowWidth(kAboutWindow);
    Screenshot(kAboutWindow, "about_en");
  });
  Press(kAboutWindow, kAboutClose);
  App_About();
  EXPECT_EQ(width, 460 + 40);
}

TEST_F(About, CloseBoxAndEscCloseItAsItsButtonDoes) {
  for (bool esc : {false, true}) {
    if (esc) gui::test::PressKeyWhenShown(kAboutWindow, gui::KeyEscape);
    else gui::test::CloseBoxWhenShown(kAboutWindow);
    App_About();   // returns only when the window ends
    EXPECT_FALSE(gui::IsWindow(kAboutWindow)) << (esc ? "Esc" : "close box");
    EXPECT_FALSE(gui::IsWindowDisabled(0)) << (esc ? "Esc" : "close box");
  }
}

}  // namespace
