// The effect codes of the function outputs: the combo entries that stand for
// them, and the window that explains the special ones.

#include <algorithm>
#include <string>
#include <vector>

#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/effekt.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {

using std::string;

// Codes above 26 have no combo entry and no name.
constexpr int kCodeCount = 27;   // codes 0..26 have entries

// Name of each effect code: a language text, or a fixed name where the
// effect is known by it.
struct CodeName {
  int text;
  const char* fixed;
};
// Indexed by code; entries with a fixed name leave the text number at 0.
constexpr CodeName kNames[kCodeCount] = {
    {25, nullptr},   {0, "Mars light"},   {26, nullptr},   {0, "Flashing Headlight"},
    {0, "Single puls Strobe"}, {0, "Double puls Strobe"}, {0, "Rotary / Beacon light"},
    {0, "Gyralight"}, {0, "Ditchlight Type1 right"}, {0, "Ditchlight Type1 left"},
    {0, "Ditchlight Type2 right"}, {0, "Ditchlight Type2 left"}, {27, nullptr},
    {28, nullptr},   {29, nullptr},   {30, nullptr},   {689, nullptr},  {690, nullptr},
    {31, nullptr},   {1052, nullptr}, {32, nullptr},   {1136, nullptr}, {605, nullptr},
    {806, nullptr},  {807, nullptr},  {1197, nullptr}, {1198, nullptr},
};

// Outputs 0 and 1 have no entries for these codes.
bool MissingOnFirstOutputs(int code) { return code == 12 || code == 18 || code == 20 || code == 21; }

// CVs 125 and 126 are outputs 0 and 1 in Effekt_OutputEffectCV.
bool FirstOutputs(int cv) { return cv == 125 || cv == 126; }

string Name(int code) { return kNames[code].fixed ? kNames[code].fixed : Lang(kNames[code].text); }

// ------------------------------------------------------------ the effect-code window

constexpr int kCodesWindow = 22;
constexpr int kCodesGrid = 11809;
constexpr int kCodesOk = 11808;

// Joins with newlines, without one before the first part.
string Lines(std::initializer_list<string> parts) {
  string s;
  for (const string& p : parts) s += (s.empty() ? "" : "\n") + p;
  return s;
}

string Description(int code) {
  // Families 0 and 1 get an extra first line for codes 8..11.
  const bool vk = Decoder_Typ == 0 || Decoder_Typ == 1;
  switch (code) {
    case 8: case 9: case 10: case 11:
      return vk ? Lines({Lang(1062), Lang(1063)}) : Lang(1063);
    case 12: return Lines({Lang(1056), Lang(1057)});
    // Code 14 names CV62 in family 1 and CV63 otherwise.
    case 14: return Lang(1058) + (Decoder_Typ == 1 ? " CV62" : " CV63");
    case 18: case 20: return Lines({Lang(1059), Lang(1060)});
    case 19: return Lines({Lang(1054), Lang(1055), "VK >= 40.0"});
    case 21: return Lang(1135) + "\nVS >= 4.72 \n" + Lang(1137);
    case 22: return Lines({Lang(1061), "VK >= 33.10"});
    case 23: return "VK >= 36.7";
    case 24: return "VK >= 37.0";
    case 25: return "VS >= 4.225";
    case 26: return Lines({Lang(1199), "VS >= 4.225"});
    default: return "";
  }
}

// One more than the number of newlines, so an empty text counts as one line.
int LineCount(const string& text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

int Effekt_OutputEffectCV(int i) {
  // Outputs 0..7 are CVs 125..132, 8 and 9 are 159 and 160, and from 10 on 195 upward; output 12
  // is CV197.
  if (i < 8) return 125 + i;
  if (i < 10) return 151 + i;
  return 185 + i;
}

int Effekt_IndexToCode(int cv, int entry) {
  if (entry < 0) return 0;
  int index = 0;
  // Counts only codes the output has, so on CV125 codes 0..11 keep their index, 12 is skipped and
  // entry 12 is code 13.
  for (int code = 0; code < kCodeCount; ++code) {
    if (FirstOutputs(cv) && MissingOnFirstOutputs(code)) continue;
    if (index++ == entry) return code;
  }
  // An entry beyond the list, like a negative one, maps to code 0.
  return 0;
}

int Effekt_CodeToIndex(int cv, int code) {
  if (code < 0 || code >= kCodeCount) return -1;
  if (!FirstOutputs(cv)) return code;
  if (MissingOnFirstOutputs(code)) return -1;
  // Inverse of Effekt_IndexToCode: on CV125 code 13 counts the 12 codes below it that have entries
  // and gives 12.
  int index = 0;
  for (int c = 0; c < code; ++c)
    if (!MissingOnFirstOutputs(c)) ++index;
  return index;
}

// The bracket shows the CV value of the code alone, four times the code since it sits in bits
// 2..7: code 14 gives "[56]".
string Effekt_CodeText(int code) { return Name(code) + " [" + std::to_string(4 * code) + "]"; }

string Effekt_OutputEffectText(int cv) {
  const int code = int((CV_Value(cv) >> 2) & 63);
  // Code 0 and codes without an entry on this output give an empty text.
  if (code == 0 || Effekt_CodeToIndex(cv, code) < 0) return "";
  return Effekt_CodeText(code);
}

void Effekt_Show_EffectCodes() {
  const bool hasMain = gui::IsWindow(kMainWindow);
  int x = 0, y = 0;
  if (hasMain) {
    // Centres the 800x630 window over the main window, which stays disabled until the window
    // closes.
    x = gui::WindowX(kMainWindow) + (gui::WindowWidth(kMainWindow) - 800) / 2;
    y = gui::WindowY(kMainWindow) + (gui::WindowHeight(kMainWindow) - 630) / 2;
    gui::DisableWindow(kMainWindow, true);
  }
  // With no main window the window opens at 0,0 without a parent.
  gui::OpenWindow(kCodesWindow, x, y, 800, 630, Lang(1001), gui::WindowSystemMenu | gui::WindowTitleBar,
                  hasMain ? kMainWindow : -1);
  gui::GridGadget(kCodesGrid, 10, 10, 780, 570);
  gui::AddGridColumn(kCodesGrid, "", 30, gui::GridCenter);
  gui::AddGridColumn(kCodesGrid, Lang(24), 150);
  gui::AddGridColumn(kCodesGrid, Lang(1053), 580);
  int lines = 1;
  gui::SetGridRedraw(kCodesGrid, false);
  // Only codes with a description get a row.
  for (int code : {8, 9, 10, 11, 12, 14, 18, 19, 20, 21, 22, 23, 24, 25, 26}) {
    const string text = Description(code);
    lines = std::max(lines, LineCount(text));
    gui::AddGridRowCells(kCodesGrid, {std::to_string(4 * code), Name(code), text});
  }
  // All rows take the height of the tallest description, 14 pixels per line.
  gui::SetGridRowHeight(kCodesGrid, 14 * lines);
  gui::SetGridRedraw(kCodesGrid, true);
  gui::ButtonGadget(kCodesOk, 355, 590, 90, 20, Lang(617));
  // Runs until OK or the window's close; System_Poll is called on each pass.
  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kCodesWindow, 1);
    if (e.kind == gui::EventKind::Gadget && e.gadget == kCodesOk) done = true;
    if (e.kind == gui::EventKind::CloseWindow && e.window == kCodesWindow) done = true;
    System_Poll(0, 0);
  }
  if (hasMain) gui::DisableWindow(kMainWindow, false);
  gui::CloseWindow(kCodesWindow);
}
