#pragma once
// What the frame uses of the software cab (window 2) and the turnout panel.

#include <string>

inline constexpr int kCabWindow = 2;
inline constexpr int kCabAddressMenu = 11090;

// Software cab.
void SoftCab_Create(int x, int y, int width, int height);
void SoftCab_Close();
void SoftCab_Update_Status();
void SoftCab_StoreStepsSelector(int gadget);
std::string SoftCab_PowerStateText(int state);
void SoftCab_Update_ManRg(int gadget);
// changedItself 1: the gadget has changed itself; 0: toggle the function button.
void SoftCab_Control(int changedItself, int gadget);
// fromShortcut 0: the address field's own event (acts on lost focus); 1: Return shortcut.
void SoftCab_AddressEntered(int fromShortcut);
void SoftCab_TakeAddress(int gadgetOrItem);
void SoftCab_AddressToCVs();
void SoftCab_SelectLoco(int select, int address);
// moved 1: the main window has moved, only a docked window follows.
void SoftCab_SetDockMode(int mode, int moved);
void SoftCab_SpeedStep(int faster, int step);
void SoftCab_SetDirection(int direction);
void SoftCab_ToggleDirection();
void SoftCab_Stop();
void SoftCab_ToggleF0();
void SoftCab_FunctionKey(int item);
// Whole wheel notches of the accumulated delta, sign reversed (away from the user < 0).
int SoftCab_WheelSteps(int wheelDelta);

// Turnout panel.
void Weichen_Create();
void Weichen_Set_State(int address, int state);
void Weichen_Load();
void Weichen_Save();
void Weichen_Defaults();
void Weichen_Refresh();
void Weichen_Close();
void Weichen_SetDockMode(int mode, int moved);
void Weichen_AddressChanged();
