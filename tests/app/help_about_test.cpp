// The help viewer and the about window.
#include "support/test_paths.h"
#include "app/help.h"
#include "frame/frame_numbers.h"
#include "app/settings_dialog.h"
#include "app/web_addresses.h"
#include "app_fixture.h"
#include "frame_dialog_fixture.h"
#include "support/fake_browser.h"

namespace {

// Window and gadget numbers of the help viewer and the about window, as used by the code under
// test.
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

// The viewer opened from the settings dialog lies above it: a user moves it aside to reach the
// dialog's buttons.
// The viewer opened from the settings dialog leaves its OK, Cancel and Help free.
void ExpectTheSettingsButtonsFree() {
  gui::Placement help;
  ASSERT_TRUE(gui::GetWindowPlacement(kHelpWindow, &help));
  for (int button : {kSetOk, kSetCancel, kSetHelp}) {
    const int x = gui::GadgetScreenX(button), y = gui::GadgetScreenY(button);
    // The button and the viewer overlap when their spans cross on both axes. For example, a button
    // at x 500, 80 wide, overlaps a viewer spanning 560 to 900, since 500 < 900 and 560 < 580.
    const bool covered = x < help.right && help.left < x + gui::GadgetWidth(button) && y < help.bottom &&
                         help.top < y + gui::GadgetHeight(button);
    EXPECT_FALSE(covered) << "button " << button << " at " << x << ", " << y << " under the viewer at " << help.left
                          << ", " << help.top << " - " << help.right << ", " << help.bottom;
  }
}

// Fixture for the help viewer. It reads the real help pages from the build folder and records
// addresses handed to the browser.
class Help : public FrameDialogTest {
 protected:
  void SetUp() override {
    FrameDialogTest::SetUp();
    App_State.program_folder = std::string(WVT_BUILD_DIR) + "/";
  }
  void TearDown() override {
    // Closes the viewer before the base tear-down resets the GUI.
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
  // A web address leaves the viewer and goes to the browser. The loop that follows gives the
  // program turns to handle the click.
  ASSERT_TRUE(gui::test::ClickHtmlLink(kHelpView, kAppHomePage));
  for (int i = 0; i < 10; i++) gui::WaitWindowEvent(10);
  EXPECT_EQ(browser.Opened(1), std::vector<std::string>{kAppHomePage});
}

TEST_F(Help, AMissingPageShowsANote) {
  App_OpenHelp("no_such_page.htm");
  // A missing page shows no page address, yet the viewer stays open until it is closed.
  EXPECT_EQ(gui::GetGadgetText(kHelpView), "");
  gui::test::Pump(20);
  EXPECT_TRUE(App_HelpIsOpen());
  App_CloseHelp();
  EXPECT_FALSE(gui::IsWindow(kHelpWindow));
}

TEST_F(Help, EveryLinkOfOurPagesLeadsToAPage) {
  for (const char* lang : {"de", "en"}) {
    for (const char* page : {"index.htm", "1_LesenSchreibenSpeichern.htm", "2_UntersttzteHardware.htm",
                             "3_Einstellungen.htm", "4_Support.htm", "5_DecoderUpdate.htm"}) {
      const std::string path = std::string(WVT_BUILD_DIR) + "/help/" + lang + "/" + page;
      const std::string text = Test_ReadFile(path);
      ASSERT_FALSE(text.empty()) << path;
      // Takes each href value after its 6-character "href=\"" up to the closing quote. Addresses
      // containing "://" are skipped. Every other target must exist in the same language folder.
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
  // Queues the dialog's Help press. The step below runs once the viewer shows, and Cancel then
  // ends Settings_Dialog, which holds control until the dialog closes.
  Press(kSettingsWindow, kSetHelp);
  // The user closes the settings with the viewer open where it opened.
  gui::test::StepWhenShown(kHelpWindow, [] {
    ExpectTheSettingsButtonsFree();
    return true;
  });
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
  // An empty text shows that the viewer holds the note, not a page.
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

// The help viewer belongs to the window it was opened from, so the window manager keeps it above
// that window: the Help item of the menu gives it to the main window, the settings dialog's Help
// button to the dialog (also when the viewer was open already). When the dialog closes, the
// viewer stays open and belongs to the main window again.
using HelpOwner = AppTest;

TEST_F(HelpOwner, TheViewerBelongsToTheWindowItWasOpenedFrom) {
  ASSERT_TRUE(Start());
  // Posts menu item 11000 and gives the program turns to open the viewer from the main window.
  const auto fromMenu = [this] {
    gui::PostMenuEvent(kMainWindow, 11000);
    Turns();
  };
  const struct {
    const char* what;
    bool openFromMenuFirst;
    bool fromSettings;
    int owner;
  } cases[] = {
      {"the Help menu item", false, false, kMainWindow},
      {"the settings dialog's Help button", false, true, kSettingsWindow},
      {"the settings dialog's Help button while the viewer is open", true, true, kSettingsWindow},
  };
  for (const auto& c : cases) {
    App_CloseHelp();
    if (c.openFromMenuFirst) fromMenu();
    // A starting value of -2 makes the compare fail if the queued check never runs.
    int seen = -2;
    if (c.fromSettings) {
      Test_ClickWhenShown(kSettingsWindow, kSetHelp);
      Test_WhenShown(kHelpWindow, kHelpView, [&seen] {
        seen = gui::test::TransientParent(kHelpWindow);
        ExpectTheSettingsButtonsFree();
      });
      Test_ClickWhenShown(kSettingsWindow, kSetCancel);
      // Menu item 11833 opens the settings dialog. The queued Help press, the check and the Cancel
      // press run inside it.
      gui::PostMenuEvent(kMainWindow, 11833);
      Turns();
      EXPECT_FALSE(gui::IsWindow(kSettingsWindow)) << c.what;
      EXPECT_TRUE(App_HelpIsOpen()) << c.what << ": the viewer closed with the dialog";
      EXPECT_TRUE(gui::IsWindowVisible(kHelpWindow)) << c.what;
      EXPECT_EQ(gui::test::TransientParent(kHelpWindow), kMainWindow) << c.what << ": after the dialog closed";
      EXPECT_EQ(gui::WindowOwner(kHelpWindow), kMainWindow) << c.what;
    } else {
      fromMenu();
      seen = gui::test::TransientParent(kHelpWindow);
    }
    EXPECT_EQ(seen, c.owner) << c.what;
  }
  // Every queued step must have run.
  EXPECT_EQ(gui::test::PendingSteps(), 0);
}

class About : public FrameDialogTest {
 protected:
  FakeBrowser browser;
};

TEST_F(About, SizeFollowsThePictureAndTheLinkOpensOurHomePage) {
  int width = 0;
  std::string bits;
  // Reads the window's size and text while it is open, because App_About returns only after the
  // window closes.
  WhenShown(kAboutWindow, kAboutClose, [&] {
    width = gui::WindowWidth(kAboutWindow);
    bits = gui::GetGadgetText(kAboutBits);
  });
  Press(kAboutWindow, kAboutLink);
  Press(kAboutWindow, kAboutClose);
  App_About();
  // No picture in the scratch folder gives a width of 340. The build folder's picture gives 460 +
  // 40 = 500.
  EXPECT_EQ(width, 340) << "no picture in this program folder";
  EXPECT_EQ(bits, App_BitnessText());
  // The part from the first space states the bitness of the build. A 64-bit build gives "
  // Program=64bit".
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
    // The main window must be enabled again after the about window ends, whether by Esc or by the
    // close box.
    EXPECT_FALSE(gui::IsWindowDisabled(0)) << (esc ? "Esc" : "close box");
  }
}

}  // namespace
