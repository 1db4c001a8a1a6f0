// The kept window placement describes the outer frame: the real program, started under an
// X server with a window manager, puts its frame (title bar included) where the settings
// say, so a window kept at the top of the screen keeps its title bar on the screen; a main
// window the user cannot size keeps its own size inside that frame.
// Skipped, saying so, when Xvfb or openbox is missing.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/shell.h"
#include "support/temp_folder.h"

namespace {

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd = -1) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    if (outFd >= 0) ::dup2(outFd, 3);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// Whether the program waits for events: its main thread asleep and, since the reading before,
// run for less than a twentieth of the time between the readings (`ran` carries its run time,
// in nanoseconds as the scheduler counts it, from one reading to the next). While it starts it
// builds its pages without looking at the window system, so the frame it asked for is met only
// afterwards; a program at work runs far more than that, and a starved one is runnable, not
// asleep, so heavy load cannot pass for idleness. Its timers wake it for a moment now and then,
// which keeps it under the bound (whole clock ticks of processor time are too coarse for that).
bool Idle(pid_t pid, long long& ran, std::chrono::steady_clock::time_point& when) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::string stat, sched;
  std::getline(std::ifstream(proc + "/stat"), stat);
  std::getline(std::ifstream(proc + "/schedstat"), sched);
  const size_t close = stat.rfind(')');
  long long now = -1;
  if (close == std::string::npos || std::sscanf(sched.c_str(), "%lld", &now) != 1) return false;
  char state = 0;
  if (std::sscanf(stat.c_str() + close + 1, " %c", &state) != 1) return false;
  const auto at = std::chrono::steady_clock::now();
  const long long before = ran, span = std::chrono::duration_cast<std::chrono::nanoseconds>(at - when).count();
  ran = now;
  when = at;
  return state == 'S' && before >= 0 && (now - before) * 20 < span;
}

int NumberAfter(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  return at == std::string::npos ? -99999 : std::atoi(text.c_str() + at + key.size());
}

// The main window's frame as the program puts it on a 1600 x 1000 screen with the kept
// rectangle left, top, right, bottom: x, y of the frame, the inner width and height.
struct Framed {
  int x = 0, y = 0, w = 0, h = 0;
};

void RunWithPlacement(int mleft, int mtop, int mright, int mbottom, Framed& out) {

  // An X server on a free display number (it names the number on descriptor 3).
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t xvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, {},
                           pipeFds[1]);
  ::close(pipeFds[1]);
  char number[16] = {};
  const ssize_t got = ::read(pipeFds[0], number, sizeof number - 1);
  ::close(pipeFds[0]);
  ASSERT_GT(got, 0) << "Xvfb did not start";
  const std::string display = ":" + std::string(number, std::strlen(number) - (number[got - 1] == '\n'));
  const std::string displayEnv = "DISPLAY=" + display;
  const pid_t wm = Spawn({"openbox"}, {displayEnv});
  // The window manager is up once it names its check window on the root window.
  for (int i = 0; i < 100; ++i) {
    if (Test_Shell(displayEnv + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  namespace fs = std::filesystem;
  const std::string folder = Test_MakeTempFolder();
  const fs::path build(WVT_BUILD_DIR);
  for (const auto& entry : fs::directory_iterator(build)) {
    const std::string name = entry.path().filename().string();
    if (name == "lang.de" || name == "lang.en" || name.rfind("CV_", 0) == 0)
      fs::copy_file(entry.path(), fs::path(folder) / name, fs::copy_options::overwrite_existing);
  }
  Test_WriteFile(folder + "/wvt.ini",
                 "[wvt]\r\ninfo1 = 1\r\nwin_restore = 1\r\nmleft = " + std::to_string(mleft) +
                     "\r\nmright = " + std::to_string(mright) + "\r\nmtop = " + std::to_string(mtop) +
                     "\r\nmbottom = " + std::to_string(mbottom) + "\r\n");
  const pid_t wvt = Spawn({std::string(WVT_BUILD_DIR) + "/wvt"},
                          {displayEnv, "QT_QPA_PLATFORM=xcb", "WVT_INSTALL_PATH=" + folder,
                           "WVT_LOCK_FILE=" + folder + "/wvt.lock",
                           "WVT_UPDATE_FOLDER=http://127.0.0.1:1/wvt/"});

  // The main window, once the window manager has framed it and the placement is applied (within
  // 30 s: the suite's other tests may share the processor with the start).
  std::string window, info, extents;
  for (int i = 0; i < 300; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = Test_Shell("DISPLAY=" + display + " xdotool search --name 'Vantor' 2>/dev/null | head -1");
    if (window.empty()) continue;
    window.erase(window.find_last_not_of("\r\n") + 1);
    extents = Test_Shell("DISPLAY=" + display + " xprop -id " + window + " _NET_FRAME_EXTENTS 2>/dev/null");
    if (extents.find('=') == std::string::npos) continue;
    // The placement follows the framing, which the program sees once it has started: wait
    // until it waits for events and its frame stands still.
    std::string last;
    long long ran = -1;
    auto when = std::chrono::steady_clock::now();
    for (int settle = 0; settle < 300; ++settle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      info = Test_Shell("DISPLAY=" + display + " xwininfo -id " + window + " 2>/dev/null");
      extents = Test_Shell("DISPLAY=" + display + " xprop -id " + window + " _NET_FRAME_EXTENTS 2>/dev/null");
      const bool idle = Idle(wvt, ran, when);
      if (idle && info + extents == last) break;
      last = info + extents;
    }
    break;
  }
  Stop(wvt);
  Stop(wm);
  Stop(xvfb);
  ASSERT_FALSE(info.empty()) << "the main window did not appear";

  // _NET_FRAME_EXTENTS = left, right, top, bottom.
  int left = 0, right = 0, top = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(extents.substr(extents.find('=') + 1).c_str(), " %d, %d, %d, %d", &left, &right, &top,
                        &bottom),
            4)
      << extents;
  const int x = NumberAfter(info, "Absolute upper-left X:"), y = NumberAfter(info, "Absolute upper-left Y:");
  out = {x - left, y - top, NumberAfter(info, "Width:"), NumberAfter(info, "Height:")};
}

bool DesktopToolsMissing(std::string& which) {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"})
    if (!OnPath(tool)) which = tool;
  return !which.empty();
}

TEST(DesktopPlacement, KeptPlacementPutsTheFrameOnTheScreen) {
  std::string missing;
  if (DesktopToolsMissing(missing)) GTEST_SKIP() << missing << " is missing: the desktop placement check does not run";
  Framed f;
  ASSERT_NO_FATAL_FAILURE(RunWithPlacement(100, 10, 1258, 745, f));
  EXPECT_EQ(f.x, 100);
  EXPECT_EQ(f.y, 10);
  // The window cannot be sized by the user: it keeps its own size (the used 1158 x 735 inside
  // the frame), so the frame's margins never cut its content.
  EXPECT_EQ(f.w, 1158);
  EXPECT_EQ(f.h, 735);
}

// A placement kept from a screen that is no longer there comes back whole on this one.
TEST(DesktopPlacement, APlacementOffTheScreenComesBackOnIt) {
  std::string missing;
  if (DesktopToolsMissing(missing)) GTEST_SKIP() << missing << " is missing: the desktop placement check does not run";
  for (auto [left, top] : {std::pair{-5000, 90000}, {3000, -400}}) {
    Framed f;
    ASSERT_NO_FATAL_FAILURE(RunWithPlacement(left, top, left + 1158, top + 735, f));
    EXPECT_GE(f.x, 0) << left << ", " << top;
    EXPECT_GE(f.y, 0) << left << ", " << top;
    EXPECT_LE(f.x + f.w, 1600) << left << ", " << top;
    EXPECT_LE(f.y + f.h, 1000) << left << ", " << top;
  }
}

}  // namespace
