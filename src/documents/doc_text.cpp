#include "documents/doc_text.h"

#include <ctime>

#include "base/file_error.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/tools.h"
#include "frame/messages.h"
#include "documents/doc_texts.h"
#include "editor/canvasedit.h"
#include "platform/atomic_file.h"

std::vector<std::string> Doc_SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

std::string Doc_StoredAsTyped(const std::string& stored) {
  const std::vector<std::string> lines = CanvasEdit_StoredLines(stored);
  std::string out = lines.front();
  for (size_t i = 1; i < lines.size(); ++i) out += "<NL>" + lines[i];
  return out;
}

std::string Doc_OneLine(const std::string& text, const std::string& replacement) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += replacement;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// The backslashes after the first character of the word that stands at `at`
// (with none, one or more of them there); -1 when no word stands there.
long WordBackslashes(const std::string& text, size_t at, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word.empty() || text[at] != word[0]) continue;
    size_t rest = at + 1;
    while (rest < text.size() && text[rest] == '\\') ++rest;
    if (text.compare(rest, word.size() - 1, word, 1) == 0) return long(rest - at - 1);
  }
  return -1;
}

// Copies the text with `more` backslashes (+1 or -1) at each word's place.
std::string ShiftWordBackslashes(const std::string& text, const std::vector<std::string>& words, int more) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const long n = WordBackslashes(text, i, words);
    out += text[i];
    if (n < 0 || n + more < 0) {
      ++i;
      continue;
    }
    out.append(size_t(n + more), '\\');
    i += 1 + size_t(n);
  }
  return out;
}

}  // namespace

std::string Doc_EscapeWords(const std::string& text, const std::vector<std::string>& words) {
  return ShiftWordBackslashes(text, words, 1);
}

std::string Doc_UnescapeWords(const std::string& text, const std::vector<std::string>& words) {
  return ShiftWordBackslashes(text, words, -1);
}

bool Doc_HoldsWord(const std::string& text, const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (text.find(word) != std::string::npos) return true;
  return false;
}

int Doc_WriteFile(const std::string& path, const std::string& bytes, const std::string& logLine) {
  std::string error;
  int errorNumber = 0;
  if (WriteFileAtomic(path, bytes, &error, 0666, InPlace::Never, &errorNumber)) return 1;
  Doc_WriteFailed(path, logLine, error, File_ReasonText(errorNumber));
  return 0;
}

std::string Doc_WithExtension(const std::string& path, const std::string& extension) {
  const std::string file = Tools_GetFilePart(path);
  const size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  return path.substr(0, path.size() - file.size()) + stem + "." + extension;
}

void Doc_WriteFailed(const std::string& path, const std::string& logLine, const std::string& reason,
                     const std::string& shownReason) {
  Log_Line(logLine + " (" + reason + ")");
  Gui_MessageRequester("", Lang(kTextWriteFailed) + "\r" + path + (shownReason.empty() ? "" : "\r" + shownReason), 0);
}

namespace {

std::string TimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

}  // namespace

std::string Doc_DateText() { return TimeText("%Y.%m.%d"); }
std::string Doc_DateTimeText() { return TimeText("%Y.%m.%d (%H:%M:%S)"); }
std::string Doc_DayFirstDateTimeText() { return TimeText("%d.%m.%Y %H:%M:%S"); }
