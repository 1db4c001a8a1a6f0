// The main loop and its dispatch: page buttons, page panels, the CV-gadget pop-up,
// the save items, the station menus, the close request and the exports.
#include <sys/stat.h>

#include "app/dispatch.h"
#include "app/help.h"
#include "config/binding/binding.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "app_fixture.h"
#include "config/model/cv_set.h"
#include "station/core/system.h"
#include "support/fake_station.h"

namespace {

struct PageCall {
  int force, gadget, type;
};
std::vector<PageCall> g_pageCalls;
void RecordPageEvent(int force, int gadget, int type) { g_pageCalls.push_back({force, gadget, type}); }

class MainLoopTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
    g_pageCalls.clear();
    Dispatch_PageGadgetEvent = RecordPageEvent;
  }
  void TearDown() override {
    Dispatch_PageGadgetEvent = Page_GadgetEvent;
    if (FakeStation::Current()) FakeStation::Remove();
    AppTest::TearDown();
  }
  void Item(int item) {
    gui::PostMenuEvent(0, item);
    Turns();
  }
};

TEST_F(MainLoopTest, PageButtonsShowTheirPage) {
  for (int page : {0, 5, 7, 2}) {
    ASSERT_TRUE(gui::test::Click(11819 + page)) << page;
    Turns();
    EXPECT_EQ(App_State.page, page);
    EXPECT_FALSE(gui::IsGadgetHidden(11811 + page)) << page;
  }
  EXPECT_TRUE(g_pageCalls.empty());
}

TEST_F(MainLoopTest, PanelEventsOtherThanTabChangeStayOutOfThePages) {
  for (int panel : {11811, 11816})
    for (int type : {gui::TypeFocus, gui::TypeLostFocus, gui::TypeLeftClick})
      gui::PostGadgetEvent(0, panel, type);
  gui::PostGadgetEvent(0, 11140, gui::TypeChange);
  gui::PostGadgetEvent(0, 15000, gui::TypeChange);   // a CV-list field
  Turns(10);
  EXPECT_TRUE(g_pageCalls.empty());

  gui::PostGadgetEvent(0, 1230, gui::TypeChange);    // any other gadget is a page's
  Turns();
  ASSERT_EQ(g_pageCalls.size(), 1u);
  EXPECT_EQ(g_pageCalls[0].force, 0);
  EXPECT_EQ(g_pageCalls[0].gadget, 1230);
  EXPECT_EQ(g_pageCalls[0].type, gui::TypeChange);
}

TEST_F(MainLoopTest, CvGadgetPopUpOnlyWhileOnline) {
  gui::PostEvent(11142, 0, 290, gui::TypeContext);
  Turns();
  EXPECT_EQ(Dispatch_ContextGadget, 290);
  EXPECT_FALSE(gui::test::ChoosePopupItem(11143, 11145));

  FakeStation::Install();
  gui::PostEvent(11142, 0, 291, gui::TypeContext);
  Turns();
  gui::test::Pump();
  ASSERT_TRUE(gui::test::ChoosePopupItem(11143, 11145));
  Turns();
  ASSERT_EQ(g_pageCalls.size(), 1u);
  EXPECT_EQ(g_pageCalls[0].force, 1);
  EXPECT_EQ(g_pageCalls[0].gadget, 291);
  EXPECT_EQ(g_pageCalls[0].type, gui::TypeContext);
}

TEST_F(MainLoopTest, SaveItemsWithoutCvSetAskForTheSameFile) {
  ASSERT_EQ(App_State.cvset_open, 0);
  std::vector<std::string> titles;
  for (int item : {11035, 11036}) {
    gui::test::QueueRequesterAnswer(gui::ResultCancel, "");
    Item(item);
    EXPECT_EQ(gui::test::PendingRequesterAnswers(), 0) << item;
    titles.push_back(gui::test::LastRequesterTitle() + "|" + gui::test::LastRequesterText());
  }
  EXPECT_EQ(titles[0], titles[1]);
}

TEST_F(MainLoopTest, CloseRequestEndsOnlyAfterTheSaveStep) {
  // A changed CV: the unsaved-changes question comes up and is cancelled.
  // (shown on the pages too, so the save step's collection keeps it).
  CV_Values[1] = CV_Values[1] == "7" ? "8" : "7";
  Page_SetCV(1, 0);
  ASSERT_TRUE(gui::test::CloseBox(0));
  gui::test::ClickWhenShown(11774);   // its Cancel button
  Turns();
  EXPECT_EQ(App_Quit, 0);
  EXPECT_TRUE(gui::IsWindow(0));

  // Nothing changed: the close request ends the loop.
  CV_Values[1] = CV_RefValues[1];
  Page_SetCV(1, 0);
  ASSERT_TRUE(gui::test::CloseBox(0));
  Turns();
  EXPECT_EQ(App_Quit, 1);
}

TEST_F(MainLoopTest, AnotherWindowsCloseBoxLeavesTheProgramRunning) {
  // Nothing unsaved: the main window's close would end the program at once.
  App_OpenHelp("");
  ASSERT_TRUE(App_HelpIsOpen());
  ASSERT_TRUE(gui::test::CloseBox(40));
  Turns();
  EXPECT_FALSE(App_HelpIsOpen()) << "the help viewer closes by its close box";
  EXPECT_EQ(App_Quit, 0) << "the help viewer's close box ended the program";
  EXPECT_TRUE(gui::IsWindowVisible(0));
  // A window the main loop knows nothing of: its close request is not the main window's.
  gui::OpenWindow(50, 10, 10, 200, 100, "other", gui::WindowSystemMenu | gui::WindowTitleBar);
  ASSERT_TRUE(gui::test::CloseBox(50));
  Turns();
  EXPECT_EQ(App_Quit, 0);
  gui::CloseWindow(50);
}

TEST_F(MainLoopTest, CsvExportKeepsThePathAndAddsTheExtension) {
  gui::test::QueueRequesterAnswer(gui::ResultOk, folder + "/cvs");
  Item(11025);
  EXPECT_EQ(App_State.csv_export_path, folder + "/cvs.csv");
  EXPECT_TRUE(Test_PathExists(folder + "/cvs.csv"));

  gui::test::QueueRequesterAnswer(gui::ResultCancel, "");
  Item(11025);
  EXPECT_EQ(App_State.csv_export_path, "");   // kept also when empty

  gui::test::QueueRequesterAnswer(gui::ResultOk, folder + "/report");
  Item(11028);
  EXPECT_EQ(App_State.pdf_report_path, folder + "/report.pdf");
  EXPECT_EQ(Test_ReadFile(folder + "/report.pdf").substr(0, 5), "%PDF-");

  gui::test::QueueRequesterAnswer(gui::ResultOk, folder + "/report");
  Item(11027);
  EXPECT_EQ(App_State.csv_report_path, folder + "/report.csv");
  EXPECT_EQ(Test_ReadFile(folder + "/report.csv").substr(0, 4), "T636");
}

// Export and import each ask for their file under a title of their own, in both languages.
TEST_F(MainLoopTest, CsvRequestersAreTitledByTheirOwnCommand) {
  struct Case {
    int language;
    const char* exportTitle;
    const char* importTitle;
  } cases[] = {
      {0, "CVs als CSV exportieren", "CVs aus CSV importieren"},
      {1, "Export CVs as CSV", "Import CVs from CSV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language == 1 ? "English" : "German");
    ASSERT_TRUE(Tools_LoadLanguage(c.language, std::string(WVT_BUILD_DIR) + "/"));
    gui::test::QueueRequesterAnswer(gui::ResultCancel, "");
    Item(11025);
    EXPECT_EQ(gui::test::LastRequesterTitle(), c.exportTitle);
    // The import's notice comes first in a run: answered Yes.
    if (c.language == 0) gui::test::ClickWhenShown(kMessageButton1);
    gui::test::QueueRequesterAnswer(gui::ResultCancel, "");
    Item(11026);
    EXPECT_EQ(gui::test::PendingRequesterAnswers(), 0);
    EXPECT_EQ(gui::test::LastRequesterTitle(), c.importTitle);
  }
}

TEST_F(MainLoopTest, ExitItemRunsTheSaveStepThenEnds) {
  Item(11012);
  EXPECT_EQ(App_Quit, 1);
}

// The restart for a resizable window keeps where the user had put the window:
// the placement is saved although the window is closed before the exit sequence.
TEST_F(MainLoopTest, ResizableToggleSavesThePlacementBeforeTheRestart) {
  // The restarted program is this test binary: it must run no test, and it starts
  // in a folder that outlives this test's scratch folder.
  ::setenv("GTEST_FILTER", "NoSuchSuite.NoSuchTest", 1);
  ASSERT_EQ(::chdir("/"), 0);
  gui::ResizeWindow(0, 37, 41, -1, -1);
  Turns();
  gui::Placement moved;
  ASSERT_TRUE(gui::GetWindowPlacement(0, &moved));
  ASSERT_NE(moved.left, 100);   // not the placement the program started with
  // The placement is the outer frame: the inner area plus menu bar, title bar and borders.
  const int frameWidth = moved.right - moved.left - gui::WindowWidth(0);
  const int frameHeight = moved.bottom - moved.top - gui::WindowHeight(0);
  Item(11082);
  ::unsetenv("GTEST_FILTER");
  EXPECT_EQ(App_Quit, 1);
  const std::string ini = Test_ReadFile(folder + "/wvt.ini");
  // Moved by the user, then set back to the used size with its position kept.
  for (const std::string& line :
       {std::string("win_resize = 1"), "mleft = " + std::to_string(moved.left), "mtop = " + std::to_string(moved.top),
        "mright = " + std::to_string(moved.left + App_State.width + frameWidth),
        "mbottom = " + std::to_string(moved.top + App_State.height - 18 + frameHeight)})
    EXPECT_NE(ini.find(line + "\n"), std::string::npos) << line;
}

// An external program that cannot start is named in a message, not only in the log; without
// a folder of the sound tool the message says that none is set (not the settings key).
TEST_F(MainLoopTest, MissingOpenerOrSoundToolFolderIsShown) {
  const std::string savedPath = ::getenv("PATH") ? ::getenv("PATH") : "";
  const std::string emptyBin = folder + "/bin";
  ASSERT_EQ(::mkdir(emptyBin.c_str(), 0700), 0);
  struct Case {
    int item;
    std::string shown;
  } cases[] = {
      {11020, "xdg-open"},   // home page, no desktop opener on the PATH
      {11952, "T1548"},      // sound tool, no folder set
      {11008, "T1548"},      // the maker's update program, no folder set
  };
  Settings.wpath.clear();
  ::setenv("PATH", emptyBin.c_str(), 1);
  for (const Case& c : cases) {
    std::string text;
    gui::test::StepWhenShown(kMessageWindow, [&] {
      text = gui::GetGadgetText(kMessageText);
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
    gui::PostMenuEvent(0, c.item);
    Turns();
    EXPECT_NE(text.find(c.shown), std::string::npos) << c.item << ": " << text;
    EXPECT_EQ(text.find("wpath"), std::string::npos) << c.item << ": " << text;
  }
  ::setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(MainLoopTest, MissingSoundToolIsLoggedAndShown) {
  Settings.wpath = folder + "/nowhere";
  gui::PostMenuEvent(0, 11952);
  gui::test::ClickWhenShown(12375);   // OK of the message window
  Turns();
  EXPECT_TRUE(App_HasLineWith(DebugLog(), "'" + folder + "/nowhere/Wexa_Diduzudiz.exe' not found !"));
}

}  // namespace
