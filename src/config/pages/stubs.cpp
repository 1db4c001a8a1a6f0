// Stand-ins until the configuration pages are built (each is deleted when its
// real function arrives).
#include "base/stub_log.h"
#include "config/pages/pages.h"
#include "config/pages/scripts_data.h"
#include "config/pages/sound.h"

using std::to_string;

int CV_FocusGadget = -1;

void CVList_Create() { Stub_NotBuilt("CVList_Create"); }
void CVList_Info() { Stub_NotBuilt("CVList_Info"); }


void CVList_Info_ScrollTo(int cv) { Stub_NotBuilt("CVList_Info_ScrollTo", to_string(cv)); }
void CVList_OnField(int gadget) { Stub_NotBuilt("CVList_OnField", to_string(gadget)); }
void CVList_OnBank2Field(int gadget) { Stub_NotBuilt("CVList_OnBank2Field", to_string(gadget)); }
void CVList_Leave(int refresh) { Stub_NotBuilt("CVList_Leave", to_string(refresh)); }
void CVList_Enable_HighCVs() { Stub_NotBuilt("CVList_Enable_HighCVs"); }
void CVList_Get_Values() { Stub_NotBuilt("CVList_Get_Values"); }
void CVList_Write_CV() { Stub_NotBuilt("CVList_Write_CV"); }
void CVList_BitEditor() { Stub_NotBuilt("CVList_BitEditor"); }
void CVList_FocusedCVNumber() { Stub_NotBuilt("CVList_FocusedCVNumber"); }


int Decoder_CV8_Dialog() {
  Stub_NotBuilt("Decoder_CV8_Dialog");
  return 0;
}

