#pragma once
// The loco-image window (window 18): the catalogue as a grid with pictures, in
// manage mode (new, edit or view, delete, export, import) or in choose mode (the
// loco-object editor takes a picture). The entry editor (window 21) creates a
// user entry from a picture file, edits a user entry or shows a maker entry.
// Rows find their entry through a hidden key column, so sorting the grid by a
// column title never mixes them up.

#include <functional>
#include <string>
#include <vector>

#include "stationdata/catalogues.h"

struct VK40_LocoObject;

inline constexpr int kLocoImageWindow = 18;
inline constexpr int kLocoImageGrid = 12363, kLocoImageInfo = 12364;
inline constexpr int kLocoImageOk = 11793, kLocoImageCancel = 11794, kLocoImageExport = 11795,
                     kLocoImageImport = 11796, kLocoImageNew = 11797, kLocoImageEdit = 11798,
                     kLocoImageDelete = 11799;
inline constexpr int kLocoImageKeyColumn = 9;

inline constexpr int kEntryWindow = 21;
inline constexpr int kEntryPicture = 12886, kEntryPlaceLeft = 12263, kEntryPlaceCentre = 12264,
                     kEntryPlaceRight = 12265, kEntryHint = 12266, kEntryChoose = 12887, kEntryFile = 12347;
inline constexpr int kEntryName = 12888, kEntryNum = 12889, kEntryTraction = 12890, kEntryTractionCode = 12891,
                     kEntryEra = 12892, kEntryEraCode = 12893, kEntryCountry = 12351, kEntryCountryCode = 12352,
                     kEntryCompany = 12354, kEntryGauge = 12356, kEntryPartNum = 12349, kEntryAutor = 12358,
                     kEntryInfo01 = 12360, kEntryInfo02 = 12362;
inline constexpr int kEntryOk = 11800, kEntryCancel = 11801;

// Traction letters: S 1, E 2, D 3 (any case), anything else 0; and back.
int VK40_EngineCode(const std::string& letter);
std::string VK40_EngineLetter(int code);

int VK40_LocoImage_Window(int mode, VK40_LocoObject& object);
void VK40_LocoImage_Manager();
// mode 1 creates an entry, mode 0 edits or shows entry index; 1 when the
// catalogue took it (outIndex: its place).
int VK40_LocoImage_Edit(int mode, int index, int& outIndex);
// The catalogue index of the grid's current row (0 when none).
int VK40_LocoImage_CurrentIndex();

// Writes the two BMPs of each entry of a scope (0 all, 1 user, 2 maker, 3 the
// entry at `selected`) and the list listName + ".wsc" into folder (ending in
// "/"); afterEntry runs after each catalogue entry. Every file is tried; the
// result counts the files that could not be written. Each entry's pictures get
// names of their own (VK40_WscPlanExport); an entry without a picture writes
// nothing and is named ("ID 7 name") in without_picture.
struct VK40_ExportResult {
  int failed = 0;
  std::string first_failed;
  std::string first_reason;   // why the first failed file was not written, as the user reads it
  std::vector<std::string> without_picture;
};
VK40_ExportResult VK40_ExportToFolder(const std::string& folder, int scope, int selected, const std::string& listName,
                                      const std::function<void()>& afterEntry);

// The loco-image lists (window 21 as well).
void VK40_ExportLocoImages();
int VK40_Import_WSC();
