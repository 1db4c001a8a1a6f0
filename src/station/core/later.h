#pragma once
// Operations of parts of the command-station layer that are built later (the
// CS2/3). Until then each writes "<name> not built" to the debug
// log and fails neutrally.

#include <string>

#include "station/core/loco_state.h"

// Maerklin CS2/3.
int MCS_Connect();
void MCS_Close();
void MCS_Poll();
void MCS_GetLoco(LocoStateRecord& loco);
void MCS_SetLoco(LocoStateRecord& loco);
int MCS_TrackPwr(int track, int on, int& abort);
int MCS_E_Stop(int track, int& abort);
int MCS_PowerState(int on);
int MCS_ReadCV(int address, int cv, int& value, int& abort);
int MCS_WriteCV(int address, int cv, int value, int& abort);
void MCS_LocoControl(LocoStateRecord& loco);
void MCS_Switch(int address, int position);

// Frame and pages (built by other issues; stand-ins until they arrive).
void CVList_Update_Hints();
void CVList_Refresh();
void CVList_Refresh_CV(int cv);
void CVList_Mark_Changed(int bank, int cv);
void CVList_Color_Field(int bank, int cv);
