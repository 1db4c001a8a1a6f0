// Motor drive frequency (CV9, two modes) and motor regulation (CV56, CV145..150),
// whose gadgets differ by family and are rebuilt when the family changes.

#include <string>

#include "base/field_number.h"
#include "base/lang.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/collect_order.h"
#include "config/pages/fahr.h"
#include "config/pages/page_rows.h"
#include "gui/gui.h"

namespace {

using std::string;

struct RegulationRect {
  int x = 0, y = 0, width = 0, height1 = 0, height2 = 0, gap = 0;
  int reg = -1;   // the CV register of the tab the section sits on
  int family = -1;  // the family the gadgets were made for
};
RegulationRect g_rect;

int Family() { return Decoder_Typ; }

void Both(int slider, long v) {
  gui::SetGadgetState(slider, int(v));
  Page_ShowNumber(slider + 1, v);
}

long Digit(long v) { return v > 9 ? 9 : v; }

// ------------------------------------------------------------ regulation builders

void Family0Rows(int x, int y2) {
  Page_EndOptionGroup();
  Gui_OptionGadget(1450, x + 10, y2 + 18, 130, 15, Lang(248), CV_Label(145) + " =0");
  Gui_OptionGadget(1451, x + 10, y2 + 36, 130, 15, Lang(249), CV_Label(145) + " =1");
  gui::TextGadget(1459, x + 145, y2 + 18, 1, 1, "");
  Gui_OptionGadget(1495, x + 145, y2 + 18, 135, 15, Lang(255), Lang(255) + " - CV149=0");
  Gui_OptionGadget(1496, x + 145, y2 + 36, 135, 15, Lang(256), Lang(256) + " - CV149=1");
  Gui_OptionGadget(1497, x + 145, y2 + 54, 135, 15, Lang(311), Lang(311) + " - CV149>1");
  Fahr_Create_LabelSliderSpin(149, x + 10, y2 + 85, 244, Lang(244) + " - CV149>1", 0, 2, 255);
  Fahr_Create_LabelSliderSpin(148, x + 10, y2 + 115, 252, CV_Label(148), 0, 0, 255);
  Fahr_Create_LabelSliderSpin(147, x + 10, y2 + 145, 251, CV_Label(147), 0, 0, 255);
  Fahr_Create_LabelSliderSpin(150, x + 10, y2 + 175, 253, CV_Label(150), 0, 0, 255);
}

void Family1Rows(int x, int y2) {
  Fahr_Create_LabelSliderSpin(149, x + 10, y2 + 25, 1027, "CV149", 0, 0, 255);
  Fahr_Create_LabelSliderSpin(147, x + 10, y2 + 60, 1025, "CV147", 0, 0, 255);
  Fahr_Create_LabelSliderSpin(148, x + 10, y2 + 95, 1026, "CV148", 0, 0, 255);
}

// The CV56 digit rows: caption, slider (ticks) and spin of the tens and the units.
void DigitRows(int x, int y, int lo, const string& tens, const string& units, const string& range) {
  const string tip = CV_Label(56) + "\n";
  gui::TextGadget(568, x, y, 270, 15, tens);
  Gui_TrackBarGadget(560, x, y + 17, 200, 15, lo, 9, tip + Lang(413) + range, gui::TrackBarTicks);
  Gui_SpinGadgetNumeric(561, x + 205, y + 13, 42, 22, lo, 9, tip + Lang(413) + range);
  gui::TextGadget(569, x, y + 40, 270, 15, units);
  Gui_TrackBarGadget(562, x, y + 57, 200, 15, lo, 9, tip + Lang(414) + range, gui::TrackBarTicks);
  Gui_SpinGadgetNumeric(563, x + 205, y + 53, 42, 22, lo, 9, tip + Lang(414) + range);
}

// The states the section's gadgets start with. A refresh that keeps the gadgets
// puts them back first, so it shows what freshly made gadgets show: the show
// leaves some of them alone (a CV145 of neither 0 nor 1 keeps the option of
// 0; a CV149 below 2 keeps its hidden row empty, and choosing the row then gives 2).
void ShowAsMade(int family) {
  if (family > 1) return;
  gui::SetGadgetState(560, 5);
  gui::SetGadgetState(562, 5);
  if (family != 0) return;
  Page_ChooseOption(1450, 1451, 0);
  Page_ChooseOption(1495, 1497, 0);
  gui::SetGadgetState(1490, int(gui::GetGadgetAttribute(1490, gui::AttrMinimum)));
  gui::SetGadgetText(1491, "");
}

// ------------------------------------------------------------ CV56 digits

long Default56() { return CV_DefaultValue(56); }

void ShowDigits56(long v) {
  Both(560, v / 10);
  Both(562, v % 10);
}

void GetDigits(int fromSliders, long* tens, long* units) {
  if (fromSliders) {
    *tens = gui::GetGadgetState(560);
    *units = gui::GetGadgetState(562);
  } else {
    *tens = Page_FieldHeld(561, 9);
    *units = Page_FieldHeld(563, 9);
  }
}

// The rows of the regulation section that hold one CV each.
const int kRowCVs[5] = {146, 147, 148, 149, 150};

void GetRowValue(int cv, int fromSliders) {
  if (!gui::IsGadget(cv * 10)) return;
  if (fromSliders)
    CV_SetValue(cv, gui::GetGadgetState(cv * 10));
  else
    Fahr_Get_SpinValue(cv);
}

// ------------------------------------------------------------ registration

void ChangeCV9(int gadget, int type, BindingWrite& w) {
  if ((gadget == 90 || gadget == 91) && !Page_Ticked(gadget)) {
    w.write = 0;
    return;
  }
  Page_SpinStep(gadget, type);
  Fahr_Get_CV9(gadget == 92 || gadget == 94 || gadget == 96);
  Fahr_Show_CV9();
  w.cv = 9;
  w.value = CV_Value(9);
}

void ChangeRegulation(int gadget, int type, BindingWrite& w) {
  if (Family() > 1) {
    w.write = 0;
    return;
  }
  const int kind = gui::GadgetKind(gadget);
  if (kind == gui::KindOption && !Page_Ticked(gadget)) {
    w.write = 0;
    return;
  }
  Page_SpinStep(gadget, type);
  Fahr_Get_Regulation(kind == gui::KindTrackBar ? 1 : 0);
  Fahr_Show_Regulation();
  w.cv = gadget / 10;
  w.value = CV_Value(w.cv);
}

}  // namespace

// ------------------------------------------------------------ CV9

void Fahr_Create_CV9(int x, int y) {
  const string tip9 = CV_Label(9) + "\n";
  const bool vs = Family() == 1;
  const string t90 = Lang(vs ? 1194 : 236), t91 = Lang(vs ? 1195 : 237);
  Page_EndOptionGroup();
  Gui_OptionGadget(90, x, y, 130, 15, t90, tip9 + t90 + " : 0 - 99");
  Gui_OptionGadget(91, x + 135, y, 130, 15, t91, tip9 + t91 + " : 176 - 255\n" + Lang(560));
  gui::TextGadget(11620, x, y + 25, 70, 15, Lang(238));
  Gui_TrackBarGadget(94, x + 70, y + 25, 140, 15, 0, 9, "CV9 - " + Lang(239), gui::TrackBarTicks);
  Gui_SpinGadgetNumeric(95, x + 215, y + 21, 42, 22, 0, 9, "CV9 - " + Lang(239));
  gui::TextGadget(11619, x, y + 50, 70, 15, Lang(240));
  Gui_TrackBarGadget(92, x + 70, y + 50, 140, 15, 0, 9, "CV9 - " + Lang(241), gui::TrackBarTicks);
  Gui_SpinGadgetNumeric(93, x + 215, y + 46, 42, 22, 0, 9, "CV9 - " + Lang(241));
  const string tipHigh = "CV9 - 255=30Hz, 208=80Hz, 192=120Hz";
  gui::TextGadget(11618, x, y + 75, 70, 15, Lang(237));
  Gui_TrackBarGadget(96, x + 70, y + 75, 140, 15, 176, 255, tipHigh, 0);
  Gui_SpinGadgetNumeric(97, x + 215, y + 71, 42, 22, 176, 255, tipHigh);
  Both(96, 176);
  Fahr_Show_CV9();
}

void Fahr_Show_CV9() {
  long v = CV_Value(9);
  const bool low = v < 100;
  Page_ChooseOption(90, 91, low ? 0 : 1);
  if (Family() == 1) {
    v %= 100;
    Both(92, v % 10);
    Both(94, v / 10);
    for (int g : {96, 97, 11618}) gui::HideGadget(g, true);
    for (int g : {92, 93, 94, 95, 11619, 11620}) gui::HideGadget(g, false);
    return;
  }
  if (low) {
    Both(92, v % 10);
    Both(94, v / 10);
  } else {
    Both(96, v < 176 ? 176 : v);
  }
  for (int g : {92, 93, 94, 95, 11619, 11620}) gui::HideGadget(g, !low);
  for (int g : {96, 97, 11618}) gui::HideGadget(g, low);
}

void Fahr_Get_CV9(int fromSliders) {
  const long units = Digit(gui::GetGadgetState(92));
  const long tens = Digit(gui::GetGadgetState(94));
  const bool low = Page_Ticked(90);
  if (!fromSliders && (Family() == 1 || low))
    Page_StoreDigits(9, 93, 95, Family() == 1 && !low ? 100 : 0);
  else if (Family() == 1)
    CV_SetValue(9, units + 10 * tens + (low ? 0 : 100));
  else if (low)
    CV_SetValue(9, units + 10 * tens);
  else if (fromSliders)
    CV_SetValue(9, gui::GetGadgetState(96));
  else
    Page_StoreField(9, 97);
}

void Fahr_Set_CV9Texts() {
  const bool vs = Family() == 1;
  gui::SetGadgetText(90, Lang(vs ? 1194 : 236));
  gui::SetGadgetText(91, Lang(vs ? 1195 : 237));
}

// ------------------------------------------------------------ regulation section

void Fahr_Create_Regulation(int x, int y, int width, int height1, int height2, int gap) {
  const int f = Family();
  g_rect = RegulationRect{x, y, width, height1, height2, gap, Z_Reg_Current, f};
  gui::FrameGadget(11227, x, y, width, height1, Lang(242));
  if (f == 0) Fahr_Create_CV56_Family0(x + 10, y + 20);
  if (f == 1) Fahr_Create_CV56_Family1(x + 10, y + 20);
  if (f > 1) return;
  const int y2 = y + height1 + gap;
  gui::FrameGadget(11228, x, y2, width, height2, Lang(f == 0 ? 247 : 1024));
  if (f == 0)
    Family0Rows(x, y2);
  else
    Family1Rows(x, y2);
  ShowAsMade(f);
}

void Fahr_Rebuild_Regulation() {
  if (!gui::IsGadget(kFahrRegulationContainer)) return;
  // Which gadgets the section has depends on the family alone; making them anew
  // on every refresh would cost most of it.
  if (g_rect.family == Family() && gui::IsGadget(11227)) {
    ShowAsMade(g_rect.family);
    return;
  }
  auto freeRange = [](int first, int last) {
    for (int g = first; g <= last; ++g)
      if (gui::IsGadget(g)) Gui_FreeGadget(g);
  };
  freeRange(560, 569);
  freeRange(1450, 1459);
  freeRange(1470, 1509);
  freeRange(11227, 11228);
  // The new gadgets go into the register of their tab, not into the one open
  // now, so the tab's read and write buttons still reach their CVs.
  const int openRegister = Z_Reg_Current;
  if (g_rect.reg >= 0) Z_Reg_Current = g_rect.reg;
  gui::OpenGadgetList(kFahrRegulationContainer);
  Fahr_Create_Regulation(g_rect.x, g_rect.y, g_rect.width, g_rect.height1, g_rect.height2, g_rect.gap);
  gui::CloseGadgetList();
  Z_Reg_Current = openRegister;
}

void Fahr_Create_CV56_Family0(int x, int y) {
  Page_EndOptionGroup();
  Gui_OptionGadget(564, x, y, 130, 15, Lang(917), CV_Label(56));
  Gui_OptionGadget(565, x + 135, y, 130, 15, Lang(243), CV_Label(56) + " (CV56+100)");
  DigitRows(x, y + 20, 1, Lang(245), Lang(246), " - [1..9]");
}

void Fahr_Create_CV56_Family1(int x, int y) {
  DigitRows(x, y, 0, Lang(245) + " (" + Lang(413) + ")", Lang(246) + " (" + Lang(414) + ")", " - [0..9]");
  gui::TextGadget(567, x, y + 80, 270, 30, Lang(1196));
  gui::SetGadgetColor(567, gui::ColorFront, 0xFF0000);
}

void Fahr_Show_CV56_Family0() {
  long v = CV_Value(56);
  if (v >= 200) v = 199;
  if (v == 0) v = Default56();
  Page_ChooseOption(564, 565, v < 100 ? 0 : 1);
  if (v >= 100) v -= 100;
  ShowDigits56(v);
}

void Fahr_Show_CV56_Family1() {
  long v = CV_Value(56);
  if (v >= 100) v = 99;
  ShowDigits56(v);
}

void Fahr_Show_SliderSpin(int cv) {
  if (gui::IsGadget(cv * 10)) Both(cv * 10, CV_Value(cv));
}

void Fahr_Hide_Row(int cv, int hide) {
  for (int g : {cv * 10, cv * 10 + 1, cv * 10 + 9}) gui::HideGadget(g, hide != 0);
}

void Fahr_Show_Regulation() {
  const int f = Family();
  if (f == 0) {
    Fahr_Show_CV56_Family0();
    if (CV_Values[145] == "1") Page_ChooseOption(1450, 1451, 1);
    if (CV_Values[145] == "0") Page_ChooseOption(1450, 1451, 0);
    for (int cv : {146, 147, 148, 150}) Fahr_Show_SliderSpin(cv);
    const long v149 = CV_Value(149);
    Page_ChooseOption(1495, 1497, v149 <= 1 ? int(v149) : 2);
    Fahr_Hide_Row(149, v149 <= 1);
    if (v149 > 1) Fahr_Show_SliderSpin(149);
  } else if (f == 1) {
    Fahr_Show_CV56_Family1();
    for (int cv : {146, 147, 148, 149}) Fahr_Show_SliderSpin(cv);
  }
}

void Fahr_Get_CV56_Family0(int fromSliders) {
  long tens = 0, units = 0;
  GetDigits(fromSliders, &tens, &units);
  if (!fromSliders && (tens == 0 || units == 0)) {
    tens = Default56() / 10;
    units = Default56() % 10;
  }
  CV_SetValue(56, 10 * tens + units + (Page_Ticked(565) ? 100 : 0));
}

void Fahr_Get_CV56_Family1(int fromSliders) {
  long tens = 0, units = 0;
  GetDigits(fromSliders, &tens, &units);
  CV_SetValue(56, 10 * tens + units);
}

void Fahr_Get_SpinValue(int cv) { Page_StoreField(cv, cv * 10 + 1); }

void Fahr_Get_Regulation(int fromSliders) {
  const int f = Family();
  if (f > 1) return;
  if (f == 0) {
    Fahr_Get_CV56_Family0(fromSliders);
    if (Page_Ticked(1450)) CV_Values[145] = "0";
    if (Page_Ticked(1451)) CV_Values[145] = "1";
    if (Page_Ticked(1495)) CV_Values[149] = "0";
    if (Page_Ticked(1496)) CV_Values[149] = "1";
    if (Page_Ticked(1497)) {
      GetRowValue(149, fromSliders);
      if (CV_Value(149) < 2) CV_Values[149] = "2";
    }
  } else {
    Fahr_Get_CV56_Family1(fromSliders);
  }
  for (int cv : kRowCVs) {
    if (cv == 149 && f == 0) continue;
    if (cv == 150 && f == 1) continue;
    GetRowValue(cv, fromSliders);
  }
}

void Fahr_RegisterMotorCases() {
  Page_AddShowCase(9, [](int) { Fahr_Show_CV9(); });
  Binding_SetChangeCase(90, 97, ChangeCV9);
  Binding_AddCollectStep(kCollectMotor + 9, [] {
    if (Decoder_Typ != 3) Page_CollectCVs({9}, [] { Fahr_Get_CV9(0); });
  });
  for (int cv : {56, 145, 146, 147, 148, 149, 150}) Page_AddShowCase(cv, [](int) { Fahr_Show_Regulation(); });
  Binding_SetChangeCase(560, 565, ChangeRegulation);
  Binding_SetChangeCase(1450, 1451, ChangeRegulation);
  Binding_SetChangeCase(1495, 1497, ChangeRegulation);
  for (int cv : kRowCVs) Binding_SetChangeCase(cv * 10, cv * 10 + 1, ChangeRegulation);
  Binding_AddCollectStep(kCollectRows2 + 2, [] {
    if (Decoder_Typ > 1) return;
    Page_CollectCVs({56, 145, 146, 147, 148, 149, 150}, [] { Fahr_Get_Regulation(0); });
  });
}
