#pragma once
// Scratch folders and file helpers for tests.

#include <string>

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
