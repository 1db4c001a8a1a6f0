/*
 * Writes a shell script named xdg-open into a scratch folder and puts that folder first on PATH,
 * so any xdg-open the program runs appends its first argument as one line to opened.txt. Opened()
 * reads that file back, polling until enough lines are there. The destructor sets PATH back to
 * what the constructor saved.
 */
#include "support/fake_browser.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/temp_folder.h"

FakeBrowser::FakeBrowser() {
  folder_ = Test_MakeTempFolder();
  record_ = folder_ + "/opened.txt";
  const std::string script = folder_ + "/xdg-open";
  Test_WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record_ + "'\n");
  ::chmod(script.c_str(), 0755);
  const char* path = std::getenv("PATH");
  // An unset PATH is saved as empty, so the destructor then leaves PATH set to an empty string.
  savedPath_ = path ? path : "";
  ::setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
}

FakeBrowser::~FakeBrowser() { ::setenv("PATH", savedPath_.c_str(), 1); }

std::vector<std::string> FakeBrowser::Opened(size_t atLeast, int timeoutMs) const {
  std::vector<std::string> lines;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    lines.clear();
    const std::string text = Test_ReadFile(record_);
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 1;
    }
    // Returns once the count is reached or the deadline passes; with atLeast 0 the first read
    // returns at once. A last line without its newline still counts.
    if (lines.size() >= atLeast || std::chrono::steady_clock::now() >= until) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
