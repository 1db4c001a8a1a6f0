// The country list: reading the list of the user's language and the lookups by code and name.
#include "base/log.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/codepage.h"
#include "stationdata/catalogues.h"

namespace {

std::string Upper(const std::string& text) {
  // Latin letters with and without accents: the country names hold no others that differ by case.
  std::u32string u = Utf8_Decode(text);
  for (char32_t& c : u) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
  }
  return Utf8_Encode(u);
}

// The part before the next comma (the rest when there is none); pos moves past the comma.
std::string NextField(const std::string& line, size_t& pos, bool last) {
  if (pos > line.size()) return std::string();
  const size_t comma = last ? std::string::npos : line.find(',', pos);
  std::string field = line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
  pos = comma == std::string::npos ? line.size() + 1 : comma + 1;
  return field;
}

}  // namespace

void VK40_Countries_Parse(const std::string& text) {
  size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  bool header = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header) {
      header = false;
      continue;
    }
    if (line.empty()) continue;
    CountryEntry e;
    size_t pos = 0;
    e.number = Text_LongValue(NextField(line, pos, false));
    e.name = NextField(line, pos, false);
    e.code2 = Upper(NextField(line, pos, false));
    e.code3 = Upper(NextField(line, pos, true));
    Countries.push_back(std::move(e));
  }
  CountryCount = int(Countries.size());
}

void Tools_LoadCountry(int language, const std::string& programFolder) {
  VK40_Countries_Clear();
  const std::string path =
      programFolder + (language == 1 ? "countries/countries_en.csv" : "countries/countries_de.csv");
  std::string bytes;
  if (ReadFileUpTo(path, kReadFileMaxBytes, bytes) != FileRead::Ok) {
    Log_Line("Tools_LoadCountry file '" + path + "' not found !");
    return;
  }
  VK40_Countries_Parse(bytes);
}

int VK40_CountryIndexByCode(const std::string& code) {
  const std::string wanted = Upper(code);
  for (size_t i = 0; i < Countries.size(); ++i)
    if (Countries[i].code2 == wanted) return int(i);
  return 0;
}

std::string VK40_CountryCodeByName(const std::string& text) {
  const std::string wanted = Upper(text);
  for (size_t i = 1; i < Countries.size(); ++i)
    if (Upper(Countries[i].name) == wanted || Countries[i].code3 == wanted) return Countries[i].code2;
  return Countries.empty() ? std::string("??") : Countries[0].code2;
}
