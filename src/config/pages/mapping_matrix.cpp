// The mapping page's matrices and bit rows: CV33..46 with its layout switch
// CV61 and the CV152 greying, CV69..82 of function decoders, the consist bits
// CV21/CV22 with CV97, the analog bits CV13/CV14 and CV840/CV841, and the
// page's family variant.

#include <initializer_list>
#include <string>

#include "base/lang.h"
#include "frame/makers.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/pages/collect_order.h"
#include "config/pages/mapping.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "gui/gui.h"

namespace {

int Family() { return Decoder_Typ; }

int Bit(long v, int b) { return int((v >> b) & 1); }

// Modulo that stays in 0..7 for negative numbers too.
int Mod8(int n) { return ((n % 8) + 8) % 8; }

// Row shift of a matrix row: 0 for the first four rows, 3 for the next four, 6 after.
int RowShift(int row) { return row < 4 ? 0 : (row < 8 ? 3 : 6); }

// Rotation of CV33..46 by family: only function decoders rotate.
int Rotation(int cv) { return Family() == 2 ? RowShift(cv - 33) : 0; }

void Tick(int gadget, int on) {
  if (gui::IsGadget(gadget)) gui::SetGadgetState(gadget, on ? 1 : 0);
}

void Write(BindingWrite& w, int cv) {
  w.cv = cv;
  w.value = int(CV_Value(cv));
}

// The CV's text in a value field, caret at its end.
void ShowText(int field, int cv) {
  gui::SetGadgetText(field, CV_Values[size_t(cv)]);
  Gui_CaretToEnd(field);
}

// What the value field of a matrix or bit row stores, on an edit and on a
// read-back alike: above 255 the matrix rows CV33..46 and the bit rows hold 0,
// the second matrix 255.
constexpr long kDropped = 0;

bool Shifted() { return Family() != 2 && Page_Ticked(610); }

// The matrix frame repeats the layout chosen by the options.
void ShowMatrixTitle() {
  const int f = Family();
  const bool loco = f == 0 || f == 1;
  std::string title = Lang(786);
  if (loco && Page_Ticked(610)) title = "14 " + Lang(786);
  if (loco && Page_Ticked(611)) title = "8 " + Lang(786);
  if (f == 2) title = Lang(493);
  gui::SetGadgetText(11229, title);
}

// ------------------------------------------------------------ matrix CV33..46

void ChangeMatrixBox(int gadget, int, BindingWrite& w) {
  const int cv = gadget / 10;
  const int j = gadget % 10;
  CV_SetBit(cv, Mod8(j - Rotation(cv)), Page_Ticked(gadget));
  ShowText(cv * 10 + 8, cv);
  Write(w, cv);
}

void ChangeMatrixField(int gadget, int, BindingWrite& w) {
  const int cv = gadget / 10;
  if (!Page_StoreField(cv, gadget, 255, kDropped)) {
    w.write = 0;
    return;
  }
  Mapping_Refresh_Matrix(0);
  Write(w, cv);
}

void ChangeLayout(int gadget, int, BindingWrite& w) {
  if (!Page_Ticked(gadget)) {
    w.write = 0;
    return;
  }
  CV_SetValue(61, gadget == 611 ? 97 : 0);
  Mapping_Refresh_Matrix(0);
  Mapping_Set_Family();
  Write(w, 61);
}

void ShowCV152(int) {
  Tick(1526, CV_GetBit(152, 6));
  Tick(1527, CV_GetBit(152, 7));
  Mapping_Enable_Matrix();
}

void ChangeCV152Box(int gadget, int, BindingWrite& w) {
  CV_SetBit(152, gadget == 1526 ? 6 : 7, Page_Ticked(gadget));
  Page_SetCV(152, 0);
  Write(w, 152);
}

void RegisterMatrix() {
  for (int cv = 33; cv <= 46; ++cv) {
    Page_AddShowCase(cv, [](int) { Mapping_Refresh_Matrix(1); });
    Binding_SetChangeCase(cv * 10, cv * 10 + 7, ChangeMatrixBox);
    Binding_SetChangeCase(cv * 10 + 8, cv * 10 + 8, ChangeMatrixField);
  }
  Binding_AddCollectStep(kCollectCV33to46, [] {
    for (int cv = 33; cv <= 46; ++cv) Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, cv * 10 + 8, 255, kDropped); });
  });
  Page_AddShowCase(61, [](int) { Mapping_Refresh_Matrix(1); });
  Binding_SetChangeCase(610, 611, ChangeLayout);
  Binding_AddCollectStep(kCollectRows + 27, [] {
    if (Family() == 3) return;
    Page_CollectCVs({61}, [] { CV_SetValue(61, Page_Ticked(611) ? 97 : 0); });
  });
  Page_ComposeShowCase(152, ShowCV152);
  Binding_SetChangeCase(1526, 1527, ChangeCV152Box);
}

// ------------------------------------------------------------ second matrix CV69..82

int Shift69(int cv) { return RowShift(cv - 69); }

void ChangeMatrix69(int gadget, int, BindingWrite& w) {
  const int cv = (gadget - 20000) / 10;
  const int k = gadget % 10;
  if (k == 8) {
    if (!Page_StoreField(cv, gadget)) {
      w.write = 0;
      return;
    }
    Mapping_Refresh_Matrix69();
  } else {
    CV_SetBit(cv, Mod8(k - Shift69(cv)), Page_Ticked(gadget));
    ShowText(gadget - k + 8, cv);
  }
  Write(w, cv);
}

void RegisterMatrix69() {
  for (int cv = 67; cv <= 94; ++cv)
    Page_ComposeShowCase(cv, [](int) {
      if (Family() == 2) Mapping_Refresh_Matrix69();
    });
  Binding_SetChangeCase(20690, 20828, ChangeMatrix69);
  Binding_AddCollectStep(kCollectSpeedTable + 2, [] {
    if (Family() != 2) return;
    for (int cv = 69; cv <= 82; ++cv)
      Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, 20000 + cv * 10 + 8); });
  });
}

// ------------------------------------------------------------ bit rows and CV97

void ShowBitRow(int cv) {
  Page_Show_CVBits(cv);
  ShowText(cv * 10 + 9, cv);
}

void ChangeBitRow(int gadget, int, BindingWrite& w) {
  const int cv = gadget / 10;
  if (gadget % 10 == 9) {
    if (!Page_StoreField(cv, gadget, 255, kDropped)) {
      w.write = 0;
      return;
    }
    Page_Show_CVBits(cv);
  } else {
    CV_SetBit(cv, gadget % 10, Page_Ticked(gadget));
    ShowText(cv * 10 + 9, cv);
  }
  // Function decoders have no CV22 bits 6 and 7: an edit of the row clears them.
  if (cv == 22 && Family() == 2) {
    CV_SetBit(22, 6, 0);
    CV_SetBit(22, 7, 0);
    ShowBitRow(22);
  }
  Write(w, cv);
}

// A key beyond F28 (or an empty CV) chooses no entry; the CV keeps its value.
void ShowCV97(int) {
  Page_ShowCVEntry(970, 97, 28);
}

void ChangeCV97(int, int, BindingWrite& w) {
  const int entry = gui::GetGadgetState(970);
  if (entry < 0) {
    w.write = 0;
    return;
  }
  CV_SetValue(97, entry);
  Write(w, 97);
  const int cleared = Mapping_Check_CV97();
  if (cleared) {
    w.second = 1;
    w.cv2 = cleared;
    w.value2 = int(CV_Value(cleared));
  }
}

void RegisterBitRows() {
  struct Row {
    int cv, order;
  };
  static const Row kRows[] = {{13, kCollectMotor + 13}, {14, kCollectMotor + 14},
                              {21, kCollectMotor + 21}, {22, kCollectMotor + 22},
                              {840, kCollectRows + 25}, {841, kCollectRows + 26}};
  for (const Row& r : kRows) {
    const int cv = r.cv;
    Page_AddShowCase(cv, ShowBitRow);
    Binding_SetChangeCase(cv * 10, cv * 10 + 9, ChangeBitRow);
    Binding_AddCollectStep(r.order, [cv] {
      if (Family() == 3) return;
      Page_CollectCVs({cv}, [cv] { Page_StoreField(cv, cv * 10 + 9, 255, kDropped); });
    });
  }
  Page_AddShowCase(97, ShowCV97);
  Binding_SetChangeCase(970, 970, ChangeCV97);
  Binding_AddCollectStep(kCollectRows + 2, [] {
    if (Family() == 3) return;
    Page_CollectCVs({97}, [] {
      const int entry = gui::GetGadgetState(970);
      if (entry >= 0) CV_SetValue(97, entry);
    });
  });
}

}  // namespace

void Mapping_Refresh_Matrix(int fromCV61) {
  const int f = Family();
  if (fromCV61 == 1) Page_ChooseOption(610, 611, CV_Value(61) == 97 ? 1 : 0);
  // Function decoders start every row at output 0. The layout is only shown:
  // CV61 takes 0 or 97 when the user chooses an option.
  const int layout = f == 2 ? 97 : (Page_Ticked(611) ? 97 : 0);
  for (int cv = 33; cv <= 46; ++cv) {
    const int shift = RowShift(cv - 33);
    const int base = layout == 0 ? 827 - 30 * shift : 827;
    const int r = Rotation(cv);
    const long v = CV_Value(cv);
    for (int j = 0; j < 8; ++j) {
      const int g = cv * 10 + j;
      const int x = base - 30 * j;
      // Moved hidden, so the box never shows at its old place with its new state;
      // a box already in place is only set.
      const bool move = gui::GadgetX(g) != x || gui::IsGadgetHidden(g);
      if (move) {
        gui::HideGadget(g, true);
        gui::ResizeGadget(g, x, -1, -1, -1);
      }
      gui::SetGadgetState(g, Bit(v, Mod8(j - r)));
      if (move) gui::HideGadget(g, false);
    }
    ShowText(cv * 10 + 8, cv);
  }
  // Shown from CV61 after the family variant set the title: the title follows.
  ShowMatrixTitle();
  Mapping_Enable_Matrix();
}

// Every box of the matrix is set once, greyed or not: enabling all of them
// first and greying some again would change the greyed ones twice per show.
void Mapping_Enable_Matrix() {
  const bool shifted = Shifted();
  const bool b6 = CV_GetBit(152, 6) != 0, b7 = shifted && CV_GetBit(152, 7) != 0;
  for (int cv = 33; cv <= 46; ++cv) {
    for (int j = 0; j < 8; ++j) {
      bool grey = false;
      if (cv <= 36 || !shifted) grey = b6 && (j == 4 || j == 5);
      else if (cv <= 40) grey = (b6 && (j == 1 || j == 2)) || (b7 && j == 7);
      else grey = b7 && j == 4;
      gui::DisableGadget(cv * 10 + j, grey);
    }
  }
}

void Mapping_Refresh_Matrix69() {
  for (int cv = 69; cv <= 82; ++cv) {
    const long v = CV_Value(cv);
    for (int j = 0; j < 8; ++j) Tick(20000 + cv * 10 + Mod8(j + Shift69(cv)), Bit(v, j));
    ShowText(20000 + cv * 10 + 8, cv);
  }
}

int Mapping_Check_CV97() {
  const long v = CV_Value(97);
  int cv = 0, bit = 0;
  if (v >= 1 && v <= 8) {
    cv = 21, bit = int(v) - 1;
  } else if (v >= 9 && v <= 12) {
    cv = 22, bit = int(v) - 7;
  } else if (v != 0) {
    cv = 22, bit = 7;
  }
  if (cv == 0 || !CV_GetBit(cv, bit)) return 0;
  CV_SetBit(cv, bit, 0);
  Tick(cv * 10 + bit, 0);
  ShowText(cv * 10 + 9, cv);
  return cv;
}

void Mapping_Set_Family() {
  const int f = Family();
  const bool loco = f == 0 || f == 1;
  gui::HideGadget(11458, !loco);
  for (int g : {610, 611, 1526, 1527}) gui::HideGadget(g, !loco);
  if (f == 3) Page_ChooseOption(610, 611, 0);
  ShowMatrixTitle();
  gui::HideGadget(11459, f == 3);
  for (int g : {226, 970, 979}) gui::HideGadget(g, !loco);
  gui::HideGadget(11460, !loco);
  gui::HideGadget(11461, f != 2);
  gui::SetGadgetItemText(kMappingPanel, 1, f == 2 ? Lang(707) + " " + Lang(116) : "");
  gui::HideGadget(11462, f == 3);
  // Function decoders do not use CV22 bit 7: its box shows the stored bit only.
  gui::DisableGadget(227, f == 2);
}

void Mapping_RegisterMatrixCases() {
  RegisterMatrix();
  RegisterMatrix69();
  RegisterBitRows();
}
