#include "config/binding/rows.h"

#include "base/field_number.h"
#include "base/lang.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/gadget_number.h"
#include "config/model/sound_slots.h"
#include "config/binding/binding_hooks.h"
#include "gui/gui.h"

int Page_Collecting = 0;

namespace {

int Base(int cv, int bank) { return cv * 10 + (bank ? 50000 : 0); }

long Value(int cv, int bank) {
  if (bank) return CV_Bank2_Values[cv - kBank2First];
  return CV_Value(CV_FromRowCV(cv));
}

void Store(int cv, int bank, long v) {
  if (bank)
    CV_Bank2_Values[cv - kBank2First] = int(v);
  else
    CV_SetValue(CV_FromRowCV(cv), v);
}

std::string& Text(int cv) { return CV_Values[CV_FromRowCV(cv)]; }

void ShowNumber(int gadget, long v) { gui::SetGadgetText(gadget, std::to_string(v)); }

void ShowSlider(int gadget, long v) { gui::SetGadgetState(gadget, int(v)); }

// Where a track bar would stand after showing v.
long SliderProjection(int gadget, long v) {
  const long lo = gui::GetGadgetAttribute(gadget, gui::AttrMinimum);
  const long hi = gui::GetGadgetAttribute(gadget, gui::AttrMaximum);
  return v < lo ? lo : (v > hi ? hi : v);
}

void ShowFieldText(int gadget, const std::string& text) {
  gui::SetGadgetText(gadget, text);
  gui::SetTextSelection(gadget, int(text.size()), 0);
}

// CV n+1 from its field (n+1)*10+1 beside the combo of CV n: above 255 the CV
// becomes 0; the slider shows what the CV holds.
void GetVolumeField(int n) {
  if (Page_StoreField(n + 1, (n + 1) * 10 + 1, 255, 0)) ShowSlider((n + 1) * 10, CV_Value(n + 1));
}

// The sample CV value of the chosen combo item; false when nothing is chosen.
bool ChosenSample(int combo, long* value) {
  const int item = gui::GetGadgetState(combo);
  if (item < 0 || item >= kSampleTableSize) return false;
  *value = Sound_SampleDisplayNr[item];
  return true;
}

// The sample combo of CV cv (gadget cv*10).
void ShowSampleCombo(int cv) {
  const long v = CV_Value(cv);
  Page_ShowCVChoice(cv * 10, cv, v >= 0 && v < kSampleTableSize ? int(Sound_SlotSample[size_t(v)]) : 0);
}

int Ticked(int gadget) { return gui::GetGadgetState(gadget) != 0; }

}  // namespace

// ---------------------------------------------------------------- slider rows

void Page_Show_SliderRow(int cv, int twoDigit, int bank) {
  const int b = Base(cv, bank);
  const long v = Value(cv, bank);
  if (!twoDigit) {
    ShowSlider(b, v);
    ShowNumber(b + 1, v);
    return;
  }
  ShowSlider(b, v % 10);
  ShowNumber(b + 1, v % 10);
  ShowSlider(b + 5, (v / 10) % 10);
  ShowNumber(b + 6, (v / 10) % 10);
}

void Page_Get_SliderRow(int cv, int twoDigit, int bank) {
  const int b = Base(cv, bank);
  const long now = Value(cv, bank);
  if (!twoDigit) {
    const long v = gui::GetGadgetState(b);
    if (Page_Collecting && v == SliderProjection(b, now)) return;
    Store(cv, bank, v);
    return;
  }
  const long units = gui::GetGadgetState(b), tens = gui::GetGadgetState(b + 5);
  if (Page_Collecting && units == SliderProjection(b, now % 10) &&
      tens == SliderProjection(b + 5, (now / 10) % 10))
    return;
  Store(cv, bank, units + 10 * tens);
}

void Page_Get_SpinRow(int cv, int twoDigit, int bank) {
  const int b = Base(cv, bank);
  const long now = Value(cv, bank);
  if (!twoDigit) {
    if (Page_Collecting && Field_Number(b + 1) == now) return;
    if (bank)
      Page_StoreBank2Field(cv, b + 1);
    else
      Page_StoreField(cv, b + 1);
    return;
  }
  const long v = Page_FieldHeld(b + 1, 9) + 10 * Page_FieldHeld(b + 6, 9);
  if (Page_Collecting && v == now % 100) return;
  Page_StoreDigits(cv, b + 1, b + 6);
}

void Page_Config_SliderRow(int cv, int variant, int minimum, int maximum,
                           const std::string& caption, const std::string& minText,
                           const std::string& maxText, const std::string& tooltipExtra, int bank) {
  const int r = Base(cv, bank) + (variant ? 5 : 0);
  std::string tip = bank ? CV_Bank2_Label(cv) : CV_Label(CV_FromRowCV(cv));
  if (!bank && !tooltipExtra.empty()) tip += " - " + tooltipExtra;
  gui::SetGadgetAttribute(r, gui::AttrMinimum, minimum);
  gui::SetGadgetAttribute(r, gui::AttrMaximum, maximum);
  gui::GadgetToolTip(r, tip);
  gui::GadgetToolTip(r + 1, tip);
  gui::SetGadgetText(r + 2, caption);
  gui::SetGadgetText(r + 3, minText);
  gui::SetGadgetText(r + 4, maxText);
}

void Page_Hide_SliderRow(int cv, int variant, int hide, int bank) {
  const int r = Base(cv, bank) + (variant ? 5 : 0);
  for (int g = r; g <= r + 4; ++g) gui::HideGadget(g, hide != 0);
}

void Page_Hide_Row5(int cv, int hide) { Page_Hide_SliderRow(cv, 0, hide, 0); }

// ---------------------------------------------------------------- single value fields

void Page_Show_FieldMax(int cv, long maximum) {
  const std::string& text = Text(cv);
  ShowFieldText(cv * 10, CV_TextValue(text) > maximum ? std::to_string(maximum) : text);
}

void Page_Get_FieldMax(int cv, long maximum) { Page_StoreField(cv, cv * 10, maximum); }

long Page_FieldHeld(int field, long maximum, std::optional<long> beyond) {
  long v = Field_Number(field);
  if (v > maximum) v = beyond.value_or(maximum);
  return v < 0 ? 0 : v;
}

namespace {

// The one store's core: `empty` when the CV holds no value; `store` takes the
// number held. The field shows that number where it differs from what was typed.
bool StoreTyped(int field, long maximum, std::optional<long> beyond, bool empty, const std::function<void(long)>& store) {
  const std::string typed = gui::GetGadgetText(field);
  if (typed.empty() && empty) return false;
  const long v = Page_FieldHeld(field, maximum, beyond);
  store(v);
  const std::string held = std::to_string(v);
  if (typed != held) ShowFieldText(field, held);
  return true;
}

}  // namespace

bool Page_StoreField(int cv, int field, long maximum, std::optional<long> beyond) {
  std::string& text = Text(cv);
  // Collecting a field that still shows the CV's text is no edit: the CV keeps
  // what it holds.
  if (Page_Collecting && gui::GetGadgetText(field) == text) return false;
  return StoreTyped(field, maximum, beyond, text.empty(), [&text](long v) { text = std::to_string(v); });
}

bool Page_StoreFieldPart(int cv, int field, long maximum, const std::function<long(long)>& compose) {
  const int n = CV_FromRowCV(cv);
  return StoreTyped(field, maximum, std::nullopt, CV_Values[size_t(n)].empty(),
                    [n, &compose](long v) { CV_SetValue(n, compose(v)); });
}

bool Page_StoreDigits(int cv, int unitsField, int tensField, long add) {
  const bool units = Page_StoreFieldPart(cv, unitsField, 9, [&](long u) {
    return add + 10 * Page_FieldHeld(tensField, 9) + u;
  });
  const bool tens = Page_StoreFieldPart(cv, tensField, 9, [&](long t) {
    return add + 10 * t + Page_FieldHeld(unitsField, 9);
  });
  return units || tens;
}

void Page_EmptyFieldAsZero(int field) {
  if (gui::GetGadgetText(field).empty()) ShowFieldText(field, "0");
}

void Page_StoreBank2Field(int cv, int field, long maximum) {
  StoreTyped(field, maximum, std::nullopt, false, [cv](long v) { Store(cv, 1, v); });
}

// ---------------------------------------------------------------- gadget groups

void Page_Get_DecimalField(int n) { Page_StoreField(n, n * 10 + 4); }

long Page_BitPatternValue(const std::string& text) {
  long v = 0;
  const long len = long(text.size());
  for (int i = 0; i < 8; ++i) {
    const long pos = len - 1 - i;   // i = 0 is the last character
    if (pos >= 0 && text[pos] == '1') v |= 1L << i;
  }
  return v;
}

void Page_Get_ModeRow(int n) {
  const int entry = gui::GetGadgetState(n * 10);
  if (entry < 0) return;   // nothing chosen: the CV keeps its value
  int k = 0;
  for (int option = 0; option < 4; ++option)
    if (Ticked(n * 10 + 2 + option)) k = option;
  CV_SetValue(n, entry + 32 * k);
  CV_SetBit(n, 7, Ticked(n * 10 + 6));
  gui::SetGadgetText(n * 10 + 8, CV_Values[n]);
}

void Page_Get_KeyCode(int n) {
  const int entry = gui::GetGadgetState(n * 10);
  if (entry < 0) return;
  CV_SetValue(n, entry == 0 ? 0 : (entry == 1 ? 29 : entry - 1));
}

void Page_Get_StateAndField(int n) {
  const int state = gui::GetGadgetState(n * 10);
  if (state >= 0) CV_SetValue(n, state);
  GetVolumeField(n);
}

void Page_Get_SampleAndField(int n) {
  long sample = 0;
  if (ChosenSample(n * 10, &sample)) CV_SetValue(n, sample);
  GetVolumeField(n);
}

void Page_Get_CVBits(int n) {
  long v = CV_Value(n);
  for (int b = 0; b < 8; ++b) {
    const int box = n * 10 + b;
    if (!gui::IsGadget(box)) continue;   // a bit without a box keeps its value
    v = Ticked(box) ? (v | (1L << b)) : (v & ~(1L << b));
  }
  CV_SetValue(n, v);
}

void Konfig_Get_InputOptions(int n) {
  int units = 2, tens = 2;
  for (int i = 0; i < 4; ++i) {
    if (Ticked(n * 10 + i)) units = i + 1;
    if (Ticked(n * 10 + 5 + i)) tens = i + 1;
  }
  CV_SetValue(n, units + 10 * tens);
}

void Page_Show_FieldSlider(int n) {
  gui::SetGadgetText(n * 10 + 1, CV_Values[n]);
  ShowSlider(n * 10, CV_Value(n));
}

void Page_ShowCVChoice(int combo, int cv, int entry) {
  gui::SetGadgetState(combo, CV_Values[size_t(CV_FromRowCV(cv))].empty() ? -1 : entry);
}

int Page_EntryOf(long number, int last) { return number >= 0 && number <= last ? int(number) : -1; }

void Page_ShowCVEntry(int combo, int cv, int last) {
  Page_ShowCVChoice(combo, cv, Page_EntryOf(CV_Value(CV_FromRowCV(cv)), last));
}

// ---------------------------------------------------------------- sound slots

void Page_Show_SlotRow(int, int c, int t, int random) {
  ShowSampleCombo(c);
  ShowSlider((c + 1) * 10, CV_Value(c + 1));
  gui::SetGadgetText((c + 1) * 10 + 1, CV_Values[c + 1]);
  if (random) {
    // Each box shows its bit (3 and 6); the flags' other bits have no gadget.
    const long flags = CV_Value(c + 2);
    gui::SetGadgetState((c + 2) * 10 + 3, int((flags >> 3) & 1));
    gui::SetGadgetState((c + 2) * 10 + 6, int((flags >> 6) & 1));
    for (int i = 0; i < 3; ++i) gui::SetGadgetText((t + i) * 10, CV_Values[t + i]);
  } else {
    gui::SetGadgetText(t * 10, CV_Values[t]);
  }
}

void Page_Get_SlotRow(int, int c, int t, int random) {
  long sample = 0;
  if (ChosenSample(c * 10, &sample)) CV_SetValue(c, sample);
  GetVolumeField(c);
  if (random) {
    // The boxes set bits 3 and 6 of the flags and no other; boxes that show what the
    // CV holds leave it as it is (an empty CV stays empty).
    const long boxes = 8 * Ticked((c + 2) * 10 + 3) + 64 * Ticked((c + 2) * 10 + 6);
    const long now = CV_Value(c + 2);
    const long flags = (now & ~72L) | boxes;
    if (flags != now) CV_SetValue(c + 2, flags);
    for (int i = 0; i < 3; ++i) Page_StoreField(t + i, (t + i) * 10);
  } else {
    Page_StoreField(t, t * 10);
  }
}

void Page_Show_KeySlotRow(int, int c) {
  ShowSampleCombo(c);
  ShowSlider((c + 1) * 10, CV_Value(c + 1));
  gui::SetGadgetText((c + 1) * 10 + 1, CV_Values[c + 1]);
  const long flags = CV_Value(c + 2);
  Page_ShowCVChoice((c + 2) * 10, c + 2, int(flags & 7));
  for (int b = 3; b <= 7; ++b) gui::SetGadgetState((c + 2) * 10 + b, int((flags >> b) & 1));
}

std::string Sound_EventTargetText(long kind, long target) {
  if (kind != 1) return "";
  if (target >= 1 && target <= 15) return Binding_Hooks.vehicle_info_output_label(int(target - 1));
  if (target >= 16 && target <= 23) return Lang(824) + " " + std::to_string(target - 15);
  return "?? (" + std::to_string(target) + ")";
}
