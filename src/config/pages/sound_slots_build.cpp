// Building the sound page's slot tabs 3 and 4.

#include <string>

#include "base/lang.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "config/pages/sound.h"
#include "config/pages/sound_slots.h"
#include "config/pages/vehicle_names.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

string L(int n) { return Lang(n); }
string Cv(int n) { return "CV" + to_string(n); }

void SampleCombo(int c, int x, int y, int w) {
  Gui_ComboBoxGadget(c * 10, x, y, w, 20, CV_Label(c), 0);
  Sound_SampleCombo_Fill(c * 10);
}

void Volume(int c, int sliderX, int y, int sliderW, int spinX, int spinY, int spinW, int spinH) {
  const int g = (c + 1) * 10;
  Gui_TrackBarGadget(g, sliderX, y, sliderW, 20, 0, 255, CV_Label(c + 1), 0);
  Gui_SpinGadgetNumeric(g + 1, spinX, spinY, spinW, spinH, 0, 255, CV_Label(c + 1));
}

void NumberField(int cv, int x, int y, int w, const string& start) {
  Page_ValueField(cv * 10, x, y, w, 20, CV_Label(cv));
  gui::SetGadgetText(cv * 10, start);
}

void KeyCombo(int cv, int label, int lx, int ly, int text, int x, int y) {
  Page_Text(label, lx, ly, 100, 15, L(text));
  Page_Create_KeyComboRow(cv, x, y);
}

// ------------------------------------------------------------ tab 3

void BuildTab3() {
  gui::FrameGadget(11701, 5, 5, 425, 592, L(462));
  Page_Text(11652, 17, 19, 42, 20, L(463));
  Page_Text(11653, 70, 19, 125, 20, L(464));
  Page_Text(11654, 203, 19, 145, 20, L(465));
  // The blocks' frames fill the scroll area's inner height edge to edge.
  gui::ScrollAreaGadget(11940, 10, 34, 410, 557, 385, 2465, 10);
  for (int key = 0; key <= 28; ++key) Sound_SlotRow_Create(85 * key + 8, key, Sound_FuncSlotCV(key));
  gui::CloseGadgetList();

  gui::FrameGadget(11704, 435, 5, 598, 226, L(467));
  Page_Text(11645, 485, 20, 125, 20, L(464));
  Page_Text(11646, 650, 20, 145, 20, L(465));
  const int heads[][3] = {{11647, 810, 40}, {11648, 855, 40}, {11649, 900, 45}, {11650, 955, 35},
                          {11651, 995, 35}};
  for (int i = 0; i < 5; ++i)
    Page_Text(heads[i][0], heads[i][1], 15, heads[i][2], 25, L(468 + i), gui::TextCenter);
  for (int j = 1; j <= 8; ++j)
    Sound_TimedRow_Create(48 + 23 * (j - 1), j, Sound_RandomSlotCV(j), Sound_RandomSlotOldCV(j), 1);

  gui::FrameGadget(11705, 435, 234, 598, 110, L(488));
  for (int k = 1; k <= 4; ++k)
    Sound_TimedRow_Create(254 + 23 * (k - 1), k, Sound_InputSoundCV(k), Sound_InputSoundDurationCV(k), 0);

  gui::FrameGadget(11707, 435, 347, 598, 182, L(915));
  Sound_EventRow_Create(435, 365, 603, 915);
  KeyCombo(308, 3081, 445, 393, 390, 553, 390);
  const int bits[] = {0, 1, 2, 3, 7};
  for (int i = 0; i < 5; ++i) {
    const int b = bits[i];
    const string text = b == 7 ? L(916) : "Reed " + to_string(b + 1);
    Gui_CheckBoxGadget(3070 + b, 445, 421 + 20 * i, 200, 15, text, CV_BitCaption(307, b));
  }

  gui::FrameGadget(11706, 435, 532, 598, 65, L(914));
  KeyCombo(310, 3101, 445, 547, 486, 550, 544);
  KeyCombo(311, 3111, 445, 574, 487, 550, 571);
  KeyCombo(312, 3121, 685, 547, 476, 790, 544);
}

// ------------------------------------------------------------ tab 4

struct EventRow {
  int cv, text;
};

void BuildTab4() {
  gui::FrameGadget(11708, 5, 5, 425, 180, L(655));
  Page_Text(11710, 20, 22, 125, 20, L(464));
  Page_Text(11711, 200, 22, 125, 20, L(657));
  for (int n = 1; n <= 6; ++n) Sound_PairRow_Create(39 + 23 * (n - 1), n, Sound_PairSlotCV(n));

  gui::FrameGadget(11702, 5, 188, 425, 318, L(466));
  static const EventRow kRows[] = {{573, 474}, {575, 478}, {577, 475}, {579, 479},
                                   {581, 477}, {583, 476}, {585, 480}, {587, 489},
                                   {589, 481}, {591, 483}, {599, 484}, {601, 485}};
  int y = 208;
  for (const EventRow& r : kRows) {
    Sound_EventRow_Create(5, y, r.cv, r.text);
    y += 23;
  }
  Sound_StepRow_Create(5, 484, 724, 482);

  gui::FrameGadget(11703, 5, 509, 425, 90, L(490));
  Sound_EventRow_Create(5, 529, 593, 911);
  Sound_EventRow_Create(5, 552, 595, 912);
  Sound_EventRow_Create(5, 575, 597, 913);
}

}  // namespace

void Sound_SlotRow_Create(int y, int key, int c) {
  const int f = (c + 2) * 10;
  const string flags = Cv(c + 2);
  gui::FrameGadget(c * 10 + 9, 0, y - 8, 385, 85, "");
  Page_Text(c * 10 + 8, 10, y, 20, 20, "F" + to_string(key));
  SampleCombo(c, 40, y - 3, 140);
  Volume(c, 190, y - 3, 152, 342, y - 4, 42, 23);
  Gui_CheckBoxGadget(f + 3, 40, y + 20, 50, 20, L(877), flags + ".3");
  Gui_ComboBoxGadget(f, 95, y + 20, 40, 20, flags + ".0-2", 0);
  for (int i = 0; i <= 7; ++i) gui::AddGadgetItem(f, -1, to_string(i));
  Page_Text(f + 9, 140, y + 23, 100, 20, L(878));
  Gui_CheckBoxGadget(f + 6, 260, y + 20, 120, 20, L(879), flags + ".6");
  Page_Text(f + 8, 40, y + 41, 110, 20, L(880) + ":");
  Gui_CheckBoxGadget(f + 4, 150, y + 38, 70, 20, L(kTextForward), flags + ".4");
  Gui_CheckBoxGadget(f + 5, 220, y + 38, 70, 20, L(kTextReverse), flags + ".5");
  Gui_CheckBoxGadget(f + 7, 40, y + 56, 200, 20, L(881), flags + ".7 (38.00 " + L(882) + ")");
  Sound_FuncRow_Show(c);
}

void Sound_TimedRow_Create(int y, int number, int c, int t, int random) {
  Page_Text(c * 10 + 1, 455, y, 20, 15, (random ? "Z" : "S") + to_string(number));
  SampleCombo(c, 485, y - 5, 155);
  Volume(c, 645, y - 5, 120, 764, y - 5, 47, 20);
  if (random) {
    NumberField(t, 815, y - 5, 25, "40");
    NumberField(t + 1, 860, y - 5, 25, "80");
    NumberField(t + 2, 910, y - 5, 25, "5");
    Gui_CheckBoxGadget(c * 10 + 23, 965, y - 5, 15, 20, "", Cv(c + 2) + ".3");
    gui::SetGadgetState(c * 10 + 23, 1);
    Gui_CheckBoxGadget(c * 10 + 26, 1005, y - 5, 15, 20, "", Cv(c + 2) + ".6");
  } else {
    NumberField(t, 910, y - 5, 25, "5");
  }
  Sound_TimedRow_Show(number, c, t, random);
}

void Sound_EventRow_Create(int x, int y, int c, int text) {
  Page_Text(c * 10 + 9, x + 10, y, 100, 15, L(text));
  SampleCombo(c, x + 118, y - 5, 140);
  Gui_ComboKeyHook(c * 10);
  Volume(c, x + 266, y - 5, 100, x + 374, y - 5, 47, 20);
  Sound_EventRow_Show(c);
}

void Sound_PairRow_Create(int y, int, int p) {
  Gui_ComboBoxGadget(p * 10, 20, y - 3, 140, 20, Cv(p), 0);
  Sound_SampleCombo_Fill(p * 10);
  Page_Text(p * 10 + 1, 170, y, 20, 20, "->");
  Gui_ComboBoxGadget((p + 1) * 10, 200, y - 3, 215, 20, Cv(p + 1), 0);
  Gui_FillOutputCombo((p + 1) * 10, 13, 1, 1, 1, 1);
  Sound_PairRow_Show(p);
}

void Sound_StepRow_Create(int x, int y, int cv, int text) {
  if (CV_Value(cv) > 32) CV_SetValue(cv, 0);
  Page_Text(cv * 10 + 9, x + 10, y, 100, 15, L(text));
  Gui_ComboBoxGadget(cv * 10, x + 118, y - 5, 140, 20, CV_Label(cv), 0);
  gui::AddGadgetItem(cv * 10, -1, L(691));
  for (int n = 1; n <= 32; ++n) gui::AddGadgetItem(cv * 10, -1, L(1070) + " " + to_string(n));
  Gui_TrackBarGadget((cv + 1) * 10, x + 266, y - 5, 100, 20, 0, 255, CV_Label(cv + 1), 0);
  Gui_SpinGadgetNumeric((cv + 1) * 10 + 1, x + 374, y - 5, 47, 20, 0, 255, CV_Label(cv + 1));
  Sound_StepRow_Show();
}

void Sound_CreateWPP_Gadgeds() {
  gui::OpenGadgetList(kSoundPanel);
  Panel_Create_Tab(3);
  gui::AddGadgetItem(kSoundPanel, -1, L(403) + " 1");
  BuildTab3();
  Panel_Reg_New();
  Panel_Create_Tab(4);
  gui::AddGadgetItem(kSoundPanel, -1, L(403) + " 2");
  BuildTab4();
  Panel_Reg_New();
  Sound_BuildSampleTab();
  gui::CloseGadgetList();
  Sound_RegisterSlotCases();
}
