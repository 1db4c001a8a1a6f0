#pragma once
// Sound slots of the sound decoders (which CVs make up each slot), the sample
// list with its names and numbers, the volume scale and which samples an event
// slot accepts.

#include <array>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kSampleTableSize = 257;   // sample index 0..256, 0 = no sample

extern std::vector<std::string> Sound_SampleNames;
extern std::vector<std::string> Sound_SampleUserNames;
extern std::vector<long> Sound_SampleDisplayNr;   // sample index -> value of a sample CV
extern std::vector<long> Sound_SlotSample;        // value of a sample CV -> sample index
extern std::vector<long> Sound_SampleFileNr;
extern std::vector<long> Sound_SampleKind;
// Per sample: event 1 present, position, type, action; event 2 the same; output.
extern std::vector<std::array<long, 9>> Sound_SampleEvents;
extern long Sound_SampleCount;
extern int Sound_SamplesChanged;
// Counts the times the sample list was marked changed, so that a full refresh
// refills every sample combo once however many of its CVs it shows.
extern long Sound_SamplesSerial;
extern int Sound_SampleNamesChanged;

// Slot tables.
int Sound_FuncSlotCV(int key);             // first CV of key n's function sound (F0 otherwise)
int Sound_RandomSlotCV(int j);
int Sound_RandomSlotOldCV(int j);
int Sound_WPP_Zufall_CV2Nr(int cv);
int Sound_InputSoundCV(int n);
int Sound_ReedSlotCV(int i);
int Sound_InputSoundDurationCV(int n);
int Sound_InputSoundNr(int cv);
int Sound_PairSlotCV(int n);
int Sound_PairSlotNr(int cv);
int Sound_EventSlotKind(int cv);
int Sound_EventSampleCV(int eventNr);      // sample CV of an event number (CV573 when none)
int Sound_SampleKindAllowed(int eventNr, long kind);

// Sample list.
void Sound_Init_SampleNames();
std::string Sound_SampleName(int i, int mode);
void Sound_Set_SamplesChanged(int v);

// Volume scale: ten levels in steps of 3 dB.
long Sound_LevelToVolume(int level);
int Sound_VolumeToLevel(long value);

// Project records and slot CVs.
struct SoundFuncRecord {
  long lok = 0, nummer = 0, sample = 0, lautst = 0, loop = 0, shortPlay = 0, vw = 0, rw = 0,
       fs = 0;
};
struct SoundReedRecord {
  long lok = 0, nummer = 0, sample = 0, lautst = 0, dauer = 0;
};
struct SoundEventRecord {
  long lok = 0, nummer = 0, sample = 0, lautst = 0;
};
// The three CVs of the record's slot (F0 for a number outside 0..27) and the
// values reading the record gives them: sample, volume, flags.
std::vector<std::pair<int, long>> Sound_FuncRecordCVs(const SoundFuncRecord& rec);
// The project sample number behind the sample CV's value (entry 0's when none).
long Sound_SampleFileNrOfCV(int sampleCV);
void Sound_ReedSlotFromCVs(int input, SoundReedRecord& rec);
void Sound_EventSlotFromCVs(int eventNr, SoundEventRecord& rec);

// Sample combos of the sound page (gadget number ten times the sample CV).
std::string Sound_FuncSampleName(int key);
// The name of the sample chosen in combo cv*10 (user or default name, no number);
// "" when none is chosen.
std::string Sound_CVSampleName(int cv);
void Sound_MarkUnusableSamples(int combo, int on);
