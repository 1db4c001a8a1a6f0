#pragma once
// The file-content matrix: which parts each document kind carries, and, in the
// unsaved-changes dialog, which changed parts the open documents would lose.

#include <string>
#include <vector>

#include "documents/doc_state.h"

// The grid of the unsaved-changes dialog (mode 1) and of the file-content window (mode 0).
inline constexpr int kFileTypesGrid = 11163;
inline constexpr int kFileContentGrid = 12899;
inline constexpr int kUnsavedStatus = 11168;
inline constexpr int kUnsavedSaveAsCVSet = 11775;

// Rows 0 WVT, 1 WPR, 2 WPP; columns 0 kind, 1..7 parts, 8 file name (mode 1).
void WPR_FileTypes_Create(int x, int y, int mode);
void WPR_FileTypes_Defaults();
void WPR_FileTypes_MarkChanges(const DocChangeFlags& changed);

// The language texts of the changed parts that the open documents lose, in
// the order the status line lists them (empty when nothing is lost).
std::vector<int> WPR_FileTypes_LostParts(const DocChangeFlags& changed, int cvsetOpen, int projectOpen,
                                         int soundOpen);

// The colour last given to a cell (0xRRGGBB; which: gui::ColorFront/ColorBack), -1 when none.
int WPR_FileTypes_CellColor(int row, int column, int which);
std::string WPR_FileTypes_CellText(int row, int column);
