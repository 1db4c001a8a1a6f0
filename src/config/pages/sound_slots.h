#pragma once
// The sound page's slot tabs: the 29 function sounds, 8 random and 4 reed-input
// sounds with CV307/308 and CV310..312 (tab 3); the sample/output pairs, the
// event sounds and the step row CV724/725 (tab 4). Every sample combo lists
// item 0 (no sample) and the samples 1..Sound_SampleCount.

#include <string>

// The text of item 0 of a sample combo and the items for the samples.
void Sound_SampleCombo_Fill(int combo);
// Refills the combo of sample CV cv when the sample list changed, then selects
// the CV's sample (no item when the value names no listed sample).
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
