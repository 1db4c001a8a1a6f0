// The sound page's share of the binding: how the CVs of its first three tabs
// are shown, changed and read back. The boxes of CV133, 154, 158, 393 and 394
// belong to CVs that other pages show too: their cases treat every existing
// box of the CV together, so this page only adds its gadgets.

#include <string>

#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/collect_order.h"
#include "config/pages/page_rows.h"
#include "config/pages/sound.h"
#include "gui/gui.h"

namespace {

void Write(BindingWrite& w, int cv) {
  w.cv = cv;
  w.value = CV_Value(cv);
}

bool Sound() { return Decoder_Typ != 3; }

// A collect step of the given CVs at a place of the fixed order (nothing for family 3).
void Collect(int order, std::initializer_list<int> cvs, void (*get)(int)) {
  std::vector<int> list(cvs);
  Binding_AddCollectStep(order, [list, get] {
    if (!Sound()) return;
    for (int cv : list) Page_CollectCVs({cv}, [cv, get] { get(cv); });
  });
}

// ------------------------------------------------------------ value rows

// A value beyond the row's limit shows as the limit and is kept until the user
// edits the row.
void ShowValue(int cv) {
  const long limit = Sound_ValueLimit(cv);
  if (CV_TextValue(CV_Values[size_t(cv)]) > limit) {
    Page_ShowNumber(cv * 10, limit);
    return;
  }
  Page_Show_FieldMax(cv, limit);
}

void GetValue(int cv) { Page_Get_FieldMax(cv, Sound_ValueLimit(cv)); }

void ChangeValue(int cv, int gadget, int type, BindingWrite& w) {
  Page_SpinStep(gadget, type);
  if (!Page_StoreField(cv, cv * 10, Sound_ValueLimit(cv))) w.write = 0;
  Write(w, cv);
}

const int kValueRows[] = {273, 278, 279, 281, 282, 284, 285, 287, 288, 344, 314, 395, 375, 398,
                          340, 829, 267, 269, 270, 271, 272, 274, 354, 828, 280, 366, 367, 368,
                          369, 370, 371, 834, 289, 290, 291, 292, 293, 294, 295, 357, 358, 362,
                          350, 359, 360, 361, 363, 296, 297, 298, 299, 372, 373, 389, 390, 391,
                          387, 388, 364, 365};

void RegisterValueRows() {
  for (int cv : kValueRows) {
    Page_AddShowCase(cv, ShowValue);
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int gadget, int type, BindingWrite& w) {
      ChangeValue(cv, gadget, type, w);
    });
  }
  Collect(kCollectRows + 23, {834}, GetValue);
  Collect(kCollectRows2 + 5, {267, 269, 270, 271, 272, 274}, GetValue);
  Collect(kCollectSound1,
          {278, 279, 280, 281, 282, 284, 285, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297,
           298, 299, 314, 344},
          GetValue);
  Collect(kCollectSound2,
          {350, 354, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372,
           373, 340, 375, 387, 388, 389, 390, 391, 395, 398},
          GetValue);
  // CV340 a second time, after the volume rows: the later read wins.
  Collect(kCollectSound3 + 20, {340}, GetValue);
  Collect(kCollectSound4, {828, 829}, GetValue);
}

// ------------------------------------------------------------ CV268: bits 0..5 in the spin

void ShowCV268(int) {
  const long v = CV_Value(268);
  if (!gui::IsGadget(2680)) return;
  if (CV_Values[268].empty())
    gui::SetGadgetText(2680, "");
  else
    Page_ShowNumber(2680, v & 63);
  // Not Page_Show_CVBits: gadget 2680 is the spin, not the box of bit 0.
  gui::SetGadgetState(2686, int((v >> 6) & 1));
  gui::SetGadgetState(2687, int((v >> 7) & 1));
}

// The spin holds bits 0..5, the boxes bits 6 and 7. An empty spin over a CV
// that holds no value leaves it empty, as the other value rows do.
bool StoreCV268() {
  return Page_StoreFieldPart(268, 2680, 63, [](long v) {
    return v | (Page_Ticked(2686) << 6) | (Page_Ticked(2687) << 7);
  });
}

void GetCV268(int) { StoreCV268(); }

void RegisterCV268() {
  Page_AddShowCase(268, ShowCV268);
  Binding_SetChangeCase(2680, 2687, [](int gadget, int type, BindingWrite& w) {
    if (gadget == 2680)
      Page_SpinStep(gadget, type);
    else
      Page_EmptyFieldAsZero(2680);
    if (!StoreCV268()) w.write = 0;
    Write(w, 268);
  });
  Collect(kCollectRows2 + 5, {268}, GetCV268);
}

// ------------------------------------------------------------ volume rows

void ChangeVolume(int cv, int gadget, int type, BindingWrite& w) {
  const int g = cv * 10;
  if (gadget == g) {
    CV_SetValue(cv, gui::GetGadgetState(g));
    Page_ShowNumber(g + 1, CV_Value(cv));
  } else {
    Page_SpinStep(gadget, type);
    if (!Page_StoreField(cv, g + 1)) w.write = 0;
    gui::SetGadgetState(g, int(CV_Value(cv)));
  }
  Write(w, cv);
}

void GetVolume(int cv) { Page_StoreField(cv, cv * 10 + 1); }

void RegisterVolumes() {
  for (int cv : {266, 275, 276, 277, 283, 286, 376, 381, 382, 383, 384, 385}) {
    Page_AddShowCase(cv, [](int n) { Page_Show_SliderRow(n, 0, 0); });
    Binding_SetChangeCase(cv * 10, cv * 10 + 1, [cv](int gadget, int type, BindingWrite& w) {
      ChangeVolume(cv, gadget, type, w);
    });
  }
  Collect(kCollectSound3, {266, 275, 276, 277, 283, 286, 376, 381, 382, 383, 384, 385}, GetVolume);
}

// ------------------------------------------------------------ CV386: 0..7 and bit 3

void ShowCV386(int) {
  long v = CV_Value(386);
  if (!gui::IsGadget(3860)) return;
  if (v <= 7) {
    gui::SetGadgetState(3863, 0);
  } else if (v & 8) {
    gui::SetGadgetState(3863, 1);
    v &= 7;
  }
  gui::SetGadgetState(3860, int(v > 7 ? 7 : v));
  Page_ShowNumber(3861, v);
}

// The spin holds the value, box 3863 adds bit 3.
bool StoreCV386() {
  return Page_StoreFieldPart(386, 3861, 255, [](long v) { return Page_Ticked(3863) ? v | 8 : v; });
}

void GetCV386(int) { StoreCV386(); }

void RegisterCV386() {
  Page_AddShowCase(386, ShowCV386);
  Binding_SetChangeCase(3860, 3863, [](int gadget, int type, BindingWrite& w) {
    if (gadget == 3860)
      Page_ShowNumber(3861, gui::GetGadgetState(3860));
    else if (gadget == 3861)
      Page_SpinStep(gadget, type);
    else
      Page_EmptyFieldAsZero(3861);
    // The row then shows what it shows of the stored value after any refresh
    // (bit 3 in the box, bits 0..2 in slider and spin).
    if (StoreCV386())
      ShowCV386(386);
    else
      w.write = 0;
    Write(w, 386);
  });
  Collect(kCollectSound3 + 1, {386}, GetCV386);
}

// ------------------------------------------------------------ key combos

void ShowF0Key(int cv) {
  if (gui::IsGadget(cv * 10)) Page_ShowCVChoice(cv * 10, cv, Sound_F0KeyItem(CV_Value(cv)));
}

void GetF0Key(int cv) {
  const int item = gui::GetGadgetState(cv * 10);
  if (item >= 0) CV_SetValue(cv, Sound_F0KeyValue(item));
}

void RegisterKeyCombos() {
  for (int cv : {339, 345, 347, 356, 374, 380}) {
    Page_AddShowCase(cv, Sound_ShowKey);
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int, int, BindingWrite& w) {
      Sound_GetKey(cv);
      Write(w, cv);
    });
  }
  for (int cv : {396, 397}) {
    Page_AddShowCase(cv, ShowF0Key);
    Binding_SetChangeCase(cv * 10, cv * 10, [cv](int, int, BindingWrite& w) {
      GetF0Key(cv);
      Write(w, cv);
    });
  }
  Collect(kCollectSound3 + 21, {339, 345, 347, 356, 374, 380}, Sound_GetKey);
  Collect(kCollectSound3 + 22, {396, 397}, GetF0Key);
}

// ------------------------------------------------------------ CV313: key + 100

void ShowCV313(int) {
  if (!gui::IsGadget(3130)) return;
  const long v = CV_Value(313);
  const int over = v >= 101;
  gui::SetGadgetState(3138, over);
  Page_ShowCVChoice(3130, 313, Page_EntryOf(over ? v - 100 : v, 28));
}

// A combo that shows no item keeps the key part the CV has.
void GetCV313(int) {
  const long now = CV_Value(313);
  const int item = gui::GetGadgetState(3130);
  const long key = item >= 0 ? item : (now >= 101 ? now - 100 : now);
  CV_SetValue(313, CV_Byte(key + (Page_Ticked(3138) ? 100 : 0)));
}

void RegisterCV313() {
  Page_AddShowCase(313, ShowCV313);
  Binding_SetChangeCase(3130, 3138, [](int, int, BindingWrite& w) {
    GetCV313(313);
    Write(w, 313);
  });
  Collect(kCollectSound6 + 3, {313}, GetCV313);
}

// ------------------------------------------------------------ CV346: options and bit 2

void ShowCV346(int) {
  if (!gui::IsGadget(3460)) return;
  const long v = CV_Value(346);
  const int mode = int(v & 3);
  for (int k = 0; k < 3; ++k) gui::SetGadgetState(3460 + k, k == mode ? 1 : 0);
  gui::SetGadgetState(3463, int((v >> 2) & 1));
}

// Bits 3..7 have no gadget and are kept; no chosen option keeps bits 0..1.
void GetCV346(int) {
  long v = CV_Value(346);
  const int option = Page_ChosenOption(3460, 3462);
  if (option >= 0) v = (v & ~3L) | option;
  v = Page_Ticked(3463) ? (v | 4) : (v & ~4L);
  CV_SetValue(346, v);
}

void RegisterCV346() {
  Page_AddShowCase(346, ShowCV346);
  Binding_SetChangeCase(3460, 3463, [](int, int, BindingWrite& w) {
    GetCV346(346);
    Write(w, 346);
  });
  Collect(kCollectOutputs + 40, {346}, GetCV346);
}

// ------------------------------------------------------------ CV835, bit boxes of CV348 and CV836

void ShowCV835(int) {
  if (gui::IsGadget(8350)) Page_ShowCVEntry(8350, 835, 32);
}

void GetCV835(int) {
  const int item = gui::GetGadgetState(8350);
  if (item >= 0) CV_SetValue(835, item);
}

void GetBits(int cv) { Page_Get_CVBits(cv); }

void RegisterOthers() {
  Page_AddShowCase(835, ShowCV835);
  Binding_SetChangeCase(8350, 8350, [](int, int, BindingWrite& w) {
    GetCV835(835);
    Write(w, 835);
  });
  Collect(kCollectSound4 + 2, {835}, GetCV835);

  for (int cv : {348, 836}) {
    Page_AddShowCase(cv, [](int n) { Page_Show_CVBits(n); });
    Binding_SetChangeCase(cv * 10, cv * 10 + 7, [cv](int, int, BindingWrite& w) {
      GetBits(cv);
      Write(w, cv);
    });
  }
  Collect(kCollectOutputs + 41, {348}, GetBits);
  Collect(kCollectSound4 + 3, {836}, GetBits);
}

}  // namespace

long Sound_F0KeyValue(int item) {
  if (item == 1) return 29;
  if (item >= 2 && item <= 29) return item - 1;
  return 0;
}

int Sound_F0KeyItem(long value) {
  if (value == 0) return 0;
  if (value == 29) return 1;
  if (value >= 1 && value <= 28) return int(value) + 1;
  return -1;
}

void Sound_ShowKey(int cv) {
  if (gui::IsGadget(cv * 10)) Page_ShowCVEntry(cv * 10, cv, 28);
}

void Sound_GetKey(int cv) {
  const int item = gui::GetGadgetState(cv * 10);
  if (item >= 0) CV_SetValue(cv, item);
}

long Sound_ValueLimit(int cv) { return (cv == 340 || cv == 375) ? 20 : 255; }

void Sound_RegisterCases() {
  RegisterValueRows();
  RegisterCV268();
  RegisterVolumes();
  RegisterCV386();
  RegisterKeyCombos();
  RegisterCV313();
  RegisterCV346();
  RegisterOthers();
}
