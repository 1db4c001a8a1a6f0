// The turnout panel (window 16): 50 turnouts in 10 rows of 5, each with a
// straight and a diverging button and its accessory address.

#include "base/field_number.h"
#include "base/lang.h"
#include "base/settings.h"
#include "frame/frame_numbers.h"
#include "frame/makers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"
#include "station/core/commlog.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/wexacan/wexacan.h"
#include "station/z21/z21.h"

namespace {

constexpr int kReturnShortcut = 11100;
// The turnout pictures of the img folder: straight released/set, diverging released/set.
constexpr int kStraightImage = 0, kStraightSetImage = 1, kDivergingImage = 2, kDivergingSetImage = 3;

int Picture(int which) { return Weichen_Picture(which); }

void ShowPictures(int i, int straight, int diverging) {
  for (auto [gadget, image] : {std::pair{kTurnoutStraight + i, straight}, {kTurnoutDiverging + i, diverging}}) {
    if (!gui::IsGadget(gadget)) continue;
    gui::SetGadgetAttribute(gadget, gui::AttrButtonImage, Picture(image));
    gui::SetGadgetAttribute(gadget, gui::AttrButtonPressedImage, Picture(image));
  }
}

void ShowAddress(int i) {
  const int field = kTurnoutField + i;
  if (!gui::IsGadget(field)) return;
  gui::SetGadgetText(field, std::to_string(Weichen_Table[i].address));
  Gui_SetToolTip(field, Weichen_TooltipText(Weichen_Table[i].address));
}

// Takes the number of turnout i's field into the table; the field then shows the number
// held ("007" becomes "7"). An address the panel does not accept is refused, and the log
// says which turnout's field it did not take: the field shows the table's address again.
bool TakeField(int i) {
  const int field = kTurnoutField + i;
  if (!gui::IsGadget(field)) return true;
  const std::string text = gui::GetGadgetText(field);
  const long a = Text_Number(text);
  if (!Weichen_ValidAddress(a)) {
    CommLog_Line(1, 2, "Switch " + std::to_string(i) + " adr=" + (text.empty() ? std::string("(empty)") : text) +
                           " refused (1.." + std::to_string(kTurnoutAddressMax) + "), keeps " +
                           std::to_string(Weichen_Table[i].address) + " !");
    CommLog_Led(1, 0);
    ShowAddress(i);
    return false;
  }
  Weichen_Table[i].address = int32_t(a);
  ShowAddress(i);
  return true;
}

// Each turnout is a column 30 pixels wide: its two buttons side by side over its address field.
// The columns stand 7 pixels apart, which keeps the panel narrow enough to stand beside the
// main window and the cab on a screen 1600 pixels wide.
constexpr int kColumnLeft = 7, kColumnStep = 37;
static_assert(kColumnLeft + 4 * kColumnStep + 30 < kTurnoutPanelWidth, "the five columns fit in the panel");

void CreateTurnout(int i, int row, int column) {
  const int x0 = kColumnLeft + (column - 1) * kColumnStep, y0 = (row - 1) * 60;
  gui::ButtonImageGadget(kTurnoutStraight + i, x0, y0 + 15, 15, 30, Picture(kStraightImage));
  Gui_SetToolTip(kTurnoutStraight + i, Lang(1209));
  gui::ButtonImageGadget(kTurnoutDiverging + i, x0 + 15, y0 + 15, 15, 30, Picture(kDivergingImage));
  Gui_SetToolTip(kTurnoutDiverging + i, Lang(1210));
  gui::StringGadget(kTurnoutField + i, x0, row * 60 - 10, 30, 15, "", gui::StringNumeric);
  ShowAddress(i);
}

}  // namespace

int Weichen_Picture(int which) {
  static const char* const kFiles[4] = {"wg2.bmp", "wg1.bmp", "wa2.bmp", "wa1.bmp"};
  static int images[4] = {-1, -1, -1, -1};
  if (which < 0 || which > 3) return -1;
  if (images[which] < 0 || !gui::IsImage(images[which])) images[which] = Gui_LoadImage(kFiles[which]);
  return images[which];
}

bool Weichen_Offered() {
  return Settings.weichen_mode != 3 && CS_Interface.system >= 2 && CS_Interface.system <= 4;
}

void Weichen_Create() {
  if (!Weichen_Offered()) return;
  const DockPlaces p = Cab_DockPlacesNow(true);
  const int flags = gui::WindowTitleBar | gui::WindowSystemMenu | gui::WindowMinimizeGadget | gui::WindowNoClose |
                    gui::WindowTool;
  const int opened =
      gui::OpenWindow(kTurnoutWindow, p.turnout_x, p.turnout_y, kTurnoutPanelWidth, kDockedHeight, Lang(884), flags);
  if (opened < 0) return;
  Cab_MoveWindow(kTurnoutWindow, p.turnout_x, p.turnout_y);
  Weichen_PanelOpen = 1;
  gui::AddKeyboardShortcut(kTurnoutWindow, gui::KeyReturn, kReturnShortcut);
  for (int row = 1; row <= 10; row++)
    for (int column = 1; column <= 5; column++) CreateTurnout((row - 1) * 5 + column, row, column);
  gui::ButtonGadget(kTurnoutReset, (kTurnoutPanelWidth - 100) / 2, 699, 100, 16, "Reset");
  for (int i = 1; i <= kTurnoutCount; i++)
    if (Weichen_Table[i].state != 0) Weichen_ButtonState(i, Weichen_Table[i].state == 1 ? 1 : 0);
  gui::UseGadgetList(kMainWindow);
  if (System_TransferHolds()) Weichen_HoldSwitches(true);
}

// The switch buttons send; the address fields and Reset only change the table.
void Weichen_HoldSwitches(bool hold) {
  for (int i = 1; i <= kTurnoutCount; i++)
    for (int g : {kTurnoutStraight + i, kTurnoutDiverging + i})
      if (gui::IsGadget(g) && gui::GadgetWindow(g) == kTurnoutWindow) gui::HoldGadget(g, hold);
}

void Weichen_Close() {
  if (!Weichen_PanelOpen) return;
  for (int i = 1; i <= kTurnoutCount; i++) TakeField(i);
  Cab_SavePlacement(kTurnoutWindow, Settings.turnout_placement);
  gui::CloseWindow(kTurnoutWindow);
  Weichen_PanelOpen = 0;
}

void Weichen_Refresh() {
  for (int i = 1; i <= kTurnoutCount; i++) {
    ShowPictures(i, kStraightImage, kDivergingImage);
    ShowAddress(i);
  }
}

void Weichen_ButtonState(int i, int position) {
  if (i < 1 || i > kTurnoutCount) return;
  if (position == 1) {
    Weichen_Table[i].state = 1;
    ShowPictures(i, kStraightSetImage, kDivergingImage);
  } else {
    Weichen_Table[i].state = 2;
    ShowPictures(i, kStraightImage, kDivergingSetImage);
  }
  const int field = kTurnoutField + i;
  if (gui::IsGadget(field)) Gui_SetToolTip(field, Weichen_TooltipText(Weichen_Table[i].address));
}

void Weichen_Switch(int i, int position) {
  if (i < 1 || i > kTurnoutCount) return;
  const int address = Weichen_Table[i].address;
  // Addresses reach the table only through the check; one from elsewhere is not sent.
  if (!Weichen_ValidAddress(address) || System_RefusedLate()) return;
  const SystemCabCommand waiting;
  Weichen_ButtonState(i, position);
  CommLog_Line(1, 2, "Switch adr=" + std::to_string(address) + (position == 1 ? " |" : " /"));
  CommLog_Led(1, 1);
  switch (CS_Interface.system) {
    case 2: WEXACAN_Switch(address, position); break;
    case 3: RocoZ21_Switch(address, position); break;
    case 4: MCS_Switch(address, position); break;
    default: break;
  }
}

void Weichen_ButtonClicked(int gadget) {
  int i = 0, position = 0;
  if (gadget > kTurnoutStraight && gadget <= kTurnoutStraight + kTurnoutCount) {
    i = gadget - kTurnoutStraight;
    position = 1;
  } else if (gadget > kTurnoutDiverging && gadget <= kTurnoutDiverging + kTurnoutCount) {
    i = gadget - kTurnoutDiverging;
  } else {
    return;
  }
  if (TakeField(i)) Weichen_Switch(i, position);
}

void Weichen_AddressChanged() {
  const int g = gui::GetActiveGadget();
  if (g > kTurnoutField && g <= kTurnoutField + kTurnoutCount) TakeField(g - kTurnoutField);
}

void Weichen_Set_State(int address, int position) {
  // Every turnout that holds the reported address shows the report.
  for (int i = 1; i <= kTurnoutCount; i++)
    if (Weichen_Table[i].address == address) Weichen_ButtonState(i, position);
}
