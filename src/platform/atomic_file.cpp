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

// Every refusal of a write: what went wrong for the log, the number for the user's reason.
bool Fail(std::string* error, int* errorNumber, const std::string& what, int err) {
  if (errorNumber) *errorNumber = err;
  if (error) *error = what + ": " + (err == kErrorNotRegularFile ? "no regular file" : std::strerror(err));
  return false;
}

// Writes bytes [from, to) of `bytes` at the same place of the file.
bool WriteAll(int fd, const std::string& bytes, size_t from = 0, size_t to = std::string::npos) {
  to = std::min(to, bytes.size());
  size_t done = from;
  while (done < to) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, to - done, off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that takes nothing would take nothing again: the disk refuses more.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string AtomicFile_TempName(const std::string& path, unsigned n, size_t nameMax) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t nameLength = path.size() - nameStart;
  const std::string suffix = ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(n);
  if (nameLength + suffix.size() <= nameMax) return path + suffix;
  // The suffix takes the place of the name's end, so the temporary name is no
  // longer than the target's; the cut never splits a UTF-8 sequence.
  size_t keep = nameLength > suffix.size() ? nameLength - suffix.size() : 0;
  while (keep > 0 && (static_cast<unsigned char>(path[nameStart + keep]) & 0xC0) == 0x80) --keep;
  return path.substr(0, nameStart + keep) + suffix;
}

namespace {
// A regular file without any write permission bit counts as write-protected,
// also for a user (root) whom the system would let write it.
bool WriteProtected(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0; }
}  // namespace

bool IsWritableFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !WriteProtected(st);
}

bool KeepFileAlsoAs(const std::string& path, const std::string& copy, int* errorNumber) {
  // A symbolic link under the name is followed, as the write that replaces the file follows it.
  if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, copy.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  int error = errno;
  std::string bytes;
  if (error != EEXIST && ReadFileUpTo(path, kReadFileMaxBytes, bytes) == FileRead::Ok && !PathExists(copy)) {
    std::string text;
    if (WriteFileAtomic(copy, bytes, &text, 0666, InPlace::Never, &error)) return true;
  }
  if (errorNumber) *errorNumber = error;
  return false;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

namespace {

// Rewrites an existing regular file's own bytes, for a folder that takes no
// temporary file. The room is taken before the first old byte changes: what lies
// beyond the old end is written first, which every file system reserves (where
// fallocate may not be offered at all), and when it does not fit the file is cut
// back to its old length, as it was. Only a crash during the write can damage it.
bool WriteInPlace(const std::string& path, const std::string& bytes, std::string* error, int* errorNumber) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(error, errorNumber, "cannot write '" + path + "'", errno);
  const auto failClosing = [&](const std::string& what) {
    const int err = errno;
    ::close(fd);
    return Fail(error, errorNumber, what, err);
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failClosing("cannot write '" + path + "'");
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(error, errorNumber, "'" + path + "'", kErrorNotRegularFile);
  }
  const size_t oldSize = size_t(st.st_size);
  if (bytes.size() > oldSize && !WriteAll(fd, bytes, oldSize)) {
    const int err = errno;
    if (::ftruncate(fd, off_t(oldSize)) != 0) {
      // The old bytes stand as they were; only the file's length may stay longer.
    }
    ::close(fd);
    return Fail(error, errorNumber, "no room for '" + path + "'", err);
  }
  if (!WriteAll(fd, bytes, 0, std::min(oldSize, bytes.size())))
    return failClosing("cannot write '" + path + "'");
  if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
    return failClosing("cannot finish '" + path + "'");
  if (::close(fd) != 0) return Fail(error, errorNumber, "cannot close '" + path + "'", errno);
  return true;
}

bool FolderRefusesEntries(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// The file a path names once its symbolic links are followed (as an ordinary write would):
// a save over a link replaces the linked file and leaves the link. A link's relative target
// counts from the link's folder. False (ELOOP) for links that lead round in a circle.
bool FollowLinks(std::string& path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return true;
    const std::string to(target, size_t(n));
    path = to[0] == '/' || path.find('/') == std::string::npos ? to : FolderOf(path) + "/" + to;
  }
  errno = ELOOP;
  return false;
}

}  // namespace

int FileWriteProblem(const std::string& named, InPlace inPlace) {
  if (named.empty() || named.back() == '/') return EINVAL;
  std::string path = named;
  if (!FollowLinks(path)) return ELOOP;
  struct stat old {};
  const bool replaces = ::stat(path.c_str(), &old) == 0;
  if (replaces && S_ISDIR(old.st_mode)) return EISDIR;
  if (replaces && !S_ISREG(old.st_mode)) return kErrorNotRegularFile;
  if (replaces && WriteProtected(old)) return EACCES;
  static unsigned trial = 0;
  const long nameMax = ::pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = AtomicFile_TempName(path, 1u << 31 | ++trial, nameMax > 0 ? size_t(nameMax) : 255);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      return 0;
    }
    if (errno == EEXIST) continue;
    const int err = errno;
    if (inPlace != InPlace::WhenFolderRefuses || !replaces || !FolderRefusesEntries(err)) return err;
    const int own = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) return errno;
    ::close(own);
    return 0;
  }
  return EEXIST;
}

bool WriteFileAtomic(const std::string& named, const std::string& bytes, std::string* error, unsigned mode,
                     InPlace inPlace, int* errorNumber) {
  const auto fail = [&](const std::string& what, int err) { return Fail(error, errorNumber, what, err); };
  if (named.empty() || named.back() == '/') return fail("no file name in '" + named + "'", EINVAL);
  std::string path = named;
  if (!FollowLinks(path)) return fail("'" + named + "'", ELOOP);
  struct stat old {};
  const bool replaces = ::stat(path.c_str(), &old) == 0;
  // A folder, a FIFO or a device under the name is not the program's to replace.
  if (replaces && S_ISDIR(old.st_mode)) return fail("'" + path + "'", EISDIR);
  if (replaces && !S_ISREG(old.st_mode)) return fail("'" + path + "'", kErrorNotRegularFile);
  if (replaces && WriteProtected(old)) return fail("'" + path + "' is write-protected", EACCES);

  // A fresh name beside the target; O_EXCL never follows or reuses an existing entry.
  static unsigned counter = 0;
  const long nameMax = ::pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = AtomicFile_TempName(path, ++counter, nameMax > 0 ? size_t(nameMax) : 255);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
    if (fd < 0 && errno != EEXIST) {
      const int err = errno;
      if (inPlace == InPlace::WhenFolderRefuses && replaces && FolderRefusesEntries(err))
        return WriteInPlace(path, bytes, error, errorNumber);
      return fail("cannot create '" + temp + "'", err);
    }
  }
  if (fd < 0) return fail("cannot create a temporary file for '" + path + "'", EEXIST);
  // The replacement keeps the file's owner (where the system lets us) and its permissions.
  if (replaces) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only root may give a file away; the new file is then ours.
    }
    ::fchmod(fd, old.st_mode & 0777);
  }

  if (!WriteAll(fd, bytes)) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail("cannot write '" + temp + "'", err);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail("cannot sync '" + temp + "'", err);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail("cannot close '" + temp + "'", err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail("cannot replace '" + path + "'", err);
  }
  // Make the rename itself durable; a failure here does not undo the write.
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

int FileReadProblem(const std::string& path, size_t limit) {
  struct stat st {};
  if (path.empty()) return ENOENT;
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kErrorNotRegularFile;
  if (uint64_t(st.st_size) > limit) return EFBIG;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  char byte;
  const int problem = ::read(fd, &byte, 1) < 0 ? errno : 0;
  ::close(fd);
  return problem;
}

FileRead ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  // A FIFO would block the open until a writer comes, a device may answer
  // forever: only a regular file is opened, and the open itself cannot block
  // should the entry have been swapped for something else meanwhile.
  if (!IsRegularFile(path)) return FileRead::Failed;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileRead::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileRead::Failed;
  }
  if (uint64_t(st.st_size) > limit) {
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
