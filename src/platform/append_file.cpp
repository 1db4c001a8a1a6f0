/*
 * Keeps one descriptor opened for appending and writes each string fully, looping over partial
 * writes; Open closes any earlier descriptor first.
 */
#include "platform/append_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool AppendFile::Open(const std::string& path, bool truncate) {
  Close();
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
  fd_ = ::open(path.c_str(), flags, 0666);
  return fd_ >= 0;
}

bool AppendFile::Write(const std::string& bytes) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

void AppendFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
