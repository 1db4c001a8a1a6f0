#pragma once
// The sound page's slot tabs: the 29 function sounds, 8 random and 4 reed-input
// sounds with CV307/308 and CV310..312 (tab 3); the sample/output pairs, the
// event sounds and the step row CV724/725 (tab 4). Every sample combo lists
// item 0 (no sample) and the samples 1..Sound_SampleCount.

#include <string>
#include <vector>

// Texts of the two directions (the function sounds' boxes, the script texts).
inline constexpr int kTextForward = 1977;
inline constexpr int kTextReverse = 1978;

// The 63 sample CVs of the slots: 29 function sounds, 8 random, 4 reed-input,
// 16 event sounds and 6 sample/output pairs; combo cv*10 each.
std::vector<int> Sound_SampleCVs();
// Sets a combo's items in one go: item 0 (no sample) and the samples. A sample
// whose decoder number does not fit a CV byte is grey.
void Sound_SampleCombo_Fill(int combo);
// Refills every existing sample combo (each in one go).
void Sound_SampleCombos_Refill();
// Selects the CV's sample in combo cv*10 (no item when the value names no
// listed sample). While the sample list is marked changed, the first call
// after the change refills all sample combos, so a full refresh refills each
// combo once.
void Sound_SampleCombo_Show(int cv);
// The item a sample CV value selects (-1: none), and the value an item stands for (-1: none).
int Sound_SampleItem(long value);
long Sound_SampleValue(int item);

// Builders: each shows its CVs.
void Sound_SlotRow_Create(int y, int key, int c);
void Sound_TimedRow_Create(int y, int number, int c, int t, int random);
void Sound_EventRow_Create(int x, int y, int c, int text);
void Sound_PairRow_Create(int y, int pair, int p);
void Sound_StepRow_Create(int x, int y, int cv, int text);

// Refreshes of whole rows from the CV set.
void Sound_FuncRow_Show(int c);
void Sound_TimedRow_Show(int number, int c, int t, int random);
void Sound_EventRow_Show(int c);
void Sound_PairRow_Show(int p);
void Sound_StepRow_Show();

// The value an output item stands for (item 16: 255), and the item of an output value (-1: none).
long Sound_PairOutputValue(int item);
int Sound_PairOutputItem(long value);

void Sound_RegisterSlotCases();

// ------------------------------------------------------------ the sample grid (tab 5)

inline constexpr int kSampleGrid = 12078;
// Set at start: the grid may be refilled (cleared while leaving the tab refreshes the pages).
extern int Sound_Grid_RefreshOn;
// Set while tab 5 is the tab shown.
extern int Sound_SampleTabShown;

// Tab 5 with the grid; registers the names' read-back.
void Sound_BuildSampleTab();
void Sound_SampleGrid_Create(int x, int y);
void Sound_SampleGrid_Clear();
// Ends a running edit and takes column 3 into the user names; 1 when one changed.
// Rows the grid lacks are skipped.
int Sound_GridToUserNames();
// Texts of the grid's output and event-action columns.
std::string Sound_OutputText(long n);
std::string Sound_EventActionText(long n);
