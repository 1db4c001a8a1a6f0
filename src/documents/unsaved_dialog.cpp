// The unsaved-changes dialog (window 28) and the file-content window (window 27).

#include "base/app_state.h"
#include "frame/dialog_loop.h"
#include "frame/fonts.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/tools.h"
#include "frame/messages.h"
#include "documents/documents.h"
#include "documents/file_types.h"
#include "documents/unsaved_dialog.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {

constexpr int kUnsavedWindow = 28, kFileTypesWindow = 27;
constexpr int kUnsavedTitle = 11167;
constexpr int kSaveButton = 11772, kDontSaveButton = 11773, kCancelButton = 11774;
constexpr int kFileTypesOk = 11769;

// Opens a window of that size centred over the main window, which is disabled meanwhile.
void OpenOverMain(int window, int width, int height, const std::string& title, int halfWidth, int halfHeight) {
  const int x = gui::WindowX(kMainWindow) + gui::WindowWidth(kMainWindow) / 2 - halfWidth;
  const int y = gui::WindowY(kMainWindow) + gui::WindowHeight(kMainWindow) / 2 - halfHeight;
  if (gui::IsWindow(kMainWindow)) gui::DisableWindow(kMainWindow, true);
  gui::OpenWindow(window, x, y, width, height, title, gui::WindowTitleBar, gui::IsWindow(kMainWindow) ? kMainWindow : -1);
}

void CloseOverMain(int window) {
  gui::CloseWindow(window);
  if (gui::IsWindow(kMainWindow)) gui::DisableWindow(kMainWindow, false);
}

int LargeFont() { return gui::IsFont(Font_Large) ? Font_Large : -1; }

}  // namespace

int WPR_UnsavedChanges_Dialog(const DocChangeFlags& changed, int* namedCVSet) {
  *namedCVSet = 0;
  OpenOverMain(kUnsavedWindow, 937, 199, "", 468, 99);
  gui::TextGadget(kUnsavedTitle, 0, 5, 937, 20, Lang(1228), gui::TextCenter);
  gui::SetGadgetFont(kUnsavedTitle, LargeFont());
  gui::SetGadgetColor(kUnsavedTitle, gui::ColorFront, 0xFF0000);
  gui::TextGadget(kUnsavedStatus, 0, 129, 937, 40, "", gui::TextCenter);
  gui::SetGadgetFont(kUnsavedStatus, LargeFont());
  gui::ButtonGadget(kSaveButton, 302, 174, 100, 20, Lang(1238));
  gui::ButtonGadget(kDontSaveButton, 418, 174, 100, 20, Lang(1239));
  gui::ButtonGadget(kCancelButton, 534, 174, 100, 20, Lang(558));
  gui::ButtonGadget(kUnsavedSaveAsCVSet, 650, 174, 100, 20, Lang(1244));
  gui::HideGadget(kUnsavedSaveAsCVSet, true);
  WPR_FileTypes_Create(10, 40, 1);
  WPR_FileTypes_MarkChanges(changed);
  int result = -1;
  while (result < 0) {
    const gui::Event e = Dialog_WaitEvent(kUnsavedWindow, 1);
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget == kSaveButton) result = 0;
      else if (e.gadget == kDontSaveButton) result = 1;
      else if (e.gadget == kCancelButton) result = 2;
      else if (e.gadget == kUnsavedSaveAsCVSet) {
        const std::string path = Gui_SaveFileRequester("WVT " + Lang(667), App_State.cvset_path, "WVT (*.wvt)|*.wvt",
                                                        [](const std::string& p) { return Tools_SetExtension(p, "wvt"); });
        if (!path.empty()) {
          App_State.cvset_path = path;
          App_State.cvset_open = 1;
          *namedCVSet = 1;
          WPR_FileTypes_MarkChanges(changed);
        }
      }
    }
    if (e.kind == gui::EventKind::CloseWindow && e.window == kUnsavedWindow) result = 2;   // as Cancel
    System_Poll(0, 0);
  }
  CloseOverMain(kUnsavedWindow);
  return result;
}

void WPR_FileTypes_Window() {
  OpenOverMain(kFileTypesWindow, 687, 119, Lang(1237), 343, 59);
  WPR_FileTypes_Create(10, 5, 0);
  gui::ButtonGadget(kFileTypesOk, 293, 94, 100, 20, Lang(617));
  for (;;) {
    const gui::Event e = Dialog_WaitEvent(kFileTypesWindow, 1);
    if (e.kind == gui::EventKind::Gadget && e.gadget == kFileTypesOk) break;
    if (e.kind == gui::EventKind::CloseWindow && e.window == kFileTypesWindow) break;
    System_Poll(0, 0);
  }
  CloseOverMain(kFileTypesWindow);
}
