#pragma once
// The CV set of the open document: both banks with reference copy, transfer
// states and the values last known to be in the decoder.

#include <string>
#include <vector>

inline constexpr int kCvMax = 1024;          // first bank CV1..1024, index = CV
inline constexpr int kBank2First = 257;      // second bank CV257..512, index = CV - 257
inline constexpr int kBank2Count = 256;
inline constexpr int Wexa_ManufacturerID = 13;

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

// Creates the tables with their fixed sizes (start-up).
void CV_CreateTables();
