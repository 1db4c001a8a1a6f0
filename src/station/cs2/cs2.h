#pragma once
// What the frame uses of the CS2/3 connection: its station windows.

void MCS_InfoWindow();
// 1 when the user chose a loco from the station's list.
int MCS_LocoListDialog();
