#include <gtest/gtest.h>

#include <functional>

#include "base/app_state.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/commlog.h"
#include "support/temp_folder.h"

namespace {

struct CommLog : ::testing::Test {
  std::string folder;
  void SetUp() override {
    Station_TestReset();
    FakeClock::Install();
    folder = Test_MakeTempFolder() + "/";
    gui::OpenWindow(0, 0, 0, 800, 400, "main", gui::WindowSystemMenu);
    CommLog_On = 0;
    CommLog_Create(11097, 11098, 10, 200, 700, 150, 45, "wvt.log", folder, "WVT test");
  }
  void TearDown() override {
    CommLog_Close();
    gui::test::Reset();
    FakeClock::Remove();
  }
};

TEST_F(CommLog, ViewsKeep100LinesNewestOnTop) {
  for (int i = 1; i <= 101; i++) CommLog_Line(1, 2, "line " + std::to_string(i));
  EXPECT_EQ(gui::CountGadgetItems(11097), 100);
  EXPECT_EQ(gui::GetGadgetItemText(11097, 0, 1), "line 101");
  EXPECT_EQ(gui::GetGadgetItemText(11097, 99, 1), "line 2");
  EXPECT_EQ(gui::CountGadgetItems(11098), 0);
  EXPECT_EQ(CommLog_Rows[0].size(), 100u);
}

TEST_F(CommLog, ResultWordsGoToTheLineTheyBelongToAndToTheFile) {
  CommLog_Line(2, 2, "Read  CV=  1 ... ");
  FakeClock::now_ms += 1500;
  CommLog_Append(2, 2, "V=  3 (12ms) ");
  CommLog_Result(1, 0);
  CommLog_Line(1, 2, "VK40 ping ... ");
  CommLog_Result(0, 0);  // view 2's result: to view 2's line, on screen and in the file
  CommLog_Line(2, 2, "Write CV= 29 ... ");
  CommLog_Result(0, 1);
  CommLog_Line(1, 1, "headline");
  CommLog_Level = 1;
  CommLog_Line(1, 2, "dropped");
  EXPECT_EQ(gui::GetGadgetItemText(11098, 1, 1), "Read  CV=  1 ... V=  3 (12ms) ok error !");
  EXPECT_EQ(gui::GetGadgetItemText(11098, 0, 1), "Write CV= 29 ... user abort !");
  EXPECT_EQ(gui::GetGadgetItemText(11098, 0, 0), "   1.500");
  EXPECT_EQ(CommLogLed(2, 0), 0);
  EXPECT_EQ(gui::GetGadgetItemText(11097, 0, 1), "headline");
  CommLog_Close();
  std::string file = Test_ReadFile(folder + "wvt.log");
  std::vector<std::string> lines;
  for (size_t p = 0, e; (e = file.find("\r\n", p)) != std::string::npos; p = e + 2) lines.push_back(file.substr(p, e - p));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 10), "WVT test [");
  EXPECT_EQ(lines[1], "   0.000\tRead  CV=  1 ... V=  3 (12ms) ok error !");
  EXPECT_EQ(lines[2], "   1.500\tVK40 ping ... ");
  EXPECT_EQ(lines[3], "   1.500\tWrite CV= 29 ... user abort !");
  EXPECT_EQ(lines[4], "   1.500\theadline");
  EXPECT_EQ(lines[5].substr(0, 6), "End  [");
}

// A reader of the file (a user tailing it, a support mail) finds every line the
// moment it is opened, and its result words as soon as they are appended.
TEST_F(CommLog, EveryLineIsInTheFileAtOnce) {
  const struct {
    std::function<void()> step;
    std::string lastLine;
  } steps[] = {
      {[] { CommLog_Line(1, 2, "VK40 LAN open ... "); }, "   0.000\tVK40 LAN open ... "},
      {[] { CommLog_Append(1, 2, "ok"); }, "   0.000\tVK40 LAN open ... ok"},
      {[] { CommLog_Line(2, 2, "Read  CV=  8 ... "); }, "   0.000\tRead  CV=  8 ... "},
      {[] { CommLog_Append(2, 2, "V=145 (3ms) "); }, "   0.000\tRead  CV=  8 ... V=145 (3ms) "},
      {[] { CommLog_Result(1, 0); }, "   0.000\tRead  CV=  8 ... V=145 (3ms) ok"},
      {[] { CommLog_Line(1, 1, "VK40  ONLINE"); }, "   0.000\tVK40  ONLINE"},
  };
  size_t lines = 1;  // the title line
  for (const auto& s : steps) {
    const size_t before = lines;
    s.step();
    const std::string file = Test_ReadFile(folder + "wvt.log");
    std::vector<std::string> got;
    for (size_t p = 0, e; (e = file.find("\r\n", p)) != std::string::npos; p = e + 2) got.push_back(file.substr(p, e - p));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), s.lastLine);
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    lines = got.size();
    EXPECT_LE(lines, before + 1) << s.lastLine;
  }
  EXPECT_EQ(lines, 4u);
}

// A line of one view opened while the other view's line waits for its result (a refused
// key during a CV read) keeps its own words, and so does a refused input's line within the
// view whose line waits: the file reads line by line as the views do, whichever view writes or
// appends next.
TEST_F(CommLog, EachViewsWordsStayOnItsOwnFileLine) {
  CommLog_Line(2, 2, "Read  CV= 18 ... ");
  CommLog_Note(1, 1, "Not carried out, a transfer is running");
  CommLog_Line(1, 2, "Loco Adr=3 s=2 -> go");
  CommLog_Append(2, 2, "V=  3 (1201ms) ");
  CommLog_Note(1, 1, "Not carried out: F2");   // the drive's result still goes to the drive
  CommLog_Append(1, 2, " failed !");
  CommLog_Led(1, 0);
  CommLog_Result(1, 0);
  CommLog_Line(2, 2, "Read  CV= 19 ... ");
  CommLog_Append(1, 2, " again");
  CommLog_Result(0, 0);
  CommLog_Close();
  const std::string file = Test_ReadFile(folder + "wvt.log");
  std::vector<std::string> lines;
  // The lines between the title and the end, without their times.
  for (size_t p = 0, e; (e = file.find("\r\n", p)) != std::string::npos; p = e + 2)
    if (file.compare(p + 8, 1, "\t") == 0) lines.push_back(file.substr(p + 9, e - p - 9));
  EXPECT_EQ(lines, (std::vector<std::string>{"Read  CV= 18 ... V=  3 (1201ms) ok", "Not carried out, a transfer is running",
                                             "Loco Adr=3 s=2 -> go failed ! again", "Not carried out: F2",
                                             "Read  CV= 19 ...  error !"}));
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_EQ(gui::GetGadgetItemText(11098, 1, 1), "Read  CV= 18 ... V=  3 (1201ms) ok");
  EXPECT_EQ(gui::GetGadgetItemText(11097, 1, 1), "Loco Adr=3 s=2 -> go failed ! again");
  EXPECT_EQ(gui::GetGadgetItemText(11097, 0, 1), "Not carried out: F2");
  EXPECT_EQ(CommLogLed(1, 1), 0);
  EXPECT_EQ(CommLogLed(1, 0), -1);
}

TEST_F(CommLog, ViewerInstanceLeavesTheFileAlone) {
  CommLog_Close();
  Test_WriteFile(folder + "wvt.log", "first instance\r\n");
  App_State.viewer = 1;
  CommLog_Create(11097, 11098, 10, 200, 700, 150, 45, "wvt.log", folder, "WVT viewer");
  CommLog_Line(1, 2, "x");
  CommLog_Close();
  App_State.viewer = 0;
  EXPECT_EQ(Test_ReadFile(folder + "wvt.log"), "first instance\r\n");
}

}  // namespace
