// The loco list (window 19): every loco object of the station with picture,
// number, name, traction, era, country and deleted mark; edit, delete, restore,
// or choose one as the cab's loco.
#include <optional>
#include <string>
#include <vector>

#include "base/lang.h"
#include "base/log.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/link_rules.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "stationdata/catalogues.h"
#include "stationdata/loco_objects.h"
#include "stationdata/loco_windows.h"
#include "stationdata/station_reading.h"
#include "stationdata/stationdata.h"

namespace {

constexpr int kProgress = 12366, kNote = 12367;
constexpr int kRed = 0xFF0000, kBlack = 0x000000;
constexpr int kYes = 6;
constexpr int kTextNoAnswer = 1545, kTextCancelled = 1953;
constexpr int kTextReadObject = 943, kTextDelete = 988;
constexpr int kTextNotDeletedNoLink = 1603;
constexpr int kTextRestore = 1037, kTextNotRestoredNoLink = 1742;

struct Row {
  VK40_LocoObject rec;
  bool read = false;  // the object was read from the station
};

struct LocoList {
  std::vector<Row> rows;
  LocoImages images;
  // Esc or the main window's close box stopped the walk or the read pass, or the station
  // stopped answering: the list is incomplete.
  ReadEnd end = ReadEnd::Complete;
};

// What the station did not do for a loco object. A wait the user ended (the main window's
// close box, Exit, a stop of the locos) is no failure of the station: a red line in the log
// names the action, the loco's number and the abort. Otherwise a message under the title of a
// failed connection: with the link gone nothing was sent (`noLinkText`, 0: no text of its
// own), else the station did not answer.
void SayNotDone(int actionText, int nid, int noLinkText) {
  const std::string what = Lang(actionText) + " " + std::to_string(nid) + ": ";
  if (System_UserAbort == 1) {
    CommLog_Line(1, 1, what + Lang(kTextCancelled));
    CommLog_Led(1, 0);
  } else if (CS_Interface.online == 1 || noLinkText == 0) {
    Gui_MessageRequester(Lang(361), what + Lang(kTextNoAnswer), 0);
  } else {
    Gui_MessageRequester(Lang(361), Lang(noLinkText), 0);
  }
}

void SetRow(LocoList& list, int row, const VK40_LocoObject& o) {
  if (o.nid == 0xFFFF) {
    gui::SetGadgetItemText(kListGrid, row, "no data", 2);
    return;
  }
  gui::SetGridCellImage(kListGrid, row, 0, list.images.Of(VK40_GetLocoImage(o.fzpi)));
  gui::SetGadgetItemText(kListGrid, row, std::to_string(o.nid), 1);
  gui::SetGadgetItemText(kListGrid, row, o.fzna, 2);
  gui::SetGadgetItemText(kListGrid, row, VK40_TractionText(o.trac), 3);
  gui::SetGadgetItemText(kListGrid, row, VK40_EraText(o.epoc), 4);
  gui::SetGadgetItemText(kListGrid, row, Countries[size_t(VK40_CountryIndex(o.count))].code3, 5);
  gui::SetGadgetItemText(kListGrid, row, o.deleted == 1 ? Lang(1035) : "", 6);
  gui::SetGadgetItemColor(kListGrid, row, gui::ColorFront, o.deleted == 1 ? kRed : kBlack, 6);
}

void DeleteCaption(const VK40_LocoObject& o) { gui::SetGadgetText(kListDelete, Lang(o.deleted == 1 ? 1037 : 988)); }

// The current row's entry, or nullptr on an empty list.
Row* Current(LocoList& list) {
  const int r = gui::GetGadgetState(kListGrid);
  return r >= 0 && r < int(list.rows.size()) ? &list.rows[size_t(r)] : nullptr;
}

// Walks the station's loco objects from id 1 on; the row of the cab's loco, or -1.
// Each row is drawn while the station prepares the next entry.
int Walk(LocoList& list, StationReading& reading) {
  int cabRow = -1;
  WEXACAN_DataEntry e;
  int previous = 1;
  int next = 0;
  // An answer that is not above the id asked after (a late or repeated one) is never taken
  // for the next object (WEXACAN_IsAnswer): the walk goes on or, when no answer came, says
  // it was cut short.
  while ((list.end = reading.Now()) == ReadEnd::Complete && (next = WEXACAN_DataListNext(previous, e)) == 1) {
    Row row;
    row.rec.nid = e.id;
    row.rec.deleted = (e.s & 0x8000) ? 1 : 0;
    System_DuringNextStep([id = e.id] { gui::AddGridRowCells(kListGrid, {"", std::to_string(id)}); });
    if (e.id == Loco_State.address && cabRow < 0) cabRow = int(list.rows.size());
    list.rows.push_back(row);
    previous = e.id;
  }
  System_RunStepWork();
  if (next < 0) {
    // Not the end of the list: what follows the last object listed is not known.
    list.end = reading.Missing();
    Log_Line("VK40_LocoList_Dialog walk ends: no answer after id " + std::to_string(previous) + " !");
  }
  return cabRow;
}

// Reads every listed object while the reading goes on; after a stop (in the walk or here)
// nothing more is asked and the rest show as unread.
void ReadPass(LocoList& list, StationReading& reading) {
  const int savedPump = CS_PumpEvents;
  CS_PumpEvents = 1;
  for (size_t i = 0; i < list.rows.size(); ++i) {
    Row& row = list.rows[i];
    if (list.end != ReadEnd::Stopped && reading.Now() == ReadEnd::Complete) {
      row.read = WEXACAN_ObjectWrite(0, row.rec) == 1;
      if (!row.read && reading.Missing() == ReadEnd::Stopped) list.end = ReadEnd::Stopped;
    }
    // A row not read shows the placeholders: a read that failed leaves the record as it was.
    if (!row.read) WEXACAN_ResetLocoObject(row.rec);
    // Drawn while the station prepares the next object.
    System_DuringNextStep([&list, i] {
      SetRow(list, int(i), list.rows[i].rec);
      gui::SetGadgetState(kProgress, int(i));
    });
  }
  System_RunStepWork();
  if (list.end == ReadEnd::Stopped) Log_Line("VK40_LocoList_Dialog read pass user abort !");
  // The station went silent while its objects were read: the rows left show as unread.
  else if (list.end == ReadEnd::Complete) list.end = reading.Now();
  System_UserAbort = 0;
  CS_PumpEvents = savedPump;
}

void Edit(LocoList& list) {
  Row* row = Current(list);
  if (!row) return;
  // A row that was never read would write its placeholder over the station's object.
  if (!row->read) {
    {
      const SystemTransfer reading("VK40 loco object read");
      if (reading.Refused()) return;
      row->read = WEXACAN_ObjectWrite(0, row->rec) == 1;
    }
    SetRow(list, gui::GetGadgetState(kListGrid), row->rec);
    if (!row->read) {
      SayNotDone(kTextReadObject, row->rec.nid, 0);
      return;
    }
  }
  if (VK40_LocoObject_Dialog(0, row->rec) == 1) SetRow(list, gui::GetGadgetState(kListGrid), row->rec);
}

void DeleteOrRestore(LocoList& list) {
  Row* row = Current(list);
  if (!row) return;
  VK40_LocoObject& o = row->rec;
  if (o.deleted == 0) {
    if (Gui_MessageRequester("", Lang(1038), 4) != kYes) return;
    int cleared = 0;
    {
      const SystemTransfer clearing("VK40 loco object delete");
      if (clearing.Refused()) return;
      cleared = WEXACAN_DataClear(o.nid);
    }
    if (!cleared) {
      Log_Line("");
      SayNotDone(kTextDelete, o.nid, kTextNotDeletedNoLink);
      return;
    }
    Log_Line("");
    o.deleted = 1;
  } else {
    if (Gui_MessageRequester("", Lang(1043), 4) != kYes) return;
    bool restored = false;
    {
      const SystemTransfer restoring("VK40 loco object restore");
      if (restoring.Refused()) return;
      restored = VK40_LocoObject_Restore(o);
    }
    if (!restored) {
      // The loco stays marked deleted, and the user is told why.
      SayNotDone(kTextRestore, o.nid, kTextNotRestoredNoLink);
      return;
    }
    o.deleted = 0;
  }
  SetRow(list, gui::GetGadgetState(kListGrid), o);
  DeleteCaption(o);
}

}  // namespace

bool VK40_LocoObject_Restore(VK40_LocoObject& o) {
  // F0 goes back as the station gives it, so nothing changes on the layout; a query the
  // station did not answer sends nothing.
  const std::optional<int> f0 = WEXACAN_GetFunction(o.nid, 0);
  if (!f0) return false;
  WEXACAN_SetFunction(o.nid, 0, *f0);
  return true;
}

void VK40_LocoList_Dialog() {
  if (CS_Interface.online != 1) return;
  // The list is read for the user's command: it holds the station until the last object is in.
  std::optional<SystemTransfer> reading;
  reading.emplace("VK40 loco list");
  if (reading->Refused()) return;
  const int h = gui::IsWindow(kMainWindow) ? gui::WindowHeight(kMainWindow) : 600;
  const std::string title = CS_Interface.name + " " + LangTitle(1021);
  LocoWindowOwner owner;
  if (LocoWin_Open(kLocoListWindow, 700, h, true, title, owner) < 0) return;
  LocoList list;
  gui::GridGadget(kListGrid, 10, 10, 680, h - 70, gui::GridClickEvent);
  gui::SetGridRowHeight(kListGrid, 50);
  const int widths[7] = {150, 76, 135, 70, 100, 46, 60};
  const int texts[7] = {946, 150, 935, 951, 952, 953, 1035};
  for (int c = 0; c < 7; ++c) gui::AddGridColumn(kListGrid, LangTitle(texts[c]), widths[c], c == 1 ? gui::GridRight : gui::GridLeft);
  gui::SetGridRedraw(kListGrid, false);
  const int count = WEXACAN_DataCount(0);
  gui::ProgressBarGadget(kProgress, 10, h - 40, 680, 20, 0, count > 1 ? count - 1 : 1);
  // While the list is read Esc ends the read pass; afterwards it is the window's
  // Cancel, as in every other window, so the shortcut lives only as long as the reading.
  gui::AddKeyboardShortcut(kLocoListWindow, gui::KeyEscape, kShortcutEscRange);
  StationReading stationReading;
  const int cabRow = Walk(list, stationReading);
  ReadPass(list, stationReading);
  reading.reset();
  gui::RemoveKeyboardShortcut(kLocoListWindow, -1);
  gui::SetGridRedraw(kListGrid, true);
  gui::SetGadgetState(kListGrid, cabRow >= 0 ? cabRow : 0);
  gui::FreeGadget(kProgress);
  gui::TextGadget(kNote, 10, h - 60, 680, 20, Lang(1036), gui::TextCenter);
  gui::SetGadgetColor(kNote, gui::ColorFront, kRed);
  const int buttons[4] = {kListChoose, kListClose, kListEdit, kListDelete};
  const int captions[4] = {617, 618, 981, 988};
  for (int i = 0; i < 4; ++i) gui::ButtonGadget(buttons[i], 140 + 110 * i, h - 40, 90, 20, Lang(captions[i]));
  if (list.rows.empty()) {
    for (int g : {kListChoose, kListEdit, kListDelete}) gui::DisableGadget(g, true);
  } else {
    DeleteCaption(Current(list)->rec);
  }
  const std::string cutShort = list.end != ReadEnd::Complete ? ", " + ReadEndWord(list.end) : "";
  gui::SetWindowTitle(kLocoListWindow, title + " (" + Lang(1039) + "=" + std::to_string(list.rows.size()) + cutShort + ")");

  int chosen = -1;
  for (bool done = false; !done;) {
    const LocoEvent e = LocoWin_Turn(kLocoListWindow);
    if (e.close || e.gadget == kListClose) break;
    switch (e.gadget) {
      case kListChoose: {
        Row* row = Current(list);
        if (!row) break;
        if (row->rec.deleted == 1 && Gui_MessageRequester("", Lang(1093) + "\r" + Lang(1094), 4) != kYes) break;
        chosen = row->rec.nid;
        done = true;
        break;
      }
      case kListEdit: Edit(list); break;
      case kListDelete: DeleteOrRestore(list); break;
      case kListGrid:
        if (e.type == gui::TypeLeftClick && Current(list)) DeleteCaption(Current(list)->rec);
        break;
      default: break;
    }
  }
  LocoWin_Close(kLocoListWindow, owner);
  if (chosen >= 0) SoftCab_SelectLoco(1, chosen);
}
