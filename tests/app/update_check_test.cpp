// The update check against a local web server: the version decision, failures,
// the new-version window and the saved installer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/app_state.h"
#include "frame/messages.h"
#include "app/update_check.h"
#include "app_fixture.h"
#include "frame_dialog_fixture.h"
#include "platform/clock.h"
#include "sim/http_sim.h"
#include "support/fake_browser.h"

namespace {

// Window number of the new-version window, which the click and screenshot helpers wait for before
// acting.
constexpr int kNewVersionWindow = 23;
// Gadget numbers inside the new-version window: its three buttons and the heading the screenshot
// waits on.
constexpr int kDownload = 11758, kWeb = 11760, kCancel = 11759, kHeading = 12094;

// Each test points the program's update folder at the local server, so every request the check
// makes lands on HttpSim, where its count and answers can be read.
class UpdateCheck : public FrameDialogTest {
 protected:
  // The base set-up runs first, then the variable is set for the whole test; TearDown removes it
  // before the base tear-down so no later test fetches from a server that is gone.
  void SetUp() override {
    FrameDialogTest::SetUp();
    ::setenv("WVT_UPDATE_FOLDER", server.Url("/wvt/").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("WVT_UPDATE_FOLDER");
    FrameDialogTest::TearDown();
  }
  // The check needs both files: with relb.txt missing or refused it fails even when relm.txt is
  // fine, so the default keeps relb.txt present.
  void Publish(const std::string& relm, const std::string& relb = "419\n6\nwvt_setup.bin\n") {
    server.Set("/wvt/relm.txt", {200, relm});
    server.Set("/wvt/relb.txt", {200, relb});
  }
  HttpSim server;
  FakeBrowser browser;
};

TEST(UpdateVersion, VersionTextAndFileReading) {
  // The version splits into one digit and two (405 gives 4.05), the build is padded to three
  // digits, and a non-empty date follows after a space.
  EXPECT_EQ(App_VersionText(405, 7, ""), "4.05.007");
  EXPECT_EQ(App_VersionText(419, 6, "230331"), "4.19.006 230331");
  const struct {
    const char* text;
    int version, build;
    const char* installer;
  } cases[] = {
      {"420\r\n12\r\nwvt_setup.bin\r\n", 420, 12, "wvt_setup.bin"},
      {"420\n12\nsetup.bin\nsomething\nelse", 420, 12, "setup.bin"},
      {"abc\nxyz\nsetup.bin\n", 0, 0, "setup.bin"},
      {"99", 99, 0, ""},
      {"", 0, 0, ""},
      {"4294967716\n4294967303\n", INT32_MAX, INT32_MAX, ""},   // held, not wrapped to 420 and 7
  };
  for (const auto& c : cases) {
    const PublishedVersion v = Update_ParseVersionFile(c.text);
    EXPECT_EQ(v.version, c.version) << c.text;
    EXPECT_EQ(v.build, c.build) << c.text;
    EXPECT_EQ(v.installer, c.installer) << c.text;
  }
  // Spaces are allowed; empty names, dot names, either slash, ".." anywhere and control characters
  // are not.
  for (const char* name : {"wvt_setup.bin", "Setup 4.20.exe"}) EXPECT_EQ(Update_IsBareFileName(name), 1) << name;
  for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "x..", "a\nb", "a\tb"})
    EXPECT_EQ(Update_IsBareFileName(name), 0) << name;
}

// Mode 1 is the asked check, which also reports being up to date; mode 0 is quiet. The cases show
// the running program counts as 4.19.006: 419/7 and 420/0 give a note, while 419/6 and 418/999
// give none.
TEST_F(UpdateCheck, TheDecisionAndTheTitleNote) {
  const struct {
    const char* relm;
    int mode;
    const char* note;
    const char* message;
  } cases[] = {
      {"419\n6\nx.bin\n", 1, "", "T658\r4.19.006 230331"},
      {"419\n6\nx.bin\n", 0, "", ""},
      {"419\n7\nx.bin\n", 0, " - T140 (4.19.007) !", ""},
      {"420\n0\nx.bin\n", 0, " - T140 (4.20.000) !", ""},
      {"420\n12\nx.bin\n", 0, " - T140 (4.20.012) !", ""},
      {"501\n3\nx.bin\n", 0, " - T140 (5.01.003) !", ""},
      {"418\n999\nx.bin\n", 0, "", ""},
      {"abc\nxyz\nx.bin\n", 1, "", "T658\r4.19.006 230331"},
  };
  for (const auto& c : cases) {
    Publish(c.relm);
    Test_LastMessage.clear();
    // The check returns 0 whatever it finds; failure shows only in App_UpdateCheckFailed.
    EXPECT_EQ(App_CheckUpdate(c.mode), 0) << c.relm;
    EXPECT_EQ(App_UpdateCheckFailed, 0) << c.relm;
    EXPECT_EQ(App_State.update_note, c.note) << c.relm << " mode " << c.mode;
    EXPECT_EQ(Test_LastMessage, c.message) << c.relm << " mode " << c.mode;
    // The fetched relm.txt is kept in the test folder exactly as served, even when it does not
    // parse.
    EXPECT_EQ(Test_ReadFile(folder + "/relm.txt"), c.relm);
  }
}

TEST_F(UpdateCheck, FailuresShowTheirMessageOnlyWhenAsked) {
  Publish("420\n12\nx.bin\n");
  // A refused companion file fails the whole check although relm.txt announces a newer version,
  // and no note is set.
  server.Set("/wvt/relb.txt", {404, "missing"});
  EXPECT_EQ(App_CheckUpdate(1), 0);
  EXPECT_EQ(App_UpdateCheckFailed, 1);
  EXPECT_EQ(Test_LastMessage, "T663\rT1461") << "the server refused the file";
  EXPECT_EQ(App_State.update_note, "");

  Test_LastMessage.clear();
  // The quiet check fails the same way but shows nothing.
  EXPECT_EQ(App_CheckUpdate(0), 0);
  EXPECT_EQ(App_UpdateCheckFailed, 1);
  EXPECT_EQ(Test_LastMessage, "");
  // A folder where the file is to be stored: this machine's failure.
  Publish("420\n12\nx.bin\n");
  ::unlink((folder + "/relm.txt").c_str());
  // A folder in place of relm.txt makes the local save fail, which gets its own reason, unlike the
  // server's refusal.
  ASSERT_EQ(::mkdir((folder + "/relm.txt").c_str(), 0755), 0);
  EXPECT_EQ(App_CheckUpdate(1), 0);
  EXPECT_EQ(Test_LastMessage, "T663\rT1462");
  ::rmdir((folder + "/relm.txt").c_str());
}

// The third value of the answer is its delay, far beyond the program's limit; the check must give
// up at about two seconds.
TEST_F(UpdateCheck, ALateServerFailsAfterAboutTwoSecondsAndLeavesNoFile) {
  Test_WriteFile(folder + "/relm.txt", "999\n0\nold.bin\n");
  // The server would answer long after the program's time limit; the bound above the limit
  // leaves room for a busy machine.
  server.Set("/wvt/relm.txt", {200, "420\n12\nx.bin\n", 10000});
  const double start = Clock_Ms();
  EXPECT_EQ(App_CheckUpdate(1), 0);
  const double took = Clock_Ms() - start;
  EXPECT_GE(took, 1900);
  EXPECT_LT(took, 5000);
  EXPECT_EQ(Test_LastMessage, "T663\rT1460") << "the server did not answer";
  EXPECT_FALSE(Test_PathExists(folder + "/relm.txt")) << "the old file is deleted, no new one is left";
}

// The queued clicks run in order: Web opens the download page and leaves the window open, then
// Cancel closes it. A declined version still leaves its note.
TEST_F(UpdateCheck, DeclinedNewVersionSetsTheNoteAndWebOpensTheDownloadPage) {
  Publish("420\n12\nwvt_setup.bin\n");
  Test_ClickWhenShown(kNewVersionWindow, kWeb);
  Test_ClickWhenShown(kNewVersionWindow, kCancel);
  EXPECT_EQ(App_CheckUpdate(1), 0);
  EXPECT_EQ(App_State.update_note, " - T140 (4.20.012) !");
  EXPECT_FALSE(gui::IsWindow(kNewVersionWindow));
  EXPECT_EQ(browser.Opened(1), std::vector<std::string>{server.Url("/wvt/index.html")});
  EXPECT_FALSE(Test_PathExists(folder + "/download/wvt_setup.bin"));
  EXPECT_EQ(server.Count("/wvt/wvt_setup.bin"), 0);
}

TEST_F(UpdateCheck, TheInstallerIsSavedNeverStarted) {
  // A shell script with a NUL byte, built with an explicit length so the NUL is kept, shows the
  // installer is saved byte for byte and never run.
  const std::string installer = std::string("#!/bin/sh\necho started > started.txt\n") + std::string("\0bin", 4);
  Publish("420\n12\nwvt_setup.bin\n");
  server.Set("/wvt/wvt_setup.bin", {200, installer});
  ::mkdir((folder + "/download").c_str(), 0755);
  ::mkdir((folder + "/download/keep").c_str(), 0755);
  Test_WriteFile(folder + "/download/old_setup.bin", "old");
  Test_ClickWhenShown(kNewVersionWindow, kDownload);

  EXPECT_EQ(App_CheckUpdate(1), 0);
  const std::string saved = folder + "/download/wvt_setup.bin";
  EXPECT_EQ(Test_ReadFile(saved), installer);
  struct stat st {};
  ASSERT_EQ(::stat(saved.c_str(), &st), 0);
  // The saved installer has no execute bit for anyone.
  EXPECT_EQ(st.st_mode & 0111, 0u);
  // Before the save, files in the download folder are deleted, so old_setup.bin is gone, while the
  // subfolder stays.
  EXPECT_EQ(Test_ListFolder(folder + "/download"), "keep wvt_setup.bin");
  EXPECT_EQ(Test_LastMessage, "T1991\r" + saved);
  EXPECT_EQ(App_State.update_note, " - T140 (4.20.012) !");
  ::usleep(200000);
  EXPECT_FALSE(Test_PathExists(folder + "/started.txt"));
  EXPECT_TRUE(browser.Opened(0, 0).empty());
}

// Parent, absolute and backslash paths are refused before any download: the message has no reason
// part, nothing is written and the server is never asked.
TEST_F(UpdateCheck, AnInstallerNameThatIsNoBareFileNameIsRefused) {
  for (const char* name : {"../x", "/tmp/x", "sub\\x"}) {
    Publish(std::string("420\n12\n") + name + "\n");
    server.Set(std::string("/wvt/") + name, {200, "payload"});
    Test_ClickWhenShown(kNewVersionWindow, kDownload);
    EXPECT_EQ(App_CheckUpdate(1), 0) << name;
    EXPECT_EQ(Test_LastMessage, "T663") << name;
    EXPECT_FALSE(Test_PathExists(folder + "/x")) << name;
    EXPECT_FALSE(Test_PathExists(folder + "/download/x")) << name;
    EXPECT_EQ(server.Count(std::string("/wvt/") + name), 0) << name;
  }
}

// Only the folder's top level is cleared: files and both symbolic links go, the subfolder and its
// contents stay, and no link is followed, so the file outside keeps its text.
TEST_F(UpdateCheck, FolderCleanUpDeletesFilesOnly) {
  const std::string d = folder + "/download";
  const std::string outside = Test_MakeTempFolder();
  Test_WriteFile(outside + "/precious.txt", "keep me");
  ::mkdir(d.c_str(), 0755);
  ::mkdir((d + "/sub").c_str(), 0755);
  Test_WriteFile(d + "/sub/inner.txt", "inner");
  Test_WriteFile(d + "/a.bin", "a");
  Test_WriteFile(d + "/b.bin", "b");
  ASSERT_EQ(::symlink((outside + "/precious.txt").c_str(), (d + "/link_file").c_str()), 0);
  ASSERT_EQ(::symlink(outside.c_str(), (d + "/link_dir").c_str()), 0);
  Tools_DeleteFolderFiles(d);
  EXPECT_EQ(Test_ListFolder(d), "sub");
  EXPECT_EQ(Test_ListFolder(d + "/sub"), "inner.txt");
  EXPECT_EQ(Test_ReadFile(outside + "/precious.txt"), "keep me");
  // A folder that does not exist is passed as well, and the call must simply return.
  Tools_DeleteFolderFiles(folder + "/no_such_folder");
}

TEST_F(UpdateCheck, ScreenshotsOfTheNewVersionWindow) {
  UseRealLanguage(1);
  Publish("420\n12\nwvt_setup.bin\n");
  server.Set("/wvt/wvt_setup.bin", {200, "bytes"});
  // The screenshot is taken once the heading exists, before the queued Download click closes the
  // window.
  Test_WhenShown(kNewVersionWindow, kHeading, [] { Screenshot(kNewVersionWindow, "new_version"); });
  Test_ClickWhenShown(kNewVersionWindow, kDownload);
  Test_WhenShown(kMessageWindow, kMessageText, [] { Screenshot(kMessageWindow, "new_version_saved"); });
  App_CheckUpdate(1);
}

}  // namespace

namespace {

// The quiet check at start-up, with the program started as a whole.
class UpdateAtStart : public AppTest {
 protected:
  // The program is started as a whole here, so the start-up check runs quietly on its own.
  void SetUp() override {
    AppTest::SetUp();
    ::setenv("WVT_UPDATE_FOLDER", server.Url("/wvt/").c_str(), 1);
  }
  HttpSim server;
};

TEST_F(UpdateAtStart, ANewerVersionLeavesItsNoteInTitleAndLog) {
  server.Set("/wvt/relm.txt", {200, "420\n12\nwvt_setup.bin\n"});
  server.Set("/wvt/relb.txt", {200, "420\n12\nwvt_setup.bin\n"});
  ASSERT_TRUE(Start());
  const std::string note = " - T140 (4.20.012) !";
  // The note found at start-up is appended to the window title.
  EXPECT_EQ(App_State.title, "Vantor (WVT) " + App_State.version + note);
  EXPECT_TRUE(App_HasLineWith(DebugLog(), "Check for updates " + server.Url("/wvt/") + " ... " + note));
  EXPECT_EQ(server.Count("/wvt/wvt_setup.bin"), 0) << "the quiet check downloads no installer";
}

TEST_F(UpdateAtStart, AMissingCompanionFileIsAFailedCheck) {
  server.Set("/wvt/relm.txt", {200, "420\n12\nwvt_setup.bin\n"});
  ASSERT_TRUE(Start());
  EXPECT_EQ(App_State.update_note, "");
  EXPECT_TRUE(App_HasLineWith(DebugLog(), "Check for updates " + server.Url("/wvt/") + " ... failed !"));
}

}  // namespace
