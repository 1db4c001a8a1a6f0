// Sound slot tables, sample names and the volume scale.

#include <gtest/gtest.h>

#include "config/model/sound_slots.h"

namespace {

TEST(SoundSlots, SlotTables) {
  struct Case {
    int (*fn)(int);
    int arg, expected;
  } cases[] = {
      {Sound_FuncSlotCV, 1, 513},        {Sound_FuncSlotCV, 19, 567},
      {Sound_FuncSlotCV, 20, 673},       {Sound_FuncSlotCV, 28, 697},
      {Sound_FuncSlotCV, 0, 570},        {Sound_FuncSlotCV, 29, 570},
      {Sound_RandomSlotCV, 8, 765},      {Sound_RandomSlotCV, 9, 744},
      {Sound_RandomSlotOldCV, 2, 318},   {Sound_WPP_Zufall_CV2Nr, 317, 1},
      {Sound_WPP_Zufall_CV2Nr, 746, 1},  {Sound_WPP_Zufall_CV2Nr, 767, 8},
      {Sound_WPP_Zufall_CV2Nr, 336, 8},  {Sound_WPP_Zufall_CV2Nr, 339, 1},
      {Sound_InputSoundCV, 4, 671},      {Sound_ReedSlotCV, 3, 671},
      {Sound_ReedSlotCV, 0, 738},        {Sound_InputSoundDurationCV, 4, 392},
      {Sound_InputSoundNr, 672, 4},      {Sound_InputSoundNr, 342, 2},
      {Sound_InputSoundNr, 999, 1},      {Sound_PairSlotCV, 6, 736},
      {Sound_PairSlotNr, 737, 6},        {Sound_PairSlotNr, 725, 1},
      {Sound_EventSlotKind, 575, 4},     {Sound_EventSlotKind, 587, 0},
      {Sound_EventSlotKind, 603, 15},    {Sound_EventSlotKind, 604, 0},
      {Sound_EventSampleCV, 4, 575},     {Sound_EventSampleCV, 7, 573},
      {Sound_EventSampleCV, 16, 573},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.arg), c.expected) << c.arg;
}

TEST(SoundSlots, EventSampleKinds) {
  struct Case {
    int event;
    long kind;
    int allowed;
  } cases[] = {{0, 128, 1}, {0, 1, 0},    {3, 13, 1},   {4, 127, 1}, {15, 14, 0},
               {9, 137, 1}, {14, 142, 1}, {10, 137, 0}, {7, 128, 0}, {8, 136, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Sound_SampleKindAllowed(c.event, c.kind), c.allowed) << c.event << "/" << c.kind;
}

TEST(SoundSlots, VolumeScale) {
  const long written[10] = {0, 181, 128, 91, 64, 46, 32, 23, 16, 11};
  for (int level = 0; level <= 9; ++level) {
    EXPECT_EQ(Sound_LevelToVolume(level), written[level]);
    EXPECT_EQ(Sound_VolumeToLevel(written[level]), level);   // exact round trip
  }
  EXPECT_EQ(Sound_LevelToVolume(10), 0);
  struct Case {
    long value;
    int level;
  } bands[] = {{255, 0}, {0, 0}, {254, 1}, {155, 1}, {154, 2}, {100, 3},
               {56, 4},  {55, 5}, {29, 6}, {21, 7},  {14, 8},  {13, 9}, {1, 9}};
  for (const Case& c : bands) EXPECT_EQ(Sound_VolumeToLevel(c.value), c.level) << c.value;
}

TEST(SoundSlots, SampleNames) {
  Sound_Init_SampleNames();
  EXPECT_EQ(Sound_SampleName(5, 0), "Sample  5 [5]");
  EXPECT_EQ(Sound_SampleName(5, 1), "Sample  5");
  EXPECT_EQ(Sound_SampleName(42, 1), "Sample 42");
  Sound_SampleUserNames[5] = "Horn";
  EXPECT_EQ(Sound_SampleName(5, 0), "Horn [5]");
  EXPECT_EQ(Sound_SampleName(5, 1), "Horn");
  Sound_SampleKind[7] = 128;      // left by a project
  Sound_SampleFileNr[7] = 33;
  Sound_SampleKind[256] = 130;
  Sound_Init_SampleNames();
  EXPECT_EQ(Sound_SampleName(5, 1), "Sample  5");
  EXPECT_EQ(Sound_SlotSample[200], 200);
  EXPECT_EQ(Sound_SampleKind[7], 0) << "default samples carry no kind";
  EXPECT_EQ(Sound_SampleFileNr[7], 0);
  EXPECT_EQ(Sound_SampleKind[256], 0);
}

TEST(SoundSlots, MarkingTheSamplesChangedCountsEachMark) {
  const long serial = Sound_SamplesSerial;
  Sound_Set_SamplesChanged(1);
  Sound_Set_SamplesChanged(0);
  Sound_Set_SamplesChanged(1);
  EXPECT_EQ(Sound_SamplesSerial, serial + 2);
  EXPECT_EQ(Sound_SamplesChanged, 1);
  Sound_Set_SamplesChanged(0);
}

}  // namespace
