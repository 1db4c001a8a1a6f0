/*
 * Builds the test page's gadgets and registers its binding cases in the same way as the real
 * pages. A show case puts the CV into its gadgets. A change case calls the page's get helper for
 * the gadget that fired and fills BindingWrite with the CV and its value read back from the CV
 * set. A collect step runs the same get helper. TestPage_Build clears earlier cases first, and
 * TestPage_Close clears them before it closes the window.
 */
#include "support/test_page.h"

#include <string>

#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"

namespace {

void SliderRow(int cv, int y) {
  // Gadget numbers come from the CV: CV2 gives track bar 20, spin 21 and caption 22, and CV300
  // gives 3000, 3001 and 3002.
  gui::TrackBarGadget(cv * 10, 10, y, 200, 20, 0, 255);
  gui::SpinGadget(cv * 10 + 1, 220, y, 60, 20, 0, 255, gui::SpinNumeric);
  gui::TextGadget(cv * 10 + 2, 290, y, 120, 20, CV_Label(cv));
  Binding_SetShowCase(cv, 0, [](int n) { Page_Show_SliderRow(n, 0, 0); });
  // The track bar and the spin both fire this case; the gadget number picks the get helper, and
  // the row is shown again after either one.
  Binding_SetChangeCase(cv * 10, cv * 10 + 1, [cv](int gadget, int, BindingWrite& w) {
    if (gadget == cv * 10)
      Page_Get_SliderRow(cv, 0, 0);
    else
      Page_Get_SpinRow(cv, 0, 0);
    Page_Show_SliderRow(cv, 0, 0);
    w.cv = cv;
    // The reported value is read from the CV set after the get, not from the gadget.
    w.value = int(CV_Value(cv));
  });
  Binding_AddCollectStep(cv, [cv] { Page_Get_SliderRow(cv, 0, 0); });
}

void ShowBits29(int) {
  for (int b = 0; b < 6; ++b) gui::SetGadgetState(290 + b, CV_GetBit(29, b));
}

}  // namespace

void TestPage_Build(int bulkRows) {
  Binding_ClearCases();
  gui::OpenWindow(kTestPageWindow, 0, 0, 800, 600, "test page", gui::WindowSystemMenu);

  SliderRow(2, 10);

  gui::StringGadget(30, 10, 40, 80, 20, "", gui::StringNumeric);
  Binding_SetShowCase(3, 0, [](int) { Page_Show_FieldMax(3, 255); });
  Binding_SetChangeCase(30, 30, [](int, int, BindingWrite& w) {
    Page_Get_FieldMax(3, 255);
    w.cv = 3;
    w.value = int(CV_Value(3));
  });
  Binding_AddCollectStep(3, [] { Page_Get_FieldMax(3, 255); });

  gui::ComboBoxGadget(50, 10, 70, 80, 20);
  for (int i = 0; i < 10; ++i) gui::AddGadgetItem(50, -1, std::to_string(i));
  Binding_SetShowCase(5, 0, [](int) { gui::SetGadgetState(50, int(CV_Value(5))); });
  Binding_SetChangeCase(50, 50, [](int, int, BindingWrite& w) {
    const int item = gui::GetGadgetState(50);
    // A negative combo state leaves CV5 unchanged, yet the case still reports CV5 with its current
    // value.
    if (item >= 0) CV_SetValue(5, item);
    w.cv = 5;
    w.value = int(CV_Value(5));
  });

  for (int b = 0; b < 6; ++b) gui::CheckBoxGadget(290 + b, 10 + 40 * b, 100, 35, 20, std::to_string(b));
  Binding_SetShowCase(29, 0, ShowBits29);
  // The range 290..297 also takes in 296 and 297, which no check box uses.
  Binding_SetChangeCase(290, 297, [](int, int, BindingWrite& w) {
    Page_Get_CVBits(29);
    w.cv = 29;
    w.value = int(CV_Value(29));
  });
  Binding_AddCollectStep(29, [] { Page_Get_CVBits(29); });

  // CV262 has a change case only: no show case or collect step is registered for it.
  gui::TrackBarGadget(52620, 10, 130, 200, 20, 0, 255);
  gui::StringGadget(52621, 220, 130, 60, 20, "", gui::StringNumeric);
  Binding_SetChangeCase(52620, 52621, [](int gadget, int, BindingWrite& w) {
    // The field's text goes through CV_TextValue, while the track bar's state is used as it is.
    long v = gadget == 52620 ? gui::GetGadgetState(52620)
                             : CV_TextValue(gui::GetGadgetText(52621));
    // The value is stored at offset 262 - kBank2First of CV_Bank2_Values, and the write reports
    // bank 1.
    CV_Bank2_Values[262 - kBank2First] = int(v);
    Page_SetCV(262, 1);
    w.cv = 262, w.value = int(v), w.bank = 1;
  });

  // Bulk rows start at CV300 and at y 160, 22 pixels apart.
  for (int i = 0; i < bulkRows; ++i) SliderRow(300 + i, 160 + 22 * i);
}

void TestPage_Close() {
  Binding_ClearCases();
  gui::CloseWindow(kTestPageWindow);
}
