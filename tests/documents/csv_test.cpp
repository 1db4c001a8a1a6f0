// CSV export and import of the CV table.

#include "frame/messages.h"
#include "documents/documents.h"
#include "doc_test_env.h"

namespace {

constexpr int kHelperWindow = 99;   // a hidden window whose timer acts as the user

class CsvTest : public DocTest {};

TEST_F(CsvTest, ExportBeginsWithHeaderAndFillsEmptyCVs) {
  CV_Values[1] = "3";
  CV_Values[2] = "";
  CV_Set_Reference();
  const std::string path = Path("cvs.csv");
  WPR_Export_CSV(path);
  const std::string text = Test_ReadFile(path);
  const std::string head = "WVT CSV Export ";
  ASSERT_EQ(text.compare(0, head.size(), head), 0);
  // "2023.03.31 (14:05:09)" and CR LF.
  const size_t firstEnd = text.find("\r\n");
  EXPECT_EQ(firstEnd, head.size() + 21);
  EXPECT_EQ(text.substr(firstEnd, 24), "\r\nCV;Value\r\n1;3;\r\n2;0;\r\n");
  EXPECT_EQ(text.substr(text.size() - 11), "\r\n1024;0;\r\n");
  EXPECT_EQ(CV_Values[2], "");   // written as 0, still empty in the set: an export is no edit
  EXPECT_EQ(CV_Values[2], CV_RefValues[2]);

  // A file that cannot be created leaves the table as it was, and the user is told
  // which file failed (read while the message waits, then answered with OK).
  const std::string failing = Path("no-such-folder/cvs.csv");
  std::string shown;
  gui::OpenWindow(kHelperWindow, 0, 0, 10, 10, "", gui::WindowInvisible);
  gui::AddWindowTimer(kHelperWindow, 1, 20);
  gui::BindEvent(gui::EventKind::Timer, kHelperWindow, [&shown](const gui::Event&) {
    if (!shown.empty() || !gui::IsWindow(kMessageWindow)) return;
    shown = gui::GetGadgetText(kMessageText);
    gui::test::Click(kMessageButton1);
  });
  WPR_Export_CSV(failing);
  gui::UnbindEvent(gui::EventKind::Timer, kHelperWindow);
  EXPECT_EQ(shown, "T1960\r" + failing + "\rT1568");   // the reason: no such folder
  EXPECT_EQ(CV_Values[2], "");
}

TEST_F(CsvTest, ImportTakesOnlyWellFormedLines) {
  const std::string path = Path("in.csv");
  Test_WriteFile(path,
                 "WVT CSV Export 2023.03.31 (14:05:09)\r\nCV;Value\r\n"
                 "1025;3\r\n5;256\r\n5; 7\r\n-5;7\r\n0;5\r\n5;007\r\n6;12;Name\r\n;4\r\n7\r\n8;9x\r\n"
                 "\r\n9;1\r\n");
  const std::vector<std::string> before = CV_Values;
  CV_Values[9] = "44";
  ASSERT_EQ(WPR_Import_CSV(path), 1);
  EXPECT_EQ(CV_Values[5], "7");
  EXPECT_EQ(CV_Values[6], "12");
  EXPECT_EQ(CV_Values[9], "44");   // after the blank line
  for (int cv : {1, 2, 3, 4, 7, 8, 1024}) EXPECT_EQ(CV_Values[cv], before[cv]) << cv;
  EXPECT_EQ(CV_Values[0], "");
  EXPECT_EQ(WPR_Import_CSV(Path("missing.csv")), 0);
  EXPECT_EQ(WPR_Import_CSV(""), 0);
}

}  // namespace
