#pragma once
// A file that grows line by line, each line on disk as soon as it is written: one
// write() per line straight to the system, nothing held back in the process, so a
// crash of the program loses no line already written.

#include <string>

class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(AppendFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  AppendFile& operator=(AppendFile&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~AppendFile() { Close(); }

  // Opens for appending (created if missing); `truncate` empties it first.
  bool Open(const std::string& path, bool truncate);
  // Appends the bytes in one call (more only when the system takes part of them).
  bool Write(const std::string& bytes);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
