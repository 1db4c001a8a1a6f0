// Building the servo page: tab 0 with the option frames, servos 1..4 and the
// four mode rows; tab 1 with servos 5..8 of the second bank.

#include "base/lang.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/page_rows.h"
#include "config/pages/servo.h"
#include "config/pages/vehicle_names.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

string L(int n) { return Lang(n); }

constexpr int kBank2Offset = 50000;

long Bank2Value(int cv) { return CV_Bank2_Values[size_t(cv - kBank2First)]; }

void BeginTab(int tab, const string& title) {
  Panel_Create_Tab(tab);
  gui::AddGadgetItem(kServoPanel, -1, title);
}

// One bit of CV161 as a pair of options under a text: "=0" left, "=1" right.
void BitPair(int text, int y, int bit, const string& caption, const string& zero, const string& one,
             const string& zeroTip, const string& oneTip) {
  Page_Text(text, 15, y - 18, 300, 15, caption);
  Page_EndOptionGroup();
  const int first = 1610 + 2 * bit;
  Gui_OptionGadget(first, 15, y, 120, 15, zero, zeroTip);
  Gui_OptionGadget(first + 1, 140, y, 175, 15, one, oneTip);
  gui::SetGadgetState(first, 1);
}

void BuildOptions() {
  gui::FrameGadget(11201, 5, 2, 320, 170, L(160));
  BitPair(11609, 40, 0, L(161), L(97), L(98), "CV161.0=0", "CV161.0=1");
  BitPair(11610, 82, 1, L(162), L(163), L(164), "CV161.1=0", "CV161.1=1");
  BitPair(11611, 124, 2, L(167), L(494) + " ...", L(1999) + " ...", "CV161.2=0 : " + L(168),
          "CV161.2=1 : " + L(169));

  gui::FrameGadget(11196, 5, 176, 320, 140, L(155));
  Page_EndOptionGroup();
  const int values[4] = {1, 2, 3, 0};
  for (int i = 0; i < 4; ++i)
    Gui_OptionGadget(1851 + i, 15, 196 + 30 * i, 290, 15, L(156 + i), "CV185=" + to_string(values[i]));
  gui::SetGadgetState(1854, 1);

  gui::FrameGadget(kServoCV178Frame, 5, 320, 320, 70, L(792));
  Page_Create_SliderRow(2178, 0, 15, 350, 240, 0, 255, L(1202), "0%", "", "100%", CV_LabelVS(178), 0,
                        0);
}

}  // namespace

void Servo_Create_FunctionCombo(int x, int y, int h, long value, const string& tooltip) {
  // The caption stands left of the combo: a combo at the caption's place would cover it.
  const int captionWidth = 65;
  Page_Text(h + 2, x, y + 3, captionWidth - 5, 15, L(107));
  Gui_ComboBoxGadget(h + 1, x + captionWidth, y, 270 - captionWidth, 20, tooltip, 0);
  for (int entry = 0; entry < kServoFunctionEntries; ++entry)
    gui::AddGadgetItem(h + 1, -1, Servo_FunctionText(entry));
  Gui_SetComboDropWidth(h + 1, 337);
  gui::SetGadgetState(h + 1, Servo_FunctionEntry(value));
  Page_ValueField(h, x + 275, y, 45, 20, tooltip);
  Page_ShowNumber(h, value);
}

void Servo_Create_Servo(int n, int frame, int x, int y, int e, int f) {
  const bool bank2 = n > 4;
  const int offset = bank2 ? kBank2Offset : 0;
  auto caption = [bank2](int cv) { return bank2 ? CV_Bank2_Label(cv) : CV_Label(cv); };
  auto value = [bank2](int cv) { return bank2 ? Bank2Value(cv) : CV_Value(cv); };
  gui::FrameGadget(frame, x, y, 340, 180, L(96) + " " + to_string(n));
  // The end positions frame the middle one; the speed comes last.
  const int order[4] = {0, 2, 1, 3};
  const int texts[4] = {92, 94, 93, 105};
  for (int i = 0; i < 4; ++i) {
    const int cv = e + order[i], g = offset + cv * 10, top = y + 17 + 32 * i;
    const string tip = caption(cv);
    Page_Text(g + 9, x + 10, top, 130, 15, L(texts[i]));
    Gui_SpinGadgetNumeric(g + 1, x + 285, top + 8, 45, 20, 0, 255, tip);
    Gui_TrackBarGadget(g, x + 10, top + 15, 270, 15, 0, 255, tip, 0);
    gui::SetGadgetState(g, int(value(cv)));
    Page_ShowNumber(g + 1, value(cv));
  }
  Servo_Create_FunctionCombo(x + 10, y + 145, offset + f * 10, value(f), caption(f));
}

void Servo_Create_ModeRow(int n, int frame, int x, int y, int e) {
  const string cv = "CV" + to_string(e);
  gui::FrameGadget(frame, x, y, 340, 108, L(792) + " " + to_string(n) + " (" + L(798) + ")");
  Gui_ComboBoxGadget(e * 10, x + 10, y + 15, 270, 20, cv + ".0-4", 0);
  Gui_FillKeyCombo(e * 10, 29, 0, 0);
  Page_ValueField(e * 10 + 8, x + 285, y + 15, 45, 20, cv);
  Gui_CheckBoxGadget(e * 10 + 6, x + 190, y + 39, 140, 15, L(797), cv + ".7");
  Page_EndOptionGroup();
  for (int k = 0; k < 4; ++k)
    Gui_OptionGadget(e * 10 + 2 + k, x + 10, y + 39 + 17 * k, 175, 15, L(793 + k),
                     cv + ".5-6=" + to_string(k));
  Servo_Show_ModeRow(e);
}

void Servo_Create() {
  // The panel takes gadgets once it has a tab: the buttons' container goes
  // first, into the list that is open now.
  Panel_Create_Panel(kServoPanel, 12597, 12589, 12590);
  BeginTab(0, L(62) + " 1");
  gui::OpenGadgetList(kServoPanel);
  BuildOptions();
  Servo_Create_Servo(1, 11328, 330, 2, 162, 181);
  Servo_Create_Servo(2, 11329, 675, 2, 166, 182);
  Servo_Create_Servo(3, 11330, 330, 186, 170, 183);
  Servo_Create_Servo(4, 11331, 675, 186, 174, 184);
  Servo_Create_ModeRow(1, 11336, 330, 370, 186);
  Servo_Create_ModeRow(2, 11337, 675, 370, 187);
  Servo_Create_ModeRow(3, 11338, 330, 482, 188);
  Servo_Create_ModeRow(4, 11339, 675, 482, 189);

  Panel_Reg_New();
  BeginTab(1, L(62) + " 2");
  gui::ContainerGadget(kServoTab2Container, 0, 0, 1040, 601);
  Servo_Create_Servo(5, 11332, 330, 2, 262, 281);
  Servo_Create_Servo(6, 11333, 675, 2, 266, 282);
  Servo_Create_Servo(7, 11334, 330, 186, 270, 283);
  Servo_Create_Servo(8, 11335, 675, 186, 274, 284);
  gui::CloseGadgetList();

  Panel_Reg_New();
  gui::CloseGadgetList();
  Servo_RegisterCases();
}
