// The cab's status rows and the refresh of its gadgets from Loco_State.

#include "base/lang.h"
#include "base/log.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

// Gadget numbers of the main and programming outputs' status rows, and of the RailCom label,
// voltage and quality texts.
constexpr int kMainStatus = 11865, kProgStatus = 11866;
constexpr int kRailComLabel = 11926, kRailComVolts = 11927, kRailComQuality = 11928;

// Volts are padded to six characters with two decimals and amps to seven with three, so rows keep
// their columns as the values change.
std::string VoltsAmps(double volts, double amps) {
  return Str_Format("%6.2f", {volts}) + "V " + Str_Format("%7.3f", {amps}) + "A";
}

// " P*" while the station programs, " P!" while the program put it in programming mode.
std::string ProgMark() {
  // The station's own programming wins: with prog_state 1 the mark is " P*" even when
  // prog_track_active is also 1.
  if (CS_Interface.prog_state == 1) return " P*";
  if (CS_Interface.prog_track_active == 1) return " P!";
  return "";
}

std::string StationStatus(int output) {
  // Only the low 16 bits of the output's status word are shown, as its text and as four hex
  // digits; word 0x12A gives " <text> (012A)".
  const int word = CS_Interface.status[output] & 0xFFFF;
  return " " + System_StatusText(word) + " (" + Str_Format("%.4X", {word}) + ")";
}

void ShowStatusRows() {
  const CSInterfaceRecord& c = CS_Interface;
  std::string main;
  // System 1 shows only the main voltage. System 2 adds the status word. All other systems show
  // volts and amps with their own programming marks.
  switch (c.system) {
    case 1:
      main = Str_Format("%6.2f", {c.volts[0]}) + "V";
      break;
    case 2:
      main = VoltsAmps(c.volts[0], c.amps[0]) + StationStatus(0);
      // With system 2 the programming mark goes on the main row when no separate programming
      // output exists; otherwise it goes on the programming row instead.
      if (!System_HasProgOutput()) main += ProgMark();
      break;
    default:
      main = VoltsAmps(c.volts[0], c.amps[0]);
      if (c.prog_state == 1)
        main += " P*";
      else if (c.prog_track_active == 1)
        main = VoltsAmps(c.volts[0], c.amps[1]) + " P!";
      break;
  }
  gui::SetGadgetText(kMainStatus, main);
  // Only system 2 writes the programming row; its gadgets are shown only when a separate
  // programming output exists.
  if (c.system == 2) {
    std::string prog = VoltsAmps(c.volts[1], c.amps[1]) + StationStatus(1);
    if (System_HasProgOutput()) prog += ProgMark();
    gui::SetGadgetText(kProgStatus, prog);
  }
  System_PowerButtons(0);
  System_PowerButtons(1);
  const bool shown = Loco_State.railcom_shown == 1;
  // The RailCom voltage is shown only for system 2, and the quality for systems 2 and 3.
  gui::HideGadget(kRailComLabel, !shown);
  gui::HideGadget(kRailComVolts, !(shown && c.system == 2));
  gui::HideGadget(kRailComQuality, !(shown && (c.system == 2 || c.system == 3)));
  if (shown) {
    gui::SetGadgetText(kRailComVolts, Str_Format("%.1f", {Loco_State.railcom_voltage}) + "V");
    gui::SetGadgetText(kRailComQuality, Str_Format("%l", {Loco_State.railcom_quality}) + "%");
  }
  SoftCab_AddressColour();
}

void ShowLoco() {
  LocoStateRecord& l = Loco_State;
  // While the address field has the focus it is not overwritten, so a number being typed is kept.
  if (gui::GetActiveGadget() != kCabAddressField) gui::SetGadgetText(kCabAddressField, std::to_string(l.address));
  SoftCab_ShowPicture(l.picture);
  SoftCab_UpdateFunctionButtons();
  Cab_ShowDrive();
  gui::SetGadgetText(kCabName, l.name);
  gui::SetGadgetState(kCabStepsCombo, l.steps_code);
  SoftCab_AddressColour();
}

}  // namespace

void SoftCab_Update_Status() {
  // While the cab is closed the dirty flags stay set; SoftCab_Create sets both flags and then
  // calls this function, so every row is drawn once.
  if (!SoftCab_IsOpen) return;
  if (CS_Interface.status_dirty == 1) {
    ShowStatusRows();
    CS_Interface.status_dirty = 0;
  }
  if (Loco_State.display_dirty == 1) {
    ShowLoco();
    Loco_State.display_dirty = 0;
  }
}

std::string SoftCab_PowerStateText(int state) {
  switch (state) {
    case 0: return Lang(694) + " " + Lang(691);
    case 1: return Lang(694) + " " + Lang(692);
    case 2: return Lang(940);
    case 3: return Lang(941);
    default: return "?";
  }
}

void SoftCab_StoreStepsSelector(int gadget) {
  const int code = gui::GetGadgetState(gadget);
  // Only codes 0..3, the four combo entries, are stored; -1 (nothing chosen) or any other value
  // leaves steps_code unchanged.
  if (code >= 0 && code <= 3) Loco_State.steps_code = code;
}
