// File requesters opened right after a question (see desktop_fixture.h): the user answers and
// types the file name at once, without clicking into the requester first, and it takes the
// name whole.
#include "desktop_fixture.h"

namespace {

class DesktopRequester : public Desktop {
 protected:
  void SetUp() override {
    Desktop::SetUp();
    if (IsSkipped()) return;
    ::mkdir((folder + "/csv").c_str(), 0755);
    Test_WriteFile(folder + "/csv/a.csv", "1;77\r\n");
    Test_WriteFile(folder + "/csv/b.csv", "1;88\r\n");
  }

  // Files > Import CVs from CSV (the fourth item from the menu's end: Up from no item is the last).
  void OpenCsvImport() {
    OpenFirstMenu();
    Keys("Up Up Up Up Return");
  }

  // Answers the box `dialog` (`how`: a click at (x, y) of it, else the keys named) and types
  // `name` and Return as soon as the box is gone, while the requester is still being built.
  void AnswerAndType(const std::string& dialog, const std::string& how, int x, int y, const std::string& name) {
    const std::string answer = how == "click" ? "mousemove --window " + dialog + " " + std::to_string(x) + " " +
                                                    std::to_string(y) + " click 1"
                                              : "key " + how;
    X("xdotool " + answer);
    Gone(dialog);
    X("xdotool type '" + name + "'");
    X("xdotool key Return");
  }

  // The question the CSV import asks first, answered as `how` says, then the name typed.
  void ImportAfterTheQuestion(const std::string& how, const std::string& name) {
    OpenCsvImport();
    const std::string question = WaitDialog("Vantor");
    ASSERT_FALSE(question.empty()) << how << ": the import's question did not show";
    const std::vector<int> r = ScreenRect(question);
    ASSERT_EQ(r.size(), 4u);
    AnswerAndType(question, how, r[2] / 2 - 60, r[3] - 30, name);   // "Yes": the first of two buttons
    ASSERT_TRUE(Settled()) << how << ": the import did not take the typed name";
  }

  // Once the program stands with no dialog for a second (not a requester left open with the
  // name cut short, nor a message about the file), what it did is done.
  bool Settled() {
    auto calm = std::chrono::steady_clock::now();
    const bool settled = WaitFor([&] {
      const auto now = std::chrono::steady_clock::now();
      if (!DialogOf(main, "").empty()) calm = now;
      return now - calm > 1s;
    }, 20s);
    if (!settled) Screenshot("desktop_requester_unsettled.png");
    return settled;
  }

  // Files > WVT open asks about the imported values first: Save, then the name typed at once.
  // The CV set saved under it, "" when none was.
  std::string SaveAfterTheQuestion(const std::string& name) {
    OpenFirstMenu();
    Keys("Down Return");
    const std::string unsaved = WaitDialog("Vantor");
    if (unsaved.empty()) return "the unsaved-changes question did not show";
    AnswerAndType(unsaved, "click", 302 + 50, 174 + 10, name);
    std::string saved;
    WaitFor([&] { return (saved = Test_ReadFile(name)).find("CV=1:") != std::string::npos; }, 20s);
    if (saved.empty()) Screenshot("desktop_requester_not_saved.png");
    return saved;
  }
};

// The question answered with a click on Yes, with Return and with Space: the requester takes
// the whole name typed right after it; so does the save requester after the unsaved-changes
// question, and the set it saves holds what was imported.
TEST_F(DesktopRequester, NamesTypedRightAfterAQuestionGoIntoTheRequester) {
  int round = 0;
  for (const char* how : {"click", "Return", "space"}) {
    SCOPED_TRACE(how);
    if (round++ > 0) {
      Stop(wvt);   // the import asks its question once a run
      StartProgram();
    }
    ImportAfterTheQuestion(how, folder + "/csv/a.csv");
    const std::string out = folder + "/" + how + ".wvt";
    EXPECT_NE(SaveAfterTheQuestion(out).find("CV=1:77\r\n"), std::string::npos) << Test_ReadFile(out);
  }
}

// Return held on the menu item that opens the CSV export: the key repeats while the export's
// requester opens with the last export's name filled in, and none of its repeats (nor its
// release) reaches the requester: it waits for the user, and the file is not replaced.
TEST_F(DesktopRequester, AReturnHeldFromBeforeTheRequesterDoesNotAcceptIt) {
  const std::string out = folder + "/out.csv";
  // Files > Export CSV (the fifth item from the menu's end).
  const auto exportItem = [this] {
    OpenFirstMenu();
    Keys("Up Up Up Up Up");
  };
  exportItem();
  Keys("Return");
  ASSERT_FALSE(WaitDialog("").empty()) << "the export's requester did not show";
  X("xdotool type '" + out + "'");
  X("xdotool key Return");
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(WaitFor([&] { return !Test_ReadFile(out).empty(); }, 5s)) << "the first export wrote nothing";
  Test_WriteFile(out, "kept");

  exportItem();
  X("xdotool keydown Return sleep 1.5 keyup Return");
  // The requester waits for the user once the key is let go.
  std::string requester;
  const bool shown = WaitFor([&] { return !(requester = DialogOf(main, "")).empty(); }, 10s);
  std::this_thread::sleep_for(1s);   // time for a repeat to act, had it come through
  Screenshot("desktop_requester_return_held.png");
  EXPECT_TRUE(shown && Viewable(requester)) << "the requester was answered by the held Return";
  EXPECT_EQ(Test_ReadFile(out), "kept") << "the export replaced the file";
  X("xdotool key Escape");
}

class DesktopRequesterEnglish : public DesktopRequester {
 protected:
  DesktopRequesterEnglish() { language = 1; }
};

// In English: the second import starts in the folder of the first, so the bare name typed at
// once is the file there.
TEST_F(DesktopRequesterEnglish, CsvImportStartsInTheFolderLastUsed) {
  ImportAfterTheQuestion("Return", folder + "/csv/a.csv");
  OpenCsvImport();
  X("xdotool type b.csv");
  X("xdotool key Return");
  ASSERT_TRUE(Settled()) << "the second import did not take the bare name";
  const std::string out = folder + "/out.wvt";
  EXPECT_NE(SaveAfterTheQuestion(out).find("CV=1:88\r\n"), std::string::npos) << Test_ReadFile(out);
}

}  // namespace
