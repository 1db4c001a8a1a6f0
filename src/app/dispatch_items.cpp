// Dispatch of menu items, keyboard shortcuts and pop-up items by their number.
#include <string>

#include "app/cv_reset.h"
#include "config/pages/identify_gui.h"
#include "app/app_main.h"
#include "base/app_state.h"
#include "app/app_window.h"
#include "app/buttons.h"
#include "app/dispatch.h"
#include "frame/frame_numbers.h"
#include "app/dialog_window.h"
#include "app/help.h"
#include "base/lang.h"
#include "base/log.h"
#include "app/mainwin.h"
#include "app/menu.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "app/settings_dialog.h"
#include "base/tools.h"
#include "app/update_check.h"
#include "app/web_addresses.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/model/identify.h"
#include "config/pages/pages.h"
#include "documents/documents.h"
#include "gui/gui.h"
#include "platform/process.h"
#include "station/cab/cab.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "stationdata/stationdata.h"
#include "update/update.h"

namespace {

struct ItemRoute {
  int first, last;
  void (*handle)(int item);
};

// VK40 firmware versions that unlock the newer station dialogs.
constexpr uint64_t kFwLocoList = 0x011D0012;
constexpr uint64_t kFwObjectViewer = 0x01230006;
constexpr const char* kSoundTool = "Wexa_Diduzudiz.exe";

// The save step: 1 when the command behind it may go on.
bool SaveStep() { return WPR_SaveChanges(0, 0, 0) == 1; }

bool IsVK40From(uint64_t firmware) {
  return CS_Interface.system == 2 && CS_Interface.firmware >= firmware;
}

// The main window goes, the exit sequence runs, the program starts again and
// this instance ends. The window's placement is taken first, as the settings
// are saved after the window is gone.
void RestartProgram() {
  Settings_TakeMainPlacement();
  gui::CloseWindow(kMainWindow);
  App_Exit();
  App_Restart();
  App_Quit = 1;
}

// A save requester for an export; the chosen path is kept in `kept` (also when
// empty). Returns the path with its extension, or "" when none was chosen.
std::string ExportPath(int titleText, std::string& kept, const std::string& pattern,
                       const std::string& extension) {
  kept = Gui_SaveFileRequester(LangTitle(titleText), kept, pattern,
                               [extension](const std::string& p) { return Tools_SetExtension(p, extension); });
  return kept;
}

void ExportCsv(int) {
  const std::string path = ExportPath(14, App_State.csv_export_path, "WVT (*.csv)|*.csv", "csv");
  if (!path.empty()) WPR_Export_CSV(path);
}

void ReportCsv(int) {
  const std::string path = ExportPath(1216, App_State.csv_report_path, "WVT (*.csv)|*.csv", "csv");
  if (!path.empty()) PDF_Export_Data(0, path);
}

void ReportPdf(int) {
  const std::string path = ExportPath(1216, App_State.pdf_report_path, "WVT (*.pdf)|*.pdf", "pdf");
  if (!path.empty()) PDF_Export_Data(1, path);
}

// The maker's sound tool from the folder of the setting wpath; a missing
// folder or program is logged and shown.
void StartSoundTool(const std::vector<std::string>& args, const std::string& workFolder) {
  const std::string folder = Gui_SoundToolFolder(Lang(602));
  if (folder.empty()) return;
  const std::string program = folder + kSoundTool;
  std::string error;
  if (!Tools_FileExists(program)) {
    Log_Line("StartSoundTool '" + program + "' not found !");
    Gui_MessageRequester(Lang(602), Lang(1980) + "\r" + program, 0);
    return;
  }
  if (!Process_Start(program, args, workFolder, &error)) {
    Log_Line("StartSoundTool '" + program + "' failed ! " + error);
    Gui_MessageRequester(Lang(602), Lang(1980) + "\r" + program, 0);
  }
}

void OpenHomePage(int) { App_OpenWebPage(kAppHomePage, "OpenHomePage"); }

void ToggleResizable(int) {
  if (!SaveStep()) return;
  if (Settings.win_resize == 1) {
    Settings.win_resize = 0;
  } else {
    App_MainWindowToUsedSize();
    Settings.win_resize = 1;
  }
  RestartProgram();
}

void CheckForUpdate(int) {
  if (WPR_ConfirmDiscard(Lang(102)) != 1) return;
  Settings_Save();
  if (App_CheckUpdate(1) == 1) {
    App_Exit();
    App_Quit = 1;
  }
}

// In this order; the first match wins.
const ItemRoute kItemRoutes[] = {
    // Files.
    {11034, 11034, [](int) { WPR_Open_CVSet(0, 11034, ""); }},
    {11037, 11046, [](int item) { WPR_Open_CVSet(0, item, ""); }},
    {11035, 11035, [](int) {
       if (App_State.cvset_open)
         WPR_SaveChanges(1, 0, 1);
       else
         WPR_SaveChanges(1, 1, 1);
     }},
    {11036, 11036, [](int) { WPR_SaveChanges(1, 1, 1); }},
    {11006, 11006, [](int) { WPR_Open_Project(0, 11006, ""); }},
    {11048, 11057, [](int item) { WPR_Open_Project(0, item, ""); }},
    {11004, 11004, [](int) { WPR_SaveChanges(1, 0, 0); }},
    {11005, 11005, [](int) { WPR_SaveChanges(1, 1, 0); }},
    {11015, 11015, [](int) { WPR_Open_SoundProject(0, 11015, ""); }},
    {11059, 11068, [](int item) { WPR_Open_SoundProject(0, item, ""); }},
    {11016, 11016, [](int) { WPR_SaveChanges(1, 0, 0); }},
    {11017, 11017, [](int) { WPR_SaveChanges(1, 1, 0); }},
    {11007, 11007, [](int) { CV_Reset_All(1); }},
    {11025, 11025, ExportCsv},
    {11026, 11026, [](int) {
       if (WPR_CSV_ImportDialog() == 1) Set_Gadgetes(0);
     }},
    {11027, 11027, ReportCsv},
    {11028, 11028, ReportPdf},
    {11012, 11012, [](int) {
       if (SaveStep()) App_Quit = 1;
     }},
    // The maker's sound tool.
    {11952, 11952, [](int) { StartSoundTool({}, ""); }},
    {11001, 11001, [](int) {
       if (SaveStep()) StartSoundTool({App_State.project_path}, Settings.wpath);
     }},
    // Decoder.
    {11831, 11831, [](int) {
       CV_RangeDialog(0);
       MainWin_UpdateMenus();
       CVList_Enable_HighCVs();
     }},
    {11832, 11832, [](int) {
       Pages_CollectTyped();
       CV_RangeDialog(1);
       MainWin_UpdateMenus();
       CVList_Enable_HighCVs();
     }},
    {11021, 11021, [](int) {
       if (SaveStep() && Decoder_CV8_Dialog() == 1) CV_Reset_All(0);
     }},
    {11023, 11023, [](int) {
       Settings.susi_cv = Settings.susi_cv ? 0 : 1;
       MainWin_UpdateMenus();
       CVList_Enable_HighCVs();
     }},
    {11010, 11010, [](int) { Update_Dialog(1); }},
    {11009, 11009, [](int) {
       if (SaveStep()) Update_Dialog(0);
     }},
    {11008, 11008, [](int) { Update_StartExternalTool(); }},
    // Command station.
    {11070, 11070, [](int) { VK40_ParameterWindow(0, 0); }},
    {11071, 11071, [](int) { VK40_Device_Choose(0xC300, 0x011E0002); }},
    {11072, 11072, [](int) { VK40_Device_Choose(0xD000, 0x07010061); }},
    {11024, 11024, [](int) {
       if (IsVK40From(kFwLocoList))
         VK40_LocoList_Dialog();
       else
         VK40_LocoName_Dialog();
     }},
    {11029, 11029, [](int) { VK40_EditCurrentLoco(); }},
    {11030, 11030, [](int) { VK40_LocoImage_Manager(); }},
    {11031, 11031, [](int) {
       if (IsVK40From(kFwObjectViewer)) VK40_ObjectViewer();
     }},
    {11073, 11073, [](int) { MCS_InfoWindow(); }},
    {11074, 11074, [](int) {
       if (MCS_LocoListDialog() == 1) gui::SetActiveWindow(kCabWindow);
     }},
    // Windows.
    {11075, 11077, [](int item) {
       SoftCab_SetDockMode(item - 11075, 0);
       MainWin_UpdateMenus();
     }},
    {11078, 11081, [](int item) {
       Weichen_SetDockMode(item - 11078, 0);
       MainWin_UpdateMenus();
     }},
    {11082, 11082, ToggleResizable},
    {11083, 11083, [](int) {
       if (SaveStep() && Settings.win_resize == 1) App_MainWindowToUsedSize();
     }},
    // Extras and help.
    {11833, 11833, [](int) {
       if (Settings_Dialog() == 1 && SaveStep()) RestartProgram();
     }},
    {11000, 11000, [](int) { App_OpenHelp("", kMainWindow, Buttons_LeftColumn()); }},
    {11020, 11020, OpenHomePage},
    {11018, 11018, CheckForUpdate},
    {11019, 11019, [](int) { Support_SendMessage(); }},
    {11011, 11011, [](int) { App_About(); }},
    // Shortcuts of the CV list and its pop-up menu.
    {11110, 11110, [](int) { CVList_ReadFocusedCV(); }},
    {11087, 11087, [](int) { CVList_ReadFocusedCV(); }},
    {11111, 11111, [](int) { CVList_Write_CV(); }},
    {11088, 11088, [](int) { CVList_Write_CV(); }},
    {11112, 11112, [](int) { CVList_BitEditor(); }},
    {11089, 11089, [](int) { CVList_BitEditor(); }},
    {11113, 11113, [](int) { CVList_FocusedCVNumber(); }},
    // Shortcuts of the software cab.
    {11109, 11109, [](int) { SoftCab_ToggleF0(); }},
    {11107, 11107, [](int) { SoftCab_Stop(); }},
    {11108, 11108, [](int) { SoftCab_ToggleDirection(); }},
    {11103, 11103, [](int) { SoftCab_SpeedStep(1, Settings.speed_steps); }},
    {11104, 11104, [](int) { SoftCab_SpeedStep(0, Settings.speed_steps); }},
    {11101, 11101, [](int) {}},  // Esc: an abort for waiting station operations only
    {11105, 11105, [](int) { SoftCab_SetDirection(1); }},
    {11106, 11106, [](int) { SoftCab_SetDirection(0); }},
    {11114, 11137, [](int item) { SoftCab_FunctionKey(item); }},
    {11099, 11099, [](int) { SoftCab_AddressEntered(1); }},
    {11138, 11138, [](int) {}},
    // Pop-up menu of the cab's address.
    {11091, 11093, [](int item) { SoftCab_TakeAddress(item); }},
    {11094, 11094, [](int) { Decoder_Identify(0); }},
    {11095, 11095, [](int) { SoftCab_AddressToCVs(); }},
    // Turnout panel.
    {11100, 11100, [](int) { Weichen_AddressChanged(); }},
    // Pop-up menu of the CV gadgets.
    {kCvGadgetMenuRead, kCvGadgetMenuRead,
     [](int) { GadgetToCV_Read(Dispatch_ContextGadget, Dispatch_ContextType); }},
    {kCvGadgetMenuWrite, kCvGadgetMenuWrite,
     [](int) { Dispatch_PageGadgetEvent(1, Dispatch_ContextGadget, Dispatch_ContextType); }},
    // Return in a text field.
    {11084, 11084, [](int) {
       gui::PostGadgetEvent(gui::GetActiveWindow(), gui::GetActiveGadget(), gui::TypeReturn);
     }},
};

}  // namespace

void Dispatch_Dropped(const gui::Event& event) {
  if (event.kind != gui::EventKind::Menu) return;
  // The shortcut acts on the field it was pressed in, the pop-up item on the field right-clicked.
  if (event.gadget == 11111) CVList_WriteRefused(gui::GetActiveGadget());
  if (event.gadget == 11088) CVList_WriteRefused(CV_FocusGadget);
}

void Dispatch_Item(int item) {
  for (const ItemRoute& route : kItemRoutes) {
    if (item >= route.first && item <= route.last) {
      route.handle(item);
      return;
    }
  }
}
