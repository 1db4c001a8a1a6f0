// The file requesters as a user meets them: Qt's own dialogs, sized for their columns and
// written in the program's language, starting in a folder the user knows, and taking a
// name typed as it stands.
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>

#include "gui_fixture.h"
#include "support/temp_folder.h"

namespace {

class FileRequesterTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    folder = Test_MakeTempFolder();
    ::mkdir((folder + "/sub").c_str(), 0755);
    Test_WriteFile(folder + "/sub/y.txt", "y");
    Test_WriteFile(folder + "/" + kQuoted, std::string(1234, 'x'));
    // 5 March 2024, 14:07 local time.
    std::tm when{};
    when.tm_year = 124;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_isdst = -1;
    const utimbuf times{std::mktime(&when), std::mktime(&when)};
    ::utime((folder + "/" + kQuoted).c_str(), &times);
    const char* home = std::getenv("HOME");
    savedHome = home ? home : "";
    ::setenv("HOME", (folder + "/sub").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("HOME", savedHome.c_str(), 1);
    gui::LoadToolkitTranslations("en");
    gui::SetFileTypeWords({});
    GuiTest::TearDown();
  }
  static constexpr const char* kQuoted = "Lok \"q\" x.wvt";
  std::string folder, savedHome;
};

// The list shows every column whole, its sizes, types and dates in the program's language.
TEST_F(FileRequesterTest, TheListShowsItsColumnsInTheProgramsLanguage) {
  const struct {
    const char* language;
    gui::FileTypeWords words;
    const char* row;
  } cases[] = {
      {"de", {"Ordner", "Datei", "%1-Datei"}, "Lok \"q\" x.wvt | 1,21 KiB | WVT-Datei | 05.03.24 14:07"},
      {"en", {"Folder", "File", "%1 file"}, "Lok \"q\" x.wvt | 1.21 KiB | WVT file | 3/5/24 2:07 PM"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(gui::LoadToolkitTranslations(c.language));
    gui::SetFileTypeWords(c.words);
    std::string row, cut, sub;
    gui::test::TypeInFileRequester(".", [&] {
      row = gui::test::FileRequesterRow(kQuoted);
      sub = gui::test::FileRequesterRow("sub");
      cut = gui::test::FileRequesterColumnsCut();
      EXPECT_TRUE(gui::test::GrabFileRequester(std::string(WVT_PICTURE_DIR) + "/layout_file_requester_" +
                                               c.language + ".png"));
    });
    EXPECT_EQ(gui::OpenFileRequester("Open", folder + "/", "WVT (*.wvt)|*.wvt"), "");
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(sub, "sub |  | " + c.words.folder + " | " + sub.substr(sub.rfind(" | ") + 3));
    EXPECT_EQ(cut, "") << c.language;
  }
}

// A name typed is taken as it stands, quotes and all, in the folder the requester shows,
// when opening as when saving. A requester given no folder starts in the user's home,
// and a bare name is saved there, never in the program's working folder.
TEST_F(FileRequesterTest, ANameTypedIsTakenAsItStandsInTheFolderShown) {
  gui::test::TypeInFileRequester(kQuoted);
  EXPECT_EQ(gui::OpenFileRequester("Open", folder + "/", "WVT (*.wvt)|*.wvt"), folder + "/" + kQuoted);
  for (const char* start : {"", "alt.wvt", "/gone/alt.wvt"}) {
    gui::test::TypeInFileRequester("neu");
    EXPECT_EQ(gui::SaveFileRequester("Save", start, "WVT (*.wvt)|*.wvt"), folder + "/sub/neu") << start;
    EXPECT_EQ(gui::test::FolderShownBeforeTyping(), folder + "/sub") << start;
  }
  gui::test::TypeInFileRequester("x.wvt");
  EXPECT_EQ(gui::OpenFileRequester("Open", "", "WVT (*.wvt)|*.wvt"), "");
  EXPECT_EQ(gui::test::FolderShownBeforeTyping(), folder + "/sub");
}

// A folder typed is entered; no completion list is left standing over the file types.
TEST_F(FileRequesterTest, AFolderTypedIsEnteredWithoutACompletionListLeft) {
  std::string shown;
  bool completion = true;
  gui::test::TypeInFileRequester(folder + "/sub", [&] {
    shown = gui::test::FileRequesterFolder();
    completion = gui::test::FileRequesterCompletionShown();
    EXPECT_TRUE(gui::test::GrabFileRequester(std::string(WVT_PICTURE_DIR) + "/layout_file_requester_folder.png"));
  });
  EXPECT_EQ(gui::OpenFileRequester("Open", folder + "/", "WVT (*.wvt)|*.wvt"), "");
  EXPECT_EQ(shown, folder + "/sub");
  EXPECT_FALSE(completion);
}

// "~" is the user's home. A name under which a folder or a FIFO stands, or a file the save
// would refuse, is named as such before any question (no question whether to replace it),
// and the requester stays for another name.
TEST_F(FileRequesterTest, HomeIsTildeAndAFolderOrFifoIsNamedBeforeAnyQuestion) {
  gui::test::TypeInFileRequester("~/neu.wvt");
  EXPECT_EQ(gui::SaveFileRequester("Save", folder + "/", "WVT (*.wvt)|*.wvt"), folder + "/sub/neu.wvt");
  std::string shown;
  gui::test::TypeInFileRequester("~", [&] { shown = gui::test::FileRequesterFolder(); });
  EXPECT_EQ(gui::OpenFileRequester("Open", folder + "/", "WVT (*.wvt)|*.wvt"), "");
  EXPECT_EQ(shown, folder + "/sub");

  ::mkdir((folder + "/ordner.wvt").c_str(), 0755);
  ASSERT_EQ(::mkfifo((folder + "/pipe.wvt").c_str(), 0644), 0);
  gui::SetFileTypeWords({"", "", "", "FOLDER", "NO FILE"});
  Test_WriteFile(folder + "/locked.wvt", "");
  const gui::SaveNaming naming{[](const std::string& n) { return n.size() > 4 && n.substr(n.size() - 4) == ".wvt" ? n : n + ".wvt"; },
                               "REPLACE?",
                               [](const std::string& n) { return n.find("/locked.") != std::string::npos ? "LOCKED" : ""; }};
  const struct {
    const char* typed;
    bool save;
    std::string said;
  } cases[] = {
      {"ordner", true, folder + "/ordner.wvt\nFOLDER"},
      {"pipe", true, folder + "/pipe.wvt\nNO FILE"},
      {"pipe.wvt", false, folder + "/pipe.wvt\nNO FILE"},
      {"locked", true, folder + "/locked.wvt\nLOCKED"},
  };
  for (const auto& c : cases) {
    gui::test::TypeInFileRequester(c.typed);
    const std::string chosen = c.save ? gui::SaveFileRequester("Save", folder + "/", "WVT (*.wvt)|*.wvt", 0, naming)
                                      : gui::OpenFileRequester("Open", folder + "/", "WVT (*.wvt)|*.wvt");
    EXPECT_EQ(chosen, "") << c.typed;
    // The last box the requester showed names the folder or the FIFO (a replace question
    // would have come first and been answered No).
    EXPECT_EQ(gui::test::LastRequesterText(), c.said) << c.typed;
  }
}

}  // namespace

namespace {

// The box that names a folder under the name typed is as wide as its title needs (a title bar
// elides what does not fit), though its own text is short.
TEST_F(FileRequesterTest, TheBoxNamingAFolderShowsItsWholeTitle) {
  ::mkdir((folder + "/ordner.wvt").c_str(), 0755);
  gui::SetFileTypeWords({"", "", "", "a folder stands in its place", ""});
  const gui::SaveNaming naming{[](const std::string& n) { return n + ".wvt"; }, "REPLACE?", nullptr};
  int width = 0, needed = 0;
  gui::test::OpenRequesters(true);
  gui::test::StepWhenRequesterShown([] { return gui::test::TypeAndReturnInRequester("ordner"); });
  gui::test::StepWhenRequesterShown([&] {
    if (!gui::test::RequesterBoxShown()) return false;
    width = gui::test::RequesterBoxWidth();
    needed = gui::test::RequesterBoxTitleWidth();
    EXPECT_TRUE(gui::test::GrabRequesterBox(std::string(WVT_PICTURE_DIR) + "/requester_folder_box.png"));
    return gui::test::PressKeyInRequesterBox(gui::KeyEscape);
  });
  gui::test::StepWhenRequesterShown(
      [] { return !gui::test::RequesterBoxShown() && gui::test::PressKeyInRequester(gui::KeyEscape); });
  EXPECT_EQ(gui::SaveFileRequester("Save the CV set under another name", folder + "/", "WVT (*.wvt)|*.wvt", 0, naming),
            "");
  gui::test::ClearSteps();
  gui::test::OpenRequesters(false);
  EXPECT_GT(needed, 0);
  EXPECT_GE(width, needed + 100);
}

}  // namespace
