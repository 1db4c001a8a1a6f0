#pragma once
// Scratch folders and file helpers for tests.

#include <atomic>
#include <string>
#include <thread>

// A fresh, empty folder below /tmp (path without a trailing "/").
std::string Test_MakeTempFolder();
std::string Test_ReadFile(const std::string& path);
void Test_WriteFile(const std::string& path, const std::string& bytes);
bool Test_PathExists(const std::string& path);
// The names in a folder (without "." and ".."), sorted.
std::string Test_ListFolder(const std::string& folder);

// While it lives, a write that would make a file larger than `bytes` fails with
// EFBIG (root ignores permissions, so this is how tests make a write fail).
class Test_FileSizeLimit {
 public:
  explicit Test_FileSizeLimit(long bytes);
  ~Test_FileSizeLimit();

 private:
  unsigned long long saved_;
};

// While it lives, the folder takes no new entry, while its files can still be
// written: an immutable folder for root (whom permissions do not stop), else one
// without write permission. Active() is false when neither could be made.
class Test_ReadOnlyFolder {
 public:
  explicit Test_ReadOnlyFolder(const std::string& folder);
  ~Test_ReadOnlyFolder();
  bool Active() const { return how_ != 0; }

 private:
  std::string folder_;
  int how_ = 0;   // 1 immutable, 2 mode 0555
};

// While it lives, the calling thread meets file permissions as an ordinary user does:
// root's reach past them (reading a mode 0200 file, or another owner's 0600 one) is
// set aside. The program under test is single-threaded, so this is the whole program.
class Test_AsOrdinaryUser {
 public:
  Test_AsOrdinaryUser();
  ~Test_AsOrdinaryUser();

 private:
  unsigned saved_ = 0;
  bool changed_ = false;
};

// A FIFO at `path`, watched: a reader that opens it is let through with nothing
// to read, and noted. A program that would wait in open() for a writer so goes on,
// and the test can tell that it opened the FIFO at all.
class Test_FifoWatch {
 public:
  explicit Test_FifoWatch(const std::string& path);
  ~Test_FifoWatch();
  bool ReaderCame() const { return came_; }

 private:
  std::string path_;
  std::atomic<bool> stop_{false}, came_{false};
  std::thread watch_;
};
