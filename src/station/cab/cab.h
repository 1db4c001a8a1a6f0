#pragma once
// The software cab (window 2) and the turnout panel (window 16): two tool windows
// that open beside the main window when a command station comes online and close
// with the connection. Their close boxes minimise the cab and switch the panel off.
//
// The cab drives the loco of Loco_State through the connected system's loco
// control; the panel switches the 50 turnouts of Weichen_Table through the
// system's accessory command and shows the station's accessory reports. Both are
// placed docked left or right of the main window or freely (cab_mode,
// weichen_mode); SoftCab_DockPositions computes both places without touching a
// window.
//
// The main loop's dispatcher routes their gadgets, shortcuts and menu items here;
// the protocols call SoftCab_Update_Status (through System_Poll) and
// Weichen_Set_State. Nothing here waits except through the protocols' own calls.

#include <cstdint>
#include <string>

#include "gui/gui.h"

inline constexpr int kCabWindow = 2;
inline constexpr int kTurnoutWindow = 16;
// The inner sizes of the cab and the panel. Beside the main window as it opens they fill a
// screen 1600 pixels wide, so none of the three need lie over another there.
inline constexpr int kCabWidth = 245, kTurnoutPanelWidth = 191, kDockedHeight = 717;
inline constexpr int kCabAddressMenu = 11090;

// Gadgets of the cab that other parts set or read.
inline constexpr int kCabAddressField = 11876;
inline constexpr int kCabSpeedDisplay = 11874;
inline constexpr int kCabSlider = 11875;
inline constexpr int kCabStop = 11929;
inline constexpr int kCabDirection = 11918;
inline constexpr int kCabMan = 11877;
inline constexpr int kCabRg = 11919;
inline constexpr int kCabF0 = 11878;        // Fn is kCabF0 + n (n = 0..31)
inline constexpr int kCabStepsCombo = 11923;
inline constexpr int kCabPicture = 11920;
inline constexpr int kCabName = 11921;

// Gadgets of turnout i (1..50) and the Reset button of the panel.
inline constexpr int kTurnoutCount = 50;
inline constexpr int kTurnoutStraight = 12395;   // + i
inline constexpr int kTurnoutDiverging = 12446;  // + i
inline constexpr int kTurnoutField = 12497;      // + i
inline constexpr int kTurnoutReset = 12394;
// Accessory addresses the panel accepts: the Z21 sends address + 3 in 11 bits.
inline constexpr int kTurnoutAddressMax = 2044;

// ------------------------------------------------------------------ software cab
extern int SoftCab_IsOpen;

// Opens the cab docked to the main window at (x, y) of size width x height.
void SoftCab_Create(int mainX, int mainY, int mainWidth, int mainHeight);
void SoftCab_Close();
// The cab's close box: while the station is online the cab only goes out of the way
// (minimised), as it holds the track power and the loco; otherwise it closes.
void SoftCab_CloseBox();
// The station's link was lost (Station_Hooks.cab_offline): the cab and the turnout panel stay
// where they are, titled offline and taking no input, until the main loop's next turn closes
// them (SoftCab_CloseWhenOffline): a dialog standing above them is not pulled from under.
void SoftCab_ShowOffline();
void SoftCab_CloseWhenOffline();
// kind 1: a control other than a function button (MAN, RG and stop toggle here);
// kind 0: function button `gadget` (kCabF0 + n) toggles. Reads the cab, logs, sends.
void SoftCab_Control(int kind, int gadget);
void SoftCab_Update_ManRg(int gadget);
// fromShortcut 0: the address field's own event (acts on lost focus); 1: Return shortcut.
void SoftCab_AddressEntered(int fromShortcut);
void SoftCab_TakeAddress(int gadgetOrItem);
void SoftCab_AddressToCVs();
void SoftCab_SelectLoco(int select, int address);
// Shows the function buttons for the loco's symbols and states (a changed symbol drawn anew).
void SoftCab_UpdateFunctionButtons();
void SoftCab_SpeedStep(int faster, int step);
void SoftCab_SetDirection(int direction);
void SoftCab_ToggleDirection();
void SoftCab_Stop();
void SoftCab_ToggleF0();
void SoftCab_FunctionKey(int item);
// Adds the delta to the wheel accumulator; returns the whole notches taken out of it,
// sign reversed (a turn away from the user gives a negative count).
int SoftCab_WheelSteps(int wheelDelta);
void SoftCab_Update_Status();
void SoftCab_StoreStepsSelector(int gadget);
// Caption of a power button for output state 0 off, 1 on, 2 short, 3 e-stop.
std::string SoftCab_PowerStateText(int state);
// The page's address gadgets coupled to the cab (open 1) or back to plain fields.
void SoftCab_Set_AdrGadgets(int open);
void SoftCab_AddressColour();
// The track options (programming track / main) blocked (1) or given back (0).
void SoftCab_BlockTrackChoice(int block);
// While a CV transfer holds the station (holds true) every gadget of the cab and the panel
// that reaches the station shows unavailable and takes no click; afterwards each shows again
// what it showed for its own reasons (Station_Hooks.transfer_holds). A window opened
// meanwhile opens so.
void SoftCab_TransferHolds(bool holds);
// The name of a picture button of the cab or the panel an event clicked (a function key, the
// direction, a turnout's position) for the log's line of a refused click; "" for others.
std::string SoftCab_CommandName(const gui::Event& e);
// Whether an event of the cab would change the decoder's CV set, its family or the document
// (the decoder read, the address pop-up's read and its address to the CVs, the choice of the
// track): beside a dialog that may hold them it is refused. SoftCab_DecoderCommandRefused puts
// back what the refused click changed on the cab's face (the track choice shows the track in use).
bool SoftCab_TouchesTheDecoder(const gui::Event& e);
void SoftCab_DecoderCommandRefused(const gui::Event& e);

// The next speed step (0..126) from step s for one key press or wheel notch.
int SoftCab_NextSpeedStep(int s, int up, int step);

// ------------------------------------------------------------------ placement
// Docked windows sit against the main window's outer frame (title bar and borders
// included), the panel against the cab when both dock on one side.
struct DockInput {
  int main_left = 0, main_top = 0, main_right = 0;  // the main window's outer frame
  int cab_width = kCabWidth, turnout_width = kTurnoutPanelWidth;  // outer widths of cab and panel
  int cab_mode = 2, weichen_mode = 2;
  int cab_left = 0, cab_top = 0;          // the cab's saved normal rectangle
  int turnout_left = 0, turnout_top = 0;  // the panel's saved normal rectangle
  int cab_height = 0, turnout_height = 0;  // outer heights of cab and panel
  int screen_width = 0, screen_height = 0; // the usable screen (0: not known, nothing is moved)
  bool make_room = false;  // the windows dock now: the main window may move aside for them
};
struct DockPlaces {
  int cab_x = 0, cab_y = 0;
  int turnout_x = 0, turnout_y = 0;
  int main_x = 0;  // the main window's outer left (moved only to make room)
};
// Where the cab and the panel go for their modes (pure). When they dock (make_room) and the
// windows of one side would run off the screen, the main window first moves away from that side
// as far as the screen lets it. A docked window whose place still lies off the screen is moved
// onto it on its side of the main window (over the main window if need be), a panel beside the
// cab staying beside it.
DockPlaces SoftCab_DockPositions(const DockInput& in);
// moved 1: the main window has moved, only a docked window follows.
void SoftCab_SetDockMode(int mode, int moved);
void Weichen_SetDockMode(int mode, int moved);

// ------------------------------------------------------------------ turnout panel
struct TurnoutEntry {
  int32_t address = 0;
  int32_t state = 0;   // 0 none, 1 straight, 2 diverging
};
// Index 1..50 used.
extern TurnoutEntry Weichen_Table[kTurnoutCount + 1];
extern int Weichen_PanelOpen;

void Weichen_Load();
void Weichen_Save();
// Loads `path` into the table (missing or bad entries: their defaults); 0 when the
// file could not be read.
int Weichen_LoadFile(const std::string& path);
int Weichen_SaveFile(const std::string& path);
void Weichen_Defaults();
// A new connection: the positions the last one knew are forgotten (a station may have
// restarted, or another may be there); the panel shows a turnout's position again only
// once the station reports it or the user switches it.
void Weichen_ForgetPositions();
void Weichen_Create();
void Weichen_Close();
void Weichen_Refresh();
void Weichen_AddressChanged();
// Click on turnout i: position 1 straight, 0 diverging.
void Weichen_Switch(int i, int position);
// A click on button `gadget` of the panel: the field's address first, then the switch.
void Weichen_ButtonClicked(int gadget);
// A station's report for accessory `address`.
void Weichen_Set_State(int address, int position);
void Weichen_ButtonState(int i, int position);
// The panel's switch buttons held (true) or given back (false), see SoftCab_TransferHolds.
void Weichen_HoldSwitches(bool hold);
std::string Weichen_TooltipText(int address);
// The turnout pictures: 0 straight, 1 straight set, 2 diverging, 3 diverging set.
int Weichen_Picture(int which);
int Weichen_ValidAddress(long address);
