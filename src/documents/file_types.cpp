#include "documents/file_types.h"

#include <map>

#include "base/app_state.h"
#include "frame/fonts.h"
#include "base/lang.h"
#include "base/tools.h"
#include "documents/doc_held.h"
#include "documents/doc_texts.h"
#include "documents/documents.h"
#include "gui/gui.h"

namespace {

constexpr int kYes = 0xB7FF88, kNo = 0xFFC9C9;
constexpr int kBrightGreen = 0x03FF24, kStatusGreen = 0x339900, kStatusOrange = 0xC05800, kRed = 0xFF0000;
constexpr int kDimText = 0x505050, kWhite = 0xFFFFFF;
constexpr int kColumns = 9;
const char kTick[] = "\u2611", kNoTick[] = "\u2610";

// The colours given to each cell, kept so that they can be read back.
std::map<int, int> cellColours;
int withFileColumn = 0;

// The grid built last: each window has its own number for it.
int Grid() { return withFileColumn ? kFileTypesGrid : kFileContentGrid; }

int Key(int row, int column, int which) { return (row * 16 + column) * 4 + which; }

void SetCell(int row, int column, int which, int colour) {
  cellColours[Key(row, column, which)] = colour;
  if (gui::IsGadget(Grid())) gui::SetGadgetItemColor(Grid(), row, which, colour, column);
}

void SetStatus(const std::string& text, int colour) {
  if (!gui::IsGadget(kUnsavedStatus)) return;
  gui::SetGadgetText(kUnsavedStatus, text);
  gui::SetGadgetColor(kUnsavedStatus, gui::ColorFront, colour);
}

// Every change can be saved: green, unless a text holds characters the file
// cannot store (the save lists them before it writes).
void SetSaveableStatus() {
  if (Doc_AnyTextNotHeld()) SetStatus(Lang(kTextSomeNotHeld), kStatusOrange);
  else SetStatus(Lang(1240), kStatusGreen);
}

void DimRow(int row) {
  for (int col = 0; col < kColumns; ++col) {
    SetCell(row, col, gui::ColorBack, kWhite);
    SetCell(row, col, gui::ColorFront, kDimText);
  }
}

// Which parts a kind carries (columns 1..7).
int Carries(int row, int column) {
  if (row == 0) return 1;
  if (column == 1) return 1;
  if (row == 1) return column == 3 || (column == 5 && WPR_Info_HasProjectInfo());
  return 0;
}

}  // namespace

void WPR_FileTypes_Create(int x, int y, int mode) {
  withFileColumn = mode == 1;
  const int grid = Grid();
  const int width = mode == 1 ? 917 : 667;
  gui::ListIconGadget(grid, x, y, width, 84, Lang(636), 50, gui::ListGridLines);
  if (gui::IsFont(Font_Large)) gui::SetGadgetFont(grid, Font_Large);
  // The part columns are 85 pixels wide: titles such as "Ausgangsnamen" fit only in the small font.
  if (gui::IsFont(Font_Small)) gui::SetGadgetAttribute(grid, gui::AttrListHeaderFont, Font_Small);
  const int titles[7] = {0, 1203, 1236, 1277, 1227, 1274, 1454};
  for (int col = 1; col <= 7; ++col)
    gui::AddGadgetColumn(grid, col, col == 1 ? std::string("CV1-1023") : Lang(titles[col - 1]),
                         col == 7 ? 105 : 85);
  if (mode == 1) gui::AddGadgetColumn(grid, 8, Lang(1169), 250);
  WPR_FileTypes_Defaults();
  gui::DisableGadget(grid, true);
}

void WPR_FileTypes_Defaults() {
  cellColours.clear();
  const char* kinds[3] = {"WVT", "WPR", "WPP"};
  if (gui::IsGadget(Grid())) gui::ClearGadgetItems(Grid());
  for (int row = 0; row < 3; ++row) {
    std::string line = kinds[row];
    for (int col = 1; col <= 7; ++col) line += std::string("\n") + (Carries(row, col) ? kTick : kNoTick);
    if (withFileColumn) line += "\n";
    if (gui::IsGadget(Grid())) gui::AddGadgetItem(Grid(), -1, line);
    SetCell(row, 0, gui::ColorBack, kWhite);
    for (int col = 1; col <= 7; ++col) SetCell(row, col, gui::ColorBack, Carries(row, col) ? kYes : kNo);
  }
}

std::vector<int> WPR_FileTypes_LostParts(const DocChangeFlags& c, int cvsetOpen, int projectOpen, int soundOpen) {
  std::vector<int> lost;
  if (cvsetOpen || (!projectOpen && !soundOpen)) return lost;
  if (c.bank2) lost.push_back(1203);
  if (soundOpen && !projectOpen && c.outputs) lost.push_back(1236);
  if (c.keys) lost.push_back(1277);
  if (c.description && !(projectOpen && WPR_Info_HasProjectInfo())) lost.push_back(1227);
  if (c.picture) lost.push_back(1274);
  if (c.samples) lost.push_back(1454);
  return lost;
}

void WPR_FileTypes_MarkChanges(const DocChangeFlags& changed) {
  WPR_FileTypes_Defaults();
  const AppStateRecord& s = App_State;
  if (!s.project_open && !s.soundproject_open) {
    DimRow(1);
    DimRow(2);
    SetCell(0, 0, gui::ColorBack, kBrightGreen);
    SetSaveableStatus();
  } else {
    const int docRow = s.project_open ? 1 : 2;
    DimRow(s.project_open ? 2 : 1);
    SetCell(docRow, 0, gui::ColorBack, kBrightGreen);
    const std::vector<int> lost =
        WPR_FileTypes_LostParts(changed, s.cvset_open, s.project_open, s.soundproject_open);
    if (!lost.empty()) {
      std::string list;
      for (int text : lost) list += (list.empty() ? "" : ", ") + Lang(text);
      SetCell(0, 0, gui::ColorBack, kRed);
      SetCell(0, 8, gui::ColorBack, kRed);
      SetStatus(Lang(1259) + ": " + list + "\r" + Lang(1242), kRed);
    } else {
      SetCell(0, 0, gui::ColorBack, kBrightGreen);
      SetSaveableStatus();
    }
    if (gui::IsGadget(kUnsavedSaveAsCVSet)) gui::HideGadget(kUnsavedSaveAsCVSet, lost.empty());
  }
  const int open[3] = {s.cvset_open, s.project_open, s.soundproject_open};
  const std::string* paths[3] = {&s.cvset_path, &s.project_path, &s.soundproject_path};
  for (int row = 0; row < 3; ++row) {
    if (!open[row] || !withFileColumn) continue;
    if (gui::IsGadget(Grid())) gui::SetGadgetItemText(Grid(), row, Tools_GetFilePart(*paths[row]), 8);
    SetCell(row, 8, gui::ColorBack, kBrightGreen);
  }
}

int WPR_FileTypes_CellColor(int row, int column, int which) {
  const auto it = cellColours.find(Key(row, column, which));
  return it == cellColours.end() ? -1 : it->second;
}

std::string WPR_FileTypes_CellText(int row, int column) {
  return gui::IsGadget(Grid()) ? gui::GetGadgetItemText(Grid(), row, column) : std::string();
}
