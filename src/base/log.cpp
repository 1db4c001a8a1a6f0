// Debug log (wvtdebug.log) and the text formatter.
#include "base/log.h"

#include <ctime>
#include <unistd.h>

#include "gui/gui.h"
#include "platform/append_file.h"
#include "platform/clock.h"
#include "platform/codepage.h"

namespace {

struct LogState {
  int open = 0;
  std::string pending;
  int elapsed = 0;
  double startMs = 0;
  std::string path;
  // Stays open between lines; each line goes to the system in one write, so it is
  // in the file even if the program dies right after.
  AppendFile file;
};
LogState g_log;

// " [yyyy.mm.dd (hh:ii:ss)]" of the local time now.
std::string DateStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[48];
  std::strftime(buf, sizeof buf, " [%Y.%m.%d (%H:%M:%S)]", &tm);
  return buf;
}

// One line to the file: OEM code page, CR LF.
void WriteFileLine(const std::string& line) {
  if (!g_log.file.IsOpen()) return;
  std::string bytes = CodePage_FromUtf8(CodePage::Cp850, line);
  bytes += "\r\n";
  g_log.file.Write(bytes);
}

// Builds prefix + pending + text, writes it and shows it. A closed file (after
// Log_Close, or one that could not be opened) is opened again for the next line.
void EmitLine(const std::string& text) {
  std::string line = Log_ElapsedPrefix();
  line += g_log.pending;
  line += text;
  WriteFileLine(line);
  gui::Console_Print(std::move(line));
  if (!g_log.file.IsOpen()) Log_Reopen();
  g_log.pending.clear();
}

}  // namespace

void Log_Open(const std::string& title, const std::string& fileName) {
  g_log.open = 1;
  g_log.pending.clear();
  g_log.elapsed = 0;
  const std::string consoleTitle = title + DateStamp();
  gui::Console_Open(consoleTitle);

  std::string path = fileName;
  if (path.empty() || path.front() != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + fileName;
  }
  g_log.path = path;
  g_log.file.Open(path, true);
  EmitLine(consoleTitle);
  EmitLine("Log-File: " + path);
  g_log.startMs = Clock_Ms();
}

void Log_SetElapsed(int on) { g_log.elapsed = on ? 1 : 0; }

std::string Log_ElapsedPrefix() {
  if (!g_log.elapsed) return {};
  return Str_Format("%8.3d", {(Clock_Ms() - g_log.startMs) / 1000.0}) + ": ";
}

void Log_Line(const std::string& text) {
  if (!g_log.open) return;
  EmitLine(text);
}

void Log_Add(const std::string& text) {
  if (!g_log.open) return;
  g_log.pending += text;
}

void Log_Reopen() {
  if (!g_log.open) return;
  g_log.file.Close();
  if (!g_log.path.empty()) g_log.file.Open(g_log.path, false);
}

void Log_Close() {
  if (!g_log.open) return;
  gui::Console_Close();
  g_log.pending += "End" + DateStamp();
  const std::string line = Log_ElapsedPrefix() + g_log.pending;
  g_log.pending.clear();
  WriteFileLine(line);
  g_log.file.Close();
  // The open flag stays set: a later Log_Line reopens the file for appending.
}

void Log_ShowConsole(int show) {
  if (!g_log.open) return;
  gui::Console_Show(show != 0);
}

bool Log_IsOpen() { return g_log.open != 0; }

std::string Log_FilePath() { return g_log.path; }

void Log_ResetState() { g_log = LogState{}; }
