#pragma once
// The communication log: two lists in the main window (view 1 connection and
// loco lines, view 2 CV transfers), newest line on top, at most 100 lines each,
// mirrored into the file wvt.log in the program folder. Every line is in the file
// as soon as it is opened; text appended to a view's newest line is written into
// that line's place in the file at once, whatever the other view wrote since.

#include <deque>
#include <string>

inline constexpr int kCommLogMaxRows = 100;

struct CommLogRow {
  std::string time;   // "%8.3d" seconds since the log was created
  std::string text;
  int led = -1;       // -1 none, 1 green, 0 red
};

// Rows of view 1 and view 2 (index 0/1), newest first; the list gadgets show them.
extern std::deque<CommLogRow> CommLog_Rows[2];
extern int CommLog_List1, CommLog_List2;
extern int CommLog_On;     // 1 between CommLog_Create and CommLog_Close
extern int CommLog_Level;  // lines of a higher level are dropped
extern std::string CommLog_Path;

void CommLog_Create(int gadget1, int gadget2, int x, int y, int width, int height, int split,
                    const std::string& fileName, const std::string& folder, const std::string& title);
void CommLog_Line(int view, int level, const std::string& text);
// A line that takes no result words (a refused input's): what CommLog_Append, CommLog_Led
// and CommLog_Result give next goes on to the view's line before it, on screen and in the file.
void CommLog_Note(int view, int level, const std::string& text);
void CommLog_Append(int view, int level, const std::string& text);
void CommLog_Led(int view, int ok);
void CommLog_Result(int ok, int aborted);
void CommLog_Refresh();
void CommLog_Resize(int height);
void CommLog_Close();

// " [yyyy.mm.dd (hh:ii:ss)]" of the local time, as the logs stamp their start and end.
std::string CommLog_DateStamp();
