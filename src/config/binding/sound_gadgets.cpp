// Sample combos of the sound page: the sample a key or a sample CV plays, and which samples an
// event slot cannot use.

#include "config/model/sound_slots.h"
#include "gui/gui.h"

std::string Sound_FuncSampleName(int key) { return Sound_CVSampleName(Sound_FuncSlotCV(key)); }

std::string Sound_CVSampleName(int cv) {
  const int item = gui::GetGadgetState(cv * 10);
  if (item < 0 || item >= kSampleTableSize) return "";
  const long d = Sound_SampleDisplayNr[item];
  if (d <= 0 || d >= kSampleTableSize) return "";
  return Sound_SampleName(int(Sound_SlotSample[d]), 1);
}

void Sound_MarkUnusableSamples(int combo, int on) {
  if (on != 1) return;
  const int eventNr = Sound_EventSlotKind(combo / 10);
  for (long i = 1; i <= Sound_SampleCount && i < kSampleTableSize; ++i) {
    if (Sound_SampleKind[i] == 0) continue;
    // A decoder number beyond a CV byte stays grey whatever the kind.
    const bool fits = Sound_SampleDisplayNr[i] >= 0 && Sound_SampleDisplayNr[i] <= 255;
    gui::SetGadgetItemData(combo, int(i), fits && Sound_SampleKindAllowed(eventNr, Sound_SampleKind[i]) ? 0 : 1);
  }
}
