// Stand-ins until the software cab and the turnout panel are built (each is
// deleted when its real function arrives).
#include "base/stub_log.h"
#include "station/cab/cab.h"

using std::to_string;

// Each function here passes its own name to Stub_NotBuilt, with its int arguments as decimal text
// joined by commas, and changes nothing else. SoftCab_SelectLoco(1, 3) passes "1,3".
void SoftCab_Close() { Stub_NotBuilt("SoftCab_Close"); }
void SoftCab_Update_ManRg(int gadget) { Stub_NotBuilt("SoftCab_Update_ManRg", to_string(gadget)); }
void SoftCab_Control(int changedItself, int gadget) {
  Stub_NotBuilt("SoftCab_Control", to_string(changedItself) + "," + to_string(gadget));
}
void SoftCab_AddressEntered(int fromShortcut) {
  Stub_NotBuilt("SoftCab_AddressEntered", to_string(fromShortcut));
}
void SoftCab_TakeAddress(int gadgetOrItem) { Stub_NotBuilt("SoftCab_TakeAddress", to_string(gadgetOrItem)); }
void SoftCab_AddressToCVs() { Stub_NotBuilt("SoftCab_AddressToCVs"); }
void SoftCab_SelectLoco(int select, int address) {
  Stub_NotBuilt("SoftCab_SelectLoco", to_string(select) + "," + to_string(address));
}
void SoftCab_SetDockMode(int mode, int moved) {
  Stub_NotBuilt("SoftCab_SetDockMode", to_string(mode) + "," + to_string(moved));
}
void SoftCab_SpeedStep(int faster, int step) {
  Stub_NotBuilt("SoftCab_SpeedStep", to_string(faster) + "," + to_string(step));
}
void SoftCab_SetDirection(int direction) { Stub_NotBuilt("SoftCab_SetDirection", to_string(direction)); }
void SoftCab_ToggleDirection() { Stub_NotBuilt("SoftCab_ToggleDirection"); }
void SoftCab_Stop() { Stub_NotBuilt("SoftCab_Stop"); }
void SoftCab_ToggleF0() { Stub_NotBuilt("SoftCab_ToggleF0"); }
void SoftCab_FunctionKey(int item) { Stub_NotBuilt("SoftCab_FunctionKey", to_string(item)); }
// Returns 0 after reporting, so no wheel movement produces speed steps.
int SoftCab_WheelSteps(int wheelDelta) {
  Stub_NotBuilt("SoftCab_WheelSteps", to_string(wheelDelta));
  return 0;
}

// The turnout functions report in the same way: by name alone or with their arguments.
void Weichen_Load() { Stub_NotBuilt("Weichen_Load"); }
void Weichen_Save() { Stub_NotBuilt("Weichen_Save"); }
void Weichen_Defaults() { Stub_NotBuilt("Weichen_Defaults"); }
void Weichen_Refresh() { Stub_NotBuilt("Weichen_Refresh"); }
void Weichen_Close() { Stub_NotBuilt("Weichen_Close"); }
void Weichen_SetDockMode(int mode, int moved) {
  Stub_NotBuilt("Weichen_SetDockMode", to_string(mode) + "," + to_string(moved));
}
void Weichen_AddressChanged() { Stub_NotBuilt("Weichen_AddressChanged"); }

// All four position arguments are ignored.
void SoftCab_Create(int, int, int, int) { Stub_NotBuilt("SoftCab_Create"); }
// Logs nothing and does nothing.
void SoftCab_Update_Status() {}
void SoftCab_StoreStepsSelector(int gadget) { Stub_NotBuilt("SoftCab_StoreStepsSelector", to_string(gadget)); }
// Only state 1 gives "ON"; every other state, including 2 and 3, gives "OFF", with no language
// text.
std::string SoftCab_PowerStateText(int state) { return state == 1 ? "ON" : "OFF"; }
void Weichen_Create() { Stub_NotBuilt("Weichen_Create"); }
// Reports the address and state joined by a comma.
void Weichen_Set_State(int address, int state) {
  Stub_NotBuilt("Weichen_Set_State", to_string(address) + "," + to_string(state));
}
