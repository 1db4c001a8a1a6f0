#include "documents/doc_text.h"

#include <sys/stat.h>

#include <ctime>

#include "app/lang.h"
#include "app/log.h"
#include "app/messages.h"
#include "documents/doc_texts.h"
#include "platform/atomic_file.h"

int64_t Doc_TextNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') base = 16, ++i;
  else if (i < text.size() && text[i] == '%') base = 2, ++i;
  constexpr int64_t kLimit = INT64_MAX / 16 - 16;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) break;
    if (value < kLimit) value = value * base + digit;
  }
  return negative ? -value : value;
}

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

int Doc_WriteFile(const std::string& path, const std::string& bytes, const std::string& logLine) {
  std::string error;
  // A write-protected file is never replaced.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    error = "write-protected";
  else if (WriteFileAtomic(path, bytes, &error))
    return 1;
  Log_Line(logLine + " (" + error + ")");
  Gui_MessageRequester("", Lang(kTextWriteFailed) + "\r" + path, 0);
  return 0;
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
