// Stand-ins for the parts of the command-station layer built later; each is
// deleted when its real function arrives.

#include "base/stub_log.h"
#include "station/core/later.h"

using std::to_string;

int MCS_Connect() { Stub_NotBuilt("MCS_Connect"); return 0; }
void MCS_Close() { Stub_NotBuilt("MCS_Close"); }
void MCS_Poll() {}
void MCS_GetLoco(LocoStateRecord&) { Stub_NotBuilt("MCS_GetLoco"); }
void MCS_SetLoco(LocoStateRecord&) { Stub_NotBuilt("MCS_SetLoco"); }
int MCS_TrackPwr(int track, int, int& abort) { abort = 0; Stub_NotBuilt("MCS_TrackPwr", to_string(track)); return 0; }
int MCS_E_Stop(int track, int& abort) { abort = 0; Stub_NotBuilt("MCS_E_Stop", to_string(track)); return 0; }
int MCS_PowerState(int on) { Stub_NotBuilt("MCS_PowerState", to_string(on)); return 0; }
int MCS_ReadCV(int, int cv, int&, int& abort) { abort = 0; Stub_NotBuilt("MCS_ReadCV", to_string(cv)); return 0; }
int MCS_WriteCV(int, int cv, int, int& abort) { abort = 0; Stub_NotBuilt("MCS_WriteCV", to_string(cv)); return 0; }
void MCS_LocoControl(LocoStateRecord& loco) { Stub_NotBuilt("MCS_LocoControl", to_string(loco.address)); }
void MCS_Switch(int address, int position) { Stub_NotBuilt("MCS_Switch", to_string(address) + "," + to_string(position)); }



void CVList_Update_Hints() { Stub_NotBuilt("CVList_Update_Hints"); }
void CVList_Refresh() { Stub_NotBuilt("CVList_Refresh"); }
void CVList_Refresh_CV(int cv) { Stub_NotBuilt("CVList_Refresh_CV", to_string(cv)); }
void CVList_Mark_Changed(int bank, int cv) { Stub_NotBuilt("CVList_Mark_Changed", to_string(bank) + "," + to_string(cv)); }
void CVList_Color_Field(int bank, int cv) { Stub_NotBuilt("CVList_Color_Field", to_string(bank) + "," + to_string(cv)); }
