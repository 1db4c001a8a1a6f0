// Shared set-up of the start-up and main-loop tests: a scratch install folder with
// the fixture language files, the program started in-process through its parts,
// and the wvt binary run as a subprocess for whole-program cases.
#pragma once

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "base/app_state.h"
#include "base/log.h"
#include "app/mainloop.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "support/temp_folder.h"

// The lines of a CR LF text file.
inline std::vector<std::string> App_FileLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = Test_ReadFile(path);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

inline bool App_HasLineWith(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// A CV-set file with the given CVs (the others have no line), family and key names.
inline std::string App_WvtText(const std::map<int, std::string>& cvs, int family,
                               const std::map<int, std::string>& keyNames = {}) {
  const std::string sep = "//********************\r\n";
  std::string t = "// *** VK52 CV Set ***\r\n[FileInfo]\r\nContent=Config.CV\r\n[/FileInfo]\r\n" + sep +
                  "[Config]\r\nId=13\r\n" + sep;
  for (const auto& [cv, value] : cvs) t += "CV=" + std::to_string(cv) + ":" + value + "\r\n";
  t += "[/Config]\r\n" + sep + "[WVT]\r\nTyp=" + std::to_string(family) + "\r\n[/WVT]\r\n" + sep;
  t += "[FT_Info]\r\n";
  for (const auto& [key, name] : keyNames) t += "NR=" + std::to_string(key) + ":" + name + "\r\n";
  return t + "[/FT_Info]\r\n" + sep;
}

// Settings of a user who switched the start notice off.
inline constexpr const char* kQuietIni = "[wvt]\r\ninfo1 = 1\r\n";

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    savedCwd_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    folder = Test_MakeTempFolder();
    for (const char* name : {"lang.de", "lang.en"})
      Test_WriteFile(folder + "/" + name,
                     Test_ReadFile(std::string(WVT_TEST_FIXTURES) + "/lang/" + name));
    // The start notice waits for a click: switched off as a user would have.
    Test_WriteFile(folder + "/wvt.ini", kQuietIni);
    ::setenv("WVT_INSTALL_PATH", folder.c_str(), 1);
    ::setenv("WVT_LOCK_FILE", (folder + "/wvt.lock").c_str(), 1);
    // The quiet update check asks a closed port on this machine: never the internet.
    ::setenv("WVT_UPDATE_FOLDER", "http://127.0.0.1:1/wvt/", 1);
    gui::test::Reset();
    Log_ResetState();
  }

  void TearDown() override {
    if (started_) App_Exit();
    gui::test::Reset();
    Log_ResetState();
    if (lockFd_ >= 0) ::close(lockFd_);
    ::unsetenv("WVT_INSTALL_PATH");
    ::unsetenv("WVT_LOCK_FILE");
    ::unsetenv("WVT_UPDATE_FOLDER");
    if (::chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedCwd_;
  }

  // Start-up with the given command-line parameters; true when the loop may run.
  bool Start(std::vector<std::string> params = {}) {
    args_ = {"wvt"};
    for (auto& p : params) args_.push_back(p);
    argv_.clear();
    for (auto& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    started_ = App_Startup(int(args_.size()), argv_.data()) == 1;
    return started_;
  }

  // Exit sequence, then the program counts as ended.
  void Exit() {
    App_Exit();
    started_ = false;
  }

  // Loop turns until the queue is empty (and a few more for late events).
  void Turns(int n = 5) {
    for (int i = 0; i < n && !App_Quit; ++i) App_LoopTurn();
  }

  // Another holder of the single-instance lock, as a first instance would be.
  void HoldLockElsewhere() {
    lockFd_ = ::open((folder + "/wvt.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lockFd_, 0);
    ASSERT_EQ(::flock(lockFd_, LOCK_EX | LOCK_NB), 0);
  }

  // File > Save CV set as, into the test folder: the file's lines without its date line.
  std::vector<std::string> SaveCVSetAs(const std::string& name) {
    const std::string path = folder + "/" + name;
    gui::test::QueueRequesterAnswer(gui::ResultOk, path);
    gui::PostMenuEvent(0, 11036);
    Turns(40);
    std::vector<std::string> lines;
    for (const std::string& line : App_FileLines(path))
      if (line.rfind("Date=", 0) != 0) lines.push_back(line);
    return lines;
  }

  std::vector<std::string> DebugLog() const { return App_FileLines(folder + "/wvtdebug.log"); }

  std::string folder;

 private:
  std::string savedCwd_;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  bool started_ = false;
  int lockFd_ = -1;
};

struct WvtRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs the built wvt binary headless with extra environment entries ("NAME=value").
inline WvtRun App_RunBinary(const std::vector<std::string>& env, const std::vector<std::string>& params) {
  const std::string outDir = Test_MakeTempFolder();
  const std::string outPath = outDir + "/out", errPath = outDir + "/err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    const std::string binary = std::string(WVT_BUILD_DIR) + "/wvt";
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& p : params) argv.push_back(const_cast<char*>(p.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  WvtRun run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = Test_ReadFile(outPath);
  run.err = Test_ReadFile(errPath);
  return run;
}
