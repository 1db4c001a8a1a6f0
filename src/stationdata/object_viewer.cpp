// The object viewer (window 20): the station's object classes as a tree with the
// raw values of each object, written to a text file on request.
#include <optional>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "documents/doc_text.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"
#include "stationdata/loco_objects.h"
#include "stationdata/loco_windows.h"
#include "stationdata/station_reading.h"
#include "stationdata/stationdata.h"

std::string VK40_ObjName;

namespace {

constexpr int kClasses[] = {0x0000, 0x2F00, 0x3000, 0x3200, 0x5040, 0x5080, 0xD000};
// A station that answers with indexes other than asked may send the walk round:
// it asks at most this many more than the class's count.
constexpr int kWalkSlack = 16;

std::string Hex4(int v) { return Str_Format("%4X", {uint32_t(v) & 0xFFFF}); }
std::string Dec4(int v) { return Str_Format("%4l", {v}); }

// The objects of a class, each drawn while the station prepares the next; how the walk
// ended: a stop or a missing answer leaves the rest of the class unread.
ReadEnd WalkClass(int cls, int n, int& item, StationReading& reading) {
  int i = 1;
  for (int asked = 0; asked < n + kWalkSlack; ++asked) {
    const ReadEnd now = reading.Now();
    if (now != ReadEnd::Complete) return now;
    WEXACAN_DataEntry e;
    WEXACAN_DataListIndex(cls, i, e);
    // No answer (index 0): the rest of the class is not known.
    if (e.index == 0) return reading.Missing();
    // The end of the class.
    if (e.index == 0xFFFF) break;
    if (e.index != i) {
      i = e.index;
      continue;
    }
    // Written and shown while the station prepares the next entry.
    System_DuringNextStep([at = ++item, i, e] {
      gui::AddTreeItem(kViewerTree, at,
                       "0x" + Hex4(e.id) + " [i=" + Dec4(i) + "/" + Dec4(e.index) + " s=0x" + Hex4(e.s) +
                           " t=0x" + Hex4(e.t) + "]",
                       1);
    });
    ++i;
  }
  return ReadEnd::Complete;
}

// A class's line: its name, number and count; a count not read shows as such, and a class
// not read to its end says so, as the file written from the tree does.
std::string ClassLine(int cls, int n, ReadEnd end) {
  const std::string count = n < 0 ? kNotReadMark : std::to_string(n);
  const std::string cut = end == ReadEnd::Complete ? "" : ", " + ReadEndWord(end);
  return WEXACAN_DeviceTypeName(cls) + " [0x" + Hex4(cls) + " n=" + count + cut + "]";
}

}  // namespace

void VK40_ObjectViewer() {
  if (CS_Interface.online != 1) return;
  std::optional<SystemTransfer> reading;
  reading.emplace("VK40 object viewer");
  if (reading->Refused()) return;
  const int h = gui::IsWindow(kMainWindow) ? gui::WindowHeight(kMainWindow) : 600;
  LocoWindowOwner owner;
  if (LocoWin_Open(kObjectViewerWindow, 800, h, true, "VK40 " + LangTitle(1029), owner) < 0) return;
  gui::TreeGadget(kViewerTree, 10, 10, 780, h - 60);
  // Esc stops the reading while it runs, as in the loco list.
  gui::AddKeyboardShortcut(kObjectViewerWindow, gui::KeyEscape, kShortcutEscRange);
  StationReading stationReading;
  int item = -1;
  for (int cls : kClasses) {
    // After a stop, or with the station gone, the classes left are not asked.
    ReadEnd end = stationReading.Now();
    int n = -1;
    if (end == ReadEnd::Complete) {
      n = WEXACAN_DataCount(cls);
      if (n < 0) end = stationReading.Missing();
    }
    const int at = ++item;
    System_DuringNextStep([at, line = ClassLine(cls, n, end)] { gui::AddTreeItem(kViewerTree, at, line, 0); });
    if (n > 0 && n != 0xFFFF && n != 0xFFFE) {
      end = WalkClass(cls, n, item, stationReading);
      if (end != ReadEnd::Complete)
        System_DuringNextStep([at, line = ClassLine(cls, n, end)] { gui::SetGadgetItemText(kViewerTree, at, line); });
    }
  }
  System_RunStepWork();
  System_UserAbort = 0;
  reading.reset();
  gui::RemoveKeyboardShortcut(kObjectViewerWindow, -1);
  gui::ExpandTreeItems(kViewerTree);
  gui::SetGadgetState(kViewerTree, 0);
  gui::ButtonGadget(kViewerClose, 300, h - 40, 90, 20, Lang(617));
  gui::ButtonGadget(kViewerSave, 410, h - 40, 90, 20, Lang(1030));
  for (bool done = false; !done;) {
    const LocoEvent e = LocoWin_Turn(kObjectViewerWindow);
    if (e.close || e.gadget == kViewerClose) break;
    if (e.gadget == kViewerSave) VK40_Export_ObjectCSV(kViewerTree);
  }
  LocoWin_Close(kObjectViewerWindow, owner);
}

void VK40_Export_ObjectCSV(int tree) {
  const std::string chosen =
      Gui_SaveFileRequester(LangTitle(965), Settings.vk40_obj_path + VK40_ObjName, "VK40 OBJ (*.csv)|*.csv",
                            [](const std::string& p) { return Doc_WithExtension(p, "csv"); });
  if (chosen.empty()) return;
  Settings.vk40_obj_path = Tools_GetPathPart(chosen);
  const std::string file = Tools_GetFilePart(chosen);
  const size_t dot = file.rfind('.');
  VK40_ObjName = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  const std::string path = Settings.vk40_obj_path + VK40_ObjName + ".csv";
  std::string text = "WVT " + App_State.version + " / VK40 Object Data / " + Doc_DateTimeText() + "\r\n";
  for (int i = 0; i < gui::CountGadgetItems(tree); ++i)
    text += (gui::GetTreeItemLevel(tree, i) == 0 ? "" : ";") + gui::GetGadgetItemText(tree, i) + "\r\n";
  if (Doc_WriteFile(path, text, "VK40_Export_ObjectCSV file=" + path + " failed !"))
    Log_Line("VK40_Export_ObjectCSV file=" + path + " ok !");
}
