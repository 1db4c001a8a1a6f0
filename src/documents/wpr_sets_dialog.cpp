// The set dialog (window 11): a project with several sound sets asks which one
// to open. OK without a chosen row and the close box count as Cancel.

#include "base/lang.h"
#include "documents/project_file.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"

namespace {

constexpr int kSetWindow = 11;
constexpr int kSetList = 12580;
constexpr int kOkButton = 12897, kCancelButton = 12898;

}  // namespace

bool WPR_ChooseSoundSet(const std::vector<WPR_Set>& sets, long* chosen) {
  *chosen = 0;
  if (sets.size() <= 1) return true;
  const bool hasMain = gui::IsWindow(kMainWindow);
  if (hasMain) gui::DisableWindow(kMainWindow, true);
  // Centred on the main window, or on the screen while there is none to centre on.
  gui::OpenWindow(kSetWindow, 0, 0, 370, 260, Lang(669),
                  gui::WindowTitleBar | (hasMain ? gui::WindowParentCentered : gui::WindowScreenCentered),
                  hasMain ? kMainWindow : -1);
  gui::ButtonGadget(kOkButton, 75, 220, 100, 20, Lang(617), gui::ButtonDefault);   // Return in the list chooses
  gui::ButtonGadget(kCancelButton, 195, 220, 100, 20, Lang(618));
  gui::ListIconGadget(kSetList, 15, 20, 340, 180, Lang(670), 80, gui::ListFullRowSelect | gui::ListGridLines);
  gui::AddGadgetColumn(kSetList, 1, Lang(671), 30);
  gui::AddGadgetColumn(kSetList, 2, Lang(672), 219);
  for (const WPR_Set& s : sets)
    gui::AddGadgetItem(kSetList, -1, Lang(s.kind == 1 ? 674 : 673) + "\n" + std::to_string(s.nummer) + "\n" + s.name);
  gui::SetGadgetState(kSetList, 0);
  gui::SetActiveGadget(kSetList);
  int result = -1;
  while (result < 0) {
    const gui::Event e = Dialog_WaitEvent(kSetWindow, 1);
    if (e.kind == gui::EventKind::Gadget && e.gadget == kOkButton) {
      const int row = gui::GetGadgetState(kSetList);
      result = row >= 0 && row < int(sets.size()) ? 1 : 0;
      if (result == 1) *chosen = row;
    } else if (e.kind == gui::EventKind::Gadget && e.gadget == kCancelButton) {
      result = 0;
    } else if (e.kind == gui::EventKind::CloseWindow && e.window == kSetWindow) {
      result = 0;
    }
  }
  if (hasMain) gui::DisableWindow(kMainWindow, false);
  gui::CloseWindow(kSetWindow);
  return result == 1;
}
