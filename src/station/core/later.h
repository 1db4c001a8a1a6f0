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

// WEXACAN data objects: reads loco object `number` and, when it was read, puts
// its name, picture and function symbols into the record; 1 when read.
int WEXACAN_LocoObjectToCab(int number, LocoStateRecord& loco);
