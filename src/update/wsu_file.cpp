#include "update/wsu_file.h"

#include <strings.h>

#include <algorithm>

#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"

std::string Update_Data;
std::vector<UpdateItem> Update_Items;
std::string Update_CollectionName;
UpdateVersionFile Update_VersionFile;

namespace {

bool RefuseFile(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// A number field, the whole field one number, bounded so that no sum of two of them
// overflows: a damaged field ("19x002") is no number, never the digits before the damage.
bool Number(const std::string& field, int64_t* value) {
  int64_t v = 0;
  if (!Text_WholeNumber(field, &v) || v < -0x7FFFFFFFLL || v > 0x7FFFFFFFLL) return false;
  *value = v;
  return true;
}

std::string Unquote(std::string text) {
  text = Tools_TrimBlanks(text);
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  return text;
}

}  // namespace

bool Update_ParseWSU(const std::string& bytes, UpdateCollection* out, std::string* why) {
  out->items.clear();
  out->data.clear();
  if (bytes.size() > kWsuMaxBytes) return RefuseFile(why, "larger than " + std::to_string(kWsuMaxBytes) + " bytes");
  if (bytes.size() < 4 || bytes[0] != 'D' || bytes[1] != 'F' || bytes[2] != '\t') return RefuseFile(why, "no DF header");
  size_t pos = bytes.find(';', 4);
  if (pos == std::string::npos) {
    out->data = bytes;
    return true;   // a collection without entries
  }
  ++pos;
  const size_t end = bytes.size();
  std::vector<UpdateItem> items;
  while (pos < end) {
    std::string fields[7];
    for (int f = 0; f < 6; ++f) {
      const size_t tab = bytes.find('\t', pos);
      if (tab == std::string::npos) return RefuseFile(why, "entry " + std::to_string(items.size() + 1) + " incomplete");
      fields[f] = bytes.substr(pos, tab - pos);
      pos = tab + 1;
    }
    size_t stop = bytes.find_first_of(";:", pos);
    if (stop == std::string::npos) stop = end;
    fields[6] = bytes.substr(pos, stop - pos);
    int64_t id, position, size, major, minor, kind;
    if (!Number(fields[0], &id) || !Number(fields[1], &position) || !Number(fields[2], &size) ||
        !Number(fields[4], &major) || !Number(fields[5], &minor) || !Number(fields[6], &kind))
      return RefuseFile(why, "entry " + std::to_string(items.size() + 1) + ": a number field holds no number or one out of range");
    const int64_t offset = position - 1;
    // Two header bytes and at least one byte of payload, all inside the file.
    if (offset < 0 || size < 3 || offset + size > int64_t(end))
      return RefuseFile(why, "entry " + std::to_string(items.size() + 1) + " points outside the data");
    UpdateItem item;
    item.id = int32_t(id);
    item.offset = int32_t(offset);
    item.size = int32_t(size);
    item.name = fields[3];
    item.major = int32_t(major);
    item.minor = int32_t(minor);
    item.kind = int32_t(kind);
    items.push_back(item);
    if (stop == end || bytes[stop] == ':') break;
    pos = stop + 1;
  }
  out->items.swap(items);
  out->data = bytes;
  return true;
}

int Update_ReadWSU(const std::string& path) {
  Update_Items.clear();
  Update_Data.clear();
  Update_CollectionName.clear();
  std::string bytes;
  if (path.empty() || path.back() == '/' || path.back() == '\\' || !Tools_FileExists(path)) {
    Update_VersionFile.status = 2;
    return 0;
  }
  const FileRead r = ReadFileUpTo(path, kWsuMaxBytes, bytes);
  if (r == FileRead::Failed) {
    Update_VersionFile.status = 2;
    return 0;
  }
  Update_CollectionName = Tools_GetFilePart(path);
  UpdateCollection c;
  std::string why;
  if (r == FileRead::TooLarge || !Update_ParseWSU(bytes, &c, &why)) {
    Log_Line("Update_ReadWSU " + path + ": " + (r == FileRead::TooLarge ? "too large" : why));
    return 0;
  }
  Update_Data.swap(c.data);
  Update_Items.swap(c.items);
  return 1;
}

std::string Update_VersionText(const UpdateItem& item) {
  return std::to_string(item.major) + "." + (item.minor >= 0 && item.minor < 10 ? "0" : "") +
         std::to_string(item.minor);
}

int Update_IsCollectionName(const std::string& name) {
  if (name.size() <= 4 || name[0] == '.' || name.compare(name.size() - 4, 4, ".wsu") != 0) return 0;
  for (unsigned char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return 0;
  return 1;
}

UpdateVersionFile Update_ParseMakerVersion(const std::string& text) {
  UpdateVersionFile v;
  size_t pos = 0;
  while (pos < text.size() && v.lines.size() < kVersionFileMaxLines) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    v.lines.push_back(line);
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const std::string key = Unquote(line.substr(0, comma));
    const std::string value = Unquote(line.substr(comma + 1));
    if (strcasecmp(key.c_str(), "Version") == 0) v.version = value;
    else if (strcasecmp(key.c_str(), "Datum") == 0) v.datum = value;
    else if (strcasecmp(key.c_str(), "Location") == 0) v.location = value;
    else if (strcasecmp(key.c_str(), "Datei") == 0) v.datei = value;
  }
  return v;
}

void Update_CompareVersion() {
  Update_VersionFile.status = Update_VersionFile.datei == Settings.wsu_vk ? 0 : 1;
}
