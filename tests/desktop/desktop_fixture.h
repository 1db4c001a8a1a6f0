#pragma once
// The desktop tests' fixture: the real program under an X server with a window manager (Xvfb +
// openbox), driven by real X input (xdotool) against the simulated VK40 on loopback. Gadgets are
// found by the positions the program gives them inside their windows; windows by their titles
// and owners; stacking order comes from the window manager. Screenshots of the whole screen go to
// the build folder.
//
// Skipped, with the reason, when the X tools are not installed or no X server can be started.
// Each test file includes it once and names its own fixture classes after Desktop.
// Not every test file uses every helper.
#pragma GCC diagnostic ignored "-Wunused-function"

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/lang.h"
#include "documents/wpr_fixture.h"
#include "gui/gui.h"
#include "sim/vk40_sim.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "support/text_match.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string g_skip;          // why the desktop tests cannot run ("" when they can)
std::string g_display;       // ":N"
pid_t g_xvfb = -1, g_wm = -1;

// A command run against our X server.
std::string X(const std::string& cmd) { return Test_Shell("DISPLAY=" + g_display + " " + cmd + " 2>/dev/null"); }

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    if (s.rfind("QT_QPA_PLATFORM=", 0) == 0 || s.rfind("DISPLAY=", 0) == 0) continue;
    env.push_back(s);
  }
  for (const std::string& e : extraEnv) env.push_back(e);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // What the program does with a signal is its own: one this test program ignores (SIGXFSZ,
  // for its own writes under a file-size limit) is the default again for the programs it starts.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const int devnull = ::open("/dev/null", O_WRONLY);
  posix_spawn_file_actions_adddup2(&fa, devnull, 1);
  posix_spawn_file_actions_adddup2(&fa, devnull, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  ::close(devnull);
  return pid;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

bool WaitFor(const std::function<bool()>& ok, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ok()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return ok();
}

// Starts Xvfb with a screen of that size on a display number it chooses itself (other test
// runs may hold others) and openbox on it.
void StartDesktop(const char* screen = "1280x1024x24") {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "xwd", "xwdtopnm", "pngtopnm", "scrot"})
    if (Test_Shell(std::string("command -v ") + tool).empty()) {
      g_skip = std::string("desktop tests skipped: ") + tool + " is not installed (tools/setup.sh installs it)";
      return;
    }
  int fds[2];
  if (::pipe(fds) != 0) {
    g_skip = "desktop tests skipped: no pipe";
    return;
  }
  // The server writes its display number to the inherited pipe.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    const std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-dpi", "96", "-nolisten",
             "tcp", "-noreset", (char*)nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  g_xvfb = pid;
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    Stop(g_xvfb);
    g_skip = "desktop tests skipped: the X server (Xvfb) could not be started";
    return;
  }
  g_display = ":" + number;
  g_wm = Spawn({"openbox"}, {"DISPLAY=" + g_display});
  if (g_wm < 0 || !WaitFor([] { return !X("xprop -root _NET_SUPPORTING_WM_CHECK").empty() &&
                                       X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; })) {
    Stop(g_wm);
    Stop(g_xvfb);
    g_skip = "desktop tests skipped: the window manager (openbox) did not start";
  }
}

std::string Title(const std::string& id) {
  const std::string out = X("xprop -id " + id + " _NET_WM_NAME");
  const size_t q = out.find('"');
  return q == std::string::npos ? "" : out.substr(q + 1, out.rfind('"') - q - 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

// Windows ids as xprop prints them (0x...), bottom to top.
std::vector<std::string> Stacking() {
  return Test_FindAll(X("xprop -root _NET_CLIENT_LIST_STACKING"), "0x[0-9a-f]+");
}

std::string Hex(const std::string& decimal) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%lx", std::stoul(decimal));
  return buf;
}

// The visible window that is transient for `owner` and whose title contains `part`.
std::string DialogOf(const std::string& owner, const std::string& part) {
  for (const std::string& id : Lines(X("xdotool search --onlyvisible --name ."))) {
    if (id == owner) continue;
    const std::string t = X("xprop -id " + id + " WM_TRANSIENT_FOR");
    if (t.find(Hex(owner)) == std::string::npos) continue;
    if (Title(id).find(part) != std::string::npos) return id;
  }
  return "";
}

// A picture read from the PPM that `cmd` prints (empty when it cannot be read).
struct Picture {
  int width = 0, height = 0;
  std::vector<int> rgb;   // 0xRRGGBB, row by row
  int At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? -1 : rgb[size_t(y) * size_t(width) + size_t(x)];
  }
};

Picture ReadPicture(const std::string& cmd) {
  const std::string ppm = X("sh -c '" + cmd + "'");
  Picture pic;
  std::vector<std::string> m;
  // The header is a few dozen bytes at the start; the pixels after it are megabytes.
  if (!Test_Finds(ppm.substr(0, 64), R"(^P6\s+(\d+)\s+(\d+)\s+(\d+)\s)", &m)) return pic;
  const int w = std::stoi(m[1]), h = std::stoi(m[2]), max = std::stoi(m[3]);
  const size_t bytes = max > 255 ? 6 : 3, step = bytes / 3, start = m[0].size();
  if (start + size_t(w) * size_t(h) * bytes > ppm.size()) return pic;
  pic.width = w;
  pic.height = h;
  pic.rgb.resize(size_t(w) * size_t(h));
  const unsigned char* p = reinterpret_cast<const unsigned char*>(ppm.data()) + start;
  int* out = pic.rgb.data();
  for (int* const end = out + pic.rgb.size(); out != end; ++out, p += bytes) *out = (p[0] << 16) | (p[step] << 8) | p[2 * step];
  return pic;
}

// The whole screen as a user sees it, saved as `file`. scrot reads the screen's pixels as they
// are; xwd -root is no use here, it shows the inner areas of Qt's later windows (dialogs, menus)
// black although the screen shows them drawn.
Picture Screen(const std::string& file) {
  X("scrot -o -z " + file);
  return ReadPicture("pngtopnm " + file);
}

// A part of the screen (x, y, width, height) as a user sees it, read through `file`: a small
// area is read and decoded much faster than the whole screen.
Picture ScreenArea(const std::string& file, int x, int y, int w, int h) {
  X("scrot -o -z -a " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
    std::to_string(h) + " " + file);
  return ReadPicture("pngtopnm " + file);
}

// The whole screen as a PNG in the build folder.
void Screenshot(const std::string& name) { Screen(std::string(WVT_PICTURE_DIR) + "/" + name); }

// One window's own picture (what it drew, whatever covers it).
Picture WindowPicture(const std::string& id) { return ReadPicture("xwd -id " + id + " -silent | xwdtopnm"); }

// The colour 0xRRGGBB at (x, y) of a window as it drew it (-1 when it cannot be read).
int ColourAt(const std::string& id, int x, int y) { return WindowPicture(id).At(x, y); }

// The grey at (x, y) of a picture (its red part; -1 outside it). Many pixels of one window are
// read from one picture of it: each picture is a dump of the whole window.
int GreyAt(const Picture& pic, int x, int y) {
  const int c = pic.At(x, y);
  return c < 0 ? -1 : (c >> 16) & 255;
}

// A window's inner area on the screen: x, y, width, height.
std::vector<int> ScreenRect(const std::string& id) {
  const std::string info = X("xwininfo -id " + id);
  std::vector<int> out;
  for (const char* key : {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"}) {
    const size_t at = info.find(key);
    if (at == std::string::npos) return {};
    out.push_back(std::stoi(info.substr(at + std::strlen(key))));
  }
  return out;
}

// A window's outer frame on the screen (title bar and borders included): left, top, right,
// bottom; the title bar's height last.
std::vector<int> FrameRect(const std::string& id) {
  const std::vector<int> r = ScreenRect(id);
  const std::string extents = X("xprop -id " + id + " _NET_FRAME_EXTENTS");
  int left = 0, right = 0, top = 0, bottom = 0;
  if (r.size() != 4 || extents.find('=') == std::string::npos ||
      std::sscanf(extents.substr(extents.find('=') + 1).c_str(), " %d, %d, %d, %d", &left, &right, &top,
                  &bottom) != 4)
    return {};
  return {r[0] - left, r[1] - top, r[0] + r[2] + right, r[1] + r[3] + bottom, top};
}

// How the screen shows a window's inner area: how many of its pixels are black there, and how
// many are what the window drew itself.
struct Shown {
  long all = 0, black = 0, same = 0;
  bool AsDrawn() const { return all > 0 && black < all && same * 100 >= all * 95; }
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.all << " pixels, " << s.black << " black, " << s.same << " as the window drew them";
}

Shown ShownOnScreen(const std::string& id, const std::string& shot) {
  Shown s;
  const std::vector<int> r = ScreenRect(id);
  const Picture own = WindowPicture(id);
  const Picture screen = Screen(std::string(WVT_PICTURE_DIR) + "/" + shot);
  if (r.size() != 4 || own.width != r[2] || own.height != r[3] || screen.width == 0) return s;
  for (int y = 0; y < r[3]; ++y)
    for (int x = 0; x < r[2]; ++x) {
      const int c = screen.At(r[0] + x, r[1] + y);
      ++s.all;
      s.black += c == 0;
      s.same += c == own.At(x, y);
    }
  return s;
}

// The visible menu that pops up from the program's menu bar (an unmanaged window of its own).
std::string MenuPopup() {
  for (const std::string& id : Lines(X("xdotool search --onlyvisible --class wvt")))
    if (X("xwininfo -id " + id).find("Override Redirect State: yes") != std::string::npos) return id;
  return "";
}

class Desktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartDesktop(); }
  static void TearDownTestSuite() {
    Stop(g_wm);
    Stop(g_xvfb);
  }

  void SetUp() override {
    if (!g_skip.empty()) GTEST_SKIP() << g_skip;
    for (int cv = 1; cv <= 8; ++cv) sim.cvs[cv] = 20 + cv;
    udp = std::make_unique<Vk40UdpSim>(sim);
    folder = Test_MakeTempFolder();
    const std::string build = WVT_BUILD_DIR;
    Test_Shell("cp -r " + build + "/img " + build + "/help " + build + "/lang.de " + build + "/lang.en " + build + "/*.csv " + folder + "/");
    std::ofstream ini(folder + "/wvt.ini", std::ios::binary);
    ini << "[wvt]\r\ninfo1 = " << (startNotice ? 0 : 1) << "\r\nwarning = " << (connectWarning ? 0 : 1) << "\r\nlanguage = " << language << "\r\ncom_use = 0\r\nvk40_use = 1\r\nz21_use = 0\r\n"
        << "mcs_use = 0\r\nvk40_lan = 127.0.0.1\r\nvk40_nid_auto = 0\r\nvk40_port_recv = " << udp->port()
        << "\r\nvk40_port_send = " << FreeUdpPort() << "\r\n" << extraIni;
    ini.close();
    if (!startFile.empty()) Test_Shell("cp " + startFile + " " + folder + "/");
    for (const std::string& name : foldersAtStart) ::mkdir((folder + "/" + name).c_str(), 0755);
    StartProgram();
  }

  // Starts the program in the install folder and waits for its main window.
  void StartProgram() {
    std::vector<std::string> command = {std::string(WVT_BUILD_DIR) + "/wvt"};
    if (!startFile.empty()) command.push_back(folder + "/" + startFile.substr(startFile.rfind('/') + 1));
    main.clear();
    // The program inherits the file-size limit; this test program has it only while it starts it.
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    rlimit limited = unlimited;
    if (fileSizeLimit > 0) limited.rlim_cur = rlim_t(fileSizeLimit);
    ::setrlimit(RLIMIT_FSIZE, &limited);
    wvt = Spawn(command, {"DISPLAY=" + g_display, "WVT_INSTALL_PATH=" + folder,
                                  "WVT_LOCK_FILE=" + folder + "/wvt.lock"});
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ASSERT_GT(wvt, 0);
    ASSERT_TRUE(WaitFor([this] {
      for (const std::string& id : Lines(X("xdotool search --onlyvisible --name Vantor")))
        if (X("xprop -id " + id + " WM_TRANSIENT_FOR").find("window id") == std::string::npos) main = id;
      return !main.empty();
    }, 20s)) << "the main window did not show";
    // A dialog open at start blocks the main window and greys its gadgets: no menu bar to find.
    if (!startFile.empty() || !foldersAtStart.empty() || fileSizeLimit > 0) return;
    WaitFor([this] { return ClientTop() > 0; }, 5s);
    top = ClientTop();
    ASSERT_GT(top, 0) << "the main window's menu bar was not found";
  }

  void TearDown() override {
    Stop(wvt);
    udp.reset();
  }

  // The window manager's close of a window (openbox's Close, as its close box does).
  // The window manager takes Alt+F4 for the window it made active (--sync waits for that);
  // callers wait for what the close does.
  void CloseByWindowManager(const std::string& id) {
    X("xdotool windowactivate --sync " + id);
    // The window manager takes the key from the window that has the keyboard focus, which it
    // may give a moment after it marked the window active (seen on a loaded machine).
    WaitFor([&] {
      const std::vector<std::string> focus = Lines(X("xdotool getwindowfocus"));
      return !focus.empty() && focus[0] == id;
    }, 5s);
    X("xdotool key alt+F4");
  }
  bool Running() { return wvt > 0 && ::waitpid(wvt, nullptr, WNOHANG) == 0; }
  // Waits until the program has ended by itself.
  bool Ended(std::chrono::milliseconds limit = 30s) {
    return WaitFor([this] {
      if (::waitpid(wvt, nullptr, WNOHANG) != wvt) return false;
      wvt = -1;
      return true;
    }, limit);
  }
  bool Viewable(const std::string& id) { return X("xwininfo -id " + id).find("IsViewable") != std::string::npos; }
  // A visible window of the program by a part of its title.
  std::string WindowTitled(const std::string& part) {
    for (const std::string& id : Lines(X("xdotool search --onlyvisible --name '" + part + "'"))) return id;
    return "";
  }
  // A click on the first menu-bar title; the keys that follow go to its menu once it shows.
  void OpenFirstMenu() {
    X("xdotool mousemove --window " + main + " 20 " + std::to_string(top / 2) + " click 1");
    WaitFor([] { return !MenuPopup().empty(); }, 5s);
  }
  // Item `downs` (0: the first) of the last menu-bar title (Extras), by keyboard: Left from the
  // first title wraps to it (Right would open a sub-menu on the way).
  void ExtrasItem(int downs) {
    OpenFirstMenu();
    std::string keys = "Left";
    for (int i = 0; i < downs; ++i) keys += " Down";
    Keys(keys + " Return");
  }

  // The main window's inner area starts below its menu bar: the family combo's top border
  // (2 pixels into the inner area) is the first dark row at its left end.
  int ClientTop() {
    const Picture pic = WindowPicture(main);
    for (int y = 1; y < 60; ++y) {
      const int grey = GreyAt(pic, 7, y);
      if (grey >= 0 && grey < 200) return y - 2;
    }
    return -1;
  }

  // A left click at (x, y) of a window's inner area (the main window: below its menu bar).
  void Click(const std::string& id, int x, int y) {
    if (id == main) y += top;
    X("xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(200ms);
  }
  void Keys(const std::string& keys) {
    X("xdotool key --delay 80 " + keys);
    std::this_thread::sleep_for(200ms);
  }
  void Type(const std::string& text) {
    X("xdotool type --delay 50 '" + text + "'");
    std::this_thread::sleep_for(150ms);
  }
  // Replaces the text of the field at (x, y) of a dialog as a user does.
  void Field(const std::string& dialog, int x, int y, const std::string& text) {
    Click(dialog, x, y);
    Keys("ctrl+a");
    Type(text);
  }
  std::string WaitDialog(const std::string& part, std::chrono::milliseconds limit = 10s) {
    std::string id;
    WaitFor([&] { return !(id = DialogOf(main, part)).empty(); }, limit);
    return id;
  }
  bool Gone(const std::string& id) {
    return WaitFor([&] { return X("xwininfo -id " + id).find("IsViewable") == std::string::npos; }, 10s);
  }
  // Waits until the button whose left edge is at (x, y) of the window is drawn (its border
  // is darker than the window's background).
  bool ButtonShown(const std::string& id, int x, int y) {
    return WaitFor([&] {
      const Picture pic = WindowPicture(id);
      for (int dx = -1; dx <= 2; ++dx) {
        const int grey = GreyAt(pic, x + dx, y);
        if (grey >= 0 && grey < 200) return true;
      }
      return false;
    }, 20s);
  }
  int Reads() {
    std::lock_guard<std::mutex> lock(sim.mu);
    return sim.reads;
  }
  std::vector<std::pair<int, int>> Writes() {
    std::lock_guard<std::mutex> lock(sim.mu);
    return sim.writes;
  }

  // Presses the VK40 button (the only interface button) and answers the connect warning.
  void Connect(bool shoot = false) {
    Click(main, 58, 735 - 114 + 36);
    const std::string warning = WaitDialog("Vantor");
    ASSERT_FALSE(warning.empty()) << "the connect warning did not show";
    if (shoot) Screenshot("desktop_connect_warning.png");
    if (shoot) {
      // A dialog asks the window manager for moving and closing only (Motif functions 0x4, 0x20;
      // minimise 0x8 and maximise 0x10 not), and it cannot be maximised.
      const std::string motif = X("xprop -id " + warning + " _MOTIF_WM_HINTS");
      std::vector<std::string> m;
      ASSERT_TRUE(Test_Finds(motif, R"(= 0x[0-9a-f]+, (0x[0-9a-f]+))", &m)) << motif;
      EXPECT_EQ(std::stoul(m[1], nullptr, 16) & 0x18, 0u) << motif;
      // Nor does the window manager offer to minimise it (it stays above its owner); closing stays.
      const std::string actions = X("xprop -id " + warning + " _NET_WM_ALLOWED_ACTIONS");
      EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
      EXPECT_EQ(actions.find("MINIMIZE"), std::string::npos) << actions;
      EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
    }
    Click(warning, 190, 90);   // its first button
    ASSERT_TRUE(WaitFor([this] { return Title(main).find("ONLINE") != std::string::npos; }))
        << "title: " << Title(main);
    // The cab and then the turnout panel open with the connection (the cab reads its
    // loco first); keys and clicks meant for the main window wait for them.
    ASSERT_TRUE(WaitFor([this] { return !WindowTitled(Text(kPanelTitle)).empty(); }))
        << "the turnout panel did not open";
    std::this_thread::sleep_for(300ms);
  }

  // Connects, makes the cab the active window (a click on the loco's name) and drives the loco
  // two steps up. The cab's window id.
  void ConnectAndDrive(std::string& cab) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    cab = WindowTitled(Text(kCabTitle));
    ASSERT_FALSE(cab.empty());
    Click(cab, 60, 127);
    const int stopped = sim.Count(0x02, 0x02);
    Keys("Up Up");
    ASSERT_TRUE(WaitFor([&] { return sim.Count(0x02, 0x02) >= stopped + 2; }, 5s)) << "the loco does not run";
  }

  // Decoder menu (the third title), item `item` (1 read, 2 write) by keyboard.
  std::string OpenRangeDialog(int item, const std::string& title) {
    OpenFirstMenu();
    std::string keys = "Right Right";
    for (int i = 1; i < item; ++i) keys += " Down";
    Keys(keys + " Return");
    return WaitDialog(title);
  }

  // The program's text `number` in the language of the test (the build folder's language file).
  std::string Text(int number) {
    std::ifstream in(std::string(WVT_BUILD_DIR) + (language == 1 ? "/lang.en" : "/lang.de"));
    std::string line;
    for (int n = 1; n <= number && std::getline(in, line); ++n) {
    }
    return line;
  }
  // The text as the program shows it in a window's title (a menu text without its " ...").
  std::string ShownTitle(int number) {
    EXPECT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    return LangTitle(number);
  }
  static constexpr int kCabTitle = 628, kPanelTitle = 884;

  int language = 0;           // 0 German, 1 English
  bool startNotice = false;   // the notice at start is shown (a user who never turned it off)
  bool connectWarning = true; // the warning before a connect is shown (a user who never turned it off)
  std::string extraIni;       // further lines of wvt.ini, each ending in CR LF
  std::string startFile;      // a file named on the command line (copied into the install folder)
  std::vector<std::string> foldersAtStart;   // folders made in the install folder under these names
  long fileSizeLimit = 0;     // bytes the program may write into one file (0: no limit of its own)
  Vk40Sim sim;
  std::unique_ptr<Vk40UdpSim> udp;
  std::string folder, main;
  pid_t wvt = -1;
  int top = 0;
};

}  // namespace
