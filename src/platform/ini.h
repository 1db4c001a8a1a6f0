#pragma once
// Preferences files: UTF-8 text with one group line "[name]" and "key = value"
// lines. Keys are case-sensitive. A file is always rewritten whole.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Filled through Ini_Set only, which keeps the index in step with the entries.
struct IniData {
  std::vector<std::pair<std::string, std::string>> entries;  // in file or call order
  std::unordered_map<std::string, size_t> index;              // key -> place in entries
};

// The entries of one group of a preferences text (a leading UTF-8 BOM is skipped,
// CR LF and LF line ends are both accepted). Lines outside the group are ignored.
IniData Ini_Parse(const std::string& text, const std::string& group);
// Every "key = value" line of a text whatever group it stands in (or none), keys
// folded to lower case (ASCII), so that Ini_Find with a lower-case key finds
// "FzNa" as well as "fzna". A key given twice keeps its last value.
IniData Ini_ParseAnyCase(const std::string& text);
// Reads the file; returns 0 when it cannot be read (data is then empty).
int Ini_Load(const std::string& path, const std::string& group, IniData& data);

// The value of a key, or nullptr when the key is missing.
const std::string* Ini_Find(const IniData& data, const std::string& key);
std::string Ini_GetText(const IniData& data, const std::string& key, const std::string& def);

// Sets a key: an existing entry keeps its place, a new one is appended.
// A line break would start a key of its own in the file: a key holding one is
// refused, a value is cut at its first one. Returns 0 when either happened (the
// caller logs it), 1 when the entry holds what was given.
int Ini_Set(IniData& data, const std::string& key, const std::string& value);

// The file text: the group line, then "key = value" per entry, LF line ends.
std::string Ini_Format(const std::string& group, const IniData& data);
// Writes the file through WriteFileAtomic; returns 0 on failure with *error (and
// *errorNumber, when given) set. mode as for WriteFileAtomic. A preferences file
// whose folder takes no temporary file (a read-only install folder) is rewritten
// in place when the file itself may be written: losing the preferences is worse
// than the small risk of a crash during that write.
int Ini_Save(const std::string& path, const std::string& group, const IniData& data, std::string* error,
             unsigned mode = 0666, int* errorNumber = nullptr);
