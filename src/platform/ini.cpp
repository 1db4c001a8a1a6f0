#include "platform/ini.h"

#include "platform/atomic_file.h"

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

IniData Ini_ParseAnyCase(const std::string& text) {
  IniData data;
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == '[' || line.front() == ';') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Lower(Trim(line.substr(0, eq)));
    if (!key.empty()) Ini_Set(data, key, Trim(line.substr(eq + 1)));
  }
  return data;
}


IniData Ini_Parse(const std::string& text, const std::string& group) {
  IniData data;
  size_t pos = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  bool inGroup = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      inGroup = close != std::string::npos && Trim(line.substr(1, close - 1)) == group;
      continue;
    }
    if (!inGroup) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    Ini_Set(data, key, Trim(line.substr(eq + 1)));
  }
  return data;
}

int Ini_Load(const std::string& path, const std::string& group, IniData& data) {
  std::string text;
  if (!ReadFileWhole(path, text)) {
    data = IniData{};
    return 0;
  }
  data = Ini_Parse(text, group);
  return 1;
}

const std::string* Ini_Find(const IniData& data, const std::string& key) {
  const auto it = data.index.find(key);
  return it == data.index.end() ? nullptr : &data.entries[it->second].second;
}

std::string Ini_GetText(const IniData& data, const std::string& key, const std::string& def) {
  const std::string* value = Ini_Find(data, key);
  return value ? *value : def;
}

int Ini_Set(IniData& data, const std::string& key, const std::string& value) {
  if (key.find_first_of("\r\n") != std::string::npos) return 0;
  const size_t lineBreak = value.find_first_of("\r\n");
  const std::string kept = value.substr(0, lineBreak);
  const auto [it, added] = data.index.emplace(key, data.entries.size());
  if (added)
    data.entries.emplace_back(key, kept);
  else
    data.entries[it->second].second = kept;
  return lineBreak == std::string::npos ? 1 : 0;
}

std::string Ini_Format(const std::string& group, const IniData& data) {
  std::string out = "[" + group + "]\n";
  for (const auto& entry : data.entries) out += entry.first + " = " + entry.second + "\n";
  return out;
}

int Ini_Save(const std::string& path, const std::string& group, const IniData& data, std::string* error,
             unsigned mode, int* errorNumber) {
  return WriteFileAtomic(path, Ini_Format(group, data), error, mode, InPlace::WhenFolderRefuses, errorNumber) ? 1
                                                                                                          : 0;
}
