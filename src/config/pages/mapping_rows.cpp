// The mapping page's rows: the key rows CV400..428, the 17 output blocks,
// the brightness rows CV508..512, CV399 and the page's DEFAULT buttons.

#include <string>

#include "base/field_number.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/collect_order.h"
#include "config/pages/mapping.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "gui/gui.h"

namespace {

int Family() { return Decoder_Typ; }

// Unlike Page_Show_CVBits, this sets the state without first checking that the gadget exists.
void Tick(int gadget, int on) { gui::SetGadgetState(gadget, on ? 1 : 0); }

// The CV as a byte, whatever text it holds (blocks show CVs not yet clamped).
long Byte(int cv) { return CV_Byte(CV_Value(cv)); }

// Puts the CV and its current value, as an int, into the binding write for this edit.
void Write(BindingWrite& w, int cv) {
  w.cv = cv;
  w.value = int(CV_Value(cv));
}

// ------------------------------------------------------------ key rows CV400..428

void HideKeyOptions(int g, bool hide) {
  for (int k = 1; k <= 3; ++k) gui::HideGadget(g + k, hide);
}

// Any of the row's five gadgets reads back the whole row. Mapping_Get_KeyRow also shows it again,
// so the key options and the invert box follow the new value.
void ChangeKeyRow(int gadget, int, BindingWrite& w) {
  const int cv = gadget / 10;
  Mapping_Get_KeyRow(cv);
  Write(w, cv);
}

void RegisterKeyRows() {
  for (int cv = 400; cv <= 428; ++cv) {
    Page_AddShowCase(cv, Mapping_Show_KeyRow);
    Binding_SetChangeCase(cv * 10, cv * 10 + 4, ChangeKeyRow);
  }
  // Skipped for family 3. Each key CV is collected on its own, so an unchanged row keeps its value
  // even when it could not be shown exactly.
  Binding_AddCollectStep(kCollectSound3 + 53, [] {
    if (Family() == 3) return;
    for (int cv = 400; cv <= 428; ++cv) Page_CollectCVs({cv}, [cv] { Mapping_Get_KeyRow(cv); });
  });
}

// ------------------------------------------------------------ output blocks

// Entry of a key combo with F0 for function number f (0..31); -1 for 30 and 31,
// which no entry stands for.
int KeyEntry(long f) {
  // Entry 0 is F0, entry 1 is F29, and entries 2..29 are F1..F28. For example, f = 5 gives entry
  // 6, which Mapping_KeyIndexToFunction turns back into 5.
  if (f == 0) return 0;
  if (f == 29) return 1;
  return f <= 28 ? int(f) + 1 : -1;
}

// Entry of an output combo for output code c (0..15).
int OutputEntry(long c) {
  // Entry 0 is code 0, entries 1 and 2 are codes 14 and 15, and entries 3..15 are codes 1..13. For
  // example, c = 5 gives entry 7.
  if (c == 14) return 1;
  if (c == 15) return 2;
  return c == 0 ? 0 : int(c) + 2;
}

// Keeps bits of old where a gadget shows nothing (a combo without an entry).
long KeepWhenNone(int fromGadgets, long old, long mask) {
  // The caller shifts a single-bit field of old down to bit 0 and shifts the result back, so the
  // mask always starts at bit 0.
  return fromGadgets < 0 ? (old & mask) : fromGadgets;
}

// Bits 0..4 come from the function combo and bit 7 from combo b*10+7. Bit 6 comes from box b*10+6
// only for family 2 below CV800, and is kept from old otherwise. For example, function 5 with old
// bit 5 set and combo+7 at 1 gives 5 | 32 | 128 = 165.
long BaseValue(int b) {
  const long old = CV_Value(b);
  long v = KeepWhenNone(Mapping_KeyIndexToFunction(b * 10), old, 31);
  v |= old & 32;   // bit 5 has no gadget
  v |= KeepWhenNone(gui::GetGadgetState(b * 10 + 7), old >> 7, 1) << 7;
  const bool box6 = Family() == 2 && b < 800;
  if (box6 ? Page_Ticked(b * 10 + 6) : (old & 64) != 0) v |= 64;
  return v;
}

// A ticked box b*10+18 makes CV b+1 exactly 255, which Page_Update_CVRow shows by ticking that
// box.
long SecondValue(int b) {
  if (Page_Ticked(b * 10 + 18)) return 255;
  const int g = (b + 1) * 10;
  const long old = CV_Value(b + 1);
  long v = KeepWhenNone(Mapping_KeyIndexToFunction(g), old, 31);
  v |= KeepWhenNone(gui::GetGadgetState(g + 5), old >> 5, 1) << 5;
  v |= KeepWhenNone(gui::GetGadgetState(g + 1), old >> 6, 1) << 6;
  // At this point v holds only bits 0..6, so adding 128 sets bit 7.
  if (Page_Ticked(g + 7)) v += 128;
  return v;
}

// Bits 0..3 hold the output code and bits 5..7 the step combo's entry times 32. For example, code
// 14 with step 3 gives 14 + 96 = 110. When the step combo has no entry, old bits 5..7 stay.
long OutputValue(int cv) {
  const long old = CV_Value(cv);
  long v = KeepWhenNone(Mapping_OutputIndexToCode(cv), old, 15);
  v |= old & 16;   // bit 4 has no gadget
  const int step = gui::GetGadgetState(cv * 10 + 7);
  v |= step < 0 ? (old & 0xE0) : long(step) * 32;
  return v;
}

// Stores the block's CVs from its gadgets; only = one of them, or 0 for all.
void GetBlock(int b, int only) {
  // With only set, just the edited CV is stored, so one gadget's edit never rewrites the block's
  // other CVs from their gadgets.
  auto store = [only](int cv, long v) {
    if (only == 0 || only == cv) CV_SetValue(cv, v);
  };
  store(b, BaseValue(b));
  store(b + 1, SecondValue(b));
  for (int i = 0; i < 4; ++i) store(b + 2 + i, OutputValue(b + 2 + i));
}

void RegisterBlocks() {
  for (int n = 1; n <= 17; ++n) {
    const int b = Mapping_BlockBaseCV(n);
    // Any of the six CVs re-shows the whole block from its base CV.
    for (int cv = b; cv <= b + 5; ++cv) Page_AddShowCase(cv, [b](int) { Page_Update_CVRow(b); });
    // Gadget / 10 gives the CV that the gadget feeds. Box b*10+18 is (b+1)*10+8, so it stores CV
    // b+1, which SecondValue builds.
    Binding_SetChangeCase(b * 10, (b + 5) * 10 + 7, [](int gadget, int, BindingWrite& w) {
      const int cv = gadget / 10;
      GetBlock(Mapping_BlockOfCV(cv), cv);
      Write(w, cv);
    });
  }
  Binding_AddCollectStep(kCollectOutputs + 20, [] {
    if (Family() == 3) return;
    for (int n = 1; n <= 17; ++n) {
      const int b = Mapping_BlockBaseCV(n);
      // The six CVs are collected together, so the store runs once for the block, and CVs
      // unchanged since their show keep their values.
      Page_CollectCVs({b, b + 1, b + 2, b + 3, b + 4, b + 5}, [b] { Mapping_Get_Block(b); });
    }
  });
}

// ------------------------------------------------------------ CV508..512 and CV399

void ShowBrightness(int cv) {
  // Bits 3..7 are the steps on the slider and the field, and bits 0..2 sit on boxes cv*10+5..7.
  // For example, 77 shows 9 steps with boxes 1, 0, 1.
  const long v = Byte(cv);
  gui::SetGadgetState(cv * 10, int(v / 8));
  gui::SetGadgetText(cv * 10 + 1, std::to_string(v / 8));
  for (int b = 0; b < 3; ++b) Tick(cv * 10 + 5 + b, int((v >> b) & 1));
}

// The inverse of ShowBrightness: 9 steps with boxes 1, 0, 1 give 72 + 1 + 4 = 77.
long BrightnessValue(int cv, int steps) {
  return steps * 8L + Page_Ticked(cv * 10 + 5) + 2 * Page_Ticked(cv * 10 + 6) + 4 * Page_Ticked(cv * 10 + 7);
}

// The field holds the steps 0..31 (bits 3..7), the boxes bits 0..2.
bool StoreSteps(int cv) {
  // The field's steps, with 31 as their top, pass through BrightnessValue, so the three boxes'
  // bits are stored along with them.
  return Page_StoreFieldPart(cv, cv * 10 + 1, 31, [cv](long steps) { return BrightnessValue(cv, int(steps)); });
}

// A slider move sets the field and the CV directly. A field edit steps a spin event first; a box
// edit treats an empty field as 0 so the box still stores.
void ChangeBrightness(int gadget, int type, BindingWrite& w) {
  const int cv = gadget / 10;
  if (gadget % 10 == 0) {
    const int steps = gui::GetGadgetState(gadget);
    gui::SetGadgetText(cv * 10 + 1, std::to_string(steps));
    CV_SetValue(cv, BrightnessValue(cv, steps));
  } else {
    if (gadget % 10 == 1)
      Page_SpinStep(gadget, type);
    else
      Page_EmptyFieldAsZero(cv * 10 + 1);
    if (!StoreSteps(cv)) w.write = 0;
    // The slider follows the field even when the store was refused.
    gui::SetGadgetState(cv * 10, int(Page_FieldHeld(cv * 10 + 1, 31)));
  }
  Write(w, cv);
}

void RegisterBrightness() {
  for (int cv = 508; cv <= 512; ++cv) {
    Page_AddShowCase(cv, ShowBrightness);
    Binding_SetChangeCase(cv * 10, cv * 10 + 1, ChangeBrightness);
    Binding_SetChangeCase(cv * 10 + 5, cv * 10 + 7, ChangeBrightness);
    Binding_AddCollectStep(kCollectOutputs + 40 + cv - 508, [cv] {
      if (Family() == 3) return;
      Page_CollectCVs({cv}, [cv] { StoreSteps(cv); });
    });
  }
  // CV399 shows its text exactly as stored.
  Page_AddShowCase(399, [](int) { gui::SetGadgetText(3990, CV_Values[399]); });
  Binding_SetChangeCase(3990, 3990, [](int, int, BindingWrite& w) {
    if (!Page_StoreField(399, 3990)) w.write = 0;
    Write(w, 399);
  });
  Binding_AddCollectStep(kCollectOutputs + 35, [] {
    if (Family() == 3) return;
    Page_CollectCVs({399}, [] { Page_StoreField(399, 3990); });
  });
}

// Runs Page_SetCV for each CV from first to last inclusive.
void ShowRange(int first, int last) {
  for (int cv = first; cv <= last; ++cv) Page_SetCV(cv, 0);
}

}  // namespace

void Mapping_Show_KeyRow(int cv) {
  // Each gadget is set once to what it shows: a gadget reset and set again
  // would change twice on every show.
  const int g = cv * 10;
  long v = Byte(cv);
  int option = 0, entry = 0;
  bool inverted = false, hideOptions = false, hideInverted = false;
  // Values 254 and 255 stand for entries 30 and 31, with the options and the invert box hidden.
  // Otherwise 100 marks inversion, and 58 or 29 pick option 2 or 1. For example, 163 is inverted,
  // then 63 gives option 2, and the rest 5 is entry 5.
  if (v == 254 || v == 255) {
    entry = int(v) - 224;
    hideOptions = hideInverted = true;
  } else {
    if (v >= 100) {
      inverted = true;
      v -= 100;
    }
    if (v >= 59) {
      option = 2;
      v -= 58;
    } else if (v >= 30) {
      option = 1;
      v -= 29;
    }
    // Only 0..29 have an entry: any other rest shows no selection.
    entry = v <= 29 ? int(v) : -1;
    // Only a rest of 0 hides the options; the invert box stays visible.
    hideOptions = v == 0;
  }
  Page_ChooseOption(g + 1, g + 3, option);
  HideKeyOptions(g, hideOptions);
  Tick(g + 4, inverted);
  gui::HideGadget(g + 4, hideInverted);
  gui::SetGadgetState(g, entry);
}

// Mapping_Show_KeyRow's encoding in reverse: entry 5 with option g+3 and inversion gives 5 + 58 +
// 100 = 163.
void Mapping_Get_KeyRow(int cv) {
  const int g = cv * 10;
  const int c = gui::GetGadgetState(g);
  const int key = cv - 400;
  const bool inv = Page_Ticked(g + 4);
  long v = CV_Value(cv);   // a value without an entry stays as it is
  if (c == 30 || c == 31) {
    v = 224 + c;
  } else if (c == 0) {
    // With no key but the box ticked, the value is 100 plus the key number, and key 0 counts as
    // 29. So CV403 gives 103 and CV400 gives 129.
    v = inv ? 100 + (key == 0 ? 29 : key) : 0;
  } else if (c > 0) {
    v = c + (Page_Ticked(g + 2) ? 29 : 0) + (Page_Ticked(g + 3) ? 58 : 0) + (inv ? 100 : 0);
  }
  CV_SetValue(cv, v);
  Mapping_Show_KeyRow(cv);
}

int Mapping_BlockBaseCV(int n) {
  // Blocks 1..13 start at 430, 436, …, 502, and blocks 14..17 at 800..818. Any other n falls back
  // to 430.
  if (n >= 1 && n <= 13) return 430 + 6 * (n - 1);
  if (n >= 14 && n <= 17) return 800 + 6 * (n - 14);
  return 430;
}

int Mapping_BlockOfCV(int cv) {
  // Rounds a CV down to its block's base, so 445 gives 442. A CV outside both ranges gives 0.
  if (cv >= 430 && cv <= 507) return 430 + 6 * ((cv - 430) / 6);
  if (cv >= 800 && cv <= 823) return 800 + 6 * ((cv - 800) / 6);
  return 0;
}

int Mapping_KeyIndexToFunction(int gadget) {
  const int e = gui::GetGadgetState(gadget);
  if (e < 0) return -1;
  // Returns -1 when the combo has no selection. Entry 1 is F29, and entries 2 and up are F1
  // onward.
  return e == 0 ? 0 : (e == 1 ? 29 : e - 1);
}

int Mapping_OutputIndexToCode(int cv) {
  const int e = gui::GetGadgetState(cv * 10);
  if (e < 0) return -1;
  // Returns -1 without a selection. Entries 1 and 2 are codes 14 and 15, and entries 3 and up are
  // codes 1 and up.
  if (e <= 2) return e == 0 ? 0 : 13 + e;
  return e - 2;
}

// Shows block b from the CVs as bytes, each field decoded the way BaseValue, SecondValue and
// OutputValue encode it. Bit 4 of the output CVs and bit 5 of the base CV are not shown.
void Page_Update_CVRow(int b) {
  const long v0 = Byte(b);
  Page_ShowCVChoice(b * 10, b, KeyEntry(v0 % 32));
  Page_ShowCVChoice(b * 10 + 7, b, int((v0 >> 7) & 1));
  const bool box6 = Family() == 2 && b < 800;
  gui::HideGadget(b * 10 + 6, !box6);
  if (box6) Tick(b * 10 + 6, int((v0 >> 6) & 1));
  long v1 = Byte(b + 1);
  Tick(b * 10 + 18, v1 == 255);
  // A second CV of 255 shows only its box; the combos show the fields of 0.
  if (v1 == 255) v1 = 0;
  const int g = (b + 1) * 10;
  Page_ShowCVChoice(g, b + 1, KeyEntry(v1 % 32));
  Tick(g + 7, int((v1 >> 7) & 1));
  Page_ShowCVChoice(g + 5, b + 1, int((v1 >> 5) & 1));
  Page_ShowCVChoice(g + 1, b + 1, int((v1 >> 6) & 1));
  for (int cv = b + 2; cv <= b + 5; ++cv) {
    const long v = Byte(cv);
    Page_ShowCVChoice(cv * 10, cv, OutputEntry(v % 16));
    Page_ShowCVChoice(cv * 10 + 7, cv, int(v / 32));
  }
}

void Mapping_Get_Block(int b) { GetBlock(b, 0); }

void Mapping_Refresh_Blocks() {
  for (int n = 1; n <= 17; ++n) Page_Update_CVRow(Mapping_BlockBaseCV(n));
}

void Mapping_Default_Button(int gadget) {
  if (gadget == 11154) {
    Mapping_Default_Matrix1();
    Mapping_Refresh_Matrix(0);
  } else if (gadget == 11155) {
    Mapping_Default_Matrix2();
    ShowRange(69, 92);
  } else if (gadget == 11156) {
    Mapping_Default_Blocks();
    Mapping_Refresh_Blocks();
    ShowRange(508, 512);
  }
}

void Mapping_RegisterRowCases() {
  RegisterKeyRows();
  RegisterBlocks();
  RegisterBrightness();
}
