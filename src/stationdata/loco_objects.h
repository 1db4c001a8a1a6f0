#pragma once
// The VK40's loco database in windows: the loco-object editor (window 13) with
// its two symbol pickers (window 18), the station's GUI file (.vgu) holding one
// loco object, the loco list (window 19), the loco-name dialog (window 13) and
// the object viewer (window 20). Every window is modal, runs its own loop and
// serves the connection each turn; all station traffic goes through the
// WEXACAN data operations. Nothing here acts unless the VK40 link is online.

#include <string>

#include "station/wexacan/wexacan_data.h"

// Window and gadget numbers other parts (and tests) reach.
inline constexpr int kLocoEditorWindow = 13;
inline constexpr int kSymbolPickerWindow = 18;
inline constexpr int kLocoListWindow = 19;
inline constexpr int kObjectViewerWindow = 20;
inline constexpr int kEdNumber = 12100, kEdName = 12101, kEdRead = 11754, kEdWrite = 11755;
inline constexpr int kEdOk = 11756, kEdCancel = 11757, kEdDefaults = 12268, kEdImport = 12269,
                     kEdExport = 12270, kEdStatus = 11944;
inline constexpr int kEdPicture = 12262, kEdPictureNumber = 12107, kEdPictureButton = 12267;
inline constexpr int kEdTraction = 12117, kEdTractionNumber = 12118, kEdEra = 12120, kEdEraNumber = 12121,
                     kEdCountry = 12123, kEdCountryNumber = 12124;
inline constexpr int kEdTachoFirst = 12271, kEdTachoNumber = 12109;
inline constexpr int kEdVmaxF = 12111, kEdVmaxB = 12113, kEdRank = 12115, kEdGroup = 12105;
inline constexpr int kEdFxNumber = 12197, kEdFxImage = 12282;  // + function 0..63
inline constexpr int kPickerGrid = 12363, kPickerOk = 11793, kPickerCancel = 11794;
inline constexpr int kListGrid = 12365, kListChoose = 11802, kListClose = 11803, kListEdit = 11804,
                     kListDelete = 11805;
inline constexpr int kViewerTree = 12368, kViewerClose = 11806, kViewerSave = 11807;

// Texts of the traction and era codes.
std::string VK40_TractionText(int code);
std::string VK40_EraText(int code);

// The editor. Mode 0 edits the given record (1: written and handed back); mode 1
// reads and edits the cab loco's object (1: closed with the first button).
int VK40_LocoObject_Dialog(int mode, VK40_LocoObject& record);
// The symbol pickers on the open editor's record: 1 when the user chose one.
int VK40_Tacho_Choose(VK40_LocoObject& record);
int VK40_Fx_Choose(VK40_LocoObject& record, int row);

// The GUI file: text of a record, and a record from a text (keys in any order and
// case; a missing number reads 0, a missing name ""; a number beyond 0..65535 is
// held at the nearest end; deleted is not touched).
// The name of the GUI file last exported or imported, as it stands in its folder
// (Settings.vk40_gui_path): the next Import and Export start with it.
extern std::string VK40_GuiName;
std::string VK40_GuiFileText(const VK40_LocoObject& record);
void VK40_GuiFileRead(const std::string& text, VK40_LocoObject& record);
// Through the file requesters; the export returns 1 when the file was written,
// the import when a file was read.
int VK40_Export_GuiFile(const VK40_LocoObject& record);
int VK40_Import_GuiFile(VK40_LocoObject& record);

// The loco list's rows and the restore of a deleted object.
extern std::string VK40_ObjName;
// Restores a deleted loco at the station; false when the station did not give F0 (nothing sent).
bool VK40_LocoObject_Restore(VK40_LocoObject& record);
// Writes the viewer's tree (gadget) as a text file through a save requester.
void VK40_Export_ObjectCSV(int tree);

// Takes a written or read object into the cab when it is the cab's loco.
void VK40_CabTakeOver(const VK40_LocoObject& record);
// 1 for an object number the station accepts (1..16382).
int VK40_ValidObjectNumber(int number);
// Before a loco name is written: when the station cannot hold every character of
// it (its code page, its first maxChars characters), the user is told what it
// will hold (a blank for each character it lacks) and decides. True to write.
bool VK40_StationTakesName(const std::string& name, int maxChars);
