#pragma once
// Update collections (.wsu) and the maker's version file: readers without I/O
// beside the file readers, and the collection held in memory.
//
// A collection begins with "DF", TAB and a format digit. A list of entries
// follows, each after a ";": id, 1-based position of the item's data, size,
// name, major and minor version (each ended by TAB) and kind (1 = 32-byte,
// 2 = 64-byte blocks), ended by ";" (the next entry follows) or ":" (the list
// ends; so does the end of the data). An item's data (first command value,
// decoder type code, payload) lies inside the same file.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kWsuMaxBytes = 20000001;

struct UpdateItem {
  int32_t id = 0;
  int32_t offset = 0;  // 0-based position of the item's data
  int32_t size = 0;
  std::string name;
  int32_t major = 0, minor = 0;
  int32_t kind = 0;
};

struct UpdateCollection {
  std::string data;
  std::vector<UpdateItem> items;
};

extern std::string Update_Data;
extern std::vector<UpdateItem> Update_Items;
extern std::string Update_CollectionName;

// Decodes a collection; false (reason in *why) when the bytes are none or an
// entry is incomplete or points outside the data.
bool Update_ParseWSU(const std::string& bytes, UpdateCollection* out, std::string* why);
// Reads a collection file into Update_Data/Update_Items: 1 read, 0 not a
// collection (missing file: version-file status 2 as well).
int Update_ReadWSU(const std::string& path);
// "3.05": the major number and the minor one with two digits.
std::string Update_VersionText(const UpdateItem& item);
// 1 for a bare collection file name ([A-Za-z0-9._-]+.wsu, not hidden).
int Update_IsCollectionName(const std::string& name);

// The maker's version file.
struct UpdateVersionFile {
  int status = 2;  // 0 the collection in use is current, 1 another is named, 2 no information
  std::vector<std::string> lines;
  std::string version, datum, location, datei;
};
extern UpdateVersionFile Update_VersionFile;
inline constexpr size_t kVersionFileMaxLines = 20;

// Reads the lines `"Key","value"`: key = the quoted text before the first comma
// (Version, Datum, Location, Datei; case-blind), value = the quoted text after it.
UpdateVersionFile Update_ParseMakerVersion(const std::string& text);
// Status 0 when the named collection is `wsu_vk`, else 1.
void Update_CompareVersion();
