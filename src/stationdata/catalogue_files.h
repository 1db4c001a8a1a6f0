#pragma once
// Reading and writing the catalogue files of the xml/ folder: the symbols, the
// maker's and the user's loco images. Each file is parsed whole first (see
// wsx_xml.h); the tables change only when the parse succeeded.

#include <string>
#include <vector>

#include "stationdata/catalogues.h"
#include "stationdata/wsx_xml.h"

// The files, relative to the program folder (log lines name them this way).
inline constexpr const char* kVK40SymbolFile = "xml\\WexaSymbole.wsx";
inline constexpr const char* kVK40MakerImageFile = "xml\\WxaLocoImg.wsx";
inline constexpr const char* kVK40UserImageFile = "xml\\UserLocoImg.wsx";
// The file's path in the program folder.
std::string VK40_CatalogueFilePath(const char* file);

// Loads all three catalogues (a start-up step).
void VK40_LoadXML();
// Loads one loco-image catalogue: which 1 the maker's, 0 the user's.
void VK40_LoadLocoImages(int which, VK40_CatalogueInfo& info);
// Writes the user's catalogue (a temporary file, then renamed: the old file stays until the
// new one stands); false when it could not be written, logged and told with the reason.
bool VK40_SaveUserLocoImages();
// At exit: writes the user's catalogue when that is safe (see the .cpp) and frees
// every table down to its placeholders.
void VK40_Shutdown_Free();

// The pieces, over a parsed document (tests and the fuzz target use them directly).
// Appends the loco images of a catalogue's root element; info takes its FileInfo.
void VK40_ReadLocoImages(const XmlElement& root, int user, VK40_CatalogueInfo& info);
// Fills the icon tables (after their placeholders) from a symbol catalogue's root.
void VK40_ReadSymbols(const XmlElement& root, VK40_CatalogueInfo& info);
// Builds both symbol indexes from the icon tables.
void VK40_BuildSymbolIndexes();
// The user catalogue's document, as VK40_SaveUserLocoImages writes it.
std::string VK40_UserLocoImagesDocument(const std::string& date);
// Year, month and day of a loco-image catalogue's Date, by its Version.
void VK40_CatalogueInfo_SplitDate(VK40_CatalogueInfo& info);

// What became of the user catalogue at start-up; exit writes it back only when
// start-up read it whole, or when the user changed a catalogue whose file was not
// read whole (Failed: the user was told, with the line and the reason); that old
// file is then kept under a free ".bak" name as well, which the user is told.
enum class VK40_UserFileState { NotTried, Read, Failed };
extern VK40_UserFileState VK40_UserFile;
// Whether the user's entries differ from what start-up read of a file it could
// not read whole.
bool VK40_UserCatalogueChanged();
// The LocoImg elements of a document that does not parse whole, each read on its
// own: a damaged entry costs only itself.
std::vector<XmlElement> VK40_ReadableLocoImages(const std::string& bytes);
