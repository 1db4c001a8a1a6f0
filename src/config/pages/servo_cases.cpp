// The servo page's share of the binding: how its CVs are shown, changed and
// read back. CV161's options and the CV178 row are shown by the cases of the
// general configuration and driving pages; the second-bank servo CVs are shown
// and collected by the engine itself.

#include "base/lang.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/collect_order.h"
#include "config/pages/page_rows.h"
#include "config/pages/servo.h"
#include "gui/gui.h"

namespace {

constexpr int kBank2Offset = 50000;

// Read-back places within the effects group: the servo rows just before CV178
// (+50), the function, choice and mode CVs between CV179 (+51) and CV161 (+60).
constexpr int kCollectServoRows = kCollectEffects + 49;
constexpr int kCollectFunctions = kCollectEffects + 52;
constexpr int kCollectCV185 = kCollectEffects + 53;
constexpr int kCollectModes = kCollectEffects + 54;

int Base(int cv, int bank2) { return cv * 10 + (bank2 ? kBank2Offset : 0); }

long Stored(int cv, int bank2) {
  return bank2 ? CV_Bank2_Values[size_t(cv - kBank2First)] : CV_Value(cv);
}

void Store(int cv, int bank2, long v) {
  if (bank2)
    CV_Bank2_Values[size_t(cv - kBank2First)] = int(v);
  else
    CV_SetValue(cv, v);
}

void Write(BindingWrite& w, int cv, int bank2) {
  w.cv = cv;
  w.bank = bank2;
  w.value = int(Stored(cv, bank2));
}

// ------------------------------------------------------------ servo value rows

// A track bar or its spin changed: a typed number above 255 becomes 255.
void ChangeServoRow(int cv, int bank2, int gadget, int type, BindingWrite& w) {
  const int g = Base(cv, bank2);
  if (gadget == g) {
    Store(cv, bank2, gui::GetGadgetState(g));
    Page_ShowNumber(g + 1, Stored(cv, bank2));
  } else {
    Page_SpinStep(gadget, type);
    if (bank2)
      Page_StoreBank2Field(cv, g + 1);
    else if (!Page_StoreField(cv, g + 1))
      w.write = 0;
    gui::SetGadgetState(g, int(Stored(cv, bank2)));
  }
  Write(w, cv, bank2);
}

void RegisterServoRows() {
  for (int bank2 = 0; bank2 <= 1; ++bank2) {
    const int first = bank2 ? 262 : 162;
    for (int cv = first; cv < first + 16; ++cv)
      Binding_SetChangeCase(Base(cv, bank2), Base(cv, bank2) + 1,
                            [cv, bank2](int gadget, int type, BindingWrite& w) {
                              ChangeServoRow(cv, bank2, gadget, type, w);
                            });
  }
  for (int cv = 162; cv <= 177; ++cv) {
    Page_AddShowCase(cv, [](int n) { Page_Show_SliderRow(n, 0, 0); });
  }
  Binding_AddCollectStep(kCollectServoRows, [] {
    if (Decoder_Typ == 3) return;
    for (int cv = 162; cv <= 177; ++cv)
      Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, cv * 10 + 1); });
  });
}

// ------------------------------------------------------------ function CVs

void RegisterFunctions() {
  for (int bank2 = 0; bank2 <= 1; ++bank2) {
    const int first = bank2 ? 281 : 181;
    for (int cv = first; cv < first + 4; ++cv) {
      const int h = Base(cv, bank2);
      Binding_SetChangeCase(h, h + 1, [cv, bank2, h](int gadget, int, BindingWrite& w) {
        if (gadget == h + 1) {
          Servo_Get_Function(cv, bank2);
        } else {
          if (bank2)
            Page_StoreBank2Field(cv, h);
          else if (!Page_StoreField(cv, h))
            w.write = 0;
          Servo_Show_Function(cv, bank2);
        }
        Write(w, cv, bank2);
      });
    }
  }
  for (int cv = 181; cv <= 184; ++cv) Page_AddShowCase(cv, [](int n) { Servo_Show_Function(n, 0); });
  Binding_AddCollectStep(kCollectFunctions, [] {
    if (Decoder_Typ == 3) return;
    for (int cv = 181; cv <= 184; ++cv)
      Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, cv * 10); });
  });
}

// ------------------------------------------------------------ CV185

// Option 1851 + i stands for these values; 1854 also shows every value it has no option for.
constexpr int kCV185Values[4] = {1, 2, 3, 0};

// A CV that holds no value chooses no option (1854 would claim the value 0).
void ShowCV185(int) {
  const long v = CV_Value(185);
  const int option = (v >= 1 && v <= 3) ? int(v) - 1 : 3;
  Page_ChooseOption(1851, 1854, CV_Values[185].empty() ? -1 : option);
}

// No option chosen: the CV keeps what it holds (an empty CV stays empty).
void GetCV185() {
  const int option = Page_ChosenOption(1851, 1854);
  if (option >= 0) CV_SetValue(185, kCV185Values[option]);
}

void RegisterCV185() {
  Page_AddShowCase(185, ShowCV185);
  Binding_SetChangeCase(1851, 1854, [](int, int, BindingWrite& w) {
    GetCV185();
    Write(w, 185, 0);
  });
  Binding_AddCollectStep(kCollectCV185, [] {
    if (Decoder_Typ != 3) Page_CollectCVs({185}, GetCV185);
  });
}

// ------------------------------------------------------------ mode CVs CV186..189

void RegisterModes() {
  for (int cv = 186; cv <= 189; ++cv) {
    Page_AddShowCase(cv, Servo_Show_ModeRow);
    Binding_SetChangeCase(cv * 10, cv * 10 + 8, [cv](int gadget, int, BindingWrite& w) {
      if (gadget == cv * 10 + 8) {
        if (!Page_StoreField(cv, gadget)) w.write = 0;
        Servo_Show_ModeRow(cv);
      } else {
        // An option or the box clicked on the row of an empty CV edits the row, as a click
        // on any other empty row does: it stores what it says, with no key (entry 0).
        if (gui::GetGadgetState(cv * 10) < 0) gui::SetGadgetState(cv * 10, 0);
        Page_Get_ModeRow(cv);
        Servo_Show_ModeRow(cv);
      }
      Write(w, cv, 0);
    });
  }
  Binding_AddCollectStep(kCollectModes, [] {
    if (Decoder_Typ == 3) return;
    for (int cv = 186; cv <= 189; ++cv)
      Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, cv * 10 + 8); });
  });
}

// ------------------------------------------------------------ CV178 (sound decoders)

void RegisterCV178() {
  Binding_SetChangeCase(21780, 21781, [](int gadget, int type, BindingWrite& w) {
    if (gadget == 21780) {
      Page_Get_SliderRow(2178, 0, 0);
    } else {
      Page_SpinStep(gadget, type);
      Page_Get_SpinRow(2178, 0, 0);
    }
    Page_Show_SliderRow(2178, 0, 0);
    Write(w, 178, 0);
  });
}

}  // namespace

void Servo_Show_Function(int cv, int bank2) {
  // A value beyond a byte is shown as 255 and kept as it is until the row is edited.
  const long v = CV_Byte(Stored(cv, bank2));
  const int h = Base(cv, bank2);
  if (!gui::IsGadget(h)) return;
  if (!bank2 && CV_Values[size_t(cv)].empty())
    gui::SetGadgetText(h, "");   // as every value field shows an empty CV
  else
    Page_ShowNumber(h, v);
  if (bank2)
    gui::SetGadgetState(h + 1, Servo_FunctionEntry(v));   // a second-bank CV always holds a number
  else
    Page_ShowCVChoice(h + 1, cv, Servo_FunctionEntry(v));
}

void Servo_Get_Function(int cv, int bank2) {
  const int h = Base(cv, bank2);
  const long v = Servo_FunctionValue(gui::GetGadgetState(h + 1));
  Store(cv, bank2, v);
  Page_ShowNumber(h, v);
}

void Servo_Show_ModeRow(int cv) {
  const long v = CV_Byte(CV_Value(cv));   // shown as the nearest byte, kept as it is
  const int g = cv * 10;
  if (!gui::IsGadget(g)) return;
  // A CV that holds no value shows an empty field and chooses no entry and no option.
  const bool empty = CV_Values[size_t(cv)].empty();
  if (empty)
    gui::SetGadgetText(g + 8, "");
  else
    Page_ShowNumber(g + 8, v);
  Page_ShowCVChoice(g, cv, int(v & 31) > 28 ? 28 : int(v & 31));
  Page_ChooseOption(g + 2, g + 5, empty ? -1 : int((v / 32) % 4));
  gui::SetGadgetState(g + 6, int((v >> 7) & 1));
}

void Servo_Set_Family() {
  if (!gui::IsGadget(kServoPanel)) return;
  const bool sound = Decoder_Typ == 1;
  gui::HideGadget(kServoCV178Frame, !sound);
  Page_Hide_SliderRow(2178, 0, !sound, 0);
  gui::HideGadget(kServoTab2Container, !sound);
  gui::SetGadgetItemText(kServoPanel, 1, sound ? Lang(62) + " 2" : "");
}

void Servo_RegisterCases() {
  RegisterServoRows();
  RegisterFunctions();
  RegisterCV185();
  RegisterModes();
  RegisterCV178();
}
