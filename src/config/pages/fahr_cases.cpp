// The driving page's share of the binding: how its CVs are shown, changed and read back.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "base/field_number.h"
#include "base/lang.h"
#include "frame/makers.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/collect_order.h"
#include "config/pages/fahr.h"
#include "config/pages/page_rows.h"
#include "gui/gui.h"

namespace {

using std::to_string;

// The decoder family, read for the family-1 check in Row178 and the family-2 checks of the speed
// table.
int Family() { return Decoder_Typ; }

// Callers call this last, so the write record carries the CV's value after the change, even when
// write has been set to 0.
void Write(BindingWrite& w, int cv) {
  w.cv = cv;
  w.value = CV_Value(cv);
}

// The CV value is cut to int for the gadget state.
void Slider(int gadget, long v) { gui::SetGadgetState(gadget, int(v)); }

// A slider and a value field showing one CV.
struct SliderField {
  int cv, slider, field;
  // Limit passed to Page_StoreField: 255 for the speed rows, 127 for CV66/95, 99 for CV121/122 and
  // 252 for the speed table.
  long limit;          // the field's limit
};

// The field shows the CV's held text from CV_Values, not its number, and the caret is put at its
// end.
void ShowSliderField(const SliderField& r) {
  Slider(r.slider, CV_Value(r.cv));
  gui::SetGadgetText(r.field, CV_Values[size_t(r.cv)]);
  Gui_CaretToEnd(r.field);
}

// Slider: the CV takes its position. Field: the CV takes its number, cut to the
// limit. False when nothing was stored (an empty field over an empty CV).
bool ChangeSliderField(const SliderField& r, int gadget) {
  // The slider path always stores and puts the CV's text in the field.
  if (gadget == r.slider) {
    CV_SetValue(r.cv, gui::GetGadgetState(r.slider));
    gui::SetGadgetText(r.field, CV_Values[size_t(r.cv)]);
    return true;
  }
  // Page_StoreField decides for the field. The slider follows only when something was stored.
  if (!Page_StoreField(r.cv, r.field, r.limit)) return false;
  Slider(r.slider, CV_Value(r.cv));
  return true;
}

// Collecting a row: the field holds the number the user gave (typed, or put there by the
// slider); the slider counts only where it was moved away from what the CV shows, for its
// range need not hold every value the field takes (CV2's and CV6's start at 1).
void CollectSliderField(const SliderField& r) {
  // A field that stores wins, and the slider is moved to match it.
  if (Page_StoreField(r.cv, r.field, r.limit)) {
    Slider(r.slider, CV_Value(r.cv));
    return;
  }
  const long v = gui::GetGadgetState(r.slider);
  // An unmoved slider changes nothing. For example, with CV2 holding 0 on a slider that starts at
  // 1, the CV keeps 0 as long as the slider stands where Page_SliderProjection puts 0.
  if (v == Page_SliderProjection(r.slider, CV_Value(r.cv))) return;
  CV_SetValue(r.cv, v);
  gui::SetGadgetText(r.field, CV_Values[size_t(r.cv)]);
}

// Registers a show case, one change case each for the slider and the field, and a collect step.
// The optional after callback, such as ShowDisplay3, runs after showing and after every change so
// converted displays stay current.
void AddSliderField(const SliderField& r, void (*after)(), int collectOrder) {
  Page_AddShowCase(r.cv, [r, after](int) {
    ShowSliderField(r);
    if (after) after();
  });
  Binding_SetChangeCase(r.slider, r.slider, [r, after](int gadget, int, BindingWrite& w) {
    if (!ChangeSliderField(r, gadget)) w.write = 0;
    if (after) after();
    Write(w, r.cv);
  });
  Binding_SetChangeCase(r.field, r.field, [r, after](int gadget, int, BindingWrite& w) {
    if (!ChangeSliderField(r, gadget)) w.write = 0;
    if (after) after();
    Write(w, r.cv);
  });
  Binding_AddCollectStep(collectOrder, [r, collectOrder] {
    // Steps at or after kCollectFamily3End are skipped for family 3; earlier steps also run for
    // it.
    if (collectOrder >= kCollectFamily3End && Decoder_Typ == 3) return;
    Page_CollectCVs({r.cv}, [r] { CollectSliderField(r); });
  });
}

// ------------------------------------------------------------ converted displays

void ShowDisplay3() { gui::SetGadgetText(31, to_string(Fahr_Nearest(CV_Value(3) * 0.9))); }
// Shows 0.9 times CV4, rounded: 100 gives 90. ShowDisplay3 does the same for CV3 on display 31.
void ShowDisplay4() { gui::SetGadgetText(41, to_string(Fahr_Nearest(CV_Value(4) * 0.9))); }
void ShowDisplay57() {
  const long v = CV_Value(57);
  // 0 shows "auto", any other value a rounded tenth: 123 gives 12.
  gui::SetGadgetText(571, v == 0 ? "auto" : to_string(Fahr_Nearest(v * 0.1)));
}

// ------------------------------------------------------------ CV23, CV24

void ShowAccel(int cv) {
  // The low 7 bits go to the slider and field, and bit 7 picks the option. For example, 150 = 128
  // + 22 shows 22 with option cv*10+3 ticked.
  const long v = CV_Value(cv);
  Slider(cv * 10, v & 127);
  Page_ShowNumber(cv * 10 + 1, v & 127);
  gui::SetGadgetState(cv * 10 + 3, (v >> 7) & 1);
  gui::SetGadgetState(cv * 10 + 2, !((v >> 7) & 1));
}

// Returns 128 when the Bit7 = 1 option is ticked, otherwise 0.
long AccelBit7(int cv) { return Page_Ticked(cv * 10 + 3) ? 128 : 0; }

// The value comes from the field, which holds all of 0..127 (the slider ends at 64).
bool StoreAccel(int cv) {
  // The stored value is the field's 0..127 plus bit 7. For example, 22 with Bit7 = 1 stores 150.
  return Page_StoreFieldPart(cv, cv * 10 + 1, 127, [cv](long v) { return v + AccelBit7(cv); });
}

// False when nothing was stored (an empty field over an empty CV).
bool ChangeAccel(int cv, int gadget) {
  // A slider move stores its position plus bit 7, and the field shows the position.
  if (gadget == cv * 10) {
    const long v = gui::GetGadgetState(cv * 10);
    Page_ShowNumber(cv * 10 + 1, v);
    CV_SetValue(cv, v + AccelBit7(cv));
    return true;
  }
  // When an option changed, an empty field counts as 0 so the bit still reaches the CV.
  if (gadget != cv * 10 + 1) Page_EmptyFieldAsZero(cv * 10 + 1);
  if (!StoreAccel(cv)) return false;
  // The slider follows the field only when the field itself was edited.
  if (gadget == cv * 10 + 1) Slider(cv * 10, Field_Number(cv * 10 + 1));
  return true;
}

// ------------------------------------------------------------ CV27, CV140

void ShowCV27(int) {
  // The low two bits pick among options 270..273: CV27 = 6 ticks 272. The frame title shows the
  // whole held text.
  Page_ChooseOption(270, 273, int(CV_Value(27) & 3));
  gui::SetGadgetText(11207, Lang(186) + " CV27=" + CV_Values[27]);
}

void ShowCV140(int) {
  const long v = CV_Value(140);
  // Units 0..2 pick options 1400..1402 and any other digit picks 1403. The tens tick 1404: for
  // example, 15 ticks 1403 and the checkbox.
  const long k = v % 10;
  Page_ChooseOption(1400, 1403, k <= 2 ? int(k) : 3);
  gui::SetGadgetState(1404, v / 10 != 0);
  gui::SetGadgetText(11840, Lang(507) + " CV140 = " + CV_Values[140]);
}

void GetCV140() {
  const int k = Page_ChosenOption(1400, 1403);
  // With no option chosen, 3 is used. For example, option 1401 with the checkbox ticked gives 11.
  CV_SetValue(140, (k < 0 ? 3 : k) + (Page_Ticked(1404) ? 10 : 0));
}

// ------------------------------------------------------------ CV49, 50, 59, 51..55

void ShowDisplay(int cv) {
  const long v = CV_Value(cv);
  // CV59 shows a tenth with two decimals (25 gives "2.50"), while CV49 and CV50 show 0.4 times the
  // value, rounded (100 gives 40).
  if (cv == 59)
    gui::SetGadgetText(592, Fahr_TwoDecimals(double(v) * double(0.1f)));
  else
    gui::SetGadgetText(cv * 10 + 2, to_string(Fahr_Nearest(v * 0.4)));
}

// ------------------------------------------------------------ CV123

// The rows of CV121..123 end at 99: a larger value shows as 99 and stays in
// the set until the user changes the row.
long UpTo99(int cv) { return std::min(99L, CV_Value(cv)); }

void ShowCV123(int) {
  // 47 shows 4 and 7. 150 is capped to 99 and shows 9 and 9, while the CV itself keeps 150.
  const long v = UpTo99(123);
  Slider(1230, v / 10);
  Page_ShowNumber(1233, v / 10);
  Slider(1232, v % 10);
  Page_ShowNumber(1231, v % 10);
}

// Field 1233 holds the tens, field 1231 the units of CV123.
bool StoreCV123Digit(int field) {
  // The digit typed is combined with the digit held in the partner field. For example, 3 typed
  // into the tens while the units hold 7 gives 37; 3 typed into the units while the tens hold 4
  // gives 43.
  const int other = field == 1233 ? 1231 : 1233;
  return Page_StoreFieldPart(123, field, 9, [field, other](long digit) {
    const long rest = Page_FieldHeld(other, 9);
    return field == 1233 ? 10 * digit + rest : 10 * rest + digit;
  });
}

// False when nothing was stored (an empty field over an empty CV).
bool ChangeCV123(int gadget) {
  // Either slider rebuilds the value from both slider positions.
  if (gadget == 1230 || gadget == 1232) {
    CV_SetValue(123, 10 * gui::GetGadgetState(1230) + gui::GetGadgetState(1232));
    Page_ShowNumber(1233, gui::GetGadgetState(1230));
    Page_ShowNumber(1231, gui::GetGadgetState(1232));
    return true;
  }
  if (!StoreCV123Digit(gadget)) return false;
  // After a field stores, both sliders follow the digits their fields now hold.
  Slider(1230, Page_FieldHeld(1233, 9));
  Slider(1232, Page_FieldHeld(1231, 9));
  return true;
}

// ------------------------------------------------------------ CV135, CV136

// CV136 with CV135 bit 6 as its ninth bit.
long Value136() { return CV_Value(136) + (CV_GetBit(135, 6) ? 256 : 0); }

void ShowCV135(int) {
  const long v = CV_Value(135);
  // The low six bits go to slider and field. Display 1361 gets CV136 plus 256 when bit 6 is set,
  // for example 10 becomes 266.
  Slider(1350, v & 63);
  Page_ShowNumber(1351, v & 63);
  Page_ShowNumber(1361, Value136());
}

// The field of CV135 ends at 20.
constexpr long kCV135Max = 20;

// Bit 6 is the ninth bit of the value in field 1361 (256 included).
void SetCV135Bit6() { CV_SetBit(135, 6, Field_Number(1361) >= 256); }

void ChangeCV135(int gadget) {
  // Each path stores at most 20 and so clears bit 6. SetCV135Bit6 then restores it from display
  // 1361, setting it when 1361 shows 256 or more.
  if (gadget == 1350) {
    CV_SetValue(135, gui::GetGadgetState(1350));
    Page_ShowNumber(1351, CV_Value(135));
  } else {
    Page_StoreField(135, 1351, kCV135Max);
    Slider(1350, CV_Value(135));
  }
  SetCV135Bit6();
}

// ------------------------------------------------------------ CV141 and the 16-bit pairs

void ShowCV141(int) {
  // The metres field shows twice CV141: 100 gives 200.
  const long v = CV_Value(141);
  Slider(1410, v);
  Page_ShowNumber(1412, v);
  Page_ShowNumber(1411, Fahr_Nearest(v * 2.0));
}

// False when nothing was stored (an empty field over an empty CV).
bool ChangeCV141(int gadget) {
  // The slider and value field take their number directly. The metres field is halved, rounded and
  // capped: 300 m gives 150, and 600 m gives 255.
  long v = 0;
  if (gadget == 1410) {
    v = gui::GetGadgetState(1410);
    Page_ShowNumber(1412, v);
  } else if (gadget == 1412) {
    if (!Page_StoreField(141, 1412)) return false;
    v = CV_Value(141);
  } else {
    v = std::min(255L, Fahr_Nearest(double(Field_Number(1411)) / 2.0));
    Page_ShowNumber(1412, v);
  }
  CV_SetValue(141, v);
  Slider(1410, v);
  // Every field then shows what the CV holds: the metres too (an emptied field
  // shows 0, "007" shows the metres CV141 stands for).
  Page_ShowNumber(1411, Fahr_Nearest(v * 2.0));
  return true;
}

// One step is an eighth of a metre, rounded: 800 gives 100.
long MetresOf(long v) { return Fahr_Nearest(double(v) * 2.0 / 16.0); }

void ShowPair(int high) {
  const int base = high * 10;
  // The high CV is the upper byte: 3 and 32 give 800. The slider shows 800, value field 8302 shows
  // 800 and metres field 8301 shows 100.
  const long v = 256 * CV_Value(high) + CV_Value(high + 1);
  Slider(base, v);
  Page_ShowNumber(base + 2, v);
  Page_ShowNumber(base + 1, MetresOf(v));
}

void StorePair(int high, long v) {
  // Expects v in 0..65535: 800 splits into 3 and 32.
  CV_SetValue(high, v / 256);
  CV_SetValue(high + 1, v % 256);
}

void ChangePair(int high, int gadget, BindingWrite& w) {
  const int base = high * 10;
  long v = 0;
  if (gadget == base) {
    v = gui::GetGadgetState(base);
  } else if (gadget == base + 1) {
    // The metres field is multiplied by 8: 100 m gives 800. Values above 65535 are held at 65535.
    v = Fahr_Nearest(double(Field_Number(base + 1)) / 2.0 * 16.0);
    if (v > 65535) v = 65535;
  } else {
    v = Field_Number(base + 2);
    if (v > 65535) v = 65535;
  }
  StorePair(high, v);
  if (gadget != base) Slider(base, v);
  // Both fields then show what the pair holds, also one that was emptied.
  Page_ShowNumber(base + 2, v);
  Page_ShowNumber(base + 1, MetresOf(v));
  Write(w, high);
  // Marks a second CV in the write record, so both bytes of the pair are written.
  w.second = 1;
  w.cv2 = high + 1;
  w.value2 = CV_Value(high + 1);
}

// ------------------------------------------------------------ slider rows

// CV178 of a sound decoder is shown on the servo page's second row.
int Row178() { return Family() == 1 && gui::IsGadget(21781) ? 2178 : 178; }

void AddSliderRow(int cv, int collectOrder) {
  // CV178 shows on row 2178 for a sound decoder when that row exists. Every other CV, and the
  // change case, uses its own row.
  Page_AddShowCase(cv, [cv](int) { Page_Show_SliderRow(cv == 178 ? Row178() : cv, 0, 0); });
  Binding_SetChangeCase(cv * 10, cv * 10 + 1, [cv](int gadget, int type, BindingWrite& w) {
    // The slider reads the slider row. Any other gadget in range first applies the spin step, then
    // reads the spin row, and both paths show the row again.
    if (gadget == cv * 10) {
      Page_Get_SliderRow(cv, 0, 0);
    } else {
      Page_SpinStep(gadget, type);
      Page_Get_SpinRow(cv, 0, 0);
    }
    Page_Show_SliderRow(cv, 0, 0);
    Write(w, cv);
  });
  Binding_AddCollectStep(collectOrder, [cv] {
    // Skipped for family 3.
    if (Decoder_Typ == 3) return;
    Page_CollectCVs({cv}, [cv] { Page_Get_SpinRow(cv == 178 ? Row178() : cv, 0, 0); });
  });
}

void RegisterSpeeds() {
  // Collect orders are kCollectCV2to6 + cv, so CV2 to CV6 are collected in number order.
  for (int cv : {2, 5, 6}) AddSliderField({cv, cv * 10, cv * 10 + 1, 255}, nullptr, kCollectCV2to6 + cv);
  AddSliderField({3, 30, 32, 255}, ShowDisplay3, kCollectCV2to6 + 3);
  AddSliderField({4, 40, 42, 255}, ShowDisplay4, kCollectCV2to6 + 4);
  AddSliderField({57, 570, 572, 255}, ShowDisplay57, kCollectRows);
  AddSliderField({111, 1110, 1111, 255}, nullptr, kCollectRows + 3);
  AddSliderField({66, 660, 661, 127}, nullptr, kCollectOutputs + 30);
  AddSliderField({95, 950, 951, 127}, nullptr, kCollectOutputs + 31);
  // CV121 and CV122 show at most 99 in both gadgets; for example, 150 shows 99.
  for (int cv : {121, 122}) {
    const SliderField r{cv, cv * 10, cv * 10 + 1, 99};
    Page_AddShowCase(cv, [r](int) {
      if (CV_Value(r.cv) <= 99) {
        ShowSliderField(r);
        return;
      }
      Slider(r.slider, 99);
      Page_ShowNumber(r.field, 99);
    });
    Binding_SetChangeCase(cv * 10, cv * 10 + 1, [r](int gadget, int, BindingWrite& w) {
      if (!ChangeSliderField(r, gadget)) w.write = 0;
      Write(w, r.cv);
    });
    Binding_AddCollectStep(kCollectRows + 10 + cv - 121, [r] {
      // The collect step stores the slider's position.
      if (Decoder_Typ != 3) Page_CollectCVs({r.cv}, [r] { CV_SetValue(r.cv, gui::GetGadgetState(r.slider)); });
    });
  }
  Page_AddShowCase(123, ShowCV123);
  // The range 1230..1233 covers both sliders and both digit fields of CV123.
  Binding_SetChangeCase(1230, 1233, [](int gadget, int, BindingWrite& w) {
    if (!ChangeCV123(gadget)) w.write = 0;
    Write(w, 123);
  });
  Binding_AddCollectStep(kCollectRows + 12, [] {
    if (Decoder_Typ != 3)
      Page_CollectCVs({123}, [] { CV_SetValue(123, 10 * gui::GetGadgetState(1230) + gui::GetGadgetState(1232)); });
  });
  for (int cv : {23, 24}) {
    Page_AddShowCase(cv, ShowAccel);
    Binding_SetChangeCase(cv * 10, cv * 10 + 3, [cv](int gadget, int, BindingWrite& w) {
      // An option that gets unticked writes nothing; only the option that gets ticked stores.
      if ((gadget == cv * 10 + 2 || gadget == cv * 10 + 3) && !Page_Ticked(gadget)) {
        w.write = 0;
        return;
      }
      if (!ChangeAccel(cv, gadget)) w.write = 0;
      Write(w, cv);
    });
    Binding_AddCollectStep(kCollectMotor + cv, [cv] {
      if (Decoder_Typ != 3)
        Page_CollectCVs({cv}, [cv] { StoreAccel(cv); });
    });
  }
}

// The fields of the speed table end at 252.
constexpr long kSpeedStepMax = 252;

void RegisterSpeedTable() {
  for (int n = 67; n <= 94; ++n) {
    // For family 2 the table gadgets are not filled. CV67 and CV68 show their long address in
    // gadget 20670 when it exists.
    Page_AddShowCase(n, [](int cv) {
      if (Family() == 2) {
        if (cv <= 68 && gui::IsGadget(20670)) gui::SetGadgetText(20670, to_string(CV_GetLongAddress(67, 68)));
        return;
      }
      gui::SetGadgetText(cv * 10, CV_Values[size_t(cv)]);
      Slider(cv * 10 + 1, CV_Value(cv));
    });
    // Slider and field are swapped against the speed rows: slider n*10+1 and field n*10.
    const SliderField r{n, n * 10 + 1, n * 10, kSpeedStepMax};
    Binding_SetChangeCase(n * 10, n * 10 + 1, [r](int gadget, int, BindingWrite& w) {
      if (!ChangeSliderField(r, gadget)) w.write = 0;
      Write(w, r.cv);
    });
  }
  // For families other than 2, each field is stored with the limit 252.
  Binding_AddCollectStep(kCollectSpeedTable, [] {
    if (Family() == 2) return;
    for (int n = 67; n <= 94; ++n)
      Page_CollectCVs({n}, [n] { Page_StoreField(n, n * 10, kSpeedStepMax); });
  });
}

void RegisterBraking() {
  Page_AddShowCase(27, ShowCV27);
  Binding_SetChangeCase(270, 273, [](int gadget, int, BindingWrite& w) {
    // The write starts off and is turned on only for the option that got ticked, which stores its
    // index: 272 stores 2.
    w.write = 0;
    if (!Page_Ticked(gadget)) return;
    CV_SetValue(27, gadget - 270);
    gui::SetGadgetText(11207, Lang(186) + " CV27=" + CV_Values[27]);
    w.write = 1;
    Write(w, 27);
  });
  Binding_AddCollectStep(kCollectBrake, [] {
    if (Decoder_Typ == 3) return;
    Page_CollectCVs({27}, [] {
      // Only 270..272 are asked, so 273 or no choice stores 3.
      const int k = Page_ChosenOption(270, 272);
      CV_SetValue(27, k < 0 ? 3 : k);
    });
  });

  Page_AddShowCase(140, ShowCV140);
  // Any change to 1400..1404 rebuilds CV140 from all five gadgets and updates the frame title.
  Binding_SetChangeCase(1400, 1404, [](int, int, BindingWrite& w) {
    GetCV140();
    gui::SetGadgetText(11840, Lang(507) + " CV140 = " + CV_Values[140]);
    Write(w, 140);
  });
  Page_AddShowCase(141, ShowCV141);
  Binding_SetChangeCase(1410, 1412, [](int gadget, int, BindingWrite& w) {
    if (!ChangeCV141(gadget)) w.write = 0;
    Write(w, 141);
  });
  for (int cv : {142, 143}) {
    Page_AddShowCase(cv, [](int n) { Page_ShowNumber(n * 10, CV_Value(n)); });
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int, int, BindingWrite& w) {
      if (!Page_StoreField(cv, cv * 10)) w.write = 0;
      Write(w, cv);
    });
  }
  // Collects CV140 from its options, CV141 from its slider, and CV142/143 from their fields.
  Binding_AddCollectStep(kCollectBrake + 2, [] {
    if (Decoder_Typ == 3) return;
    Page_CollectCVs({140}, GetCV140);
    Page_CollectCVs({141}, [] { CV_SetValue(141, gui::GetGadgetState(1410)); });
    for (int cv : {142, 143})
      Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, cv * 10); });
  });

  for (int high : {830, 832}) {
    // Either CV of a pair shows the pair, so each knows what its gadgets show.
    Page_AddShowCase(high, [](int cv) { ShowPair(cv); });
    Page_AddShowCase(high + 1, [](int cv) { ShowPair(cv - 1); });
    // The range high*10 .. high*10+2 covers slider, metres field and value field.
    Binding_SetChangeCase(high * 10, high * 10 + 2, [high](int gadget, int, BindingWrite& w) {
      ChangePair(high, gadget, w);
    });
    Binding_AddCollectStep(kCollectSound4 + 1, [high] {
      if (Decoder_Typ == 3) return;
      // Both CVs of the pair are collected together from the slider position.
      Page_CollectCVs({high, high + 1}, [high] { StorePair(high, gui::GetGadgetState(high * 10)); }, 1);
    });
  }
}

void RegisterTab2Rows() {
  for (int cv : {49, 50, 59}) {
    Page_AddShowCase(cv, [](int n) { Fahr_Show_CV49_50_59(n); });
    // The slider stores its position and the field goes through Page_StoreField.
    // Fahr_Show_CV49_50_59 then refreshes slider, field and display.
    Binding_SetChangeCase(cv * 10, cv * 10 + 1, [cv](int gadget, int, BindingWrite& w) {
      if (gadget == cv * 10)
        CV_SetValue(cv, gui::GetGadgetState(cv * 10));
      else if (!Page_StoreField(cv, cv * 10 + 1))
        w.write = 0;
      Fahr_Show_CV49_50_59(cv);
      Write(w, cv);
    });
  }
  for (int cv = 51; cv <= 55; ++cv) {
    // A value beyond a byte is shown as it is held; an edit of the row limits it.
    Page_AddShowCase(cv, [](int n) {
      gui::SetGadgetText(n * 10, CV_Values[size_t(n)]);
      Gui_CaretToEnd(n * 10);
    });
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int, int, BindingWrite& w) {
      if (!Page_StoreField(cv, cv * 10)) w.write = 0;
      Write(w, cv);
    });
  }
  Page_AddShowCase(134, [](int) { Fahr_Show_CV134(); });
  Binding_SetChangeCase(1340, 1345, [](int gadget, int, BindingWrite& w) {
    // An option that gets unticked writes nothing.
    if (gadget >= 1343 && !Page_Ticked(gadget)) {
      w.write = 0;
      return;
    }
    bool stored = true;
    if (gadget == 1340) {
      // The slider keeps the hundreds from the options: slider 25 with 1344 ticked stores 125.
      const int mode = Page_Ticked(1343) ? 0 : (Page_Ticked(1344) ? 1 : 2);
      CV_SetValue(134, gui::GetGadgetState(1340) + 100 * mode);
    } else {
      // For an option or any gadget other than the field, an empty field counts as 0 so the mode
      // change can store.
      if (gadget != 1341) Page_EmptyFieldAsZero(1341);
      stored = Fahr_Get_CV134();
    }
    if (stored)
      Fahr_Show_CV134();
    else
      w.write = 0;
    Write(w, 134);
  });
  Binding_AddCollectStep(kCollectRows2 + 1, [] {
    if (Decoder_Typ == 3) return;
    for (int cv : {49, 50, 59, 51, 52, 53, 54, 55}) {
      // CV49, CV50 and CV59 are read from field cv*10+1 (501 for CV50), and CV51..55 from cv*10
      // (530 for CV53).
      const int field = cv <= 50 || cv == 59 ? cv * 10 + 1 : cv * 10;
      Page_CollectCVs({cv}, [cv, field] { Page_StoreField(cv, field); });
    }
    Page_CollectCVs({134}, Fahr_Get_CV134);
  });
}

void RegisterFurtherRows() {
  AddSliderRow(58, kCollectRows + 1);
  AddSliderRow(113, kCollectRows + 4);
  AddSliderRow(349, kCollectRows + 61);
  AddSliderRow(178, kCollectEffects + 50);
  AddSliderRow(179, kCollectEffects + 51);

  Page_AddShowCase(151, [](int) { Page_Show_SliderRow(151, 1, 0); });
  Binding_SetChangeCase(1510, 1516, [](int gadget, int type, BindingWrite& w) {
    // Gadgets 1510 and 1515 read the slider row. Every other gadget up to 1516 steps and reads the
    // spin row.
    if (gadget == 1510 || gadget == 1515) {
      Page_Get_SliderRow(151, 1, 0);
    } else {
      Page_SpinStep(gadget, type);
      Page_Get_SpinRow(151, 1, 0);
    }
    Page_Show_SliderRow(151, 1, 0);
    Write(w, 151);
  });
  Binding_AddCollectStep(kCollectRows2 + 3, [] {
    if (Decoder_Typ != 3) Page_CollectCVs({151}, [] { Page_Get_SpinRow(151, 1, 0); });
  });

  Page_AddShowCase(193, [](int) {
    Slider(1930, CV_Value(193));
    gui::SetGadgetText(1931, CV_Values[193]);
  });
  Binding_SetChangeCase(1930, 1931, [](int gadget, int type, BindingWrite& w) {
    // The slider stores its position. The spin applies its step first, then stores its field, and
    // the slider follows.
    if (gadget == 1930) {
      CV_SetValue(193, gui::GetGadgetState(1930));
      gui::SetGadgetText(1931, CV_Values[193]);
    } else {
      Page_SpinStep(gadget, type);
      if (!Page_StoreField(193, 1931)) w.write = 0;
      Slider(1930, CV_Value(193));
    }
    Write(w, 193);
  });
  Binding_AddCollectStep(kCollectRows + 30, [] {
    if (Decoder_Typ != 3) Page_CollectCVs({193}, [] { CV_SetValue(193, gui::GetGadgetState(1930)); });
  });

  Page_AddShowCase(309, [](int) { Page_ShowCVChoice(3090, 309, int(CV_Value(309))); });
  Binding_SetChangeCase(3090, 3090, [](int, int, BindingWrite& w) {
    // A negative item, meaning no choice, leaves CV309 unchanged.
    const int item = gui::GetGadgetState(3090);
    if (item >= 0) CV_SetValue(309, item);
    Write(w, 309);
  });
  Binding_AddCollectStep(kCollectRows + 60, [] {
    if (Decoder_Typ == 3) return;
    Page_CollectCVs({309}, [] {
      const int item = gui::GetGadgetState(3090);
      if (item >= 0) CV_SetValue(309, item);
    });
  });

  Page_AddShowCase(135, ShowCV135);
  Binding_SetChangeCase(1350, 1351, [](int gadget, int, BindingWrite& w) {
    ChangeCV135(gadget);
    Write(w, 135);
  });
  Page_AddShowCase(136, [](int) { Page_ShowNumber(1361, Value136()); });
  // Display 1361 only shows. A change there writes nothing.
  Binding_SetChangeCase(1361, 1361, [](int, int, BindingWrite& w) { w.write = 0; });
  Binding_AddCollectStep(kCollectOutputs + 32, [] {
    if (Decoder_Typ == 3) return;
    // CV135 gets its field value, capped at 20, with bit 6 taken from 1361. CV136 takes 1361
    // modulo 256: 266 gives 10.
    Page_CollectCVs({135}, [] {
      Page_StoreField(135, 1351, kCV135Max);
      SetCV135Bit6();
    });
    Page_CollectCVs({136}, [] { CV_SetValue(136, Field_Number(1361) % 256); });
  });

  // Spin 100 shows CV10 for family 0; the other families use the options of page 0.
  Binding_SetChangeCase(100, 100, [](int gadget, int type, BindingWrite& w) {
    // The spin step is applied before the field is read into CV10.
    Page_SpinStep(gadget, type);
    Fahr_Get_CV10();
    Write(w, 10);
  });
}

}  // namespace

long Fahr_Nearest(double x) {
  // A converted field number may lie past a long: held at its ends.
  constexpr double kLimit = 9.2e18;
  // Within the limits, nearbyint rounds in the current rounding mode; by default halves go to
  // even, so 12.5 gives 12 and 13.5 gives 14.
  if (x >= kLimit) return std::numeric_limits<long>::max();
  if (x <= -kLimit) return std::numeric_limits<long>::min();
  return long(std::nearbyint(x));
}

std::string Fahr_TwoDecimals(double x) {
  char text[32];
  // Always two decimals: 2.5 gives "2.50".
  std::snprintf(text, sizeof text, "%.2f", x);
  return text;
}

void Fahr_Show_CV10() { Page_ShowNumber(100, CV_Value(10)); }
void Fahr_Get_CV10() { Page_StoreField(10, 100); }

// A value beyond a byte stands at the slider's end and in the field as it is held.
void Fahr_Show_CV49_50_59(int cv) {
  // Display cv*10+2 is refreshed last, through ShowDisplay.
  Slider(cv * 10, CV_Byte(CV_Value(cv)));
  gui::SetGadgetText(cv * 10 + 1, CV_Values[size_t(cv)]);
  Gui_CaretToEnd(cv * 10 + 1);
  ShowDisplay(cv);
}

void Fahr_Show_CV134() {
  const long v = CV_Value(134);
  // The hundreds pick the option: 0 ticks 1343, 1 ticks 1344 and 2 ticks 1345, while any other
  // hundreds fall back to 1343. The rest is capped at 63: 170 shows 63 and "6.30".
  const long mode = v / 100;
  Page_ChooseOption(1343, 1345, mode == 2 ? 2 : (mode == 1 ? 1 : 0));
  const long value = std::min(63L, v % 100);
  Slider(1340, value);
  Page_ShowNumber(1341, value);
  gui::SetGadgetText(1342, Fahr_TwoDecimals(value * 0.1));
}

// The value field holds 0..63 and the whole CV stays a byte.
bool Fahr_Get_CV134() {
  // The field value plus 100 times the mode passes through CV_Byte before it is stored; value 63
  // with mode 2 sums to 263.
  return Page_StoreFieldPart(134, 1341, 63, [](long value) {
    const long mode = Page_Ticked(1343) ? 0 : (Page_Ticked(1344) ? 1 : 2);
    return CV_Byte(value + 100 * mode);
  });
}

void Fahr_Update_SpeedTable() {
  // Refreshes all 28 fields and sliders from the CVs.
  for (int n = 67; n <= 94; ++n) {
    gui::SetGadgetText(n * 10, CV_Values[size_t(n)]);
    Slider(n * 10 + 1, CV_Value(n));
  }
}

void Fahr_Set_SpeedCurve(int curve) {
  // Only sets the CVs. Calling Fahr_Update_SpeedTable afterwards makes the gadgets show them.
  for (int n = 67; n <= 94; ++n) CV_SetValue(n, Fahr_SpeedCurve_Value(curve, n));
}

void Fahr_Show_CV178_179() {
  // Family 1 hides the frame, both texts and both rows of CV178 and CV179.
  const bool show = Decoder_Typ != 1;
  for (int g : {11978, 1789, 1799}) gui::HideGadget(g, !show);
  Page_Hide_SliderRow(178, 0, !show, 0);
  Page_Hide_SliderRow(179, 0, !show, 0);
}

void Fahr_Enable_OnlineGadgets(int show) {
  // Only show == 1 makes the CV136 frame, display and button visible.
  for (int g : {11867, 1361, 11177}) gui::HideGadget(g, show != 1);
}

void Fahr_Set_Family() {
  // Family 0 shows everything. Other families hide CV10 and row 113. Family 2 also hides the speed
  // table and containers 11464, 11465, 11468 and 11469, and family 3 hides those four plus 11466
  // and 11467. Dependent texts and rows are updated afterwards.
  const int f = Decoder_Typ;
  const bool hideCV10 = f != 0;
  for (int g : {100, 102}) gui::HideGadget(g, hideCV10);
  Page_Hide_SliderRow(113, 0, f != 0, 0);
  gui::HideGadget(11463, f == 2);
  for (int g : {11464, 11465, 11468, 11469}) gui::HideGadget(g, f == 2 || f == 3);
  for (int g : {11466, 11467}) gui::HideGadget(g, f == 3);
  Fahr_Set_CV9Texts();
  Fahr_Rebuild_Regulation();
  Fahr_Show_CV178_179();
}

void Fahr_RegisterCases() {
  // Registers every show and change case and collect step of the page.
  RegisterSpeeds();
  RegisterSpeedTable();
  RegisterBraking();
  RegisterTab2Rows();
  RegisterFurtherRows();
}
