// Start-up after the pages exist: reference copy, start page, start notice and
// the file named on the command line.
#include <cerrno>
#include <algorithm>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "base/app_state.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/log.h"
#include "app/mainwin.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "documents/documents.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "station/core/loco_state.h"

namespace {

// The texts told while the program starts, in the order they came.
struct StartupMessages {
  bool holding = false;
  std::vector<std::string> texts;
};
StartupMessages g_startupMessages;

// The page of the mapping matrix that Mapping_Create makes hidden.
constexpr int kMappingMatrixGadget = 11458;

// Step 52: the reader is chosen by the last three characters, case-sensitive.
// A relative name means the folder the program was started in, not the install
// folder that has become the current one. A missing file opens nothing; anything
// else the name stands for goes to its reader, which refuses what it cannot read
// (a folder, a FIFO, a device, symbolic links in a circle) with its message.
void App_OpenStartFile(std::string path) {
  if (!path.empty() && path.front() != '/') path = App_StartFolder() + "/" + path;
  const int problem = FileReadProblem(path);
  if (problem == ENOENT || problem == ENOTDIR || path.size() < 3) return;
  const std::string ending = path.substr(path.size() - 3);
  if (ending == "wvt")
    WPR_Open_CVSet(1, 0, path);
  else if (ending == "wpp")
    WPR_Open_SoundProject(1, 0, path);
  else if (ending == "wpr")
    WPR_Open_Project(1, 0, path);
}

}  // namespace

void App_HoldStartupMessages() { g_startupMessages = {true, {}}; }

void App_TellUser(const std::string& text) {
  StartupMessages& m = g_startupMessages;
  if (!m.holding) {
    Gui_MessageRequester("", text, 0);
    return;
  }
  if (std::find(m.texts.begin(), m.texts.end(), text) == m.texts.end()) m.texts.push_back(text);
}

void App_ShowStartupMessages() {
  // Taken out first: what the messages' own waits bring is shown at once.
  const std::vector<std::string> texts = std::move(g_startupMessages.texts);
  g_startupMessages = {};
  for (const std::string& text : texts) Gui_MessageRequester("", text, 0);
}

void App_Start() {
  CV_Set_Reference();
  Loco_State.direction = 0;

  gui::HideGadget(kPagePanelFirst + 2, false);
  if (gui::IsGadget(kMappingMatrixGadget)) gui::HideGadget(kMappingMatrixGadget, false);
  if (gui::IsGadget(kPageButtonFirst + 2)) gui::SetGadgetState(kPageButtonFirst + 2, 1);
  gui::SetActiveWindow(kMainWindow);

  Gui_Overlay_Create(kMainWindow, 24, 25, 16, 34, Settings.win_resize);
  MainWin_ShowPage(App_State.page);
  for (int button = kInterfaceButtonFirst; button <= kInterfaceButtonLast; ++button)
    if (gui::IsGadget(button)) gui::SetGadgetState(button, 0);

  // The main window stands with its pages: what start-up could not do is told now.
  App_ShowStartupMessages();
  Gui_InfoDialog(0, Lang(147), "", Lang(146), Gui_Info1Off);

  const std::string parameter = App_GetParameter();
  if (!parameter.empty()) {
    Log_Line("Startfile=" + parameter);
    App_OpenStartFile(parameter);
  }
  MainWin_Shortcuts();
}
