// Whatever stands under a document's name that is no readable file of its kind
// (a FIFO, a folder, a device, an empty file) is refused with a message that names
// the file and why, from the command line as from the menu, and the open document
// stays as it was.
// No open ever waits: a FIFO without a writer would hold the program for good.

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "doc_test_env.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "frame/messages.h"
#include "support/when_shown.h"

namespace {

class UnreadableFileTest : public DocTest {
 protected:
  void TearDown() override {
    App_State = AppStateRecord{};
    Settings = SettingsRecord{};
    WPR_ResetProject();
    DocTest::TearDown();
  }
  // The message windows shown while `act` runs, each answered with OK.
  static std::vector<std::string> MessagesDuring(const std::function<void()>& act) {
    return Test_MessagesDuring(2, act);
  }
};

TEST_F(UnreadableFileTest, EachKindRefusesWhatItCannotReadAndKeepsTheDocument) {
  const std::string good = Path("good.wvt");
  Test_WriteFile(good, Test_ReadFile(Fixture("handmade.wvt")));
  ASSERT_EQ(WPR_Open_CVSet(1, 0, good), 1);
  const std::vector<std::string> values(CV_Values.begin(), CV_Values.end());
  WPR_CSVImportNotice = 0;

  struct Kind {
    const char* extension;
    std::function<int(const std::string&, bool fromMenu)> open;
  } kinds[] = {
      {"wvt", [](const std::string& p, bool menu) { return WPR_Open_CVSet(menu ? 0 : 1, 0, p); }},
      {"wpp", [](const std::string& p, bool menu) { return WPR_Open_SoundProject(menu ? 0 : 1, 0, p); }},
      {"wpr", [](const std::string& p, bool menu) { return WPR_Open_Project(menu ? 0 : 1, 0, p); }},
      {"csv", [](const std::string&, bool) { return WPR_CSV_ImportDialog(); }},
  };
  std::vector<std::unique_ptr<Test_FifoWatch>> fifos;
  for (const Kind& kind : kinds) {
    const std::string ext = kind.extension;
    fifos.push_back(std::make_unique<Test_FifoWatch>(Path("fifo." + ext)));
    ::mkdir(Path("folder." + ext).c_str(), 0755);
    ASSERT_EQ(::symlink("/dev/zero", Path("device." + ext).c_str()), 0);
    Test_WriteFile(Path("empty." + ext), "");
    const struct {
      const char* name;
      const char* reason;   // the text of why, shown below the file's path
    } unreadable[] = {{"fifo.", "T1701"}, {"folder.", "T1700"}, {"device.", "T1701"}, {"empty.", "T1703"}};
    for (const auto& u : unreadable) {
      const std::string name = u.name, reason = u.reason;
      for (const bool fromMenu : {false, true}) {
        if (ext == "csv" && !fromMenu) continue;   // an import has only its menu item
        const std::string path = Path(name + ext);
        const std::string what = path + (fromMenu ? " from the menu" : " from the command line");
        if (fromMenu) gui::test::QueueRequesterAnswer(0, path);
        int result = -1;
        EXPECT_EQ(MessagesDuring([&] { result = kind.open(path, fromMenu); }),
                  std::vector<std::string>{"T668\r" + path + "\r" + reason})
            << what;
        EXPECT_EQ(result, 0) << what;
        EXPECT_EQ(std::vector<std::string>(CV_Values.begin(), CV_Values.end()), values) << what;
        EXPECT_EQ(App_State.cvset_path, good) << what;
        EXPECT_EQ(App_State.cvset_open, 1) << what;
        EXPECT_EQ(gui::test::PendingRequesterAnswers(), 0) << what;
        gui::test::Reset();
        gui::ClearEvents();
      }
    }
  }
  for (const auto& fifo : fifos) EXPECT_FALSE(fifo->ReaderCame());
}

// The CSV import's requester starts in the folder last used for a document and, once a file is
// chosen, that folder is the one remembered, as the document requesters do.
TEST_F(UnreadableFileTest, CsvImportStartsAtTheFolderLastUsedAndRemembersIt) {
  WPR_CSVImportNotice = 0;
  const std::string before = Test_MakeTempFolder() + "/", chosen = Test_MakeTempFolder() + "/";
  Test_WriteFile(chosen + "leer.csv", "");
  Settings.file_path = before;
  gui::test::TypeInFileRequester(chosen + "leer.csv");
  MessagesDuring([] { EXPECT_EQ(WPR_CSV_ImportDialog(), 0); });   // an empty file is refused
  EXPECT_EQ(gui::test::FolderShownBeforeTyping() + "/", before);
  EXPECT_EQ(Settings.file_path, chosen);
}

}  // namespace
