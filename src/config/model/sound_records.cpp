// Function, reed and event records of a project file to and from slot CVs.

#include "config/model/cv_set.h"
#include "config/model/neighbours.h"
#include "config/model/sound_slots.h"

std::vector<std::pair<int, long>> Sound_FuncRecordCVs(const SoundFuncRecord& rec) {
  int key = 0;   // F0
  if (rec.nummer >= 0 && rec.nummer <= 27) key = int(rec.nummer) + 1;
  const int c = Sound_FuncSlotCV(key);
  const long flags =
      (rec.loop != 0) << 3 | (rec.vw != 0) << 4 | (rec.rw != 0) << 5 | (rec.shortPlay != 0) << 6 | (rec.fs != 0) << 7;
  return {{c, Model_Hooks.wpp_sample_nr_to_fnr(rec.sample)},
          {c + 1, Sound_LevelToVolume(int(rec.lautst))},
          {c + 2, flags}};
}

long Sound_SampleFileNrOfCV(int sampleCV) {
  const long v = CV_Value(sampleCV);
  // Only a byte names a sample: other values never index the slot table.
  if (v < 0 || v > 255) return Sound_SampleFileNr[0];
  const long index = Sound_SlotSample[v];
  if (index < 0 || index >= kSampleTableSize) return Sound_SampleFileNr[0];
  return Sound_SampleFileNr[index];
}

void Sound_ReedSlotFromCVs(int input, SoundReedRecord& rec) {
  const int c = Sound_ReedSlotCV(input);
  rec.sample = Sound_SampleFileNrOfCV(c);
  rec.lautst = Sound_VolumeToLevel(CV_Value(c + 1));
}

void Sound_EventSlotFromCVs(int eventNr, SoundEventRecord& rec) {
  const int c = Model_Hooks.wpp_abl_nr_to_cv(eventNr);
  rec.sample = Sound_SampleFileNrOfCV(c);
  rec.lautst = Sound_VolumeToLevel(CV_Value(c + 1));
}
