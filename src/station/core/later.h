#pragma once
// Operations of parts of the program that are built later. Until then each
// writes "<name> not built" to the debug log and fails neutrally.

#include <string>

#include "station/core/loco_state.h"


// Frame and pages (built by other issues; stand-ins until they arrive).
void CVList_Update_Hints();
void CVList_Refresh();
void CVList_Refresh_CV(int cv);
void CVList_Mark_Changed(int bank, int cv);
void CVList_Color_Field(int bank, int cv);
