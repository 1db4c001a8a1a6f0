#include "station/core/commlog.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "base/app_state.h"
#include "base/log.h"
#include "gui/gui.h"
#include "platform/codepage.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"

std::deque<CommLogRow> CommLog_Rows[2];
int CommLog_List1 = 11097, CommLog_List2 = 11098;
int CommLog_On = 0;
int CommLog_Level = 1;
std::string CommLog_Path;

namespace {

int64_t g_start = 0;
int g_fileOk = 0;  // the file could be created (never in a viewer instance)

constexpr int kBack = 0xCCCCCC, kFront = 0x333333, kGreen = 0x00FF00, kRed = 0xFF0000, kBlack = 0x000000;

int ViewIndex(int view) { return view == 1 ? 0 : 1; }
int ViewGadget(int view) { return view == 1 ? CommLog_List1 : CommLog_List2; }

// Every line is on disk from the moment it is opened. Each view's newest line can still
// take its result words: it remembers where it starts in the file and how long it is
// there, and text appended to it writes it again in its place, the lines written after it
// (the other view's) kept behind it. So the words stand on their own line, and no line
// waits for the next one.
struct PendingLine {
  std::string text;
  long at = -1;     // where it starts in the file (-1: not there)
  long bytes = 0;   // its length there, line end included
  int row = -1;     // its row in the view (0: the newest; -1: none shown)
};
PendingLine g_pendingLines[2];

std::string FileBytes(const std::string& text) { return CodePage_FromUtf8(CodePage::Windows1252, text) + "\r\n"; }

// Writes a line at the file's end, or (at >= 0) in place of the line of oldBytes bytes that
// starts there, what follows it moved behind the new text; create makes the file anew first.
// The file is closed again at once. Returns where the line starts, -1 when the file could
// not be written.
long FileLine(const std::string& text, bool create = false, long at = -1, long oldBytes = 0) {
  if (!g_fileOk) return -1;
  FILE* f = create ? nullptr : std::fopen(CommLog_Path.c_str(), "r+b");
  if (!f) f = std::fopen(CommLog_Path.c_str(), "w+b");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long end = std::ftell(f);
  // A file shortened behind the log's back gets the line at its end.
  const bool inPlace = at >= 0 && at + oldBytes <= end;
  const long start = inPlace ? at : end;
  std::string bytes = FileBytes(text);
  if (inPlace) {
    std::string rest(size_t(end - at - oldBytes), '\0');
    std::fseek(f, at + oldBytes, SEEK_SET);
    if (std::fread(rest.data(), 1, rest.size(), f) != rest.size()) rest.clear();
    bytes += rest;
  }
  std::fseek(f, start, SEEK_SET);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok ? start : -1;
}

void ShowRowColours(int view, int row) {
  int g = ViewGadget(view);
  if (!gui::IsGadget(g)) return;
  const CommLogRow& r = CommLog_Rows[ViewIndex(view)][size_t(row)];
  for (int col = 0; col < 2; col++) {
    bool led = col == 1 && r.led >= 0;
    gui::SetGadgetItemColor(g, row, gui::ColorBack, led ? (r.led ? kGreen : kRed) : kBack, col);
    gui::SetGadgetItemColor(g, row, gui::ColorFront, led ? kBlack : kFront, col);
  }
}

}  // namespace

void CommLog_Create(int gadget1, int gadget2, int x, int y, int width, int height, int split,
                    const std::string& fileName, const std::string& folder, const std::string& title) {
  CommLog_List1 = gadget1;
  CommLog_List2 = gadget2;
  int font = gui::LoadFont(gui::Any, "Courier", 7);
  int w1 = int(std::lround(width * (100 - split) / 100.0 - 2));
  int w2 = int(std::lround(width * split / 100.0 + 2));
  const int xs[2] = {x, x + w1 + 4}, ws[2] = {w1, w2}, gs[2] = {gadget1, gadget2};
  for (int i = 0; i < 2; i++) {
    gui::ListIconGadget(gs[i], xs[i], y, ws[i], height, "", 70, gui::ListNoHeader | gui::ListFullRowSelect);
    gui::AddGadgetColumn(gs[i], 1, "", ws[i] - 96);
    gui::SetGadgetColor(gs[i], gui::ColorBack, kBack);
    gui::SetGadgetColor(gs[i], gui::ColorFront, kFront);
    gui::SetGadgetFont(gs[i], font);
    CommLog_Rows[i].clear();
  }
  g_start = Station_NowMs();
  CommLog_Path = folder + fileName;
  // A viewer instance leaves the first instance's log alone.
  g_fileOk = App_State.viewer ? 0 : 1;
  FileLine(title + CommLog_DateStamp(), true);
  for (PendingLine& p : g_pendingLines) p = PendingLine{};
  CommLog_On = 1;
}

namespace {

// A new newest line of the view; `pending`: the one its result words go to from now on.
void NewLine(int view, int level, const std::string& text, bool pending) {
  if (level > CommLog_Level || !CommLog_On) return;
  std::string t = Str_Format("%8.3d", {double(Station_NowMs() - g_start) / 1000.0});
  auto& rows = CommLog_Rows[ViewIndex(view)];
  rows.push_front(CommLogRow{t, text, -1});
  int g = ViewGadget(view);
  if (gui::IsGadget(g)) gui::AddGadgetItem(g, 0, t + "\n" + text);
  PendingLine& p = g_pendingLines[ViewIndex(view)];
  if (pending) {
    p.text = t + "\t" + text;
    p.at = FileLine(p.text);
    p.bytes = long(FileBytes(p.text).size());
    p.row = 0;
  } else {
    FileLine(t + "\t" + text);
    if (p.row >= 0) p.row++;
  }
  while (rows.size() > size_t(kCommLogMaxRows)) {
    rows.pop_back();
    if (gui::IsGadget(g)) gui::RemoveGadgetItem(g, kCommLogMaxRows);
  }
  if (p.row >= int(rows.size())) p.row = -1;
  if (gui::IsGadget(g)) ShowRowColours(view, 0);
  CommLog_Refresh();
}

}  // namespace

void CommLog_Line(int view, int level, const std::string& text) { NewLine(view, level, text, true); }
void CommLog_Note(int view, int level, const std::string& text) { NewLine(view, level, text, false); }

void CommLog_Append(int view, int level, const std::string& text) {
  if (level > CommLog_Level || !CommLog_On) return;
  auto& rows = CommLog_Rows[ViewIndex(view)];
  PendingLine& p = g_pendingLines[ViewIndex(view)];
  PendingLine& other = g_pendingLines[1 - ViewIndex(view)];
  if (p.row >= 0 && p.row < int(rows.size())) {
    CommLogRow& row = rows[size_t(p.row)];
    row.text += text;
    int g = ViewGadget(view);
    if (gui::IsGadget(g)) gui::SetGadgetItemText(g, p.row, row.text, 1);
  }
  CommLog_Refresh();
  p.text += text;
  const long bytes = long(FileBytes(p.text).size());
  const long at = FileLine(p.text, false, p.at, p.bytes);
  // The other view's line, when it stands behind this one, has moved with it.
  if (at >= 0 && at == p.at && other.at > at) other.at += bytes - p.bytes;
  p.at = at;
  p.bytes = bytes;
}

void CommLog_Led(int view, int ok) {
  if (!CommLog_On) return;
  const int row = g_pendingLines[ViewIndex(view)].row;
  if (row < 0 || row >= int(CommLog_Rows[ViewIndex(view)].size())) return;
  CommLog_Rows[ViewIndex(view)][size_t(row)].led = ok == 1 ? 1 : 0;
  ShowRowColours(view, row);
  CommLog_Refresh();
}

void CommLog_Result(int ok, int aborted) {
  CommLog_Append(2, 2, ok == 1 ? "ok" : aborted == 1 ? "user abort !" : " error !");
  CommLog_Led(2, ok);
}

void CommLog_Refresh() {
  for (int g : {CommLog_List1, CommLog_List2})
    if (gui::IsGadget(g)) gui::RedrawGadget(g);
}

void CommLog_Resize(int height) {
  for (int g : {CommLog_List1, CommLog_List2})
    if (gui::IsGadget(g)) gui::ResizeGadget(g, -1, -1, -1, height);
}

std::string CommLog_DateStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, " [%04d.%02d.%02d (%02d:%02d:%02d)]", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void CommLog_Close() {
  if (!CommLog_On) return;
  FileLine("End " + CommLog_DateStamp());
  for (PendingLine& p : g_pendingLines) p = PendingLine{};
  CommLog_On = 0;
}
