// The effects page's share of the binding: how its CVs are shown, changed and
// read back. A value a row cannot show (a code without an entry, a key the
// combo lacks, digits beyond two) shows no selection or what it can, and stays
// in the set until the user changes that part of the row.

#include <algorithm>
#include <functional>
#include <string>

#include "base/field_number.h"
#include "base/lang.h"
#include "frame/makers.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/collect_order.h"
#include "config/pages/effekt.h"
#include "config/pages/page_rows.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

// Family() reads Decoder_Typ each time it is called, so every family test in a case below uses the
// family current when the case runs, not the one at registration.
int Family() { return Decoder_Typ; }

// The mode the CV63 rows are configured for (-1 none yet).
int g_cv63Mode = -1;
// Declared here because Effekt_Show_CV63, outside this namespace, calls it before the reopened
// anonymous namespace further down defines it.
void ConfigCV63(int single);

void Write(BindingWrite& w, int cv) {
  w.cv = cv;
  w.value = CV_Value(cv);
}

// Skips gadgets that do not exist on the current layout; any nonzero flag ticks the box.
void Tick(int gadget, long on) {
  if (gui::IsGadget(gadget)) gui::SetGadgetState(gadget, on ? 1 : 0);
}

bool IsSpin(int gadget) { return gui::GadgetKind(gadget) == gui::KindSpin; }

// A collect step of one CV (none for family 3, which lacks this page).
void Collect(int order, int cv, std::function<void()> get) {
  // The family is tested when the step runs, so a family switched after registration is honoured.
  Binding_AddCollectStep(order, [cv, get] {
    if (Family() != 3) Page_CollectCVs({cv}, get);
  });
}

// ------------------------------------------------------------ effect rows

// Effect CVs whose rows the family shows.
bool RowShown(int c) {
  // Output CVs below 195 belong to the first ten outputs and always show; of 195..199, family 1
  // shows all five and family 2 only 195 and 196, so CV197 appears only in family 1.
  if (c < 195) return true;
  return Family() == 1 || (Family() == 2 && c <= 196);
}

// The CV value from the combo and the two boxes; a combo showing no entry
// keeps the code the CV holds.
long ComboAndBoxes(int c) {
  // Bits 2..7 hold the code, bit 1 the box c*10+2 and bit 0 the box c*10+3; e.g. the combo entry
  // for code 5 with only the first box ticked (1) gives 4*5+2 = 22.
  const int entry = gui::GetGadgetState(c * 10 + 1);
  const long code = entry < 0 ? (CV_Value(c) >> 2) & 63 : Effekt_IndexToCode(c, entry);
  return 4 * code + 2 * Page_Ticked(c * 10 + 2) + Page_Ticked(c * 10 + 3);
}

string Pattern(long v) {
  string s;
  // Eight binary digits, most significant first, so 22 becomes "00010110"; bits above 7 are not
  // shown.
  for (int b = 7; b >= 0; --b) s += ((v >> b) & 1) ? '1' : '0';
  return s;
}

void ChangeOutputRow(int c, int gadget, BindingWrite& w) {
  // The number field c*10+4 is stored as a whole value; a failed store leaves the CV and clears
  // w.write.
  if (gadget == c * 10 + 4) {
    if (!Page_StoreField(c, c * 10 + 4)) w.write = 0;
  } else {
    // Gadget c*10 is the bit-pattern text; the combo and the two boxes compose the value from all
    // three.
    CV_SetValue(c, gadget == c * 10 ? Page_BitPatternValue(gui::GetGadgetText(c * 10)) : ComboAndBoxes(c));
  }
  // Reshowing also rechecks the CV63 mode, since the edit may have added or removed code 14 on an
  // output.
  Effekt_Show_OutputRow(c);
  Write(w, c);
}

void RegisterOutputRows() {
  for (int i = 0; i < kEffectOutputs; ++i) {
    const int c = Effekt_OutputEffectCV(i);
    Page_AddShowCase(c, [](int n) {
      if (RowShown(n)) Effekt_Show_OutputRow(n);
    });
    Binding_SetChangeCase(c * 10, c * 10 + 4, [c](int gadget, int, BindingWrite& w) {
      ChangeOutputRow(c, gadget, w);
    });
    Binding_AddCollectStep(kCollectEffects, [c] {
      // Rows the family hides are not collected, so their stored values stay untouched.
      if (Family() != 3 && RowShown(c)) Page_CollectCVs({c}, [c] { Page_Get_DecimalField(c); });
    });
  }
}

// ------------------------------------------------------------ CV62, CV63, CV64

int Target62() { return Family() == 2 ? 83 : 62; }

// A spin is stepped first so the read-back below sees the stepped value; spin gadgets read with 0,
// other gadgets read with 1 from the sliders.
void ChangeCV63(int gadget, int type, BindingWrite& w) {
  if (IsSpin(gadget)) Page_SpinStep(gadget, type);
  if (!Effekt_Get_CV63(IsSpin(gadget) ? 0 : 1)) w.write = 0;
  Write(w, 63);
}

// Low nibble to the combo 640 and the number 641, high nibble to the combo 645; e.g. 90 shows 10,
// 10 and 5.
void ShowCV64Row(long v) {
  gui::SetGadgetState(640, int(v % 16));
  Page_ShowNumber(641, v % 16);
  gui::SetGadgetState(645, int((v / 16) % 16));
}

// The spin 641 holds bits 0..3, the combo 645 bits 4..7.
long CV64FromRow() {
  // Unlike CV64High, no selection in 645 counts as 0 here; e.g. entry 5 with 10 in 641 gives 90.
  const int entry = gui::GetGadgetState(645);
  return 16 * (entry < 0 ? 0 : entry) + Page_FieldHeld(641, 15);
}

// Bits 4..7 of CV64 as the combo chooses them (kept where it chooses none).
long CV64High() {
  const int entry = gui::GetGadgetState(645);
  return entry < 0 ? CV_Value(64) / 16 : entry;
}

void ChangeCV64(int gadget, int, BindingWrite& w) {
  // In family 2 this row holds CV83 and is stored by the speed-table collect step, so a change
  // here writes nothing.
  if (Family() == 2) {
    w.write = 0;
    return;
  }
  bool stored = true;
  if (gadget == 640) {
    // The combo 640 replaces only the low nibble; the high nibble comes from 645 or the stored
    // value.
    CV_SetValue(64, gui::GetGadgetState(640) % 16 + 16 * CV64High());
  } else {
    // An empty 641 counts as zero when another gadget changed, so the high nibble can be stored;
    // while 641 itself is edited its text is taken as typed.
    if (gadget != 641) Page_EmptyFieldAsZero(641);
    stored = Page_StoreFieldPart(64, 641, 15, [](long low) { return low + 16 * CV64High(); });
  }
  if (stored)
    ShowCV64Row(CV_Value(64));
  else
    w.write = 0;
  Write(w, 64);
}

void RegisterTimingRows() {
  Page_AddShowCase(62, [](int) { Effekt_Show_CV62(); });
  // The row writes to Target62(), so in family 2 the reported CV is 83, not 62.
  Binding_SetChangeCase(620, 624, [](int gadget, int type, BindingWrite& w) {
    if (IsSpin(gadget)) Page_SpinStep(gadget, type);
    if (!Effekt_Get_CV62(IsSpin(gadget) ? 0 : 1)) w.write = 0;
    Write(w, Target62());
  });
  Binding_AddCollectStep(kCollectRows + 32, [] {
    if (Family() == 3) return;
    // Family 2: the row stands for CV83; it is kept while neither the row
    // nor CV83 changed since they were shown.
    if (Family() == 2 && Page_KeepOnCollect(62, 83)) return;
    // Family 2 stores CV83 straight from the field, outside Page_CollectCVs.
    if (Family() == 2)
      Page_StoreField(83, 621);
    else
      Page_CollectCVs({62}, [] { Page_StoreField(62, 621); });
  });

  Page_AddShowCase(63, [](int) { Effekt_Show_CV63(); });
  Binding_SetChangeCase(630, 639, ChangeCV63);
  // Read back through the spin path (0), the same path as a spin change.
  Collect(kCollectRows + 33, 63, [] { Effekt_Get_CV63(0); });

  Page_ComposeShowCase(64, [](int) {
    if (Family() != 2) ShowCV64Row(CV_Value(64));
  });
  Binding_SetChangeCase(640, 645, ChangeCV64);
  Binding_AddCollectStep(kCollectRows + 40, [] {
    // Families 2 and 3 skip this step: family 2 collects the row as CV83 in the speed-table step.
    if (Family() == 0 || Family() == 1) Page_CollectCVs({64}, [] { CV_SetValue(64, CV64FromRow()); });
  });

  // Family 2 keeps CV83 in the hidden CV64 row beside the speed table; the
  // CV62 row shows it too.
  for (int n = 67; n <= 94; ++n)
    Page_ComposeShowCase(n, [](int cv) {
      // Showing any CV from 67 to 94 redraws the shared row with CV83 in family 2; only CV83
      // itself also redraws the CV62 row.
      if (Family() != 2) return;
      ShowCV64Row(CV_Value(83));
      if (cv == 83) Effekt_Show_CV62();
    });
  Binding_AddCollectStep(kCollectSpeedTable, [] {
    if (Family() == 2) Page_CollectCVs({83}, [] { CV_SetValue(83, CV64FromRow()); });
  });
}

// ------------------------------------------------------------ two-digit rows CV115..117

long Hundreds116() { return Page_Ticked(1169) ? 100 : 0; }

// Units slider cv*10 plus ten times the tens slider cv*10+5; units 3 and tens 4 give 43.
long SliderDigits(int cv) { return gui::GetGadgetState(cv * 10) + 10L * gui::GetGadgetState(cv * 10 + 5); }

// The spins of the units and the tens; CV116 adds its hundreds box.
bool StoreSpinDigits(int cv) {
  // The units spin is cv*10+1 and the tens spin cv*10+6; for CV116 the hundreds box 1169 adds 100.
  return Page_StoreDigits(cv, cv * 10 + 1, cv * 10 + 6, cv == 116 ? Hundreds116() : 0);
}

void ShowTwoDigits(int cv) {
  Page_Show_SliderRow(cv, 1, 0);
  if (cv != 116) return;
  // The two boxes show the hundreds: 142 ticks 1169 and unticks 1164.
  const bool hundreds = CV_Value(116) > 99;
  Tick(1164, !hundreds);
  Tick(1169, hundreds);
}

void ChangeTwoDigits(int cv, int gadget, int type, BindingWrite& w) {
  if (gadget == 1164 || gadget == 1169) {
    // Only a box being ticked counts; unticking one writes nothing.
    if (!Page_Ticked(gadget)) {
      w.write = 0;
      return;
    }
    // Keeps the last two digits and sets the hundreds from 1169: with 1169 unticked, 142 becomes
    // 42.
    CV_SetValue(cv, CV_Value(116) % 100 + Hundreds116());
  } else if (IsSpin(gadget)) {
    Page_SpinStep(gadget, type);
    if (!StoreSpinDigits(cv)) {
      w.write = 0;
      return;
    }
  } else {
    // A slider move keeps the hundreds as the box shows them.
    CV_SetValue(cv, SliderDigits(cv) + (cv == 116 ? Hundreds116() : 0));
  }
  ShowTwoDigits(cv);
  Write(w, cv);
}

void RegisterTwoDigitRows() {
  const int order[3] = {41, 43, 42};   // CV115, CV116, CV117 in the collection order 115, 117, 116
  for (int cv = 115; cv <= 117; ++cv) {
    Page_AddShowCase(cv, [](int n) { ShowTwoDigits(n); });
    Binding_SetChangeCase(cv * 10, cv * 10 + 9, [cv](int gadget, int type, BindingWrite& w) {
      ChangeTwoDigits(cv, gadget, type, w);
    });
    Collect(kCollectRows + order[cv - 115], cv, [cv] { StoreSpinDigits(cv); });
  }
}

// ------------------------------------------------------------ bit grid CV114, CV152, CV118..120

void ShowBitRow(int cv) {
  Page_Show_CVBits(cv);
  // The value field gets the stored text, so an empty CV shows an empty field.
  gui::SetGadgetText(cv * 10 + 8, CV_Values[size_t(cv)]);
}

// After a change: CV152 is shown again through every page that shows it.
void Reshow(int cv) {
  if (cv == 152)
    Page_SetCV(152, 0);
  else
    ShowBitRow(cv);
}

void RegisterBitGrid() {
  // The CV152 row has boxes up to cv*10+5, the other rows up to cv*10+7.
  const int lastBox[5] = {7, 5, 7, 7, 7};
  const int cvs[5] = {114, 152, 118, 119, 120};
  // Collect offsets from kCollectRows, paired with cvs by position.
  const int order[5] = {4, 62, 5, 6, 7};
  for (int k = 0; k < 5; ++k) {
    const int cv = cvs[k];
    if (cv == 152)
      Page_ComposeShowCase(cv, [](int n) { ShowBitRow(n); });
    else
      Page_AddShowCase(cv, [](int n) { ShowBitRow(n); });
    Binding_SetChangeCase(cv * 10, cv * 10 + lastBox[k], [cv](int, int, BindingWrite& w) {
      // The boxes rebuild the whole value; the field is then refreshed by Reshow.
      Page_Get_CVBits(cv);
      Reshow(cv);
      Write(w, cv);
    });
    // The value field: a number beyond a byte is dropped (0).
    Binding_SetChangeCase(cv * 10 + 8, cv * 10 + 8, [cv](int, int, BindingWrite& w) {
      if (!Page_StoreField(cv, cv * 10 + 8, 255, 0)) w.write = 0;
      Reshow(cv);
      Write(w, cv);
    });
    Collect(kCollectRows + order[k], cv, [cv] { Page_StoreField(cv, cv * 10 + 8, 255, 0); });
  }

  // CV133 has boxes 1330..1335 and no value field; its collect step sits with the effect rows.
  Page_AddShowCase(133, [](int) { Page_Show_CVBits(133); });
  Binding_SetChangeCase(1330, 1335, [](int, int, BindingWrite& w) {
    Page_Get_CVBits(133);
    Write(w, 133);
  });
  Collect(kCollectEffects + 2, 133, [] { Page_Get_CVBits(133); });
}

// ------------------------------------------------------------ CV107..110

void RegisterKeyOutputs() {
  for (int a : {107, 108}) {
    // Showing either CV of a pair (107 with 109, 108 with 110) redraws both, since one function
    // shows the four combos and the box together.
    for (int cv : {a, a + 2}) Page_AddShowCase(cv, [a](int) { Effekt_Show_CV107(a); });
    // The two combos a*10+1 and a*10+2 edit CV a; the three gadgets below edit its partner a+2.
    for (int g : {a * 10 + 1, a * 10 + 2})
      Binding_SetChangeCase(g, g, [a](int, int, BindingWrite& w) {
        Page_StoreEdited(a, {a, a + 2}, [a] { Effekt_Get_CV107(a); });
        Write(w, a);
      });
    for (int g : {a * 10 + 22, a * 10 + 23, a * 10 + 27})
      Binding_SetChangeCase(g, g, [a](int, int, BindingWrite& w) {
        Page_StoreEdited(a + 2, {a, a + 2}, [a] { Effekt_Get_CV107(a); });
        Write(w, a + 2);
      });
  }
  Binding_AddCollectStep(kCollectOutputs, [] {
    if (Family() == 3) return;
    // Both pairs are read in one step, each through the same read-back as a change.
    Page_CollectCVs({107, 109}, [] { Effekt_Get_CV107(107); });
    Page_CollectCVs({108, 110}, [] { Effekt_Get_CV107(108); });
  });
}

// ------------------------------------------------------------ slider rows, spins, CV850..864

void ShowTimerText() {
  // The minutes are v*25/60 in integer steps, so 120 shows "50 min" and 2 shows "0 min"; 0 shows
  // the language text instead.
  const long v = CV_Byte(CV_Value(353));   // the slider's end for a value beyond a byte
  gui::SetGadgetText(3534, v <= 0 ? Lang(139) : to_string(v * 25 / 60) + " min");
}

// A slider row of one CV: from its track bar or its spin, then both show it.
void ChangeSliderRow(int cv, int bank, int gadget, int type) {
  // A spin is stepped and read before both the spin and the slider are shown again, so they agree.
  if (IsSpin(gadget)) {
    Page_SpinStep(gadget, type);
    Page_Get_SpinRow(cv, 0, bank);
  } else {
    Page_Get_SliderRow(cv, 0, bank);
  }
  Page_Show_SliderRow(cv, 0, bank);
}

void RegisterSliderRows() {
  const int cvs[8] = {60, 137, 138, 139, 351, 352, 353, 355};
  // Collect offsets from kCollectRows, paired with cvs by position.
  const int order[8] = {31, 44, 45, 46, 47, 48, 49, 50};
  for (int k = 0; k < 8; ++k) {
    const int cv = cvs[k];
    Page_AddShowCase(cv, [](int n) {
      Page_Show_SliderRow(n, 0, 0);
      if (n == 353) ShowTimerText();
    });
    Binding_SetChangeCase(cv * 10, cv * 10 + 1, [cv](int gadget, int type, BindingWrite& w) {
      ChangeSliderRow(cv, 0, gadget, type);
      if (cv == 353) ShowTimerText();
      Write(w, cv);
    });
    Collect(kCollectRows + order[k], cv, [cv] {
      // CV60 is collected from its field 601, the others through their spin rows.
      if (cv == 60)
        Page_StoreField(60, 601);
      else
        Page_Get_SpinRow(cv, 0, 0);
    });
  }
  for (int cv : {307, 501, 502, 505}) {
    // These CVs have only change cases here; their gadgets are numbered 50000 above ten times the
    // CV.
    const int base = 50000 + cv * 10;
    Binding_SetChangeCase(base, base + 1, [cv](int gadget, int type, BindingWrite& w) {
      ChangeSliderRow(cv, 1, gadget, type);
      // Write is not used: the value is read from CV_Bank2_Values at cv - kBank2First and flagged
      // with bank 1.
      w.cv = cv;
      w.value = CV_Bank2_Values[size_t(cv - kBank2First)];
      w.bank = 1;
    });
  }
}

void RegisterSpins() {
  for (int cv : {190, 191, 192, 378, 379}) {
    Page_AddShowCase(cv, [](int n) { gui::SetGadgetText(n * 10, CV_Values[size_t(n)]); });
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int gadget, int type, BindingWrite& w) {
      Page_SpinStep(gadget, type);
      if (!Page_StoreField(cv, gadget)) w.write = 0;
      Write(w, cv);
    });
  }
  for (int cv : {378, 379, 190, 191, 192})
    Collect(kCollectOutputs + (cv >= 378 ? cv - 377 : 45), cv, [cv] { Page_StoreField(cv, cv * 10); });
}

void RegisterCV850() {
  for (int cv = 850; cv <= 864; ++cv) {
    Page_AddShowCase(cv, [](int n) {
      // Only family 2 shows these rows; the other families hide the gadgets in
      // Effekt_Set_FamilyVariant.
      if (Family() == 2) Effekt_Show_CV850(n);
    });
    // The change case is registered for every family; collecting still happens only in family 2.
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int, int, BindingWrite& w) {
      Effekt_Get_CV850(cv);
      Write(w, cv);
    });
    Binding_AddCollectStep(kCollectSound6 + 50, [cv] {
      if (Family() == 2) Page_CollectCVs({cv}, [cv] { Effekt_Get_CV850(cv); });
    });
  }
}

}  // namespace

// ------------------------------------------------------------ rows

void Effekt_Show_OutputRow(int c) {
  const long v = CV_Value(c);
  Page_ShowNumber(c * 10 + 4, v);
  // An empty CV text clears the number field, so an empty CV is not shown as a number.
  if (CV_Values[size_t(c)].empty()) gui::SetGadgetText(c * 10 + 4, "");
  gui::SetGadgetText(c * 10, Pattern(v));
  Gui_CaretToEnd(c * 10);
  Tick(c * 10 + 2, (v >> 1) & 1);
  Tick(c * 10 + 3, v & 1);
  // The stored code is mapped to its combo entry, which is -1 for a code the output has no entry
  // for.
  Page_ShowCVChoice(c * 10 + 1, c, Effekt_CodeToIndex(c, int((v >> 2) & 63)));
  // The code shown may have switched the CV63 row between its two layouts.
  Effekt_Refresh_CV63Mode();
}

int Effekt_CV63Single() {
  // Family 1 never uses the single layout; otherwise any of the first ten outputs (CVs 125..132,
  // 159, 160) holding code 14 switches to it.
  if (Family() == 1) return 0;
  for (int i = 0; i < 10; ++i)
    if (((CV_Value(Effekt_OutputEffectCV(i)) >> 2) & 63) == 14) return 1;
  return 0;
}

void Effekt_Show_CV63() {
  const int single = Effekt_CV63Single();
  // The row is reconfigured only when the mode changes; -1 forces it on the first show.
  if (single != g_cv63Mode) {
    g_cv63Mode = single;
    ConfigCV63(single);
  }
  // Single shows slider part 0 with the whole byte; otherwise part 1 shows as well.
  Page_Show_SliderRow(63, !single, 0);
}

void Effekt_Refresh_CV63Mode() {
  // Goes through Effekt_Show_CV63 only on a mode change, so a redraw of an output row does not
  // reconfigure the CV63 row.
  if (Effekt_CV63Single() != g_cv63Mode) Effekt_Show_CV63();
}

namespace {

void ConfigCV63(int single) {
  if (single) {
    // Single: one part over 0..255 with the spin 631 also capped at 255.
    Page_Config_SliderRow(63, 0, 0, 255, Lang(40), "", "", "", 0);
    gui::SetGadgetAttribute(631, gui::AttrMaximum, 255);
  } else {
    // Split: two parts, each 0..9, with the spin capped at 9.
    Page_Config_SliderRow(63, 0, 0, 9, Lang(38), "", "", Lang(414), 0);
    gui::SetGadgetAttribute(631, gui::AttrMaximum, 9);
    Page_Config_SliderRow(63, 1, 0, 9, Lang(39), "0s", "0.9s", Lang(413), 0);
  }
  // Part 1 is hidden in the single layout.
  Page_Hide_SliderRow(63, 1, single, 0);
}

}  // namespace

bool Effekt_Get_CV63(int fromSliders) {
  const int single = Effekt_CV63Single();
  // Four read paths: field 631 or slider 630 for the whole byte, spin or slider rows for the two
  // parts.
  if (single && !fromSliders) {
    // A failed field store returns false without redrawing, so the caller writes nothing.
    if (!Page_StoreField(63, 631)) return false;
  } else if (single) {
    CV_SetValue(63, gui::GetGadgetState(630));
  } else if (fromSliders) {
    Page_Get_SliderRow(63, 1, 0);
  } else {
    Page_Get_SpinRow(63, 1, 0);
  }
  Page_Show_SliderRow(63, !single, 0);
  return true;
}

void Effekt_Show_CV62() {
  // In family 2 this shows CV83, per Target62.
  const long v = CV_Value(Target62());
  gui::SetGadgetState(620, int(v));
  Page_ShowNumber(621, v);
}

bool Effekt_Get_CV62(int fromSlider) {
  // The slider's state is stored as it stands; the field path may fail and then leaves the row
  // unshown.
  if (fromSlider)
    CV_SetValue(Target62(), gui::GetGadgetState(620));
  else if (!Page_StoreField(Target62(), 621))
    return false;
  Effekt_Show_CV62();
  return true;
}

void Effekt_Show_CV107(int a) {
  const long v = CV_Value(a), p = CV_Value(a + 2);
  // CV a: bits 0..4 go through Page_EntryOf, bits 5..7 to the second combo; e.g. 70 gives 6 and 2.
  Page_ShowCVChoice(a * 10 + 1, a, Page_EntryOf(v % 32, 28));
  Page_ShowCVChoice(a * 10 + 2, a, int((v / 32) % 8));
  // Partner: bits 0..2, bits 3..5, bit 7 to the box; e.g. 200 gives 0, 1 and a tick, bit 6 not
  // shown.
  Page_ShowCVChoice(a * 10 + 22, a + 2, int(p % 8));
  Page_ShowCVChoice(a * 10 + 23, a + 2, int((p / 8) % 8));
  Tick(a * 10 + 27, (p >> 7) & 1);
}

void Effekt_Get_CV107(int a) {
  // Both values are read before either is written, so each kept part is its value before this
  // call.
  const long v = CV_Value(a), p = CV_Value(a + 2);
  auto entry = [](int gadget, long kept) {
    const int e = gui::GetGadgetState(gadget);
    // A combo with no selection keeps that part of the stored value.
    return e < 0 ? kept : long(e);
  };
  CV_SetValue(a, entry(a * 10 + 1, v % 32) + 32 * entry(a * 10 + 2, (v / 32) % 8));
  // Bit 6 of the partner has no gadget and is kept.
  CV_SetValue(a + 2, entry(a * 10 + 22, p % 8) + 8 * entry(a * 10 + 23, (p / 8) % 8) + (p & 64) +
                         128 * Page_Ticked(a * 10 + 27));
  // The status text lists all four CVs after storing, whichever pair changed.
  gui::SetGadgetText(11198, Lang(381) + ": CV107=" + CV_Values[107] + ", CV108=" + CV_Values[108] +
                                ", CV109=" + CV_Values[109] + ", CV110=" + CV_Values[110]);
}

void Effekt_Show_CV850(int cv) {
  Page_ShowCVEntry(cv * 10, cv, 13);
}

void Effekt_Get_CV850(int cv) {
  const int entry = gui::GetGadgetState(cv * 10);
  // No selection keeps the stored value.
  if (entry >= 0) CV_SetValue(cv, entry);
}

void Effekt_Set_Family(int cv) {
  for (int code : {21, 25, 26}) {
    const int entry = Effekt_CodeToIndex(cv, code);
    // Only codes that have an entry on this output get item data: 0 in family 1, 1 otherwise.
    if (entry >= 0) gui::SetGadgetItemData(cv * 10 + 1, entry, Family() == 1 ? 0 : 1);
  }
}

void Effekt_Set_FamilyVariant() {
  const int family = Family();
  for (int i = 0; i < kEffectOutputs; ++i) Effekt_Set_Family(Effekt_OutputEffectCV(i));
  // Same rule as RowShown: family 1 shows 195..199, family 2 only 195 and 196.
  for (int cv = 195; cv <= 199; ++cv) Page_Hide_Row5(cv, !(family == 1 || (family == 2 && cv <= 196)));
  if (family != 3) {
    Page_Config_SliderRow(62, 0, 0, 255, Lang(family == 1 ? 40 : 37), "0%", "100%", "", 0);
    if (family == 2) {
      gui::GadgetToolTip(620, "CV83");
      gui::GadgetToolTip(621, "CV83");
    }
  }
  // Family 2 hides the CV64 row; it holds CV83 there.
  for (int g = 640; g <= 646; ++g) gui::HideGadget(g, family == 2);
  // Family 3 gets empty tooltips for the nibble gadgets.
  const string cv64 = family == 3 ? "" : CV_Label(family == 2 ? 83 : 64);
  gui::GadgetToolTip(641, cv64.empty() ? "" : cv64 + " - Bit 0-3");
  gui::GadgetToolTip(645, cv64.empty() ? "" : cv64 + " - Bit 4-7");
  for (int cv : {190, 191}) {
    string tip;
    if (family == 0 || family == 1) tip = CV_Label(cv) + "\r" + Lang(family == 0 ? 1011 : 1012);
    gui::GadgetToolTip(cv * 10, tip);
  }
  for (int g : {11975, 1920, 1929, 11472, 11473}) gui::HideGadget(g, family != 1);
  gui::HideGadget(8509, family != 2);
  for (int cv = 850; cv <= 864; ++cv) gui::HideGadget(cv * 10, family != 2);
}

void Effekt_RegisterCases() {
  // Resets the cached mode so the first CV63 show configures the row again.
  g_cv63Mode = -1;
  RegisterOutputRows();
  RegisterTimingRows();
  RegisterTwoDigitRows();
  RegisterBitGrid();
  RegisterKeyOutputs();
  RegisterSliderRows();
  RegisterSpins();
  RegisterCV850();
}
