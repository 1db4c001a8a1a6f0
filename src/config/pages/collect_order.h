#pragma once
// Where the pages' read-back steps stand in the fixed collection order. Each
// group holds the CVs listed beside it in that order; a page adds its step at
// the group's number plus the CV's place in the list, so steps that write one
// CV run in the order the list gives. Steps from kCollectFamily3End on do
// nothing for family 3.

inline constexpr int kCollectAddress = 100;      // CV29 cleared, CV1, CV17/18, CV29 bit 5
inline constexpr int kCollectCV2to6 = 200;
inline constexpr int kCollectCV15_16 = 300;
inline constexpr int kCollectCV29Bits = 400;     // bits 0..3 and 4
inline constexpr int kCollectCV33to46 = 500;
inline constexpr int kCollectSpeedTable = 600;   // CV67..94; family 2: CV67/68, 83, 69..82
inline constexpr int kCollectVehicleInfo = 700;
inline constexpr int kCollectSampleNames = 800;
inline constexpr int kCollectFamily3End = 1000;
inline constexpr int kCollectMotor = 1000;       // CV9, 10, 12, 13, 14, 21, 22, 23, 24
inline constexpr int kCollectRows = 1100;        // CV57 .. 152 (153, 154, 158 at +20, 834 at +23, 64 at +40, 307/308 at +59, 309 at +60, 349 at +61)
inline constexpr int kCollectEffects = 1200;     // CV125 .. 179 (+50), 161 (+60), 28 (+61), 19/20 (+62)
inline constexpr int kCollectBrake = 1300;       // CV27, 112 (+1), 140 .. 143 (+2)
inline constexpr int kCollectRows2 = 1400;       // CV144, 49 .. 134 (+1), regulation (+2), 151 (+3), 201..204 (+4), 267..274 (+5)
inline constexpr int kCollectSound1 = 1500;      // CV278 .. 299, 314, 344
inline constexpr int kCollectSound2 = 1600;      // CV350 .. 373, 340, 375, 387 .. 391, 395, 398
inline constexpr int kCollectSound3 = 1700;      // volumes, 386 (+1), 340 (+20), keys (+21, +22), 155, 156, 157 (+50)
inline constexpr int kCollectOutputs = 1800;     // 393, 394 (+10), 66, 95, 135, 136 (+30), 346, 348 (+40)
inline constexpr int kCollectSound4 = 1900;      // 828, 829, 830/831, 832/833 (+1), 835 (+2), 836 (+3), key sounds (+10)
inline constexpr int kCollectSound5 = 2000;      // random and reed sounds, event sounds and CV724/725 (+1)
inline constexpr int kCollectSound6 = 2100;      // 310 .. 312, 313 (+3), pairs (+10)
