// The loco-name dialog (window 13): reads or writes the name of one loco by its
// number; it stands in for the loco list on older station firmware.
#include <utility>

#include "base/lang.h"
#include "config/binding/binding.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "stationdata/loco_objects.h"
#include "stationdata/loco_windows.h"
#include "stationdata/stationdata.h"

namespace {

constexpr int kRed = 0xFF0000, kBlack = 0x000000;
constexpr int kTextNotRead = 1744;

void NameToCab(const LocoStateRecord& copy) {
  if (copy.address != Loco_State.address) return;
  Loco_State.name = copy.name;
  if (gui::IsGadget(kCabName)) gui::SetGadgetText(kCabName, copy.name);
}

// The name read or written for the user's command: 1 done, 0 no answer, -1 refused (the
// log says so).
int NameExchange(LocoStateRecord& copy, bool write) {
  const SystemTransfer transfer(write ? "VK40 loco name write" : "VK40 loco name read");
  if (transfer.Refused()) return -1;
  return WEXACAN_LocoName(write ? 1 : 0, copy) == 1 ? 1 : 0;
}

// The number and the name the fields show.
using NameFields = std::pair<int, std::string>;
NameFields Shown() { return {LocoWin_Number(kEdNumber), gui::GetGadgetText(kEdName)}; }

void ReadOrWrite(LocoStateRecord& copy, bool write, LocoFieldsOrigin<NameFields>& origin) {
  const std::string head = Lang(write ? 904 : 903) + " ... ";
  gui::SetGadgetColor(kEdStatus, gui::ColorFront, kBlack);
  gui::SetGadgetText(kEdStatus, head);
  copy.address = LocoWin_Number(kEdNumber);
  if (write) copy.name = gui::GetGadgetText(kEdName);
  std::string result = "OK";
  if (!VK40_ValidObjectNumber(copy.address)) {
    result = Lang(902);
  } else if (write && origin.Refuses(Shown())) {
    result = Lang(kTextNotRead);   // the name shown is not this loco's: nothing written
  } else if (write && !VK40_StationTakesName(copy.name, kLocoNameMax)) {
    gui::SetGadgetText(kEdStatus, "");   // nothing written: the user changes the name first
    return;
  } else if (const int done = NameExchange(copy, write); done < 0) {
    gui::SetGadgetText(kEdStatus, "");
    return;
  } else if (done == 0) {
    result = Lang(361);
    if (!write) origin.ReadFailed(copy.address, Shown());
  } else {
    origin.Holds(copy.address);
    // Written, the name is what the station holds of it.
    gui::SetGadgetText(kEdName, copy.name);
    NameToCab(copy);
  }
  gui::SetGadgetColor(kEdStatus, gui::ColorFront, result == "OK" ? kBlack : kRed);
  gui::SetGadgetText(kEdStatus, head + result);
}

}  // namespace

void VK40_LocoName_Dialog() {
  if (CS_Interface.online != 1) return;
  LocoStateRecord copy = Loco_State;
  LocoWindowOwner owner;
  if (LocoWin_Open(kLocoEditorWindow, 560, 150, false, "VK40 " + Lang(149), owner) < 0) return;
  gui::TextGadget(12092, 10, 20, 98, 17, Lang(150) + ":");
  gui::StringGadget(kEdNumber, 110, 20, 200, 17, std::to_string(copy.address), gui::StringNumeric);
  gui::TextGadget(12093, 10, 50, 98, 17, Lang(149) + ":");
  gui::StringGadget(kEdName, 110, 50, 200, 17, copy.name);
  gui::ButtonGadget(kEdRead, 325, 50, 90, 20, Lang(837));
  gui::ButtonGadget(kEdWrite, 425, 50, 90, 20, Lang(838));
  gui::ButtonGadget(kEdOk, 235, 110, 90, 20, Lang(532));
  gui::TextGadget(kEdStatus, 10, 80, 540, 20, "");   // a status with its reason on one line
  LocoFieldsOrigin<NameFields> origin;
  origin.Holds(copy.address);
  for (bool done = false; !done;) {
    const LocoEvent e = LocoWin_Turn(kLocoEditorWindow);
    if (e.close || e.gadget == kEdOk) break;
    if (e.gadget == kEdRead) ReadOrWrite(copy, false, origin);
    if (e.gadget == kEdWrite) ReadOrWrite(copy, true, origin);
  }
  LocoWin_Close(kLocoEditorWindow, owner);
  Set_Gadgetes(0);
}
