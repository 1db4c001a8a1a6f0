#pragma once
// The sound page: volume rows with sliders, further sound settings as numbers,
// bit options and function-key choices on its first three tabs. Built once at
// start-up; shown, changed and read back through the binding engine's cases.

#include <string>

inline constexpr int kSoundPanel = 11816;
inline constexpr int kSoundInfoButton = 11945;

// A value row: spin cv*10 (0..255, digits only), label cv*10 + 1. An empty
// tooltip gives the spin the CV's label.
void Sound_ValueRow_Create(int cv, int text, int x, int y, const std::string& tooltip);
// A volume row: caption cv*10 + 2, slider cv*10, spin cv*10 + 1; bars = 1 adds
// the three coloured bars under the slider.
void Sound_VolumeRow_Create(int cv, int text, int x, int y, const std::string& legend, int bars);
// A key combo whose list begins at F0: "--", F0, F1 .. F28.
void Sound_KeyComboRow_Create(int cv, int x, int y);

// The CV value an item of an F0 key combo stands for, and the item that shows
// a value (-1: no item, the value is kept).
long Sound_F0KeyValue(int item);
int Sound_F0KeyItem(long value);

// A key combo cv*10 ("--", F1 .. F28): the item of the CV's value (none for a
// value no item stands for), and the CV from the item (kept when none is chosen).
void Sound_ShowKey(int cv);
void Sound_GetKey(int cv);

// The largest value a value row takes (20 for CV340 and CV375, else 255).
long Sound_ValueLimit(int cv);

// The sample chosen for sample/output pair n (1..6) as the sound page shows it;
// mode 1 adds " -> " and the chosen output. Empty without sample or output.
std::string Sound_GetSlotText(int n, int mode);

// Registers the page's show, change and collect cases (called by Sound_CreateGadgets).
void Sound_RegisterCases();
