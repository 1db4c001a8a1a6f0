// The two symbol pickers of the loco-object editor (window 18): one row per
// symbol of an index, its frames side by side, the current value's row current.
#include <vector>

#include "base/lang.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "stationdata/catalogues.h"
#include "stationdata/loco_objects.h"
#include "stationdata/loco_windows.h"

namespace {

struct PickerLook {
  int titleText;
  int width, gridWidth;
  int columnText, imageWidth, numWidth, rowHeight;
  int okX, cancelX;
};
constexpr int kTextNoSymbols = 1469;
constexpr PickerLook kFx{954, 660, 640, 961, 58, 30, 30, 220, 350};
constexpr PickerLook kTacho{947, 720, 700, 2000, 64, 30, 64, 250, 380};

// The number chosen from the index, or -1 when the user cancelled.
int RunPicker(const PickerLook& look, const std::vector<VK40_SymbolIndexEntry>& index, int current) {
  // Without the symbol catalogue there is nothing to choose: the placeholder is no symbol.
  if (!VK40_SymbolsRead) {
    Gui_MessageRequester("", Lang(kTextNoSymbols), 0);
    return -1;
  }
  LocoWindowOwner owner;
  if (LocoWin_Open(kSymbolPickerWindow, look.width, 500, false, "VK40 " + Lang(look.titleText), owner) < 0) return -1;
  LocoImages images;
  gui::GridGadget(kPickerGrid, 10, 10, look.gridWidth, 440);
  for (int j = 1; j <= kVK40SymbolFrames; ++j)
    gui::AddGridColumn(kPickerGrid, Lang(look.columnText) + " " + std::to_string(j), look.imageWidth);
  gui::AddGridColumn(kPickerGrid, "Num", look.numWidth, gui::GridRight);
  gui::SetGridRowHeight(kPickerGrid, look.rowHeight);
  gui::SetGridRedraw(kPickerGrid, false);
  int currentRow = -1;
  for (size_t r = 0; r < index.size(); ++r) {
    const VK40_SymbolIndexEntry& entry = index[r];
    std::vector<std::string> cells(kVK40SymbolFrames + 1);
    cells[kVK40SymbolFrames] = std::to_string(entry.Num);
    const int row = gui::AddGridRowCells(kPickerGrid, cells);
    for (int j = 0; j < entry.frames && j < kVK40SymbolFrames; ++j)
      gui::SetGridCellImage(kPickerGrid, row, j, images.Of(entry.frame_image[size_t(j)]));
    if (currentRow < 0 && entry.Num == current) currentRow = int(r);
  }
  gui::SetGridRedraw(kPickerGrid, true);
  gui::SetGadgetState(kPickerGrid, currentRow < 0 ? 0 : currentRow);
  gui::ButtonGadget(kPickerOk, look.okX, 460, 90, 20, Lang(617));
  gui::ButtonGadget(kPickerCancel, look.cancelX, 460, 90, 20, Lang(618));
  int chosen = -1;
  for (bool done = false; !done;) {
    const LocoEvent e = LocoWin_Turn(kSymbolPickerWindow);
    if (e.close || e.gadget == kPickerCancel) done = true;
    if (e.gadget == kPickerOk) {
      const int row = gui::GetGadgetState(kPickerGrid);
      if (row >= 0 && row < int(index.size())) chosen = index[size_t(row)].Num;
      done = true;
    }
  }
  LocoWin_Close(kSymbolPickerWindow, owner);
  return chosen;
}

}  // namespace

int VK40_Tacho_Choose(VK40_LocoObject& record) {
  const int chosen = RunPicker(kTacho, VK40_TachoIndex, record.fzta);
  if (chosen < 0) return 0;
  record.fzta = chosen;
  return 1;
}

int VK40_Fx_Choose(VK40_LocoObject& record, int row) {
  if (row < 0 || row >= kLocoFunctionSymbols) return 0;
  const int chosen = RunPicker(kFx, VK40_FxIndex, record.fxid[size_t(row)]);
  if (chosen < 0) return 0;
  record.fxid[size_t(row)] = chosen;
  return 1;
}
