// The CS2/3's windows of the main window's menu: the station information (30)
// and the loco list (31), through which the user makes a listed loco the cab's.

#include "base/lang.h"
#include "base/log.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

using std::to_string;

namespace {

constexpr int kRowHeight = 20;  // the seven rows of the information fit without scrolling
constexpr int kTextCannotDrive = 1480;

std::string Version(int v) { return to_string(v / 256) + "." + to_string(v % 256); }
std::string Hex(uint64_t v, const char* format) { return Str_Format(format, {int64_t(v)}); }

// Opens a window centred over the main window, whose input is blocked while it is open.
int OpenOverMain(int window, int w, int h, const std::string& title) {
  const int main = gui::IsWindow(kMainWindow) ? kMainWindow : -1;
  if (main >= 0) gui::DisableWindow(main, true);
  gui::OpenWindow(window, 0, 0, w, h, title,
                  gui::WindowSystemMenu | gui::WindowTitleBar |
                      (main >= 0 ? gui::WindowParentCentered : gui::WindowScreenCentered),
                  main);
  return main;
}

void CloseOverMain(int window, int main) {
  if (main >= 0) gui::DisableWindow(main, false);
  gui::CloseWindow(window);
}

// The list and the window's title, which says when the list was not read whole.
void FillList() {
  const std::string cutShort = MCS_LocoListCutShort();
  gui::SetWindowTitle(kMcsListWindow, Lang(1021) + (cutShort.empty() ? "" : " (" + cutShort + ")"));
  gui::ClearGadgetItems(kMcsListGrid);
  for (const MCS_LocoEntry& e : MCS_LocoList)
    gui::AddGridRowCells(kMcsListGrid, {to_string(e.nr), e.name, to_string(e.adresse), MCS_ProtocolText(e.typ),
                                        "0x" + Hex(uint64_t(e.uid), "%4X"),
                                        "0x" + Hex(uint32_t(e.mfxuid), "%8X")});
  const int n = int(MCS_LocoList.size());
  if (n > 0) gui::SetGadgetState(kMcsListGrid, MCS_Link.list_row < n ? MCS_Link.list_row : 0);
}

}  // namespace

void MCS_InfoWindow() {
  const int main = OpenOverMain(kMcsInfoWindow, 323, 240, Lang(1227));
  gui::GridGadget(kMcsInfoGrid, 10, 10, 303, 180);
  gui::AddGridColumn(kMcsInfoGrid, Lang(672), 140);
  gui::AddGridColumn(kMcsInfoGrid, Lang(897), 160);
  gui::SetGridRowHeight(kMcsInfoGrid, kRowHeight);
  const MCS_LinkRecord& l = MCS_Link;
  const std::vector<std::vector<std::string>> rows = {
      {Lang(1262), MCS_Device.name},
      {Lang(1263), MCS_Device.article},
      {Lang(1264), to_string(MCS_Device.serial)},
      {"CS " + Lang(932), Version(int(CS_Interface.firmware))},
      {"CS UID", "0x" + Hex(l.cs_uid, "%8X")},
      {"GFP " + Lang(932), Version(l.gfp_version)},
      {"GFP UID", "0x" + Hex(l.gfp_uid, "%8X")},
  };
  for (const auto& r : rows) gui::AddGridRowCells(kMcsInfoGrid, r);
  gui::DisableGadget(kMcsInfoGrid, true);
  gui::ButtonGadget(kMcsInfoClose, 111, 200, 100, 20, Lang(617));
  for (bool done = false; !done;) {
    gui::Event e = Dialog_WaitEvent(kMcsInfoWindow, 1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kMcsInfoWindow) done = true;
    if (e.kind == gui::EventKind::Gadget && e.gadget == kMcsInfoClose) done = true;
    System_Poll(0, 0);
  }
  CloseOverMain(kMcsInfoWindow, main);
}

int MCS_LocoListDialog() {
  const int main = OpenOverMain(kMcsListWindow, 473, 240, LangTitle(1021));
  gui::GridGadget(kMcsListGrid, 10, 10, 453, 180);
  gui::AddGridColumn(kMcsListGrid, Lang(671), 30, gui::GridRight);
  gui::AddGridColumn(kMcsListGrid, Lang(1265), 160);
  gui::AddGridColumn(kMcsListGrid, Lang(1266), 60, gui::GridRight);
  gui::AddGridColumn(kMcsListGrid, Lang(636), 50);
  gui::AddGridColumn(kMcsListGrid, "UID", 60);
  gui::AddGridColumn(kMcsListGrid, "MFX UID", 90);
  gui::SetGridRowHeight(kMcsListGrid, kRowHeight);
  gui::ButtonGadget(kMcsListRead, 76, 200, 100, 20, Lang(1269));
  gui::ButtonGadget(kMcsListTake, 186, 200, 100, 20, Lang(617));
  gui::ButtonGadget(kMcsListCancel, 296, 200, 100, 20, Lang(618));
  FillList();
  int result = -1;
  while (result < 0) {
    // Taking needs a chosen row: an empty list offers nothing to take.
    gui::DisableGadget(kMcsListTake, gui::GetGadgetState(kMcsListGrid) < 0);
    gui::Event e = Dialog_WaitEvent(kMcsListWindow, -1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kMcsListWindow) result = 0;
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget == kMcsListCancel) result = 0;
      if (e.gadget == kMcsListRead) {
        const SystemTransfer reading("CS2/3 loco list");
        if (!reading.Refused()) {
          MCS_ReadLocoList();
          FillList();
        }
      }
      if (e.gadget == kMcsListTake) {
        const int row = gui::GetGadgetState(kMcsListGrid);
        if (MCS_TakeLoco(row) == 1)
          result = 1;
        else if (row >= 0 && row < int(MCS_LocoList.size()))
          Gui_MessageRequester("", Lang(kTextCannotDrive) + "\r" + MCS_LocoList[size_t(row)].name, 0);
      }
    }
    if (result < 0) System_Poll(0, 0);
  }
  CloseOverMain(kMcsListWindow, main);
  return result;
}
