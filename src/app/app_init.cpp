// Start-up, from the version text to the CV-gadget pop-up menu.
#include <unistd.h>

#include <cstdio>

#include "app/app_main.h"
#include "base/app_state.h"
#include "app/app_window.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/log.h"
#include "app/mainwin.h"
#include "frame/panels.h"
#include "base/settings.h"
#include "app/update_check.h"
#include "base/version.h"
#include "app/web_addresses.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "documents/documents.h"
#include "gui/gui.h"
#include "platform/install_path.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "stationdata/stationdata.h"

namespace {

// The words of the file requesters' type column.
constexpr int kTextFolderType = 1774, kTextFileType = 1775, kTextFileOfType = 1776;
constexpr int kTextFolderInPlace = 1700, kTextNotOrdinaryFile = 1701;   // a name typed that is no file

std::string CurrentFolder() {
  char cwd[4096];
  return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

// Steps 6, 7: the install folder becomes the current folder and the program
// folder. When it cannot be found the current folder stays and serves as the
// program folder; the reason is returned for the log.
std::string App_TakeInstallFolder(std::string& folderRead) {
  std::string folder, error;
  if (Platform_InstallPath(folder, error)) {
    if (::chdir(folder.c_str()) != 0) error = "cannot change into '" + folder + "'";
  }
  if (!error.empty()) folder = CurrentFolder();
  folderRead = error.empty() ? folder : std::string();
  App_State.program_folder = folder;
  if (App_State.program_folder.empty() || App_State.program_folder.back() != '/')
    App_State.program_folder += "/";
  return error;
}

// A start page outside 0..6 becomes page 2, and 2 is stored: page 7 is never a
// start page, and other numbers have no panel at all.
int App_StartPageOf(int32_t& setting) {
  if (setting < 0 || setting > 6) setting = 2;
  return setting;
}

// Step 19: the page to start with.
void App_ChooseStartPage() {
  const int page = App_StartPageOf(Settings.topic_mode == 0 ? Settings.topic : Settings.topic_fix);
  App_State.page = page;
  App_State.page_shown = page;
}

// Steps 20, 21: the quiet update check and the base title. A check that could
// not read the published version is logged as failed, never as current.
void App_QuietUpdateCheck() {
  Log_Add("Check for updates " + App_UpdateFolder() + " ... ");
  App_CheckUpdate(0);
  App_State.title = "Vantor (WVT) " + App_State.version + App_State.update_note;
  gui::SetUntitledWindowTitle(App_State.title);
  if (App_UpdateCheckFailed) {
    Log_Line("failed !");
    Log_Line("App_CheckUpdate " + App_UpdateCheckError);
  } else
    Log_Line(App_State.update_note.empty() ? "current !" : App_State.update_note);
}

}  // namespace

int App_Init() {
  WPR_CSVImportNotice = 1;
  App_State.version = App_VersionText(kAppVersion, kAppBuild, kAppBuildDate);

  std::string folderRead;
  const std::string folderError = App_TakeInstallFolder(folderRead);

  // A restarted instance takes the lock too, waiting briefly while the old one
  // ends: otherwise the next start would be a second full instance.
  const bool restarted = App_GetParameter() == kAppRestartParameter;
  if (App_SingleInstance(restarted ? kAppRestartLockWaitMs : 0) == 1) App_State.viewer = 1;

  if (!App_State.viewer) {
    Log_Open("", "wvtdebug.log");
    Log_SetElapsed(1);
  }
  if (!folderError.empty())
    Log_Line("App_Init install folder not found (" + folderError + "), keeping the current folder");
  Log_Line("wvt_path (reg) = " + folderRead + " prog_dir = " + App_State.program_folder);

  Settings_Load();
  const AppWindowGeometry geometry = App_SizeMainWindow();
  // The cab's loco address comes from the settings and survives the reset.
  const int32_t address = Loco_State.address;
  Loco_InitState(Loco_State);
  Loco_TakeAddress(Loco_State, address);

  if (!Tools_LoadLanguage(Settings.language, App_State.program_folder)) {
    std::fprintf(stderr, "wvt: no language file in %s - the program cannot start.\n",
                 App_State.program_folder.c_str());
    return 0;
  }
  Tools_LoadCountry(Settings.language, App_State.program_folder);
  gui::LoadToolkitTranslations(Settings.language == 0 ? "de" : "en");
  gui::SetFileTypeWords({Lang(kTextFolderType), Lang(kTextFileType), Lang(kTextFileOfType), Lang(kTextFolderInPlace),
                         Lang(kTextNotOrdinaryFile)});
  CVList_Read_CV_Data();
  App_ChooseStartPage();
  App_QuietUpdateCheck();
  if (App_State.viewer) App_State.title_part4 = "VIEWER";

  if (!App_OpenMainWindow(geometry)) {
    Log_Line("App_Init main window failed !");
    return 0;
  }
  MainWin_InstallHooks();
  CommLog_Level = 2;
  Panel_Reset();
  Gui_RegistryReset(kMainWindow, kEventContext);

  Decoder_Typ = Settings.dec_type_start;
  CV_Set_Defaults();
  CV_Clear_States();
  FunctionOverview_Clear();
  WPP_Script_Clear();
  WPR_ResetProject();
  Sound_Init_SampleNames();
  // Said at start: a settings file that could not be read, and (the full instance, as a
  // viewer keeps nothing) what could not be kept at the exit. The turnouts' file is looked
  // at as it is read.
  Settings_CheckKept();
  Weichen_Load();
  System_ResetRecord(CS_Interface);

  App_RestorePlacement();
  Log_ShowConsole(Settings.console);
  gui::BindEvent(gui::EventKind::Gadget, -1, Gui_GadgetFocusCallback);

  gui::CreatePopupMenu(kCvGadgetMenu);
  gui::MenuItem(kCvGadgetMenuRead, Lang(676));
  gui::MenuItem(kCvGadgetMenuWrite, Lang(677));
  return 1;
}
