// User-interface texts from lang.de / lang.en.
#include "base/lang.h"

#include "base/log.h"
#include "base/tools.h"
#include "platform/atomic_file.h"

// Holds one "?" per text number 0..2000, so a text that is never loaded shows "?".
std::vector<std::string> LangText(kLangTextCount, "?");

bool Tools_LoadLanguage(int language, const std::string& programFolder) {
  // Reset at each load, so a failed or shorter file leaves "?" rather than texts of the earlier
  // language.
  LangText.assign(kLangTextCount, "?");
  // Language 1 selects English; any other value selects German.
  const std::string path = programFolder + (language == 1 ? "lang.en" : "lang.de");
  std::string text;
  // The log is closed before returning, since the caller ends the program.
  if (!Tools_FileExists(path) || !ReadFileWhole(path, text)) {
    Log_Line("Tools_LoadLanguage file '" + path + "' not found !");
    Log_Close();
    return false;
  }
  // Line n is text n; a byte-order mark is not special and stays in text 1.
  size_t pos = 0;
  // The first line fills text 1, so text 0 stays "?". Lines beyond text 2000 are ignored.
  for (int n = 1; n < kLangTextCount && pos < text.size(); ++n) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > pos && text[stop - 1] == '\r') --stop;
    LangText[n] = text.substr(pos, stop - pos);
    pos = end + 1;
  }
  return true;
}

const std::string& Lang(int n) {
  static const std::string kMissing = "?";
  if (n < 0 || n >= static_cast<int>(LangText.size())) return kMissing;
  return LangText[n];
}

// Only the first occurrence of each mark is replaced.
std::string Lang(int n, const std::vector<std::string>& values) {
  std::string text = Lang(n);
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string mark = "%" + std::to_string(i + 1);
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), values[i]);
  }
  return text;
}

std::string LangTitle(int n) {
  std::string text = Lang(n);
  // Both the three dots and the single ellipsis character are removed, with the blanks before
  // them: "Open ..." becomes "Open".
  for (const std::string& tail : {std::string("..."), std::string("\u2026")}) {
    if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0) continue;
    text.erase(text.size() - tail.size());
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  return text;
}
