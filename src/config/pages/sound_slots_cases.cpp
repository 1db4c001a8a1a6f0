// The sound page's slot tabs in the binding: the sample combos and how every
// slot row is shown, changed and read back. Any CV of a row refreshes the whole
// row, so a CV read alone from the decoder is never overwritten by gadgets that
// still show the row's old state.

#include <string>
#include <vector>

#include "base/lang.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/sound_slots.h"
#include "config/pages/collect_order.h"
#include "config/pages/page_rows.h"
#include "config/pages/sound.h"
#include "config/pages/sound_slots.h"
#include "gui/gui.h"

namespace {

void Write(BindingWrite& w, int cv) {
  w.cv = cv;
  w.value = CV_Value(cv);
}

bool SoundFamily() { return Decoder_Typ != 3; }

// A volume above 255 becomes 0 in the CV, the slider and the spin.
void GetSlotVolume(int c) {
  const int g = (c + 1) * 10;
  if (Page_StoreField(c + 1, g + 1, 255, 0)) gui::SetGadgetState(g, int(CV_Value(c + 1)));
}

void ShowVolume(int c) {
  gui::SetGadgetState((c + 1) * 10, int(CV_Value(c + 1)));
  Page_ShowNumber((c + 1) * 10 + 1, CV_Value(c + 1));
}

// Slider or spin of a volume changed: the other follows.
void SyncVolume(int c, int gadget, int type) {
  const int g = (c + 1) * 10;
  if (gadget == g) {
    Page_ShowNumber(g + 1, gui::GetGadgetState(g));
    CV_SetValue(c + 1, gui::GetGadgetState(g));
    return;
  }
  Page_SpinStep(gadget, type);
  GetSlotVolume(c);
}

void GetSample(int c) {
  const long v = Sound_SampleValue(gui::GetGadgetState(c * 10));
  if (v >= 0) CV_SetValue(c, v);
}

// ------------------------------------------------------------ function sounds

void GetFuncRow(int c) {
  GetSample(c);
  GetSlotVolume(c);
  const int f = (c + 2) * 10;
  const int item = gui::GetGadgetState(f);
  long v = item >= 0 ? item : (CV_Value(c + 2) & 7);
  for (int b = 3; b <= 7; ++b)
    if (Page_Ticked(f + b)) v |= 1L << b;
  CV_SetValue(c + 2, v);
}

void RegisterFunctionSounds() {
  for (int key = 0; key <= 28; ++key) {
    const int c = Sound_FuncSlotCV(key);
    for (int cv = c; cv <= c + 2; ++cv) Page_AddShowCase(cv, [c](int) { Sound_FuncRow_Show(c); });
    Binding_SetChangeCase(c * 10, (c + 2) * 10 + 9, [c](int gadget, int type, BindingWrite& w) {
      if (gadget / 10 == c + 1) SyncVolume(c, gadget, type);
      Page_StoreEdited(gadget / 10, {c, c + 1, c + 2}, [c] { GetFuncRow(c); });
      Write(w, gadget / 10);
    });
  }
  Binding_AddCollectStep(kCollectSound4 + 10, [] {
    if (!SoundFamily()) return;
    for (int key = 0; key <= 28; ++key) {
      const int c = Sound_FuncSlotCV(key);
      Page_CollectCVs({c, c + 1, c + 2}, [c] { GetFuncRow(c); });
    }
  });
}

// ------------------------------------------------------------ random and reed rows

struct Timed {
  int number, c, t, random;
};

std::vector<Timed> TimedRows() {
  std::vector<Timed> rows;
  for (int j = 1; j <= 8; ++j) rows.push_back({j, Sound_RandomSlotCV(j), Sound_RandomSlotOldCV(j), 1});
  for (int k = 1; k <= 4; ++k)
    rows.push_back({k, Sound_InputSoundCV(k), Sound_InputSoundDurationCV(k), 0});
  return rows;
}

void RegisterTimedRows() {
  for (const Timed& r : TimedRows()) {
    auto show = [r](int) { Sound_TimedRow_Show(r.number, r.c, r.t, r.random); };
    for (int cv = r.c; cv <= r.c + (r.random ? 2 : 1); ++cv) Page_AddShowCase(cv, show);
    for (int cv = r.t; cv <= r.t + (r.random ? 2 : 0); ++cv) Page_AddShowCase(cv, show);
    auto change = [r](int gadget, int type, BindingWrite& w) {
      if (gadget == (r.c + 1) * 10) {
        SyncVolume(r.c, gadget, type);
      } else {
        if (gadget == (r.c + 1) * 10 + 1) Page_SpinStep(gadget, type);
        const int c = r.c, t = r.t;
        if (r.random)
          Page_StoreEdited(gadget / 10, {c, c + 1, c + 2, t, t + 1, t + 2},
                           [r] { Page_Get_SlotRow(r.number, r.c, r.t, 1); });
        else
          Page_StoreEdited(gadget / 10, {c, c + 1, t}, [r] { Page_Get_SlotRow(r.number, r.c, r.t, 0); });
        ShowVolume(r.c);
      }
      Write(w, gadget / 10);
    };
    Binding_SetChangeCase(r.c * 10, (r.c + 2) * 10 + 9, change);
    for (int cv = r.t; cv <= r.t + (r.random ? 2 : 0); ++cv) Binding_SetChangeCase(cv * 10, cv * 10, change);
  }
  Binding_AddCollectStep(kCollectSound5, [] {
    if (!SoundFamily()) return;
    for (const Timed& r : TimedRows()) {
      if (r.random)
        Page_CollectCVs({r.c, r.c + 1, r.c + 2, r.t, r.t + 1, r.t + 2},
                        [r] { Page_Get_SlotRow(r.number, r.c, r.t, 1); });
      else
        Page_CollectCVs({r.c, r.c + 1, r.t}, [r] { Page_Get_SlotRow(r.number, r.c, r.t, 0); });
    }
  });
}

// ------------------------------------------------------------ event rows and the step row

void GetEventRow(int c) {
  GetSample(c);
  GetSlotVolume(c);
}

void RegisterEventRows() {
  for (int c = 573; c <= 603; c += 2) {
    for (int cv : {c, c + 1}) Page_AddShowCase(cv, [c](int) { Sound_EventRow_Show(c); });
    Binding_SetChangeCase(c * 10, (c + 1) * 10 + 1, [c](int gadget, int type, BindingWrite& w) {
      if (gadget == c * 10)
        Page_StoreEdited(c, {c, c + 1}, [c] { GetEventRow(c); });
      else
        SyncVolume(c, gadget, type);
      Write(w, gadget / 10);
    });
  }
  for (int cv : {724, 725}) Page_AddShowCase(cv, [](int) { Sound_StepRow_Show(); });
  Binding_SetChangeCase(7240, 7251, [](int gadget, int type, BindingWrite& w) {
    if (gadget == 7240) {
      Page_StoreEdited(724, {724, 725}, [] {
        const int item = gui::GetGadgetState(7240);
        if (item >= 0) CV_SetValue(724, item);
        GetSlotVolume(724);
      });
    } else {
      SyncVolume(724, gadget, type);
    }
    Write(w, gadget / 10);
  });
  Binding_AddCollectStep(kCollectSound5 + 1, [] {
    if (!SoundFamily()) return;
    for (int c = 573; c <= 603; c += 2) Page_CollectCVs({c, c + 1}, [c] { GetEventRow(c); });
    Page_CollectCVs({724, 725}, [] {
      const int item = gui::GetGadgetState(7240);
      if (item >= 0) CV_SetValue(724, item);
      GetSlotVolume(724);
    });
  });
}

// ------------------------------------------------------------ pairs

void GetPair(int p) {
  GetSample(p);
  const long out = Sound_PairOutputValue(gui::GetGadgetState((p + 1) * 10));
  if (out >= 0) CV_SetValue(p + 1, out);
}

void RegisterPairs() {
  for (int n = 1; n <= 6; ++n) {
    const int p = Sound_PairSlotCV(n);
    for (int cv : {p, p + 1}) Page_AddShowCase(cv, [p](int) { Sound_PairRow_Show(p); });
    for (int g : {p * 10, (p + 1) * 10})
      Binding_SetChangeCase(g, g, [p](int gadget, int, BindingWrite& w) {
        Page_StoreEdited(gadget / 10, {p, p + 1}, [p] { GetPair(p); });
        Write(w, gadget / 10);
      });
  }
  Binding_AddCollectStep(kCollectSound6 + 10, [] {
    if (!SoundFamily()) return;
    for (int n = 1; n <= 6; ++n) {
      const int p = Sound_PairSlotCV(n);
      Page_CollectCVs({p, p + 1}, [p] { GetPair(p); });
    }
  });
}

// ------------------------------------------------------------ CV307 boxes, key combos 308, 310..312

void RegisterOthers() {
  Page_AddShowCase(307, [](int) { Page_Show_CVBits(307); });
  Binding_SetChangeCase(3070, 3077, [](int, int, BindingWrite& w) {
    Page_Get_CVBits(307);
    Write(w, 307);
  });
  for (int cv : {308, 310, 311, 312}) {
    Page_AddShowCase(cv, Sound_ShowKey);
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int, int, BindingWrite& w) {
      Sound_GetKey(cv);
      Write(w, cv);
    });
  }
  Binding_AddCollectStep(kCollectRows + 59, [] {
    if (!SoundFamily()) return;
    Page_CollectCVs({307}, [] { Page_Get_CVBits(307); });
    Page_CollectCVs({308}, [] { Sound_GetKey(308); });
  });
  Binding_AddCollectStep(kCollectSound6, [] {
    if (!SoundFamily()) return;
    for (int cv : {310, 311, 312}) Page_CollectCVs({cv}, [cv] { Sound_GetKey(cv); });
  });
}

}  // namespace

// ------------------------------------------------------------ sample combos

int Sound_SampleItem(long value) {
  if (value < 0 || value > 255) return -1;
  if (value == 0) return 0;
  // A value that names no listed sample shows no item (and is kept).
  const long item = Sound_SlotSample[size_t(value)];
  if (item <= 0 || item > Sound_SampleCount || item >= kSampleTableSize) return -1;
  return int(item);
}

long Sound_SampleValue(int item) {
  if (item < 0 || item >= kSampleTableSize || item > Sound_SampleCount) return -1;
  const long v = Sound_SampleDisplayNr[size_t(item)];
  // A decoder number beyond a CV byte cannot be stored (its item is grey).
  return v >= 0 && v <= 255 ? v : -1;
}

namespace {

std::vector<std::string> SampleItems() {
  std::vector<std::string> items;
  items.reserve(size_t(Sound_SampleCount) + 1);
  items.push_back(Lang(108) + " [0]");
  for (long i = 1; i <= Sound_SampleCount && i < kSampleTableSize; ++i)
    items.push_back(Sound_SampleName(int(i), 0));
  return items;
}

// Samples whose decoder number a CV byte cannot hold are grey in every combo.
void GreyUnfitSamples(int combo) {
  for (long i = 1; i <= Sound_SampleCount && i < kSampleTableSize; ++i)
    if (Sound_SampleValue(int(i)) < 0) gui::SetGadgetItemData(combo, int(i), 1);
}

long gFilledSerial = -1;   // the sample-list change the combos were last refilled for

}  // namespace

std::vector<int> Sound_SampleCVs() {
  std::vector<int> cvs;
  for (int key = 0; key <= 28; ++key) cvs.push_back(Sound_FuncSlotCV(key));
  for (int j = 1; j <= 8; ++j) cvs.push_back(Sound_RandomSlotCV(j));
  for (int k = 1; k <= 4; ++k) cvs.push_back(Sound_InputSoundCV(k));
  for (int c = 573; c <= 603; c += 2) cvs.push_back(c);
  for (int n = 1; n <= 6; ++n) cvs.push_back(Sound_PairSlotCV(n));
  return cvs;
}

void Sound_SampleCombo_Fill(int combo) {
  gui::SetComboItems(combo, SampleItems());
  GreyUnfitSamples(combo);
}

void Sound_SampleCombos_Refill() {
  const std::vector<std::string> items = SampleItems();
  for (int cv : Sound_SampleCVs()) {
    if (!gui::IsGadget(cv * 10)) continue;
    gui::SetComboItems(cv * 10, items);
    GreyUnfitSamples(cv * 10);
  }
  gFilledSerial = Sound_SamplesSerial;
}

void Sound_SampleCombo_Show(int cv) {
  const int combo = cv * 10;
  if (!gui::IsGadget(combo)) return;
  // The first sample CV a refresh shows after a change refills all combos at once.
  if (Sound_SamplesChanged && gFilledSerial != Sound_SamplesSerial) Sound_SampleCombos_Refill();
  Page_ShowCVChoice(combo, cv, Sound_SampleItem(CV_Value(cv)));
}

// ------------------------------------------------------------ row refreshes

void Sound_FuncRow_Show(int c) {
  if (!gui::IsGadget(c * 10)) return;
  Sound_SampleCombo_Show(c);
  ShowVolume(c);
  const long flags = CV_Value(c + 2);
  Page_ShowCVChoice((c + 2) * 10, c + 2, int(flags & 7));
  for (int b = 3; b <= 7; ++b) gui::SetGadgetState((c + 2) * 10 + b, int((flags >> b) & 1));
}

void Sound_TimedRow_Show(int, int c, int t, int random) {
  if (!gui::IsGadget(c * 10)) return;
  Sound_SampleCombo_Show(c);
  ShowVolume(c);
  if (random) {
    // Each box shows its bit (3 and 6); the flags' other bits have no gadget.
    const long flags = CV_Value(c + 2);
    gui::SetGadgetState(c * 10 + 23, int((flags >> 3) & 1));
    gui::SetGadgetState(c * 10 + 26, int((flags >> 6) & 1));
    for (int i = 0; i < 3; ++i) gui::SetGadgetText((t + i) * 10, CV_Values[size_t(t + i)]);
  } else {
    gui::SetGadgetText(t * 10, CV_Values[size_t(t)]);
  }
}

void Sound_EventRow_Show(int c) {
  if (!gui::IsGadget(c * 10)) return;
  Sound_SampleCombo_Show(c);
  Sound_MarkUnusableSamples(c * 10, 1);
  ShowVolume(c);
}

long Sound_PairOutputValue(int item) {
  if (item >= 0 && item <= 15) return item;
  if (item == 16) return 255;
  return -1;
}

int Sound_PairOutputItem(long value) {
  if (value >= 0 && value <= 15) return int(value);
  if (value == 255) return 16;
  return -1;
}

void Sound_PairRow_Show(int p) {
  if (!gui::IsGadget(p * 10)) return;
  Sound_SampleCombo_Show(p);
  Page_ShowCVChoice((p + 1) * 10, p + 1, Sound_PairOutputItem(CV_Value(p + 1)));
}

void Sound_StepRow_Show() {
  if (!gui::IsGadget(7240)) return;
  // A step beyond 32 chooses no entry and keeps its value.
  Page_ShowCVEntry(7240, 724, 32);
  ShowVolume(724);
}

std::string Sound_GetSlotText(int n, int mode) {
  const int p = Sound_PairSlotCV(n);
  const int sample = gui::GetGadgetState(p * 10);
  const int output = gui::GetGadgetState((p + 1) * 10);
  if (sample <= 0 || sample > Sound_SampleCount || sample >= kSampleTableSize || output <= 0) return "";
  std::string text = Sound_SampleName(sample, 1);
  if (mode == 1) text += " -> " + gui::GetGadgetItemText((p + 1) * 10, output);
  return text;
}

void Sound_RegisterSlotCases() {
  RegisterFunctionSounds();
  RegisterTimedRows();
  RegisterEventRows();
  RegisterPairs();
  RegisterOthers();
}
