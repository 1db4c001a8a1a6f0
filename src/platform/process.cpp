#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs in the grandchild: reports errno through the pipe when exec fails.
// Only async-signal-safe calls here: the parent may have other threads.
[[noreturn]] void ExecOrReport(const char* program, char* const* argv, bool pathSearch,
                               const char* workFolder, int reportFd) {
  int err = 0;
  if (*workFolder && ::chdir(workFolder) != 0) {
    err = errno;
  } else {
    ::setsid();  // its own session: it outlives us and our terminal
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (pathSearch) ::execvp(program, argv);
    else ::execv(program, argv);
    err = errno;
  }
  (void)!::write(reportFd, &err, sizeof err);
  ::_exit(127);
}

}  // namespace

int Process_Start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workFolder, std::string* error) {
  if (program.empty()) {
    if (error) *error = "no program given";
    return 0;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const bool pathSearch = program.find('/') == std::string::npos;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    if (error) *error = std::string("pipe: ") + std::strerror(errno);
    return 0;
  }
  // Double fork: the started program is adopted by init, so no zombie is left here.
  const pid_t child = ::fork();
  if (child < 0) {
    const int err = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    if (error) *error = std::string("fork: ") + std::strerror(err);
    return 0;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    const pid_t grandchild = ::fork();
    if (grandchild < 0) {
      const int err = errno;
      (void)!::write(pipeFds[1], &err, sizeof err);
      ::_exit(127);
    }
    if (grandchild == 0) ExecOrReport(program.c_str(), argv.data(), pathSearch, workFolder.c_str(), pipeFds[1]);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    n = ::read(pipeFds[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (n == sizeof err) {
    if (error) *error = "cannot start '" + program + "': " + std::strerror(err);
    return 0;
  }
  return 1;
}

std::string Process_DefaultOpener() { return "xdg-open"; }

int Process_OpenDefault(const std::string& urlOrFile, std::string* error) {
  return Process_Start(Process_DefaultOpener(), {urlOrFile}, "", error);
}
