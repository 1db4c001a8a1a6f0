#pragma once
// A fake desktop handler: an "xdg-open" first on PATH that appends each address
// it is given as one line to a file, so tests see what a browser would open.

#include <string>
#include <vector>

class FakeBrowser {
 public:
  FakeBrowser();
  ~FakeBrowser();
  // The addresses opened so far (waits up to timeoutMs for at least `atLeast`).
  std::vector<std::string> Opened(size_t atLeast = 0, int timeoutMs = 2000) const;

 private:
  std::string folder_, record_, savedPath_;
};
