#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error, unsigned mode) {
  if (path.empty() || path.back() == '/') return Fail(error, "no file name in '" + path + "'", EINVAL);

  // A fresh name beside the target; O_EXCL never follows or reuses an existing entry.
  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
    if (fd < 0 && errno != EEXIST) return Fail(error, "cannot create '" + temp + "'", errno);
  }
  if (fd < 0) return Fail(error, "cannot create a temporary file for '" + path + "'", EEXIST);

  if (!WriteAll(fd, bytes)) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "cannot write '" + temp + "'", err);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "cannot sync '" + temp + "'", err);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot close '" + temp + "'", err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot replace '" + path + "'", err);
  }
  // Make the rename itself durable; a failure here does not undo the write.
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

FileRead ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileRead::Failed;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) > limit) {
    ::close(fd);
    return FileRead::TooLarge;
  }
  char buf[65536];
  for (;;) {
    const size_t room = limit - std::min(limit, bytes.size()) + 1;   // one byte past the limit tells
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, room));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      bytes.clear();
      return FileRead::Failed;
    }
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > limit) {
      ::close(fd);
      bytes.clear();
      return FileRead::TooLarge;
    }
  }
  ::close(fd);
  return FileRead::Ok;
}

bool ReadFileWhole(const std::string& path, std::string& bytes) {
  return ReadFileUpTo(path, kReadFileMaxBytes, bytes) == FileRead::Ok;
}
