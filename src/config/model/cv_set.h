#pragma once
// The CV set of the open document: both banks with reference copy, transfer
// states and the values last known to be in the decoder.

#include <algorithm>
#include <string>
#include <vector>

inline constexpr int kCvMax = 1024;          // first bank CV1..1024, index = CV
inline constexpr int kBank2First = 257;      // second bank CV257..512, index = CV - 257
inline constexpr int kBank2Count = 256;
inline constexpr int Wexa_ManufacturerID = 13;
inline constexpr int kCvUnknown = 999;       // CV_LastWritten: nothing known in the decoder

// Transfer states of CV_State / CV_Bank2_State.
enum CvTransferState { kCvStateNone = 0, kCvStateRead = 1, kCvStateFailed = 2, kCvStateWritten = 3 };

extern std::vector<std::string> CV_Values;     // 1025 texts, "" = no value held
extern std::vector<std::string> CV_RefValues;  // 1025 texts
extern std::vector<int> CV_State;              // 1025
extern std::vector<int> CV_LastWritten;        // 1025, 999 = unknown

extern std::vector<int> CV_Bank2_Values;       // 257, index CV - 257
extern std::vector<int> CV_Bank2_RefValues;
extern std::vector<int> CV_Bank2_Present;
extern std::vector<int> CV_Bank2_State;
extern std::vector<int> CV_Bank2_LastWritten;

// Decoder family of the open document: 0 VK, 1 VS sound, 2 function/accessory, 3 other maker.
extern int Decoder_Typ;

// The second-bank CVs a decoder defines (the only ones listed, saved and transferred).
extern const int kBank2DefinedCVs[24];

// Creates the tables with their fixed sizes (start-up).
void CV_CreateTables();

// Number of a CV text: decimal, "" or a non-number reads as 0.
long CV_TextValue(const std::string& text);
// The numeric value of first-bank CV n.
long CV_Value(int n);
// Stores a number as decimal text into first-bank CV n.
void CV_SetValue(int n, long value);
// A number cut to what a CV holds: below 0 it is 0, above 255 it is 255.
inline long CV_Byte(long v) { return std::clamp(v, 0L, 255L); }

void CV_Set_Defaults();
void CV_Set_Reference();
void CV_Set_Reference_Bank1();
void CV_Clear_States();
long CV_GetValue(int n, int bank);
int CV_GetBit(int n, int b);
void CV_SetBit(int n, int b, int on);
long CV_GetLongAddress(int highCV, int lowCV);
long CV_GetLocoAddress();
int CV_IsAllowed(int n);
// Whether a write of many CVs at once (a range, a page tab's group, the CV set
// after a sound load) sends first-bank CV n. CV7 (the version) and CV8 (the
// maker's id) name the decoder: the set holds them as read, never as values for
// the decoder, and 0 or 8 in CV8 resets it. Only a write the user aims at CV8
// (the reset dialog, a single write in the CV list) sends it. Reads are not
// limited by this.
int CV_IsBulkWritable(int n);

// Long address into a high/low CV pair: high = 192 + address div 256 (0 for
// address 0), low = address mod 256; the address is limited to 0..16383.
void CV_SetLongAddress(int highCV, int lowCV, long address);

// Consist address in CV19/CV20: (CV19 and 127) + 100 x (CV20 and 127); bit 7 of
// each CV is a flag of its own and is kept by the setter. The setter limits the
// address to 0..kConsistMax, the largest the two 7-bit fields can hold.
inline constexpr long kConsistMax = 99 + 100 * 127;
long CV_GetConsistAddress();
void CV_SetConsistAddress(long address);

// Change detection (texts compared as texts for the first bank).
int CV_IsChanged(int n);
int CV_Bank2_IsChanged(int n);
