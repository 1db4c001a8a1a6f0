/*
 * Helpers for tests: scratch folders under /tmp, file reading and writing, and guards that change
 * process state while they live. These are a file size limit, a folder made read-only by the
 * immutable flag or by its mode, dropping root's permission-bypass capabilities, and a thread that
 * watches a FIFO for readers. Every folder Test_MakeTempFolder creates is recorded and removed
 * recursively at exit by a handler registered with the first folder. Each guard's destructor puts
 * back the limit, flag, mode or capabilities its constructor changed.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <sys/ioctl.h>
#include <ftw.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string>& MadeFolders() {
  // A function-local static, so the list exists before the first folder is made, whatever order
  // static initialisation takes.
  static std::vector<std::string> folders;
  return folders;
}

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

// At the end of the test program every scratch folder goes away again.
void RemoveMadeFolders() {
  // FTW_DEPTH visits a folder's contents before the folder, so remove() finds it empty; FTW_PHYS
  // does not follow symbolic links.
  for (const auto& f : MadeFolders()) ::nftw(f.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

std::string Test_MakeTempFolder() {
  char templ[] = "/tmp/wvt-test-XXXXXX";
  const char* made = ::mkdtemp(templ);
  // mkdtemp fills in the XXXXXX in place; on failure the caller gets an empty path.
  if (!made) return "";
  // The exit handler is registered once, when the list is still empty.
  if (MadeFolders().empty()) std::atexit(RemoveMadeFolders);
  MadeFolders().push_back(made);
  return made;
}

std::string Test_ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  // A missing file gives an empty text.
  ss << in.rdbuf();
  return ss.str();
}

void Test_WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool Test_PathExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

std::string Test_ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::string out;
  // Names are joined with single spaces, so {b, a} gives "a b"; an empty or unreadable folder
  // gives "".
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

Test_FileSizeLimit::Test_FileSizeLimit(long bytes) {
  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  saved_ = lim.rlim_cur;
  // SIGXFSZ is ignored so that a write past the limit returns EFBIG instead of ending the process;
  // the destructor leaves the signal ignored.
  std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit changes; the hard limit keeps the value getrlimit returned.
  lim.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &lim);
}

Test_FileSizeLimit::~Test_FileSizeLimit() {
  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = static_cast<rlim_t>(saved_);
  ::setrlimit(RLIMIT_FSIZE, &lim);
}

Test_ReadOnlyFolder::Test_ReadOnlyFolder(const std::string& folder) : folder_(folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags |= FS_IMMUTABLE_FL;
    // how_ becomes 1 only when setting the immutable flag succeeded.
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) how_ = 1;
  }
  if (fd >= 0) ::close(fd);
  // The mode fallback is skipped for uid 0, which passes mode checks; how_ then stays 0 and
  // Active() is false.
  if (how_ == 0 && ::getuid() != 0 && ::chmod(folder.c_str(), 0555) == 0) how_ = 2;
}

Test_ReadOnlyFolder::~Test_ReadOnlyFolder() {
  if (how_ == 2) ::chmod(folder_.c_str(), 0755);
  if (how_ != 1) return;
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    // Only the immutable flag is cleared; the other flags read back are kept.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  if (fd >= 0) ::close(fd);
}

namespace {

// Both capability numbers are below 32, so their bits sit in data[0] of the two-word capability
// set.
constexpr unsigned kRootsReach = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool ThreadCaps(__user_cap_data_struct (&data)[2], bool set) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 uses two data words, and pid 0 means the calling thread.
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

Test_AsOrdinaryUser::Test_AsOrdinaryUser() {
  __user_cap_data_struct data[2]{};
  if (!ThreadCaps(data, false)) return;
  saved_ = data[0].effective & kRootsReach;
  data[0].effective &= ~kRootsReach;
  // When neither capability was effective nothing is changed, and the destructor does nothing.
  changed_ = saved_ != 0 && ThreadCaps(data, true);
}

Test_AsOrdinaryUser::~Test_AsOrdinaryUser() {
  __user_cap_data_struct data[2]{};
  if (!changed_ || !ThreadCaps(data, false)) return;
  // Only the bits that were on before are turned on again.
  data[0].effective |= saved_;
  ThreadCaps(data, true);
}

Test_FifoWatch::Test_FifoWatch(const std::string& path) : path_(path) {
  ::mkfifo(path.c_str(), 0644);
  // The thread polls every 5 ms until the destructor sets stop_.
  watch_ = std::thread([this] {
    while (!stop_) {
      // Opening for writing without blocking works only while a reader has it open.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        came_ = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
}

Test_FifoWatch::~Test_FifoWatch() {
  stop_ = true;
  // stop_ is set before join, so the thread ends before path_ and the flags it reads are
  // destroyed.
  watch_.join();
}
