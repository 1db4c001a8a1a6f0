// Stand-ins for the parts of the command-station layer built later; each is
// deleted when its real function arrives.

#include "base/stub_log.h"
#include "station/core/later.h"

using std::to_string;



void CVList_Update_Hints() { Stub_NotBuilt("CVList_Update_Hints"); }
void CVList_Refresh() { Stub_NotBuilt("CVList_Refresh"); }
void CVList_Refresh_CV(int cv) { Stub_NotBuilt("CVList_Refresh_CV", to_string(cv)); }
void CVList_Mark_Changed(int bank, int cv) { Stub_NotBuilt("CVList_Mark_Changed", to_string(bank) + "," + to_string(cv)); }
void CVList_Color_Field(int bank, int cv) { Stub_NotBuilt("CVList_Color_Field", to_string(bank) + "," + to_string(cv)); }
