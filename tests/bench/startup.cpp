// Start-up time: from starting the wvt binary to its first main-loop turn with
// all twelve build steps done. Runs the program headless in a scratch install
// folder, several times, and prints the figures.
#include "bench/bench_start.h"
#include "support/test_paths.h"
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Milliseconds from fork to the program's first-turn line; -1 on failure.
double RunOnce(const std::string& folder) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("WVT_INSTALL_PATH", folder.c_str(), 1);
    ::setenv("WVT_LOCK_FILE", (folder + "/wvt.lock").c_str(), 1);
    ::setenv("WVT_BENCH_EXIT_AFTER_FIRST_TURN", "1", 1);
    // The update check asks a closed port on this machine: never the internet.
    ::setenv("WVT_UPDATE_FOLDER", "http://127.0.0.1:1/wvt/", 1);
    ::dup2(pipeFd[1], 1);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 2);
    ::close(pipeFd[0]);
    const std::string binary = std::string(WVT_BUILD_DIR) + "/wvt";
    ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFd[1]);
  std::string out;
  char buf[256];
  double ms = -1;
  for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) {
    out.append(buf, size_t(n));
    if (ms < 0 && out.find("first main-loop turn done") != std::string::npos)
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string folder = Bench_InstallFolder();
  RunOnce(folder);   // warms the file cache; not counted
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = RunOnce(folder);
    if (ms < 0) {
      std::fprintf(stderr, "bench_startup: run %d failed\n", i + 1);
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("start-up to first main-loop turn (offscreen, %d runs): min %.1f ms, median %.1f ms, max %.1f ms\n",
              runs, times.front(), times[times.size() / 2], times.back());
  fs::remove_all(folder);
  return 0;
}
