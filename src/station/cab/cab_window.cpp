// The cab window (window 2): its gadgets, shortcuts and pop-up menu, opened
// with a connection and closed with it.

#include <iterator>
#include <utility>
#include <vector>

#include "base/lang.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "config/pages/fahr.h"
#include "config/pages/pages_hooks.h"
#include "frame/frame_numbers.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

// Set to 1 only at the end of SoftCab_Create, once every gadget exists, and back to 0 first in
// SoftCab_Close.
int SoftCab_IsOpen = 0;

namespace {

// RGB colours for the image buttons: grey when released, green or red when pressed.
constexpr int kGrey = 0xE0E0E0, kGreen = 0x00FF00, kRed = 0xFF0000;

// A key paired with the menu-item number its press sends as an event.
struct Shortcut {
  int key, item;
};
// Shortcuts of the cab window itself.
constexpr Shortcut kCabKeys[] = {
    {gui::KeyReturn, 11099}, {gui::KeyUp, 11103},    {gui::KeyPageUp, 11103}, {gui::KeyDown, 11104},
    {gui::KeyPageDown, 11104}, {gui::KeyLeft, 11105}, {gui::KeyRight, 11106}, {gui::KeySpace, 11107},
    {'L', 11109},              {'W', 11138},
};
// F1..F12 send items 11114..11125 and Shift+F1..F12 send 11126..11137; the key's offset from F1 is
// added to each base.
constexpr int kFnKeyItem = 11114, kShiftFnKeyItem = 11126;
constexpr int kReadDecoder = 11864, kProgTrack = 11872, kMainTrack = 11873;
constexpr int kReadAddressItem = 11094, kAddressToCVsItem = 11095;
constexpr int kTextOffline = 406;   // "(offline)"

// The Shift layer exists only above 12 functions: a station with 16 gets Shift+F1..F12, one with
// 12 does not.
bool ShiftKeys() { return CS_Interface.functions > 12; }

// F1..F12 (and Shift+F1..F12 when the station offers more than 12 functions) in
// the cab window and in the main window.
void FunctionShortcuts(bool add) {
  // A window that is not open is skipped, so the keys go only to the windows that exist.
  for (int window : {kCabWindow, kMainWindow}) {
    if (!gui::IsWindow(window)) continue;
    for (int k = 0; k < 12; k++) {
      if (add) {
        gui::AddKeyboardShortcut(window, gui::KeyF1 + k, kFnKeyItem + k);
        if (ShiftKeys()) gui::AddKeyboardShortcut(window, gui::ModShift | (gui::KeyF1 + k), kShiftFnKeyItem + k);
      } else {
        gui::RemoveKeyboardShortcut(window, gui::KeyF1 + k);
        if (ShiftKeys()) gui::RemoveKeyboardShortcut(window, gui::ModShift | (gui::KeyF1 + k));
      }
    }
  }
}

void AddressPopup() {
  // This pop-up is opened by a right click on the address field (SetRightClickEvent in BuildTop).
  // It holds three items, a separator, then the two decoder-address items.
  gui::CreatePopupMenu(kCabAddressMenu);
  Station_Hooks.menu_item_icon(11091, Lang(1165), 18);
  Station_Hooks.menu_item_icon(11092, Lang(1166), 19);
  Station_Hooks.menu_item_icon(11093, Lang(1167), 20);
  gui::MenuBar();
  Station_Hooks.menu_item_icon(kReadAddressItem, Lang(678), 2);
  Station_Hooks.menu_item_icon(kAddressToCVsItem, Lang(679), 3);
  // Item 11093 is disabled unless Decoder_Typ is 2.
  gui::DisableMenuItem(kCabAddressMenu, 11093, Decoder_Typ != 2);
}

void BuildTop() {
  gui::FrameGadget(11868, 2, 0, 118, 50, Lang(629));
  gui::StringGadget(kCabAddressField, 8, 15, 106, 30, std::to_string(Loco_State.address),
                    gui::StringNumeric | gui::StringCenter);
  gui::SetGadgetFont(kCabAddressField, Cab_Arial(22));
  Gui_SetToolTip(kCabAddressField, Lang(1153) + "\r" + Lang(1154) + "\r" + Lang(1155) + "\r" + Lang(1156));
  gui::SetRightClickEvent(kCabAddressField, true);
  // The field keeps the focus after Return: the cab's keys (Space, arrows, L) still drive.
  gui::SetGadgetShortcutsFirst(kCabAddressField, true);
  gui::FrameGadget(11869, 124, 0, 119, 50, Lang(630));
  gui::TextGadget(kCabSpeedDisplay, 130, 12, 107, 36, "0", gui::TextCenter);
  gui::SetGadgetFont(kCabSpeedDisplay, Cab_Arial(24));

  gui::ImageGadget(kCabPicture, 1, 52, 242, 51, -1);
  // The loco picture is shown only for system 2.
  gui::HideGadget(kCabPicture, CS_Interface.system != 2);

  gui::FrameGadget(11922, 2, 104, 145, 36, Lang(935));
  gui::TextGadget(kCabName, 8, 119, 136, 16, "");
  gui::FrameGadget(11925, 150, 104, 93, 36, "");
  gui::TextGadget(11924, 154, 121, 35, 16, Lang(936) + ":");
  gui::ComboBoxGadget(kCabStepsCombo, 191, 116, 50, 20);
  // The order of these items gives steps_code: 0 is 14, 1 is 27, 2 is 28 and 3 is 128.
  // SoftCab_StoreStepsSelector accepts exactly these four codes.
  for (const char* steps : {"14", "27", "28", "128"}) gui::AddGadgetItem(kCabStepsCombo, -1, steps);
  gui::SetGadgetState(kCabStepsCombo, Loco_State.steps_code);
  const bool z21 = CS_Interface.system == 3;
  // The name frame and text are hidden for system 3.
  gui::HideGadget(11922, z21);
  gui::HideGadget(kCabName, z21);

  gui::TextGadget(11926, 4, 143, 56, 14, "RailCom");
  gui::SetGadgetColor(11926, gui::ColorFront, 0xFF00CC);
  gui::TextGadget(11927, 62, 143, 60, 14, "");
  gui::TextGadget(11928, 124, 143, 60, 14, "");
  // The RailCom row starts hidden; ShowStatusRows reveals its parts when railcom_shown is 1.
  for (int g : {11926, 11927, 11928}) gui::HideGadget(g, true);
}

void BuildDriving() {
  // The MAN and RG buttons are shown only for systems 1 and 2.
  const bool manRg = CS_Interface.system == 1 || CS_Interface.system == 2;
  Cab_ButtonCreate(kCabMan, 2, 160, 40, 35, "MAN", kGrey, kGreen);
  Cab_ButtonCreate(kCabRg, 44, 160, 40, 35, "RG", kGrey, kGreen);
  gui::HideGadget(kCabMan, !manRg);
  gui::HideGadget(kCabRg, !manRg);
  gui::ButtonImageGadget(kCabF0, 86, 160, 40, 35, -1);
  // Both arrows are drawn 82 pixels wide, matching the button. The kind-0 arrow is the pressed
  // image, so it shows when Loco_State.direction is 1 and the toggle is set.
  const int forward = SoftCab_DirectionArrow(1, 82), backward = SoftCab_DirectionArrow(0, 82);
  gui::ButtonImageGadget(kCabDirection, 128, 160, 82, 35, forward, gui::ButtonToggle);
  gui::SetGadgetAttribute(kCabDirection, gui::AttrButtonPressedImage, backward);
  gui::SetGadgetState(kCabDirection, Loco_State.direction == 1 ? 1 : 0);
  SoftCab_DirectionButton();

  // A vertical slider from 0 to 1008. A page step of 1 makes each page key move it by a single
  // unit.
  gui::TrackBarGadget(kCabSlider, 212, 160, 31, 262, 0, 1008, gui::TrackBarVertical);
  gui::SetGadgetAttribute(kCabSlider, gui::AttrTrackThumbLength, 25);
  gui::SetGadgetAttribute(kCabSlider, gui::AttrTrackPageSize, 1);
  gui::SetGadgetState(kCabSlider, Loco_State.speed);
  Cab_ButtonCreate(kCabStop, 212, 424, 31, 32, Lang(649), kGrey, kRed);
  Gui_SetToolTip(kCabStop, Lang(1076));

  // F1..Fn are capped at 31 and laid out in five columns 42 pixels apart, with rows 37 apart from
  // y 199. For F7, k-1 is 6, giving column 1 and row 1, so it sits at x 44, y 236.
  const int n = CS_Interface.functions < 31 ? CS_Interface.functions : 31;
  for (int k = 1; k <= n; k++)
    gui::ButtonImageGadget(kCabF0 + k, 2 + 42 * ((k - 1) % 5), 199 + 37 * ((k - 1) / 5), 40, 35, -1);
}

void BuildDecoderAndOutputs() {
  gui::FrameGadget(11870, 2, 460, 241, 98, Lang(634));
  // Each row holds a label gadget, a read-only value gadget and the language text number of its
  // label.
  const int labels[3][3] = {{11858, 11859, 635}, {11860, 11861, 636}, {11862, 11863, 637}};
  for (int r = 0; r < 3; r++) {
    const int y = 476 + 18 * r;
    gui::TextGadget(labels[r][0], 8, y + 1, 60, 15, Lang(labels[r][2]) + ":");
    gui::StringGadget(labels[r][1], 70, y, 166, 16, "-", gui::StringReadOnly);
  }
  gui::ButtonGadget(kReadDecoder, 70, 531, 120, 20, Lang(638));

  gui::FrameGadget(11871, 2, 560, 241, 40, Lang(683));
  gui::OptionGadget(kProgTrack, 8, 576, 112, 18, Lang(684));
  gui::OptionGadget(kMainTrack, 122, 576, 118, 18, Lang(685));
  // The option matching CS_PoM starts selected: main track when it is 1, programming track
  // otherwise.
  gui::SetGadgetState(CS_PoM == 1 ? kMainTrack : kProgTrack, 1);

  gui::FrameGadget(11930, 2, 602, 241, 56, Lang(937));
  Cab_ButtonCreate(11931, 8, 618, 50, 22, "SSPe", kGrey, kRed);
  Gui_SetToolTip(11931, Lang(1271));
  Cab_ButtonCreate(11932, 62, 618, 175, 22, SoftCab_PowerStateText(0), kGrey, kGreen);
  // 11865 is the main status row that ShowStatusRows writes. 11866 below is the programming row.
  gui::TextGadget(11865, 8, 642, 230, 14, "");
  // The main output's SSPe button is hidden for systems 3 and 4.
  gui::HideGadget(11931, CS_Interface.system == 3 || CS_Interface.system == 4);

  gui::FrameGadget(11933, 2, 660, 241, 56, Lang(938));
  Cab_ButtonCreate(11934, 8, 676, 50, 22, "SSPe", kGrey, kRed);
  Gui_SetToolTip(11934, Lang(1271));
  Cab_ButtonCreate(11935, 62, 676, 175, 22, SoftCab_PowerStateText(0), kGrey, kGreen);
  gui::TextGadget(11866, 8, 700, 230, 14, "");
  // The second output's group is shown only for system 2 with a separate programming output.
  const bool progOutput = CS_Interface.system == 2 && System_HasProgOutput();
  for (int g : {11933, 11934, 11935, 11866}) gui::HideGadget(g, !progOutput);
  // The SSPe buttons start pressed when their output's estop flag is set.
  Cab_ButtonSetState(11931, CS_Interface.estop[0]);
  Cab_ButtonSetState(11934, CS_Interface.estop[1]);
}

}  // namespace

// The main window's place is taken from its frame, which the given numbers do not include.
void SoftCab_Create(int, int, int, int) {
  SoftCab_Set_AdrGadgets(1);
  const DockPlaces place = Cab_DockPlacesNow(true);
  const int flags = gui::WindowTitleBar | gui::WindowSystemMenu | gui::WindowMinimizeGadget | gui::WindowNoClose |
                    gui::WindowTool;
  // If the window cannot open, the function returns with SoftCab_IsOpen still 0, though the
  // address gadgets were already switched by SoftCab_Set_AdrGadgets(1).
  if (gui::OpenWindow(kCabWindow, place.cab_x, place.cab_y, kCabWidth, kDockedHeight, Lang(628), flags) < 0) return;
  // The outer frame goes to the docked place, as every later move puts it.
  Cab_MoveWindow(kCabWindow, place.cab_x, place.cab_y);
  SoftCab_Free_Icons();
  // Old icons are freed before the new ones are drawn. System_GetLoco fills Loco_State before the
  // builders read its address, speed and direction.
  System_GetLoco();
  BuildTop();
  BuildDriving();
  BuildDecoderAndOutputs();
  SoftCab_BuildFunctionImages();
  for (int n = 0; n < 32; n++) Cab_ShowFunction(n);
  for (const Shortcut& s : kCabKeys) gui::AddKeyboardShortcut(kCabWindow, s.key, s.item);
  FunctionShortcuts(true);
  AddressPopup();
  // Later gadget calls go to the main window's list again.
  gui::UseGadgetList(kMainWindow);
  Station_Hooks.prog_mode();
  Station_Hooks.update_menus();
  Pages_Hooks.follow_set_address();
  SoftCab_AddressColour();
  Fahr_Enable_OnlineGadgets(1);
  // The flag is set only after everything is built. The two dirty flags then force
  // SoftCab_Update_Status to draw every row and the loco.
  SoftCab_IsOpen = 1;
  Panel_Show_Buttons(CS_Interface.online);
  CS_Interface.status_dirty = 1;
  Loco_State.display_dirty = 1;
  SoftCab_Update_Status();
  if (System_TransferHolds()) SoftCab_TransferHolds(true);
}

void SoftCab_Close() {
  if (!gui::IsWindow(kCabWindow)) return;
  // The flag is cleared first, so a status update during teardown draws nothing into gadgets being
  // removed.
  SoftCab_IsOpen = 0;
  Station_Hooks.prog_mode();
  SoftCab_Free_Icons();
  for (int image : {11936, 11937})
    if (gui::IsImage(image)) gui::FreeImage(image);
  FunctionShortcuts(false);
  gui::RemoveKeyboardShortcut(kCabWindow, -1);
  if (gui::IsMenu(kCabAddressMenu)) gui::FreeMenu(kCabAddressMenu);
  // The placement is read while the window still exists, before it is closed.
  Cab_SavePlacement(kCabWindow, Settings.cab_placement);
  gui::CloseWindow(kCabWindow);
  Fahr_Enable_OnlineGadgets(0);
  SoftCab_Set_AdrGadgets(0);
}

void SoftCab_CloseBox() {
  if (!gui::IsWindow(kCabWindow)) return;
  // While online the box only minimises the cab; offline it closes it.
  if (CS_Interface.online == 1)
    gui::SetWindowState(kCabWindow, gui::StateMinimized);
  else
    SoftCab_Close();
}

void SoftCab_ShowOffline() {
  // The cab and turnout windows stay open but disabled, with the offline text added to their
  // titles.
  for (const auto& [window, title] : {std::pair{kCabWindow, 628}, std::pair{kTurnoutWindow, 884}}) {
    if (!gui::IsWindow(window)) continue;
    gui::SetWindowTitle(window, Lang(title) + " " + Lang(kTextOffline));
    gui::DisableWindow(window, true);
  }
}

void SoftCab_CloseWhenOffline() {
  if (CS_Interface.online == 1) return;
  SoftCab_Close();
  Weichen_Close();
}

void SoftCab_BlockTrackChoice(int block) {
  // Any non-zero block disables both track options; options that do not exist are skipped.
  for (int option : {kProgTrack, kMainTrack})
    if (gui::IsGadget(option)) gui::DisableGadget(option, block != 0);
}

// Everything of the cab a click, a choice or a leave sends from: the loco's address and
// speed steps, the drive, the functions, the decoder read and the track. The texts and
// pictures only show, and stay as they are. STOP and the outputs' buttons stay usable: a stop
// of the locos is never refused (System_IsLocoStop); what they would do otherwise (go, power
// on) is refused with its line as every command given meanwhile.
void SoftCab_TransferHolds(bool holds) {
  // Only gadgets that belong to the cab window are held, so the same numbers in another window are
  // left alone.
  std::vector<int> gadgets = {kCabAddressField, kCabStepsCombo, kCabMan,    kCabRg,    kCabDirection,
                              kCabSlider,       kReadDecoder,   kProgTrack, kMainTrack};
  for (int n = 0; n < 32; n++) gadgets.push_back(kCabF0 + n);
  for (int g : gadgets)
    if (gui::IsGadget(g) && gui::GadgetWindow(g) == kCabWindow) gui::HoldGadget(g, holds);
  Weichen_HoldSwitches(holds);
}

std::string SoftCab_CommandName(const gui::Event& e) {
  // A menu event from the cab is named by the address menu's item text.
  if (e.kind == gui::EventKind::Menu && e.window == kCabWindow && gui::IsMenu(kCabAddressMenu))
    return gui::GetMenuItemText(kCabAddressMenu, e.gadget);
  if (e.kind != gui::EventKind::Gadget) return "";
  const int g = e.gadget;
  // A function button is named by its index: kCabF0+5 gives "F5".
  if (g >= kCabF0 && g < kCabF0 + 32) return "F" + std::to_string(g - kCabF0);
  if (g == kCabDirection) return Lang(205);
  // Turnouts are numbered from 1. A turnout button is named by the turnout text, its accessory
  // address and the straight or diverging text.
  for (int i = 1; i <= kTurnoutCount; i++)
    if (g == kTurnoutStraight + i || g == kTurnoutDiverging + i)
      return Lang(884) + " " + std::to_string(Weichen_Table[i].address) + " " +
             Lang(g == kTurnoutStraight + i ? 1209 : 1210);
  return "";
}

bool SoftCab_TouchesTheDecoder(const gui::Event& e) {
  // Only input events from the cab window count: the two decoder-address menu items, the decoder
  // read button and the two track options.
  if (e.window != kCabWindow || !e.input) return false;
  if (e.kind == gui::EventKind::Menu) return e.gadget == kReadAddressItem || e.gadget == kAddressToCVsItem;
  return e.kind == gui::EventKind::Gadget &&
         (e.gadget == kReadDecoder || e.gadget == kProgTrack || e.gadget == kMainTrack);
}

void SoftCab_DecoderCommandRefused(const gui::Event& e) {
  // After a refused track choice, both options are set back to match CS_PoM.
  if (e.kind != gui::EventKind::Gadget || (e.gadget != kProgTrack && e.gadget != kMainTrack)) return;
  if (gui::IsGadget(kProgTrack)) gui::SetGadgetState(kProgTrack, CS_PoM == 1 ? 0 : 1);
  if (gui::IsGadget(kMainTrack)) gui::SetGadgetState(kMainTrack, CS_PoM == 1 ? 1 : 0);
}
