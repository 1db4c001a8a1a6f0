#pragma once
// The debug log written to a scratch folder while the object lives, so a test
// can read what the program logged.

#include <string>

struct Test_DebugLog {
  std::string path;
  Test_DebugLog();
  ~Test_DebugLog();
  std::string Text() const;
};
