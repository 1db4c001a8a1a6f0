// Start-up and exit of the whole program: window, title, debug log, settings file,
// start page, viewer instance, start file and a missing language file.
#include "support/test_paths.h"
#include <chrono>
#include <clocale>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>

#include "app/app_window.h"
#include "base/settings.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "app_fixture.h"
#include "documents/wvt_file.h"
#include "platform/instance_lock.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "support/text_match.h"

namespace {

const char* const kTitle = "Vantor (WVT) 4.19.006 230331";

TEST(AppWindowGeometry, DefaultSizeCutToTheScreenAndCentred) {
  struct Case {
    int screenW, screenH, x, y, w, h;
  } cases[] = {
      {1920, 1080, 381, 172, 1158, 735},
      {1158, 735, 0, 0, 1158, 735},
      {800, 600, 0, 0, 800, 600},      // a small screen: all of it, at (0, 0)
      {1000, 900, 0, 82, 1000, 735},   // only too narrow
      {1159, 736, 0, 0, 1158, 735},    // odd excess: integer division
  };
  for (const Case& c : cases) {
    const AppWindowGeometry g = App_WindowGeometry(c.screenW, c.screenH);
    EXPECT_EQ(g.x, c.x) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(g.y, c.y) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(g.width, c.w) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(g.height, c.h) << c.screenW << "x" << c.screenH;
  }
}

TEST_F(AppTest, StartsAndEndsWritingItsLogAndSettings) {
  prctl(PR_SET_TIMERSLACK, 50000UL, 0UL, 0UL, 0UL);  // the kernel's default
  ASSERT_TRUE(Start());
  // The 1 ms wait steps of the station exchanges end on time.
  EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), 1);
  EXPECT_EQ(gui::GetWindowTitle(0), kTitle);
  EXPECT_EQ(App_State.program_folder, folder + "/");
  EXPECT_EQ(App_State.width, std::min(1158, gui::DesktopWidth()));
  EXPECT_EQ(App_State.height, std::min(735, gui::DesktopHeight()));
  EXPECT_EQ(App_State.viewer, 0);
  EXPECT_EQ(InstanceLock_Held(), 1);

  // Start screen gone, page 2 shown; no start picture in this folder: the text stands in.
  EXPECT_TRUE(gui::IsGadgetHidden(11151));
  EXPECT_TRUE(gui::IsGadgetHidden(11150));
  EXPECT_EQ(gui::GetGadgetText(11153), "WVT ...");
  EXPECT_FALSE(gui::IsGadgetHidden(11813));
  EXPECT_EQ(gui::GetGadgetState(11151), 100);

  const auto log = DebugLog();
  ASSERT_GE(log.size(), 4u);
  EXPECT_TRUE(Test_Matches(log[0], R"( \[\d{4}\.\d\d\.\d\d \(\d\d:\d\d:\d\d\)\])")) << log[0];
  EXPECT_EQ(log[1], "Log-File: " + folder + "/wvtdebug.log");
  EXPECT_TRUE(Test_Matches(log[2], R"( *\d+\.\d{3}: wvt_path \(reg\) = (.*) prog_dir = (.*))"));
  EXPECT_NE(log[2].find("= " + folder + " prog_dir = " + folder + "/"), std::string::npos) << log[2];
  // The test's update folder is a closed port: the check fails.
  size_t check = 0;
  while (check < log.size() && log[check].find("Check for updates http://127.0.0.1:1/wvt/ ... ") ==
                                   std::string::npos)
    ++check;
  ASSERT_LT(check, log.size());
  bool failed = false;
  for (size_t i = check; i < log.size() && i < check + 3; ++i)
    failed = failed || Test_Finds(log[i], "failed !$");
  EXPECT_TRUE(failed);
  EXPECT_FALSE(App_HasLineWith(log, "current !"));

  Exit();
  const auto ini = App_FileLines(folder + "/wvt.ini");
  int keys = 0;
  for (const auto& l : ini) keys += l.find(" = ") != std::string::npos;
  EXPECT_EQ(keys, 125);
  EXPECT_TRUE(App_HasLineWith(ini, "language = 0"));
  EXPECT_TRUE(App_HasLineWith(ini, "xflag1 = 0"));
  EXPECT_EQ(InstanceLock_Held(), 0);
  EXPECT_TRUE(Test_Matches(DebugLog().back(), R"( *\d+\.\d{3}: End \[.*\])")) << DebugLog().back();
}

// Windows without a title of their own (information, wait windows) show the program's title,
// and Qt's own texts (file requesters) speak the chosen language.
TEST_F(AppTest, UntitledWindowsAndQtTextsFollowTheProgram) {
  Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + "language = 0\r\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(gui::test::ToolkitText("QPlatformTheme", "Cancel"), "Abbrechen");
  gui::OpenWindow(kInfoWindow, 0, 0, 500, 120, "", gui::WindowTitleBar, 0);
  EXPECT_EQ(gui::GetWindowTitle(kInfoWindow), kTitle);
}

TEST_F(AppTest, StartPictureSitsRightOfThePageButtons) {
  ::mkdir((folder + "/img").c_str(), 0700);
  Test_WriteFile(folder + "/img/wvt.png",
                 Test_ReadFile(std::string(WVT_TEST_FIXTURES) + "/../../data/img/wvt.png"));
  ASSERT_TRUE(Start());
  ASSERT_EQ(gui::GadgetKind(11153), gui::KindImage);
  const int pw = gui::GadgetWidth(11153);
  EXPECT_EQ(gui::GadgetX(11153), (App_State.width - 115) / 2 - pw / 2 + 115);
  EXPECT_EQ(gui::GadgetY(11153), 80);
  EXPECT_TRUE(gui::IsGadgetHidden(11153));
}

TEST_F(AppTest, StartPageComesFromTheSettings) {
  struct Case {
    const char* ini;
    int page;
    const char* stored;   // a line of the settings saved at exit
  } cases[] = {
      {"topic_mode = 0\r\ntopic = 7\r\n", 2, "topic = 2"},   // above 6: page 2, and 2 is stored
      {"topic_mode = 0\r\ntopic = -1\r\n", 2, "topic = 2"},
      {"topic_mode = 0\r\ntopic = 5\r\n", 5, "topic = 5"},
      {"topic_mode = 1\r\ntopic = 5\r\ntopic_fix = 4\r\n", 4, "topic_fix = 4"},
      {"topic_mode = 1\r\ntopic_fix = 6\r\n", 6, "topic_fix = 6"},
      {"topic_mode = 1\r\ntopic_fix = 7\r\n", 2, "topic_fix = 2"},   // the same rule as topic
      {"topic_mode = 1\r\ntopic_fix = 8\r\n", 2, "topic_fix = 2"},
      {"topic_mode = 1\r\ntopic_fix = -3\r\n", 2, "topic_fix = 2"},
  };
  for (const Case& c : cases) {
    Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + c.ini);
    ASSERT_TRUE(Start());
    EXPECT_EQ(App_State.page, c.page) << c.ini;
    EXPECT_EQ(App_State.page_shown, c.page) << c.ini;
    EXPECT_FALSE(gui::IsGadgetHidden(11811 + c.page)) << c.ini;
    Exit();
    EXPECT_TRUE(App_HasLineWith(App_FileLines(folder + "/wvt.ini"), c.stored)) << c.ini;
    gui::test::Reset();
  }
}

TEST_F(AppTest, CabAddressOfTheSettingsSurvivesTheStart) {
  Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + "address = 4711\r\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(Loco_State.address, 4711);
  EXPECT_EQ(Loco_State.direction, 0);
  Exit();
  EXPECT_TRUE(App_HasLineWith(App_FileLines(folder + "/wvt.ini"), "address = 4711"));
}

TEST_F(AppTest, SecondInstanceIsAViewerThatSavesNothing) {
  HoldLockElsewhere();
  ASSERT_TRUE(Start());
  EXPECT_EQ(App_State.viewer, 1);
  EXPECT_EQ(gui::GetWindowTitle(0), std::string(kTitle) + " - VIEWER");
  EXPECT_TRUE(gui::IsGadget(11152));
  EXPECT_FALSE(Test_PathExists(folder + "/wvtdebug.log"));
  Exit();
  EXPECT_EQ(Test_ReadFile(folder + "/wvt.ini"), kQuietIni);   // not saved
}

// A restarted instance holds the lock like a first one: it waits while the old
// instance ends, and a start meanwhile is a viewer. Only the whole parameter marks
// a restart; a file name that contains the word is an ordinary start.
TEST_F(AppTest, RestartedInstanceTakesTheLockAfterTheOldOneEnds) {
  struct Case {
    std::string param;
    int holdMs;   // how long the old instance keeps the lock; -1 for good
    int viewer;
  } cases[] = {
      {"RESTART", 300, 0},
      {"RESTART", -1, 1},                     // another first instance came in between
      {folder + "/RESTART.wvt", 300, 1},      // not a restart: no waiting
  };
  for (const Case& c : cases) {
    gui::test::Reset();
    Log_ResetState();
    Test_WriteFile(folder + "/wvt.ini", kQuietIni);
    const int fd = ::open((folder + "/wvt.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::thread oldInstance;
    if (c.holdMs >= 0)
      oldInstance = std::thread([fd, c] {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
        ::close(fd);
      });
    ASSERT_TRUE(Start({c.param}));
    if (oldInstance.joinable()) oldInstance.join();
    else ::close(fd);
    EXPECT_EQ(App_State.viewer, c.viewer) << c.param;
    EXPECT_EQ(InstanceLock_Held(), 1 - c.viewer) << c.param;
    EXPECT_EQ(gui::GetWindowTitle(0), c.viewer ? std::string(kTitle) + " - VIEWER" : kTitle) << c.param;
    if (!c.viewer) { EXPECT_TRUE(App_HasLineWith(DebugLog(), "Startfile=" + c.param)) << c.param; }
    Exit();
    EXPECT_EQ(Test_ReadFile(folder + "/wvt.ini") != kQuietIni, c.viewer == 0) << c.param;   // saved
    EXPECT_EQ(InstanceLock_Held(), 0);
  }
}

// What cannot be kept is told once the main window stands with its pages, each file once
// per run: the exit's failed saves say nothing more. A folder under weichen.ini's name stops
// root too, as a read-only install folder would stop a user; so does a write-protected wvt.ini.
TEST_F(AppTest, FilesThatCannotBeKeptAreToldOnceTheMainWindowStands) {
  struct Case {
    bool turnoutsFolder, settingsProtected;
  } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.turnoutsFolder) + std::to_string(c.settingsProtected));
    gui::test::Reset();
    Log_ResetState();
    ::rmdir((folder + "/weichen.ini").c_str());
    ::unlink((folder + "/weichen.ini").c_str());
    ::chmod((folder + "/wvt.ini").c_str(), 0644);
    Test_WriteFile(folder + "/wvt.ini", kQuietIni);
    if (c.turnoutsFolder) { ASSERT_EQ(::mkdir((folder + "/weichen.ini").c_str(), 0755), 0); }
    if (c.settingsProtected) ::chmod((folder + "/wvt.ini").c_str(), 0444);
    std::vector<std::string> shown;
    std::vector<bool> pagesStood;
    for (int i = 0; i < 3; ++i) {
      gui::test::StepWhenShown(kMessageWindow, [&] {
        shown.push_back(gui::GetGadgetText(kMessageText));
        // Every page build step done, the start screen gone, the start page shown.
        pagesStood.push_back(gui::IsGadget(11151) && gui::GetGadgetState(11151) == 100 &&
                             gui::IsGadgetHidden(11151) && !gui::IsGadgetHidden(11813));
        return true;
      });
      gui::test::ClickWhenShown(kMessageButton1);
    }
    ASSERT_TRUE(Start());
    Turns();
    EXPECT_EQ(gui::GetGadgetState(11151), 100);
    const size_t atStart = shown.size();
    Exit();
    gui::test::ClearSteps();
    std::vector<std::string> expected;
    if (c.settingsProtected) expected.push_back("T1563\r" + folder + "/wvt.ini\rT1564");
    if (c.turnoutsFolder) expected.push_back("T1563\r" + folder + "/weichen.ini\rT1700");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(atStart, expected.size()) << "told at start, not first at the exit";
    EXPECT_EQ(pagesStood, std::vector<bool>(expected.size(), true));
    // The settings are kept where they can be, and a protected file stays as it was.
    EXPECT_TRUE(App_HasLineWith(App_FileLines(folder + "/wvt.ini"), "info1 = 1"));
    EXPECT_EQ(Test_ReadFile(folder + "/wvt.ini") == kQuietIni, c.settingsProtected);
  }
}

// A settings file that stands at its place but cannot be read (write-only, or another
// user's own) is never written: the program runs on its defaults and says once, with the
// main window standing, which file and why. A viewer writes neither file either.
TEST_F(AppTest, SettingsFilesThatCannotBeReadAreToldAndNeverWritten) {
  const std::string turnouts = "[wvt_weichen]\nwe_adr1 = 77\n";
  struct Case {
    std::string name;
    unsigned mode;
    bool otherOwner, viewer;
  } cases[] = {
      {"wvt.ini", 0200, false, false},     {"wvt.ini", 0600, true, false},
      {"weichen.ini", 0200, false, false}, {"weichen.ini", 0600, true, false},
      {"weichen.ini", 0200, false, true},  {"wvt.ini", 0600, true, true},   // viewers last: the lock stays held
  };
  bool lockHeld = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.otherOwner ? " another's" : " write-only") + (c.viewer ? " viewer" : ""));
    gui::test::Reset();
    Log_ResetState();
    const std::string path = folder + "/" + c.name;
    const std::string bytes = c.name == "wvt.ini" ? std::string(kQuietIni) + "vk40_lan = 10.0.0.7\r\n" : turnouts;
    for (const char* name : {"wvt.ini", "weichen.ini"}) ::unlink((folder + "/" + name).c_str());
    Test_WriteFile(folder + "/wvt.ini", kQuietIni);
    Test_WriteFile(path, bytes);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.otherOwner) { ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0); }
    if (c.viewer && !lockHeld) {
      HoldLockElsewhere();
      lockHeld = true;
    }
    std::vector<std::string> shown;
    gui::test::StepWhenShown(kMessageWindow, [&] {
      shown.push_back(gui::GetGadgetText(kMessageText));
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
    if (c.name == "wvt.ini") gui::test::ClickWhenShown(kInfoButton1);   // the start notice is on by default
    {
      Test_AsOrdinaryUser user;
      ASSERT_TRUE(Start());
      Turns();
      EXPECT_EQ(App_State.viewer, c.viewer ? 1 : 0);
      if (c.name == "weichen.ini") { EXPECT_EQ(Weichen_Table[1].address, 1); }   // the default
      if (c.name == "wvt.ini") { EXPECT_EQ(Settings.vk40_lan, SettingsRecord{}.vk40_lan); }
      Exit();
    }
    gui::test::ClearSteps();
    EXPECT_EQ(shown, std::vector<std::string>{"T1555\r" + path + "\rT1705"});
    EXPECT_EQ(Test_ReadFile(path), bytes);
    // The other file, readable, is written as ever by the full instance.
    if (c.name == "weichen.ini" && !c.viewer) {
      EXPECT_TRUE(App_HasLineWith(App_FileLines(folder + "/wvt.ini"), "address = "));
    }
  }
}

// The single-instance lock is held until the exit's last write: a second start while the
// settings are written (here refused, so the user is told, and the test looks then) cannot
// take the lock and becomes a viewer.
TEST_F(AppTest, LockIsHeldUntilTheSettingsAreWritten) {
  ASSERT_TRUE(Start());
  ::chmod((folder + "/wvt.ini").c_str(), 0444);
  int secondStartLocked = -1;
  gui::test::StepWhenShown(kMessageWindow, [&] {
    const int fd = ::open((folder + "/wvt.lock").c_str(), O_RDWR | O_CLOEXEC);
    secondStartLocked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return true;
  });
  gui::test::ClickWhenShown(kMessageButton1);
  Exit();
  gui::test::ClearSteps();
  EXPECT_EQ(secondStartLocked, 0);
  EXPECT_EQ(InstanceLock_Held(), 0);
}

TEST_F(AppTest, StartFileIsChosenByItsCaseSensitiveEnding) {
  // A real CV set, written by the program itself.
  ASSERT_TRUE(Start());
  ::mkdir((folder + "/docs").c_str(), 0700);
  ASSERT_TRUE(WPR_WriteFile_WVT(folder + "/docs/set.wvt"));
  Test_WriteFile(folder + "/docs/SET.WVT", Test_ReadFile(folder + "/docs/set.wvt"));
  Exit();

  struct Case {
    std::string param;
    std::string path;   // the document opened, "" for none
  } cases[] = {
      {folder + "/docs/set.wvt", folder + "/docs/set.wvt"},
      {folder + "/docs/SET.WVT", ""},
      {"set.wvt", folder + "/docs/set.wvt"},   // relative to the folder started in
      {folder + "/docs/none.wvt", ""},
  };
  for (const Case& c : cases) {
    gui::test::Reset();
    Log_ResetState();
    ASSERT_EQ(::chdir((folder + "/docs").c_str()), 0);
    ASSERT_TRUE(Start({c.param}));
    EXPECT_TRUE(App_HasLineWith(DebugLog(), "Startfile=" + c.param)) << c.param;
    EXPECT_EQ(App_State.cvset_open, c.path.empty() ? 0 : 1) << c.param;
    EXPECT_EQ(App_State.cvset_path, c.path) << c.param;
    Exit();
  }
}

// A start file that stands but cannot be read is refused with its message, naming the file and
// why; symbolic links in a circle among them. Only a missing file opens nothing, silently.
TEST_F(AppTest, AStartFileThatCannotBeReadIsNamed) {
  const std::string loop = folder + "/loop.wvt";
  ASSERT_EQ(::symlink((folder + "/loop2.wvt").c_str(), loop.c_str()), 0);
  ASSERT_EQ(::symlink(loop.c_str(), (folder + "/loop2.wvt").c_str()), 0);
  std::vector<std::string> shown;
  gui::test::StepWhenShown(kMessageWindow, [&] {
    shown.push_back(gui::GetGadgetText(kMessageText));
    return true;
  });
  gui::test::ClickWhenShown(kMessageButton1);
  ASSERT_TRUE(Start({loop}));
  Turns();
  Exit();
  gui::test::ClearSteps();
  EXPECT_EQ(shown, std::vector<std::string>{"T668\r" + loop + "\rT1708"});
  EXPECT_EQ(App_State.cvset_open, 0);
}

TEST_F(AppTest, MissingLanguageFileEndsTheProgram) {
  const std::string empty = Test_MakeTempFolder();
  const WvtRun run = App_RunBinary({"WVT_INSTALL_PATH=" + empty, "WVT_LOCK_FILE=" + empty + "/lock"}, {});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("no language file in " + empty + "/"), std::string::npos) << run.err;
  EXPECT_TRUE(App_HasLineWith(App_FileLines(empty + "/wvtdebug.log"),
                              "Tools_LoadLanguage file '" + empty + "/lang.de' not found !"));
  EXPECT_FALSE(Test_PathExists(empty + "/wvt.ini"));
}

TEST_F(AppTest, WholeProgramRunsOneTurnAndEnds) {
  const WvtRun run = App_RunBinary({"WVT_BENCH_EXIT_AFTER_FIRST_TURN=1"}, {});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("first main-loop turn done"), std::string::npos);
  EXPECT_NE(Test_ReadFile(folder + "/wvt.ini"), kQuietIni);   // saved at exit
  EXPECT_FALSE(App_HasLineWith(DebugLog(), " replaced")) << "every page gadget has a number of its own";
}

// Numbers are written the same under any locale: the whole program run under a
// German one (decimal comma) still writes its log's seconds with a point.
TEST_F(AppTest, NumbersIgnoreTheUsersLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(german) << "the de_DE.UTF-8 locale is missing (tools/setup.sh installs locales-all)";
  const WvtRun run = App_RunBinary({"WVT_BENCH_EXIT_AFTER_FIRST_TURN=1", "LC_ALL=de_DE.UTF-8"}, {});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto log = DebugLog();
  ASSERT_GE(log.size(), 3u);
  for (size_t i = 2; i < log.size(); ++i)
    EXPECT_TRUE(Test_Finds(log[i], R"(^ *\d+\.\d{3}: )")) << log[i];
}

}  // namespace
