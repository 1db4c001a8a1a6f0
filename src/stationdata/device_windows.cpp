// The device chooser and the parameter window (both window 17).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "base/field_number.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_message.h"
#include "stationdata/device_params.h"

namespace {

constexpr int kGrey = 0x808080;
constexpr int kRed = 0xFF0000;
constexpr int kReadingText = 12566;
constexpr int kTextNotRead = 1947;
constexpr int kTextOutOfRange = 925;
constexpr int kTextNoValue = 1968;

std::string Hex4(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%.4X", unsigned(v) & 0xFFFFu);
  return text;
}

int OpenCentred(int width, int height, const std::string& title) {
  const bool hasMain = gui::IsWindow(kMainWindow);
  const int x = hasMain ? gui::WindowX(kMainWindow) + gui::WindowWidth(kMainWindow) / 2 - width / 2 : 100;
  const int y = hasMain ? gui::WindowY(kMainWindow) + gui::WindowHeight(kMainWindow) / 2 - height / 2 : 100;
  if (hasMain) gui::DisableWindow(kMainWindow, true);
  return gui::OpenWindow(kParamWindow, x, y, width, height, title, gui::WindowTitleBar, hasMain ? kMainWindow : -1);
}

void CloseParamWindow() {
  gui::CloseWindow(kParamWindow);
  if (gui::IsWindow(kMainWindow)) gui::DisableWindow(kMainWindow, false);
}

std::string ClassName(int deviceClass) {
  if (deviceClass == 0xC300) return "VK52";
  if (deviceClass == 0xD000) return "Kolvi";
  return Lang(931);
}

// The value as its option text when it names one, else the number; the mark of a
// value not read when there is none.
std::string ValueText(const VK40_Param& p) {
  if (!p.value) return kNotReadMark;
  const int32_t v = *p.value;
  if (v >= 0 && size_t(v) < p.options.size()) return p.options[size_t(v)];
  return std::to_string(v);
}

// The number the text starts with, held at the ends of int32 (a longer one is out of any
// range, never wrapped into it); none when it starts with no digit.
std::optional<int32_t> LeadingNumber(const std::string& text) {
  bool found = false;
  const long v = Text_Number(text, &found);
  if (!found) return std::nullopt;
  return int32_t(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

// The parameter list's rows of a group; the index of its first parameter.
int FillList(int group) {
  gui::ClearGadgetItems(kParamList);
  if (VK40_Params.empty()) {
    gui::AddGadgetItem(kParamList, -1, "Empty !");
    return 0;
  }
  int first = -1;
  for (size_t i = 0; i < VK40_Params.size(); ++i) {
    if (VK40_Params[i].group != group) continue;
    if (first < 0) first = int(i);
    const int row = gui::AddGadgetItem(kParamList, -1, VK40_Para_RowText(int(i)));
    if (VK40_Params[i].inactive) gui::SetGadgetItemColor(kParamList, row, gui::ColorFront, kGrey);
  }
  return first < 0 ? 0 : first;
}

bool ValidParam(int i) { return i >= 0 && i < int(VK40_Params.size()); }

// The value the value gadget shows: the one being edited, else the device's (none
// when it was not read).
std::optional<int32_t> EditedValue(const VK40_Param& p) { return p.edited ? p.edited : p.value; }

std::string NumberText(std::optional<int32_t> v) { return v ? std::to_string(*v) : std::string(); }

int OptionIndex(const VK40_Param& p, std::optional<int32_t> v) {
  return v && *v >= 0 && size_t(*v) < p.options.size() ? *v : -1;
}

// What the value gadget holds: the option chosen (the shown value while none is), or
// the number typed (none for a field without one).
std::optional<int32_t> EnteredValue(const VK40_Param& p) {
  if (!p.options.empty()) {
    const int chosen = gui::GetGadgetState(kParamValue);
    return chosen >= 0 ? std::optional<int32_t>(chosen) : EditedValue(p);
  }
  return LeadingNumber(gui::GetGadgetText(kParamValue));
}

// The list row of parameter i, cell by cell.
void RenewRow(int row, int i) {
  const std::string text = VK40_Para_RowText(i);
  size_t start = 0;
  for (int column = 0; column < 6; ++column) {
    const size_t end = text.find('\n', start);
    gui::SetGadgetItemText(kParamList, row, text.substr(start, end == std::string::npos ? end : end - start), column);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void ShowDetail(int first, int row) {
  const int i = first + row;
  for (int g = kParamNameLabel; g <= kParamNote; ++g)
    if (gui::IsGadget(g)) gui::FreeGadget(g);
  if (gui::IsGadget(kReadingText)) gui::FreeGadget(kReadingText);
  if (!ValidParam(i)) return;
  const VK40_Param& p = VK40_Params[size_t(i)];
  gui::UseGadgetList(kParamWindow);
  gui::TextGadget(kParamNameLabel, 590, 30, 70, 20, Lang(896));
  gui::TextGadget(kParamName, 670, 30, 160, 20, p.name);
  gui::TextGadget(kParamValueLabel, 590, 55, 70, 20, Lang(1084));
  if (p.read_only) {
    gui::TextGadget(kParamValue, 670, 55, 100, 20, ValueText(p));
  } else if (!p.options.empty()) {
    gui::ComboBoxGadget(kParamValue, 670, 55, 100, 20);
    for (const std::string& o : p.options) gui::AddGadgetItem(kParamValue, -1, o);
    gui::SetGadgetState(kParamValue, OptionIndex(p, EditedValue(p)));
  } else {
    gui::StringGadget(kParamValue, 670, 55, 100, 20, NumberText(EditedValue(p)), gui::StringNumeric);
  }
  gui::HideGadget(kParamValue, p.inactive != 0);
  gui::TextGadget(kParamUnitLabel, 590, 80, 70, 20, Lang(898));
  gui::TextGadget(kParamUnit, 670, 80, 100, 20, p.unit);
  gui::TextGadget(kParamNote, 590, 105, 240, 20, Lang(922));
  gui::ButtonGadget(kParamRead, 670, 130, 100, 20, Lang(837));
  gui::HideGadget(kParamRead, p.inactive != 0);
  gui::ButtonGadget(kParamWrite, 670, 155, 100, 20, Lang(838));
  gui::GadgetToolTip(kParamWrite, Lang(899));
  gui::HideGadget(kParamWrite, p.read_only || p.inactive);
  gui::TextGadget(kParamStatusLine, 590, 405, 240, 20, p.inactive || p.value ? "" : Lang(kTextNotRead));
  gui::HideGadget(kParamStatusLine, p.inactive != 0);
  if (p.inactive) {
    for (int g = kParamNameLabel; g <= kParamUnit; ++g) gui::SetGadgetColor(g, gui::ColorFront, kGrey);
    gui::SetGadgetColor(kParamNote, gui::ColorFront, kRed);
  } else {
    gui::HideGadget(kParamNote, true);
  }
}

// direction 1 shows the value in the value gadget, 0 takes what the user entered as the
// edited value (the device's value changes only when a write is acknowledged); then the
// row, which shows the device's value, is renewed.
void Edit(int direction, int first, int row) {
  const int i = first + row;
  if (!ValidParam(i)) return;
  VK40_Param& p = VK40_Params[size_t(i)];
  if (p.read_only || p.inactive) return;
  if (direction == 1) {
    if (!p.options.empty())
      gui::SetGadgetState(kParamValue, OptionIndex(p, EditedValue(p)));
    else
      gui::SetGadgetText(kParamValue, NumberText(EditedValue(p)));
  } else {
    // An entry the box cannot show keeps the value until the user picks one; an
    // empty field is no entry.
    const std::optional<int32_t> entered = EnteredValue(p);
    if (!entered || entered == p.value) p.edited.reset();
    else p.edited = entered;
  }
  RenewRow(row, i);
}

void Write(int nid, int first, int row) {
  const int i = first + row;
  if (!ValidParam(i) || VK40_Params[size_t(i)].read_only || VK40_Params[size_t(i)].inactive) return;
  VK40_Param& p = VK40_Params[size_t(i)];
  const std::optional<int32_t> entered = EnteredValue(p);
  Edit(0, first, row);
  // An empty field, or a list with no entry chosen, gives nothing to check against the
  // range: the user is told that, not that a value is out of range.
  if (!entered) {
    gui::SetGadgetText(kParamStatusLine, Lang(kTextNoValue));
    return;
  }
  if (*entered < p.min || *entered > p.max) {
    gui::SetGadgetText(kParamStatusLine, Lang(kTextOutOfRange));
    return;
  }
  const int32_t v = *entered;
  const SystemTransfer transfer("VK40 parameter write");
  if (transfer.Refused()) return;
  // Once written, the field shows the number the device holds ("007" becomes "7").
  if (WEXACAN_WriteParameter(nid, uint32_t(p.tag), v, 1)) {
    p.value = v;
    p.edited.reset();
    Edit(1, first, row);
  }
}

// A read that is not answered leaves the value not read (the list says so, the
// status line says why) and the field as it was: what the user typed stays his.
void ReadValue(int nid, int first, int row) {
  const int i = first + row;
  if (!ValidParam(i) || VK40_Params[size_t(i)].inactive) return;
  VK40_Param& p = VK40_Params[size_t(i)];
  Edit(0, first, row);
  const SystemTransfer transfer("VK40 parameter read");
  if (transfer.Refused()) return;
  p.value = WEXACAN_ReadParameter(nid, uint32_t(p.tag), 1);
  if (p.read_only) {
    gui::SetGadgetText(kParamValue, ValueText(p));
  } else if (p.value) {
    p.edited.reset();
    Edit(1, first, row);
    return;
  }
  RenewRow(row, i);
}

}  // namespace

std::string VK40_Para_RowText(int index) {
  if (!ValidParam(index)) return std::string();
  const VK40_Param& p = VK40_Params[size_t(index)];
  const std::string value = p.inactive ? std::string() : ValueText(p);
  return p.name + "\n" + value + "\n" + (p.inactive ? std::string() : p.unit) + "\n" + std::to_string(p.min) + "\n" +
         std::to_string(p.max) + "\n" + (p.read_only ? "ReadOnly" : "");
}

void VK40_ParameterWindow(int nid, int deviceIndex) {
  std::string title;
  if (nid == 0) {
    title = LangTitle(888);
  } else {
    const std::string version =
        deviceIndex >= 0 && deviceIndex < int(VK40_Devices.size()) ? VK40_Devices[size_t(deviceIndex)].version_text : "";
    title = (nid >= 0xD000 ? "Kolvi " + std::to_string(nid - 0xD000) : "VK52 " + std::to_string(nid - 0xC300)) + " " +
            LangTitle(926) + " [" + version + " - 0x" + Hex4(nid) + "]";
  }
  std::optional<SystemTransfer> reading;
  reading.emplace("VK40 parameters read");
  if (reading->Refused()) return;
  OpenCentred(850, 470, title);
  gui::TextGadget(kReadingText, 1, 235, 848, 20, Lang(3), gui::TextCenter);
  gui::SetGadgetColor(kReadingText, gui::ColorFront, kRed);
  // The window is drawn by the first wait on the station, which takes no event: an event taken
  // here would end the user's command, whose input given meanwhile the wait drops. Esc stops
  // the reading while it runs, as in the loco list.
  gui::AddKeyboardShortcut(kParamWindow, gui::KeyEscape, kShortcutEscRange);
  const ReadEnd end = VK40_ReadParameters(nid);
  reading.reset();
  gui::RemoveKeyboardShortcut(kParamWindow, -1);
  gui::UseGadgetList(kParamWindow);
  if (gui::IsGadget(kReadingText)) gui::FreeGadget(kReadingText);

  gui::FrameGadget(kParamGroupFrame, 10, 10, 150, 420, Lang(889));
  gui::ListViewGadget(kParamGroupList, 20, 25, 130, 395);
  gui::FrameGadget(kParamListFrame, 170, 10, 400, 420, Lang(890));
  gui::ListIconGadget(kParamList, 180, 25, 380, 395, Lang(896), 100, gui::ListFullRowSelect);
  gui::AddGadgetColumn(kParamList, 1, Lang(1084), 50, gui::ColumnRight);
  gui::AddGadgetColumn(kParamList, 2, Lang(898), 50);
  gui::AddGadgetColumn(kParamList, 3, "Min", 45, gui::ColumnRight);
  gui::AddGadgetColumn(kParamList, 4, "Max", 45, gui::ColumnRight);
  gui::AddGadgetColumn(kParamList, 5, "ReadOnly", 70);
  gui::FrameGadget(kParamDetailFrame, 580, 10, 260, 420, Lang(895));
  gui::ButtonGadget(kParamClose, 375, 440, 100, 20, Lang(532));
  // A table cut short says so in the title, as the loco list does, and beside Close, as the
  // dump file's last line does: what follows its last row was not read.
  if (end != ReadEnd::Complete) {
    gui::SetWindowTitle(kParamWindow, title + " (" + ReadEndWord(end) + ")");
    gui::TextGadget(kParamCutShortNote, 10, 442, 355, 20, ReadEndWord(end));
    gui::SetGadgetColor(kParamCutShortNote, gui::ColorFront, kRed);
  }

  if (VK40_ParaGroups.empty()) gui::AddGadgetItem(kParamGroupList, -1, "Empty !");
  for (const VK40_ParaGroup& g : VK40_ParaGroups) gui::AddGadgetItem(kParamGroupList, -1, g.name);
  int group = 0, row = 0;
  gui::SetGadgetState(kParamGroupList, 0);
  int first = FillList(0);
  gui::SetGadgetState(kParamList, 0);
  gui::SetActiveGadget(kParamList);
  ShowDetail(first, 0);

  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kParamWindow, 1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kParamWindow) done = true;
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget == kParamGroupList) {
        const int g = gui::GetGadgetState(kParamGroupList);
        if (g >= 0 && g < int(VK40_ParaGroups.size()) && g != group) {
          Edit(0, first, row);
          group = g;
          first = FillList(group);
          row = 0;
          gui::SetGadgetState(kParamList, 0);
          gui::SetActiveGadget(kParamList);
          ShowDetail(first, 0);
        }
      } else if (e.gadget == kParamList) {
        const int r = gui::GetGadgetState(kParamList);
        if (r >= 0 && r < gui::CountGadgetItems(kParamList) && r != row) {
          Edit(0, first, row);
          row = r;
          ShowDetail(first, row);
        }
      } else if (e.gadget == kParamWrite) {
        Write(nid, first, row);
      } else if (e.gadget == kParamRead) {
        ReadValue(nid, first, row);
      } else if (e.gadget == kParamClose) {
        done = true;
      }
    }
    System_Poll(0, 0);
  }
  CloseParamWindow();
}

int VK40_Device_Chooser(int deviceClass) {
  OpenCentred(450, 470, Lang(928));
  gui::ListIconGadget(kChooserList, 20, 25, 240, 395, ClassName(deviceClass), 80, gui::ListFullRowSelect);
  gui::AddGadgetColumn(kChooserList, 1, Lang(1085), 80);
  gui::AddGadgetColumn(kChooserList, 2, "ID", 76);
  for (const VK40_Device& d : VK40_Devices)
    gui::AddGadgetItem(kChooserList, -1,
                       std::to_string(d.nid - deviceClass) + "\n" + d.version_text + "\n" + Hex4(d.nid));
  gui::SetGadgetState(kChooserList, 0);
  gui::SetActiveGadget(kChooserList);
  gui::ButtonGadget(kChooserOk, 335, 25, 100, 20, Lang(617));
  gui::ButtonGadget(kChooserCancel, 335, 60, 100, 20, Lang(618));
  int result = -2;
  while (result == -2) {
    const gui::Event e = Dialog_WaitEvent(kParamWindow, 1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kParamWindow) result = -1;
    if (e.kind == gui::EventKind::Gadget && e.gadget == kChooserOk) {
      const int row = gui::GetGadgetState(kChooserList);
      result = row >= 0 && row < int(VK40_Devices.size()) ? row : -1;
    }
    if (e.kind == gui::EventKind::Gadget && e.gadget == kChooserCancel) result = -1;
    System_Poll(0, 0);
  }
  CloseParamWindow();
  return result;
}

namespace {
// The devices of the class and their firmware, read for the user's command: 1 read, 0 when
// none was listed or the list broke off, -1 when the command was refused (the log says so)
// or the user stopped it.
int ReadDevices(int deviceClass) {
  const SystemTransfer transfer("VK40 device list");
  if (transfer.Refused()) return -1;
  StationReading reading;
  const int n = WEXACAN_DataCount(deviceClass);
  // A stop ends the command: nothing more is asked, and nothing is said of devices.
  if (reading.Now() == ReadEnd::Stopped) return -1;
  if (n <= 0) return 0;
  VK40_Devices.clear();
  int id = deviceClass;
  for (int k = 0; k < n; ++k) {
    WEXACAN_DataEntry entry;
    if (reading.Now() == ReadEnd::Stopped) return -1;
    if (WEXACAN_DataListNext(id, entry) != 1) return reading.Now() == ReadEnd::Stopped ? -1 : 0;
    id = entry.id;
    VK40_Devices.push_back({id, 0, std::string()});
  }
  for (VK40_Device& d : VK40_Devices) {
    if (reading.Now() == ReadEnd::Stopped) return -1;
    uint32_t value = 0;
    d.version = WEXACAN_ReadValue(d.nid, 2, value) ? value : 0;
    d.version_text = WEXACAN_VersionText(uint32_t(d.version));
  }
  return 1;
}
}  // namespace

int VK40_Device_Choose(int deviceClass, uint64_t minimum) {
  const int read = ReadDevices(deviceClass);
  if (read <= 0) {
    if (read == 0) Gui_MessageRequester(LangTitle(926), Lang(927), 0);
    return -1;
  }
  const int row = VK40_Device_Chooser(deviceClass);
  if (row < 0) return -1;
  if (VK40_Devices[size_t(row)].version < minimum) {
    Gui_MessageRequester("", Lang(933), 0);
    return -1;
  }
  VK40_ParameterWindow(VK40_Devices[size_t(row)].nid, row);
  return row;
}
