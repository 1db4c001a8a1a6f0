#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "base/log.h"
#include "support/temp_folder.h"
#include "support/text_match.h"

namespace {

std::vector<std::string> FileLines(const std::string& path) {
  const std::string text = Test_ReadFile(path);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

constexpr const char* kDate = R"( \[\d{4}\.\d\d\.\d\d \(\d\d:\d\d:\d\d\)\])";
constexpr const char* kPrefix = R"( *\d+\.\d{3}: )";

class DebugLog : public ::testing::Test {
 protected:
  void SetUp() override {
    Log_ResetState();
    path_ = Test_MakeTempFolder() + "/wvtdebug.log";
  }
  void TearDown() override { Log_ResetState(); }
  std::string path_;
};

TEST_F(DebugLog, NothingHappensBeforeOpen) {
  Log_Add("x");
  Log_Line("y");
  Log_Close();
  EXPECT_FALSE(Log_IsOpen());
  EXPECT_EQ(Log_ElapsedPrefix(), "");
}

TEST_F(DebugLog, LineLayout) {
  Test_WriteFile(path_, "an older log\r\n");
  Log_Open("", path_);
  Log_Line("");  // prefix off: an empty line
  Log_SetElapsed(1);
  Log_Add("abc");
  Log_Line("def");
  Log_Line("");
  Log_Line("Größe");  // the file is in the OEM code page
  Log_Close();

  const auto lines = FileLines(path_);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(Test_Matches(lines[0], kDate)) << lines[0];
  EXPECT_EQ(lines[1], "Log-File: " + path_);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3].size(), 10u + 6u);
  EXPECT_TRUE(Test_Matches(lines[3], R"( *\d+\.\d{3}: abcdef)")) << lines[3];
  EXPECT_TRUE(Test_Matches(lines[4], kPrefix)) << lines[4];
  EXPECT_EQ(lines[4].size(), 10u);
  EXPECT_EQ(lines[5].substr(10), "Gr\x94\xE1" "e");
  EXPECT_EQ(lines[6].substr(10, 3), "End") << lines[6];
  EXPECT_TRUE(Test_Matches(lines[6].substr(13), kDate)) << lines[6];
}

TEST_F(DebugLog, TitleAndLinesAfterClose) {
  Log_Open("WVT", path_);
  Log_Line("one");
  Log_Close();
  EXPECT_TRUE(Log_IsOpen());  // the flag stays set
  Log_Line("lost");           // reopens the file for appending
  Log_Line("two");

  const auto lines = FileLines(path_);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(Test_Matches(lines[0].substr(3), kDate)) << lines[0];
  EXPECT_EQ(lines[0].substr(0, 3), "WVT");
  EXPECT_EQ(lines[2], "one");
  EXPECT_EQ(lines[3].substr(0, 3), "End");
  EXPECT_EQ(lines[4], "two");
}

TEST_F(DebugLog, EveryLineIsInTheFileAtOnceAndSurvivesAnAbruptEnd) {
  Log_Open("WVT", path_);
  for (const char* text : {"one", "two", "three"}) {
    Log_Line(text);
    const auto lines = FileLines(path_);  // read while the log stays open
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), text);
  }
  // A program that dies after a line (no exit handlers, no flush) still has it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log_Line("last words");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const auto lines = FileLines(path_);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "three");
  EXPECT_EQ(lines[5], "last words");
}

}  // namespace
