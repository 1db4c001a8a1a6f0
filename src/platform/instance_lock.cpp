#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/clock.h"

namespace {
int g_lockFd = -1;
}

std::string InstanceLock_Path() {
  const char* env = std::getenv("WVT_LOCK_FILE");
  if (env && *env) return env;
  const std::string name = "wvt-" + std::to_string(::getuid()) + ".lock";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/" + name;
  return "/tmp/" + name;
}

int InstanceLock_Acquire(int waitMs, std::string* error) {
  if (g_lockFd >= 0) return 1;
  const std::string path = InstanceLock_Path();
  // Not followed through a symbolic link: /tmp is shared with other users.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot open lock file '" + path + "': " + std::strerror(errno);
    return 0;
  }
  const double deadline = Clock_Ms() + waitMs;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      g_lockFd = fd;
      return 1;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      if (error) *error = "cannot lock '" + path + "': " + std::strerror(errno);
      break;
    }
    if (Clock_Ms() >= deadline) {
      if (error) *error = "lock file '" + path + "' is held by another instance";
      break;
    }
    ::usleep(20000);
  }
  ::close(fd);
  return 0;
}

void InstanceLock_Release() {
  if (g_lockFd < 0) return;
  ::flock(g_lockFd, LOCK_UN);
  ::close(g_lockFd);
  g_lockFd = -1;
}

int InstanceLock_Held() { return g_lockFd >= 0 ? 1 : 0; }
