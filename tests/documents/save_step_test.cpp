// The save step: its decision table, the matrix of the unsaved-changes dialog
// and a failed write that keeps the old file and stops Exit.

#include <sys/stat.h>
#include <unistd.h>

#include "support/test_paths.h"

#include <functional>
#include "frame/messages.h"
#include "base/tools.h"
#include "frame/fonts.h"
#include "frame/messages.h"
#include "base/tools.h"
#include "documents/documents.h"
#include "documents/file_types.h"
#include "documents/save_step.h"
#include "documents/unsaved_dialog.h"
#include "doc_test_env.h"
#include "documents/project_file.h"

namespace {

DocChangeFlags Flags(const char* which) {
  DocChangeFlags f;
  for (const char* p = which; *p; ++p) {
    switch (*p) {
      case 'c': f.cvs = 1; break;
      case 'b': f.bank2 = 1; break;
      case 'o': f.outputs = 1; break;
      case 'k': f.keys = 1; break;
      case 'd': f.description = 1; break;
      case 'p': f.picture = 1; break;
      case 's': f.samples = 1; break;
    }
  }
  return f;
}

TEST(SaveStepPlan, DecisionTable) {
  // docs: W CV set, R project, P sound project; files: r/p = that file is writable.
  struct Case {
    const char* what;
    int explicitSave, askName, toCVSet;
    const char* docs;
    const char* changed;
    int info;
    // expected: go on at once, ask document (0/1/2), skip question, save W R P, ask name
    int goOn, askDoc, skip, saveW, saveR, saveP, askNameAfter;
  } cases[] = {
      {"nothing open, nothing changed", 0, 0, 0, "", "", 0, 1, 0, 0, 0, 0, 0, 0},
      {"nothing open, CVs edited: ask", 0, 0, 0, "", "c", 0, 0, 0, 0, 0, 0, 0, 0},
      {"nothing open, save as", 1, 1, 1, "", "c", 0, 0, 0, 1, 0, 0, 0, 1},
      {"CV set only, explicit save", 1, 0, 1, "W", "c", 0, 0, 0, 1, 1, 0, 0, 0},
      {"CV set only, exit with changes", 0, 0, 0, "W", "c", 0, 0, 0, 0, 1, 0, 0, 0},
      {"CV set only, exit unchanged", 0, 0, 0, "W", "", 0, 1, 0, 0, 0, 0, 0, 0},
      {"CV set only, explicit unchanged", 1, 0, 1, "W", "", 0, 0, 0, 1, 1, 0, 0, 0},
      {"project, key names on exit", 0, 0, 0, "Rr", "k", 0, 0, 0, 0, 0, 1, 0, 0},
      {"project, explicit, CVs only", 1, 0, 0, "Rr", "c", 0, 0, 0, 1, 0, 1, 0, 0},
      {"project, explicit, bank 2", 1, 0, 0, "Rr", "b", 0, 0, 0, 0, 0, 1, 0, 0},
      {"project with info, description", 0, 0, 0, "Rr", "d", 1, 0, 0, 1, 0, 1, 0, 0},
      {"project save as", 1, 1, 0, "Rr", "c", 0, 0, 1, 1, 0, 1, 0, 1},
      {"write-protected project", 1, 0, 0, "R", "c", 0, 0, 1, 1, 0, 1, 0, 1},
      {"CV set save over a project", 1, 0, 1, "Rr", "k", 0, 0, 0, 1, 1, 1, 0, 0},
      {"project and CV set, exit", 0, 0, 0, "WRr", "b", 0, 0, 0, 0, 1, 1, 0, 0},
      {"sound project, explicit, outputs", 1, 0, 0, "Pp", "o", 0, 0, 0, 0, 0, 0, 1, 0},
      {"sound project, explicit, keys", 1, 0, 0, "Pp", "k", 0, 0, 0, 1, 0, 0, 1, 0},
      {"sound project save as", 1, 1, 0, "Pp", "c", 0, 0, 2, 1, 0, 0, 1, 1},
      {"sound project, description: no exception", 0, 0, 0, "Pp", "d", 1, 0, 0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SaveStepInput in;
    in.explicitSave = c.explicitSave;
    in.askName = c.askName;
    in.toCVSet = c.toCVSet;
    const std::string docs = c.docs;
    in.cvsetOpen = docs.find('W') != std::string::npos;
    in.projectOpen = docs.find('R') != std::string::npos;
    in.soundOpen = docs.find('P') != std::string::npos;
    in.projectFileOk = docs.find('r') != std::string::npos;
    in.soundFileOk = docs.find('p') != std::string::npos;
    in.hasProjectInfo = c.info;
    in.changed = Flags(c.changed);
    const SaveStepPlan p = SaveStep_Plan(in);
    EXPECT_EQ(p.goOnAtOnce, c.goOn) << c.what;
    if (c.goOn) continue;
    EXPECT_EQ(p.askDocument, c.askDoc) << c.what;
    EXPECT_EQ(p.skipQuestion, c.skip) << c.what;
    EXPECT_EQ(p.saveCVSet, c.saveW) << c.what;
    EXPECT_EQ(p.saveProject, c.saveR) << c.what;
    EXPECT_EQ(p.saveSound, c.saveP) << c.what;
    EXPECT_EQ(p.askName, c.askNameAfter) << c.what;
  }
  // The CV set's requester after the question.
  EXPECT_EQ(SaveStep_NeedCVSetRequester(0, 0, 0, 0, 0), 1);   // nothing open
  EXPECT_EQ(SaveStep_NeedCVSetRequester(1, 1, 0, 1, 1), 0);   // CV set saved in place
  EXPECT_EQ(SaveStep_NeedCVSetRequester(1, 1, 0, 1, 0), 1);   // write-protected: ask
  EXPECT_EQ(SaveStep_NeedCVSetRequester(1, 0, 0, 1, 0), 1);   // project open, CV set item
  EXPECT_EQ(SaveStep_NeedCVSetRequester(1, 0, 0, 0, 0), 0);   // project open, exit
}

class MatrixTest : public DocTest {};

TEST_F(MatrixTest, LostPartsAndColours) {
  App_State.project_open = 1;
  App_State.project_path = "/data/loco.wpr";
  EXPECT_EQ(WPR_FileTypes_LostParts(Flags("cbkdps"), 0, 1, 0), (std::vector<int>{1203, 1277, 1227, 1274, 1454}));
  EXPECT_EQ(WPR_FileTypes_LostParts(Flags("cbokdps"), 0, 0, 1),
            (std::vector<int>{1203, 1236, 1277, 1227, 1274, 1454}));
  EXPECT_EQ(WPR_FileTypes_LostParts(Flags("k"), 1, 1, 0), std::vector<int>{});
  WPR_Project.info.versionFlag = 1;
  EXPECT_EQ(WPR_FileTypes_LostParts(Flags("d"), 0, 1, 0), std::vector<int>{});
  WPR_ResetProject();

  gui::OpenWindow(28, 0, 0, 937, 199, "", gui::WindowInvisible);
  gui::TextGadget(kUnsavedStatus, 0, 129, 937, 40, "");
  gui::ButtonGadget(kUnsavedSaveAsCVSet, 650, 174, 100, 20, "");
  WPR_FileTypes_Create(10, 40, 1);
  WPR_FileTypes_MarkChanges(Flags("k"));
  EXPECT_EQ(WPR_FileTypes_CellColor(0, 0, gui::ColorBack), 0xFF0000);   // CV set would lose the keys
  EXPECT_EQ(WPR_FileTypes_CellColor(1, 0, gui::ColorBack), 0x03FF24);
  EXPECT_EQ(WPR_FileTypes_CellColor(2, 3, gui::ColorBack), 0xFFFFFF);   // sound project row dimmed
  EXPECT_EQ(WPR_FileTypes_CellColor(2, 3, gui::ColorFront), 0x505050);
  EXPECT_EQ(WPR_FileTypes_CellColor(1, 2, gui::ColorBack), 0xFFC9C9);   // a project has no second bank
  EXPECT_EQ(WPR_FileTypes_CellColor(0, 2, gui::ColorBack), 0xB7FF88);
  EXPECT_EQ(WPR_FileTypes_CellColor(1, 8, gui::ColorBack), 0x03FF24);
  EXPECT_EQ(WPR_FileTypes_CellText(1, 8), "loco.wpr");
  EXPECT_EQ(gui::GetGadgetText(kUnsavedStatus), "T1259: T1277\rT1242");
  EXPECT_FALSE(gui::IsGadgetHidden(kUnsavedSaveAsCVSet));

  // Naming a CV set keeps everything: the status turns green, the button goes.
  App_State.cvset_open = 1;
  App_State.cvset_path = "/data/loco.wvt";
  WPR_FileTypes_MarkChanges(Flags("k"));
  EXPECT_EQ(WPR_FileTypes_CellColor(0, 0, gui::ColorBack), 0x03FF24);
  EXPECT_EQ(gui::GetGadgetText(kUnsavedStatus), "T1240");
  EXPECT_TRUE(gui::IsGadgetHidden(kUnsavedSaveAsCVSet));
}

// Esc in the unsaved-changes dialog cancels as its Cancel button does; in the file-content
// window it closes as its OK button does.
TEST_F(MatrixTest, EscAnswersTheUnsavedChangesAndFileContentWindows) {
  gui::OpenWindow(0, 0, 0, 1045, 700, "main", gui::WindowSystemMenu);
  gui::test::PressKeyWhenShown(28, gui::KeyEscape);
  int named = 0;
  EXPECT_EQ(WPR_UnsavedChanges_Dialog(Flags("k"), &named), 2);
  EXPECT_FALSE(gui::IsWindow(28));
  gui::test::PressKeyWhenShown(27, gui::KeyEscape);
  WPR_FileTypes_Window();
  EXPECT_FALSE(gui::IsWindow(27));
  EXPECT_EQ(gui::test::PendingSteps(), 0);
  EXPECT_FALSE(gui::IsWindowDisabled(0));
}

// A document name with an underscore shows it whole: the lines of the matrix leave the text
// room above their grid line. The name with underscores at its end has to look different from
// the name without them.
TEST_F(MatrixTest, AnUnderscoreInTheDocumentNameShows) {
  App_LoadFonts();
  App_State.project_open = 1;
  gui::OpenWindow(0, 0, 0, 1045, 700, "main", gui::WindowSystemMenu);
  std::vector<int> dark;
  for (const char* name : {"C_resaved.wpr__", "C_resaved.wpr"}) {
    App_State.project_path = std::string("/data/") + name;
    const std::string shot = std::string(WVT_PICTURE_DIR) + "/unsaved_dialog_" + (std::string(name).size() > 13 ? "underscore" : "plain") + ".png";
    gui::test::StepWhenShown(28, [&] { return gui::test::GrabWindow(28, shot); });
    gui::test::ClickWhenShown(11774);
    int named = 0;
    WPR_UnsavedChanges_Dialog(Flags("k"), &named);
    const int image = gui::LoadImage(gui::Any, shot);
    ASSERT_GE(image, 0) << shot;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(gui::GetImagePixels(image, &pixels));
    gui::FreeImage(image);
    int n = 0;
    for (uint32_t p : pixels) n += ((p >> 16) & 255) < 0x60 && ((p >> 8) & 255) < 0x60 && (p & 255) < 0x60;
    dark.push_back(n);
  }
  EXPECT_GT(dark[0], dark[1]) << "the underscore is not seen";
}

// What the user sees of the matrix in the real dialog, in both languages: the colours drawn and
// every column title whole. The dialog is written to the build folder.
TEST_F(MatrixTest, UnsavedDialogDrawsTheColoursAndWholeTitles) {
  App_LoadFonts();
  App_State.project_open = 1;
  App_State.project_path = "/data/loco.wpr";
  gui::OpenWindow(0, 0, 0, 1045, 700, "main", gui::WindowSystemMenu);
  for (int language : {0, 1}) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    struct Cell {
      int row, column, colour;
    } cells[] = {
        {1, 0, 0x03FF24},   // the open project's kind
        {1, 8, 0x03FF24},   // and its file name
        {0, 0, 0xFF0000},   // the CV set would lose the key names
        {0, 2, 0xB7FF88},   // yes
        {1, 2, 0xFFC9C9},   // no
        {2, 3, 0xFFFFFF},   // the sound project's row is dimmed
    };
    std::vector<int> drawn;
    std::string cut = "?";
    gui::test::StepWhenShown(28, [&] {
      for (const Cell& c : cells) drawn.push_back(gui::test::ShownCellColor(kFileTypesGrid, c.row, c.column));
      cut = gui::test::ColumnTitleCut(kFileTypesGrid);
      gui::test::GrabWindow(28, std::string(WVT_PICTURE_DIR) + "/unsaved_dialog_" + std::to_string(language) + ".png");
      return true;
    });
    gui::test::ClickWhenShown(11774);
    int named = 0;
    EXPECT_EQ(WPR_UnsavedChanges_Dialog(Flags("k"), &named), 2);
    ASSERT_EQ(drawn.size(), std::size(cells));
    for (size_t i = 0; i < drawn.size(); ++i)
      EXPECT_EQ(drawn[i], cells[i].colour) << "row " << cells[i].row << " column " << cells[i].column;
    EXPECT_EQ(cut, "") << "language " << language;
  }
}

class SaveStepTest : public DocTest {};

TEST_F(SaveStepTest, NothingToSaveGoesOnWithoutQuestion) {
  EXPECT_EQ(WPR_SaveChanges(0, 0, 0), 1);
  App_State.viewer = 1;
  CV_Values[1] = "9";
  EXPECT_EQ(WPR_SaveChanges(0, 0, 0), 1);   // a viewer never asks
}

TEST_F(SaveStepTest, ExplicitSaveWritesInPlace) {
  // Also a file whose ending is written in capitals: no second file beside it.
  for (const char* name : {"set.wvt", "LOK.WVT"}) {
    const std::string path = Path(name);
    App_State.cvset_open = 1;
    App_State.cvset_path = path;
    Test_WriteFile(path, "old");
    CV_Values[1] = "9";
    ASSERT_EQ(WPR_SaveChanges(1, 0, 1), 1) << name;
    EXPECT_EQ(App_State.cvset_path, path);
    EXPECT_NE(Test_ReadFile(path).find("CV=1:9\r\n"), std::string::npos) << name;
    EXPECT_FALSE(Test_PathExists(path + ".wvt")) << name;
    EXPECT_EQ(CV_RefValues[1], "9");
    EXPECT_EQ(Settings.lastfile_WVT[0], path);
  }
}

// Save As of a new document starts in the folder last used for a document, and a bare name
// typed there is saved there, never in the program's working folder.
TEST_F(SaveStepTest, SaveAsOfANewDocumentStartsInTheFolderLastUsed) {
  App_State.cvset_open = 0;
  App_State.cvset_path = "";
  Settings.file_path = folder_ + "/";
  CV_Values[1] = "9";
  gui::test::TypeInFileRequester("neu");
  ASSERT_EQ(WPR_SaveChanges(1, 1, 1), 1);
  EXPECT_EQ(gui::test::FolderShownBeforeTyping(), folder_);
  EXPECT_EQ(App_State.cvset_path, Path("neu.wvt"));
  EXPECT_NE(Test_ReadFile(Path("neu.wvt")).find("CV=1:9\r\n"), std::string::npos);
}

TEST_F(SaveStepTest, FailedWriteKeepsTheOldFileAndStopsExit) {
  App_State.cvset_open = 1;
  App_State.cvset_path = Path("set.wvt");
  Test_WriteFile(App_State.cvset_path, "old");
  CV_Values[1] = "9";
  FunctionOverview_SetKeyName(3, "Horn", 1);
  // Save in the unsaved-changes dialog, then OK on the failure message.
  gui::test::ClickWhenShown(11772);
  gui::test::ClickWhenShown(kMessageButton1);
  {
    Test_FileSizeLimit limit(100);
    EXPECT_EQ(WPR_SaveChanges(0, 0, 0), 0);
  }
  EXPECT_EQ(Test_ReadFile(App_State.cvset_path), "old");
  EXPECT_NE(CV_RefValues[1], "9");             // no reference copy taken
  EXPECT_EQ(VehicleInfo_KeysModified(), 1);    // still unsaved
  EXPECT_EQ(Test_ListFolder(folder_), "set.wvt");
}

TEST_F(SaveStepTest, CancelInTheDialogStops) {
  CV_Values[1] = "9";
  gui::test::ClickWhenShown(11774);
  EXPECT_EQ(WPR_SaveChanges(0, 0, 0), 0);
  gui::test::ClickWhenShown(11773);
  EXPECT_EQ(WPR_SaveChanges(0, 0, 0), 1);      // don't save: go on, nothing written
  gui::test::ClickWhenShown(11772);
  EXPECT_EQ(WPR_SaveChanges(0, 0, 0), 0);      // save, but the requester is left empty
}

// Save As through the real file requester, typed as a user does: the name is taken
// as typed (double quotes and all), an existing file -- with the extension the save
// adds -- is replaced only after a Yes, and a Save As that does not complete leaves
// the document under its old name. A file the save could not write (write-protected,
// or in a folder that takes no new entry) is named with its reason before any question.
TEST_F(SaveStepTest, SaveAsAsksBeforeReplacingAndTakesTheNameAsTyped) {
  const std::string old = Path("set.wvt");
  Test_WriteFile(Path("locked.wvt"), "locked before");
  ::chmod(Path("locked.wvt").c_str(), 0444);
  ::mkdir(Path("shut").c_str(), 0755);
  Test_WriteFile(Path("shut/kept.wvt"), "kept before");
  ::chmod(Path("shut").c_str(), 0555);
  // The user's own reach: root's would write into the folder above regardless.
  Test_AsOrdinaryUser user;
  const struct Case {
    const char* typed;
    int answer;              // to the question before a file is replaced; 0: none asked
    const char* savedAs;     // "" when nothing may be written
    const char* named;       // the requester's reason before any question, "" when none
  } cases[] = {
      {"Lok \"q\" 'x' #1", 0, "Lok \"q\" 'x' #1.wvt", ""},
      {"q", gui::ResultNo, "", ""},
      {"q", gui::ResultYes, "q.wvt", ""},
      {"locked", 0, "", "T1564"},
      {"shut/kept", 0, "", "T1564"},
  };
  for (const Case& c : cases) {
    App_State.cvset_open = 1;
    App_State.cvset_path = old;
    Test_WriteFile(old, "old");
    Test_WriteFile(Path("q.wvt"), "q before");
    CV_Values[1] = "9";
    gui::test::TypeInFileRequester(c.typed);
    if (c.answer) gui::test::QueueRequesterAnswer(c.answer);
    std::string shown;
    gui::test::StepWhenShown(kMessageWindow, [&shown] {
      shown = gui::GetGadgetText(kMessageText);
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
    const std::string before = Test_ListFolder(folder_);
    const int saved = WPR_SaveChanges(1, 1, 1);
    gui::test::ClearSteps();
    EXPECT_EQ(gui::test::PendingRequesterAnswers(), 0) << c.typed;
    const std::string target = Path(std::string(c.typed) + ".wvt");
    if (c.answer) { EXPECT_EQ(gui::test::LastRequesterText(), "T1569\n" + target); }
    if (*c.named) { EXPECT_EQ(gui::test::LastRequesterText(), target + "\n" + c.named); }
    EXPECT_EQ(Test_ReadFile(old), "old") << c.typed;
    EXPECT_EQ(Test_ReadFile(Path("locked.wvt")), "locked before") << c.typed;
    EXPECT_EQ(Test_ReadFile(Path("shut/kept.wvt")), "kept before") << c.typed;
    if (*c.savedAs) {
      EXPECT_EQ(saved, 1) << c.typed;
      EXPECT_EQ(App_State.cvset_path, Path(c.savedAs)) << c.typed;
      EXPECT_NE(Test_ReadFile(Path(c.savedAs)).find("CV=1:9\r\n"), std::string::npos) << c.typed;
      EXPECT_EQ(shown, "") << c.typed;
    } else {
      EXPECT_EQ(saved, 0) << c.typed;
      EXPECT_EQ(App_State.cvset_path, old) << c.typed;
      EXPECT_EQ(Test_ListFolder(folder_), before) << c.typed;
      EXPECT_EQ(Test_ReadFile(Path("q.wvt")), "q before") << c.typed;
      EXPECT_EQ(shown, "") << c.typed;
    }
    ::unlink(Path("Lok \"q\" 'x' #1.wvt").c_str());
    gui::test::Reset();
    gui::ClearEvents();
  }
}

}  // namespace

namespace {

// The unsaved-changes dialog says in green that everything can be saved only
// while every text is one the file can store; otherwise it says in orange that
// a list follows before the save. Drawn in both languages to the build folder.
TEST_F(MatrixTest, UnsavedDialogSaysWhenTextsCannotBeStored) {
  App_LoadFonts();
  App_State.cvset_open = 1;
  App_State.cvset_path = "/data/loco.wvt";
  gui::OpenWindow(0, 0, 0, 1045, 700, "main", gui::WindowSystemMenu);
  const struct {
    const char* what;
    std::function<void()> type;
    int text, colour;
  } cases[] = {
      {"nothing beyond Windows-1252", [] { VehicleInfo_SetOutputName(0, "Zug\xC3\xA4nge \xE2\x82\xAC", 1); }, 1240, 0x339900},
      {"an output name", [] { VehicleInfo_SetOutputName(0, "\xC5\x81ok", 1); }, 1590, 0xC05800},
      {"a key name", [] { FunctionOverview_SetKeyName(28, "\xD0\x9B", 1); }, 1590, 0xC05800},
      {"the description", [] { WPR_SetDescription("a<NL>\xF0\x9F\x9A\x82", 1); }, 1590, 0xC05800},
      {"a sample name", [] { Sound_SampleUserNames[9] = "\xC5\x81"; }, 1590, 0xC05800},
  };
  for (int language : {0, 1}) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    for (const auto& c : cases) {
      VehicleInfo_Init();
      Sound_Init_SampleNames();
      c.type();
      std::string status;
      int colour = -1;
      gui::test::StepWhenShown(28, [&] {
        status = gui::GetGadgetText(kUnsavedStatus);
        colour = gui::GetGadgetColor(kUnsavedStatus, gui::ColorFront);
        if (c.text == 1590)
          gui::test::GrabWindow(28, std::string(WVT_PICTURE_DIR) + "/unsaved_dialog_not_held_" + std::to_string(language) + ".png");
        return true;
      });
      gui::test::ClickWhenShown(11774);
      int named = 0;
      WPR_UnsavedChanges_Dialog(Flags("o"), &named);
      EXPECT_EQ(gui::test::PendingSteps(), 0) << c.what;
      EXPECT_EQ(status, Lang(c.text)) << c.what;
      EXPECT_EQ(colour, c.colour) << c.what;
    }
  }
}

}  // namespace
