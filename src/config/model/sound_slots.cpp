/*
 * Maps each kind of sound slot (function keys, random sounds, reed inputs, pairs, events) to its
 * CV numbers and back, keeps the global sample table, and converts volume levels to CV values.
 * Sound_Init_SampleNames gives each sample a default name and an identity mapping between index
 * and displayed number, and empties user names, kinds and file numbers. Unknown slot numbers or
 * CVs fall back to a default slot instead of failing.
 */
#include "config/model/sound_slots.h"

#include "base/log.h"
#include "config/model/cv_set.h"
#include "config/model/neighbours.h"

std::vector<std::string> Sound_SampleNames(kSampleTableSize);
std::vector<std::string> Sound_SampleUserNames(kSampleTableSize);
std::vector<long> Sound_SampleDisplayNr(kSampleTableSize);
std::vector<long> Sound_SlotSample(kSampleTableSize);
std::vector<long> Sound_SampleFileNr(kSampleTableSize);
std::vector<long> Sound_SampleKind(kSampleTableSize);
std::vector<std::array<long, 9>> Sound_SampleEvents(kSampleTableSize);
long Sound_SampleCount = 255;
int Sound_SamplesChanged = 0;
long Sound_SamplesSerial = 0;
int Sound_SampleNamesChanged = 0;

namespace {

struct EventSlot {
  int sampleCV;
  int eventNr;
};
// CV587 has no event number of its own and counts as event 0.
const EventSlot kEventSlots[16] = {{573, 0}, {575, 4},  {577, 1},  {579, 5},
                                   {581, 3}, {583, 2},  {585, 6},  {587, 0},
                                   {589, 8}, {591, 9},  {593, 10}, {595, 11},
                                   {597, 12}, {599, 13}, {601, 14}, {603, 15}};

const int kReedSample[4] = {738, 740, 742, 671};
const int kReedDuration[4] = {341, 342, 343, 392};

const long kLevelValue[10] = {0, 181, 128, 91, 64, 46, 32, 23, 16, 11};
// Lowest value read as level 1..9; 0 and 255 are full volume (level 0).
const long kLevelFloor[10] = {0, 155, 110, 80, 56, 40, 29, 21, 14, 1};

}  // namespace

// Keys 1..19 and 20..28 lie in two blocks of three CVs each: key 2 gives 516, key 20 gives 673 and
// key 28 gives 697; any other key gives 570.
int Sound_FuncSlotCV(int key) {
  if (key >= 1 && key <= 19) return 513 + 3 * (key - 1);
  if (key >= 20 && key <= 28) return 673 + 3 * (key - 20);
  return 570;
}

int Sound_RandomSlotCV(int j) { return (j >= 1 && j <= 8) ? 744 + 3 * (j - 1) : 744; }

int Sound_RandomSlotOldCV(int j) { return (j >= 1 && j <= 8) ? 315 + 3 * (j - 1) : 315; }

// Any of a slot's three CVs maps to that slot: 746 gives (746-744)/3+1 = 1 and 747 gives 2. Any
// other CV is logged and read as slot 1.
int Sound_WPP_Zufall_CV2Nr(int cv) {
  if (cv >= 744 && cv <= 767) return (cv - 744) / 3 + 1;
  if (cv >= 315 && cv <= 338) return (cv - 315) / 3 + 1;
  Log_Line("Sound_WPP_Zufall_CV2Nr cv=" + std::to_string(cv) + " not found");
  return 1;
}

int Sound_InputSoundCV(int n) { return (n >= 1 && n <= 4) ? kReedSample[n - 1] : 738; }

int Sound_ReedSlotCV(int i) { return (i >= 0 && i <= 3) ? kReedSample[i] : 738; }

int Sound_InputSoundDurationCV(int n) { return (n >= 1 && n <= 4) ? kReedDuration[n - 1] : 341; }

// Matches a reed input's sample CV, the CV right after it, or its duration CV, so 741 gives input
// 2.
int Sound_InputSoundNr(int cv) {
  for (int i = 0; i < 4; ++i)
    if (cv == kReedSample[i] || cv == kReedSample[i] + 1 || cv == kReedDuration[i]) return i + 1;
  return 1;
}

int Sound_PairSlotCV(int n) { return (n >= 1 && n <= 6) ? 726 + 2 * (n - 1) : 726; }

int Sound_PairSlotNr(int cv) { return (cv >= 726 && cv <= 737) ? (cv - 726) / 2 + 1 : 1; }

int Sound_EventSlotKind(int cv) {
  for (const EventSlot& s : kEventSlots)
    if (s.sampleCV == cv) return s.eventNr;
  return 0;
}

// Returns the first sample CV listed for the event and skips 587, so event 0 gives 573. An event
// that is not listed, such as 7, also gives 573.
int Sound_EventSampleCV(int eventNr) {
  for (const EventSlot& s : kEventSlots)
    if (s.eventNr == eventNr && s.sampleCV != 587) return s.sampleCV;
  return 573;
}

// Events 9..14 each take exactly one kind, so event 11 takes only 139. Event 7 and unknown events
// take none.
int Sound_SampleKindAllowed(int eventNr, long kind) {
  switch (eventNr) {
    case 0: return kind == 128;
    case 1: return kind == 130;
    case 2: return kind == 133;
    case 3:
    case 4:
    case 15: return (kind >= 1 && kind <= 13) || kind == 127;
    case 5: return kind == 131;
    case 6: return kind == 134;
    case 8: return kind == 136;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return kind == 137 + (eventNr - 9);
    default: return 0;
  }
}

void Sound_Init_SampleNames() {
  Sound_SampleCount = 255;
  Sound_SampleNamesChanged = 0;
  for (int i = 0; i <= 255; ++i) {
    std::string nr = std::to_string(i);
    // One-digit numbers get a leading space, so 5 becomes "Sample  5" and 42 becomes "Sample 42".
    if (nr.size() < 2) nr = " " + nr;
    Sound_SampleNames[i] = "Sample " + nr;
    Sound_SampleDisplayNr[i] = i;
    Sound_SlotSample[i] = i;
  }
  // Kinds, file numbers and user names (up to 256, the last one a CV set
  // holds) belong to the document that set them: left over, they would mark
  // default samples by another project's kinds, or be saved with the next set.
  for (int i = 0; i < kSampleTableSize; ++i) {
    Sound_SampleUserNames[i].clear();
    Sound_SampleKind[i] = 0;
    Sound_SampleFileNr[i] = 0;
  }
  Model_Hooks.clear_sample_info();
}

// A user name wins over the default name. Any mode other than 1 appends the display number, giving
// "Sample 42 [42]" after init.
std::string Sound_SampleName(int i, int mode) {
  if (i < 0 || i >= kSampleTableSize) return "";
  std::string text = Sound_SampleUserNames[i].empty() ? Sound_SampleNames[i]
                                                      : Sound_SampleUserNames[i];
  if (mode != 1) text += " [" + std::to_string(Sound_SampleDisplayNr[i]) + "]";
  return text;
}

void Sound_Set_SamplesChanged(int v) {
  Sound_SamplesChanged = v;
  if (v) ++Sound_SamplesSerial;
}

long Sound_LevelToVolume(int level) { return (level >= 0 && level <= 9) ? kLevelValue[level] : 0; }

// Values of 0, or 255 and up, give level 0. Otherwise the result is the first level whose floor
// the value reaches: 130 misses 155 but reaches 110, so it gives level 2.
int Sound_VolumeToLevel(long value) {
  if (value <= 0 || value >= 255) return 0;
  for (int level = 1; level <= 9; ++level)
    if (value >= kLevelFloor[level]) return level;
  return 0;
}
