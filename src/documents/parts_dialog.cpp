// The parts dialog (window 29): load a CV set whole, or only chosen parts of it
// over the open project or sound project.

#include "base/app_state.h"
#include "frame/dialog_loop.h"
#include "frame/fonts.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/tools.h"
#include "documents/parts_dialog.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {

constexpr int kPartsWindow = 29;
constexpr int kPartsTitle = 11169, kWholeOption = 11170, kPartsOption = 11171;
constexpr int kPartChecks[5] = {11172, 11173, 11174, 11175, 11176};
constexpr int kPartTexts[5] = {1251, 1236, 1277, 1227, 1274};
constexpr int kOkButton = 11770, kCancelButton = 11771;

}  // namespace

bool WPR_CVSetParts_Dialog(WPR_CVSetParts& parts) {
  const bool project = App_State.project_open != 0;
  // The 600 by 280 window is centred on the main window: half its width (300) and half its height
  // (140) come off the main window's centre.
  const int x = gui::WindowX(kMainWindow) + gui::WindowWidth(kMainWindow) / 2 - 300;
  const int y = gui::WindowY(kMainWindow) + gui::WindowHeight(kMainWindow) / 2 - 140;
  const bool hasMain = gui::IsWindow(kMainWindow);
  // The main window stays disabled while the dialog is open and is enabled again after it closes,
  // so the dialog is modal.
  if (hasMain) gui::DisableWindow(kMainWindow, true);
  gui::OpenWindow(kPartsWindow, x, y, 600, 280, Lang(1237), gui::WindowTitleBar, hasMain ? kMainWindow : -1);
  const int oldFont = gui::GetGadgetDefaultFont();
  // The title and the options use the large font when it exists; the old default font is restored
  // once the buttons are made.
  if (gui::IsFont(Font_Large)) gui::SetGadgetDefaultFont(Font_Large);
  const std::string file = Tools_GetFilePart(project ? App_State.project_path : App_State.soundproject_path);
  gui::TextGadget(kPartsTitle, 20, 10, 600, 20, Lang(project ? 1245 : 1246) + " (" + file + ")");
  gui::SetGadgetColor(kPartsTitle, gui::ColorFront, 0xFF0000);
  gui::OptionGadget(kWholeOption, 20, 50, 580, 20, Lang(project ? 1247 : 1248));
  gui::OptionGadget(kPartsOption, 20, 75, 580, 20, Lang(project ? 1249 : 1250) + ":");
  for (int i = 0; i < 5; ++i) {
    gui::CheckBoxGadget(kPartChecks[i], 40, 100 + 25 * i, 560, 20, Lang(kPartTexts[i]));
    // All five parts start ticked and the whole-file option starts selected, so OK at once loads
    // the whole set.
    gui::SetGadgetState(kPartChecks[i], 1);
  }
  gui::SetGadgetState(kWholeOption, 1);
  gui::SetGadgetDefaultFont(gui::IsFont(Font_Normal) ? Font_Normal : oldFont);
  gui::ButtonGadget(kOkButton, 192, 255, 100, 20, Lang(617));
  gui::ButtonGadget(kCancelButton, 308, 255, 100, 20, Lang(618));
  gui::SetGadgetDefaultFont(oldFont);
  int result = -1;
  // result stays -1 until OK gives 1, or Cancel or closing the window gives 0.
  while (result < 0) {
    const gui::Event e = Dialog_WaitEvent(kPartsWindow, 1);
    if (e.kind == gui::EventKind::Gadget) {
      // Choosing the CVs or the names means loading parts only.
      if (e.gadget == kPartChecks[0] || e.gadget == kPartChecks[1] || e.gadget == kPartChecks[2])
        gui::SetGadgetState(kPartsOption, 1);
      if (e.gadget == kOkButton) {
        // With the whole file chosen only All is set; WPR_Open_CVSet then sets all five parts
        // itself.
        if (gui::GetGadgetState(kWholeOption) == 1) {
          parts.All = 1;
        } else {
          parts.All = 0;
          // The fields follow the order of kPartChecks and kPartTexts, so index i pairs a checkbox
          // with its field.
          int* fields[5] = {&parts.CVs, &parts.OutputNames, &parts.KeyNames, &parts.Description, &parts.Picture};
          // Each field becomes 1 when its box is ticked, otherwise 0.
          for (int i = 0; i < 5; ++i) *fields[i] = gui::GetGadgetState(kPartChecks[i]) == 1;
        }
        result = 1;
      } else if (e.gadget == kCancelButton) {
        result = 0;
      }
    }
    if (e.kind == gui::EventKind::CloseWindow && e.window == kPartsWindow) result = 0;   // as Cancel
    System_Poll(0, 0);
  }
  gui::CloseWindow(kPartsWindow);
  if (hasMain) gui::DisableWindow(kMainWindow, false);
  return result == 1;
}
