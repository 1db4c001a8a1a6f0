// The recent-file lists of the three open commands: only a document that was
// loaded joins its list; a refused file or a cancelled set choice leaves the
// list (and the folder the next requester starts in) as it was.

#include <string>
#include <vector>

#include "base/settings.h"
#include "doc_test_env.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "documents/wpp_bytes.h"
#include "frame/messages.h"
#include "wpr_fixture.h"

namespace {

constexpr int kSetWindow = 11, kSetList = 12580, kSetOk = 12897, kSetCancel = 12898;

class OpenRecentTest : public DocTest {
 protected:
  void TearDown() override {
    // The documents opened here must not show in later tests' reports.
    App_State = AppStateRecord{};
    Settings = SettingsRecord{};
    WPR_ResetProject();
    DocTest::TearDown();
  }
};

std::vector<std::string> List(const std::string (&list)[10]) { return {list, list + 10}; }

TEST_F(OpenRecentTest, OnlyALoadedDocumentJoinsTheRecentList) {
  const std::string wvt = Test_ReadFile(Fixture("handmade.wvt"));
  struct Case {
    const char* name;
    int (*open)(int, int, const std::string&);
    std::string (&list)[10];
    std::string file, bytes;
    enum { Refused, Cancelled, Loaded } how;
  } cases[] = {
      {"WVT cut short", WPR_Open_CVSet, Settings.lastfile_WVT, "cut.wvt", wvt.substr(0, wvt.find("[/Config]")),
       Case::Refused},
      {"WPP not a sound project", WPR_Open_SoundProject, Settings.lastfile_WPP, "text.wpp", "no sound project",
       Case::Refused},
      {"WPR empty", WPR_Open_Project, Settings.lastfile_WPR, "empty.wpr", "", Case::Refused},
      {"WPR set dialog Cancel", WPR_Open_Project, Settings.lastfile_WPR, "cancel.wpr", WprFixture().Bytes(),
       Case::Cancelled},
      {"WVT", WPR_Open_CVSet, Settings.lastfile_WVT, "good.wvt", wvt, Case::Loaded},
      {"WPR", WPR_Open_Project, Settings.lastfile_WPR, "good.wpr", WprFixture().Bytes(), Case::Loaded},
      {"WPP", WPR_Open_SoundProject, Settings.lastfile_WPP, "good.wpp", WppFixture().bytes, Case::Loaded},
  };
  for (auto& c : cases) {
    for (int i = 0; i < 10; ++i) c.list[i] = "/frueher/" + std::to_string(i) + ".x";
    Settings.file_path = "/frueher/";
    const std::string path = Path(c.file);
    Test_WriteFile(path, c.bytes);
    const std::vector<std::string> before = List(c.list);
    // The set dialog's answer first, then the failure message, should one come.
    if (c.how == Case::Cancelled) {
      gui::test::ClickWhenShown(kSetCancel);
    } else if (c.how == Case::Loaded && c.open == WPR_Open_Project) {
      gui::test::StepWhenShown(kSetWindow, [] { return gui::test::ClickListLine(kSetList, 1); });
      gui::test::ClickWhenShown(kSetOk);
    }
    std::string shown;
    gui::test::StepWhenShown(kMessageWindow, [&shown] {
      shown = gui::GetGadgetText(kMessageText);
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);

    EXPECT_EQ(c.open(1, 0, path), c.how == Case::Loaded ? 1 : 0) << c.name;
    EXPECT_EQ(shown, c.how == Case::Refused ? "T668\r" + path + "\rT1703" : "") << c.name;
    if (c.how == Case::Loaded) {
      EXPECT_EQ(c.list[0], path) << c.name;
      EXPECT_EQ(std::vector<std::string>(c.list + 1, c.list + 10),
                std::vector<std::string>(before.begin(), before.end() - 1))
          << c.name;
      EXPECT_EQ(Settings.file_path, folder_ + "/") << c.name;
    } else {
      EXPECT_EQ(List(c.list), before) << c.name;
      EXPECT_EQ(Settings.file_path, "/frueher/") << c.name;
    }
    gui::test::Reset();   // each case starts without the windows of the one before
    gui::ClearEvents();
  }
}

}  // namespace
