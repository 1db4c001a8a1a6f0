#include "platform/install_path.h"

#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

std::string Platform_ExecutablePath() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

int Platform_InstallPath(std::string& out, std::string& error) {
  std::string folder;
  const char* env = std::getenv("WVT_INSTALL_PATH");
  if (env && *env) {
    folder = env;
  } else {
    const std::string exe = Platform_ExecutablePath();
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos) {
      error = "the executable's path cannot be read from /proc/self/exe";
      return 0;
    }
    folder = slash == 0 ? "/" : exe.substr(0, slash);
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "install folder '" + folder + "' is not a folder";
    return 0;
  }
  out = folder;
  return 1;
}
