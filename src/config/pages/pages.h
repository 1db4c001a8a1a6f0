#pragma once
// What the frame uses of the configuration pages: the start-up build steps and
// the handlers its dispatcher routes page gadgets and menu items to.

#include <string>

// Start-up build steps, in the order the frame runs them.
void Konfig_Create();
void Fahr_Create();
void Effekt_Create();
void Servo_Create();
void CVList_Create();
void CVList_Info();
void Sound_CreateGadgets();
void Sound_CreateWPP_Gadgeds();
void Mapping_Create();

// What the user typed on the page shown goes into the CV set: the CV list's
// fields while the list is shown, else every page's gadgets (Page_GetCVs). Every
// step that saves, exports, writes or reads from the whole set collects this way.
void Pages_CollectTyped();

// Start values of the pages' state.
void FunctionOverview_Clear();
void WPP_Script_Clear();
void Sound_Init_SampleNames();

// The CV number and bank of the focused CV-list field; -1 when none has the focus.
extern int CV_FocusGadget;

// Family variants and refreshes of pages that the binding engine runs.
void Mapping_Set_Family();
void Servo_Set_Family();
void Servo_Show_Function(int cv, int bank);
void Sound_SampleGrid_Fill();

// Page handlers.
void Mapping_Refresh_Matrix(int mode);
void Mapping_Refresh_Matrix69();
void Mapping_Refresh_Blocks();
// The mapping page's DEFAULT buttons (11154..11156): defaults, then every CV set is shown.
void Mapping_Default_Button(int gadget);
void Fahr_Read_CV135_136();
void Fahr_Write_SpeedTable(int gadget);
void Effekt_Show_EffectCodes();
void FunctionOverview_Rebuild(int force);
void Sound_Leave_SampleTab();

// CV list and CV information pages.
void CVList_Info_ScrollTo(int cv);
// The list shows the CV set again: every field (CVList_Refresh) or one first-bank
// CV; the colours of a field (transfer state) and of its label (changed); the
// hint lines (they name the keys that work while connected).
void CVList_Refresh();
void CVList_Refresh_CV(int cv);
void CVList_Color_Field(int bank, int cv);
void CVList_Mark_Changed(int bank, int cv);
void CVList_Update_Hints();
void CVList_OnField(int gadget);
void CVList_OnBank2Field(int gadget);
void CVList_Leave(int refresh);
void CVList_Enable_HighCVs();
void CVList_Get_Values();
void CVList_Write_CV();
// A write of the field that the program refused (a transfer ran): the field shows what its CV
// holds again, so nothing typed looks written; the set stays as it is. Any other gadget: nothing.
void CVList_WriteRefused(int field);
void CVList_BitEditor();
// Works out the CV number of the focused CV-list field.
void CVList_FocusedCVNumber();

// Vehicle information and the general configuration page.
void VehicleInfo_Init();
std::string VehicleInfo_OutputLabel(int n);
void Konfig_Set_Address(long address);

// Decoder reset dialog (CV8): 1 when the decoder was reset.
int Decoder_CV8_Dialog();

// The CV transfer dialogs: the read/write buttons of a CV group, and the range
// dialog (write 0 reads, 1 writes).
int CV_GroupReadWrite(int button);
void CV_RangeDialog(int write);
// Blocks (1) or gives back (0) the main window and the cab's track options for a
// transfer dialog: its loop serves only its own gadgets, and every transfer it
// makes goes to the track that was chosen when it opened, as its title says.
void Pages_BlockForTransfer(int block);
