#include "support/test_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "support/test_paths.h"

namespace {

// The screen file the program named; "" when it named none. Filled before main runs.
std::string& NamedScreenFile() {
  static std::string file;
  return file;
}

// After each test that failed: the screen the test ran on was not its program's.
class OtherScreenNote : public testing::EmptyTestEventListener {
 public:
  OtherScreenNote(std::string given, std::string expected) : given_(std::move(given)), expected_(std::move(expected)) {}
  void OnTestEnd(const testing::TestInfo& test) override {
    if (!test.result()->Failed()) return;
    std::printf(
        "Note: %s ran with QT_QPA_PLATFORM=%s; the tests of this program expect %s "
        "(unset QT_QPA_PLATFORM or set it to \"offscreen\" to get it).\n",
        test.name(), given_.c_str(), expected_.c_str());
  }

 private:
  std::string given_, expected_;
};

}  // namespace

TestScreen::TestScreen(const char* file) { NamedScreenFile() = file; }

void Test_SetUpRun() {
  // Tests write their pictures and find the program's data files in the build folder.
  if (::chdir(Test_BuildDir().c_str()) != 0) std::perror(("cannot change into " + Test_BuildDir()).c_str());
  const std::string file = NamedScreenFile();
  const std::string expected =
      file.empty() ? "offscreen" : "offscreen:configfile=" + Test_FixturesDir() + "/screen/" + file;
  const char* given = std::getenv("QT_QPA_PLATFORM");
  if (!given || std::string(given).empty() || std::string(given) == "offscreen") {
    ::setenv("QT_QPA_PLATFORM", expected.c_str(), 1);
  } else if (!file.empty() && given != expected) {
    testing::UnitTest::GetInstance()->listeners().Append(new OtherScreenNote(given, expected));
  }
}
