// Sources of the function overview read from the general, driving, effects and
// servo pages: each appends items to the key and output lists.

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/pages/effekt.h"
#include "config/pages/function_overview.h"
#include "config/pages/konfig.h"
#include "config/pages/vehicle_info_data.h"
#include "gui/gui.h"

using std::string;
using std::to_string;

namespace {

void Key(int key, int kind, const string& text) { FunctionOverview_AddKeyItem(key, kind, text); }
void Output(int output, int kind, const string& text) { FunctionOverview_AddOutputItem(output, kind, text); }

// The key a key code names: 29 is F0, 1..28 that key; -1 for none.
int KeyOfCode(int code) {
  if (code == 29) return 0;
  return code >= 1 && code <= 28 ? code : -1;
}

// The key code shown by a general-page key combo; 0 when it shows no entry.
int ComboKeyCode(int combo) { return Konfig_KeyCodeOfEntry(gui::GetGadgetState(combo)); }

// The text after an item when bit b of cv inverts it.
string Inverted(int cv, int b) { return CV_GetBit(cv, b) ? " " + Lang(1306) : ""; }

}  // namespace

void FunctionOverview_KonfigItems() {
  if (Decoder_Typ == 3) return;
  if (CV_GetBit(124, 4)) Key(3, kOverviewKonfig, Lang(1291));
  if (CV_GetBit(124, 3)) Key(7, kOverviewKonfig, Lang(1291));
  if (CV_GetBit(124, 6)) Key(3, kOverviewKonfig, Lang(1292));
  if (CV_GetBit(124, 2)) Key(4, kOverviewKonfig, Lang(1292));
  const struct {
    int combo, mask, text;
  } rows[] = {{1550, 31, 1291}, {1560, 127, 229}, {1570, 255, 1292}};
  for (const auto& r : rows) {
    const int key = KeyOfCode(ComboKeyCode(r.combo) & r.mask);
    if (key >= 0) Key(key, kOverviewKonfig, Lang(r.text));
  }
  if (CV_GetBit(158, 0)) Output(1, kOverviewKonfig, Lang(1136));
}

void FunctionOverview_CV309Item() {
  if (Decoder_Typ != 0 && Decoder_Typ != 1) return;
  const int k = gui::GetGadgetState(3090);
  if (k > 0) Key(k, kOverviewBrakeKey, Lang(754));
}

int Effekt_UsesCodes8to11() {
  const int outputs = Decoder_Typ == 1 ? kEffectOutputs : 10;
  for (int i = 0; i < outputs; ++i) {
    const long code = (CV_Value(Effekt_OutputEffectCV(i)) >> 2) & 63;
    if (code >= 8 && code <= 11) return 1;
  }
  return 0;
}

namespace {

// The outputs that the key of CV107 (a = 107, partner CV109) or CV108 (CV110) switches.
void KeyOutputs(int a, const string& text) {
  const long v = CV_Value(a), partner = CV_Value(a + 2);
  if ((v & 31) == 0) return;
  if ((v / 32) & 7) Output(int((v / 32) & 7) + 1, kOverviewEffect, text);
  if (partner & 7) Output(int(partner & 7) + 1, kOverviewEffect, text);
  if ((partner / 8) & 7) Output(int((partner / 8) & 7) + 1, kOverviewEffect, text);
}

// The effect and direction of output i.
void OutputEffect(int i) {
  const int d = Effekt_OutputEffectCV(i);
  const string q = Effekt_OutputEffectText(d);
  string p;
  if (CV_GetBit(d, 0)) p += Lang(1289);
  if (CV_GetBit(d, 1)) p += Lang(1290);
  if (q.empty()) {
    if (!p.empty()) Output(i, kOverviewEffect, Lang(25) + " " + p);
  } else {
    Output(i, kOverviewEffect, p.empty() ? q : q + " " + p);
  }
}

// CV119 (key F6) or CV120 (key F7): the outputs the key switches off.
void SwitchOffOutputs(int cv, int key) {
  for (int m = 0; m <= 6; ++m)
    if (CV_GetBit(cv, m))
      Output(m, kOverviewEffect, Lang(1307) + " " + VehicleInfo_KeyLabel(key) + Inverted(cv, 7));
}

}  // namespace

void FunctionOverview_Effects() {
  const int family = Decoder_Typ;
  if (family == 3) return;
  if ((family == 0 || family == 1) && Effekt_UsesCodes8to11()) {
    // Combo 645 lists "2", "0", "1" .. "14": its text is the key.
    const string shown = gui::GetGadgetItemText(645, gui::GetGadgetState(645));
    if (!shown.empty()) Key(int(CV_TextValue(shown)), kOverviewEffect, Lang(828));
  }
  const string key1 = Lang(1294) + " 1", key2 = Lang(1294) + " 2";
  for (int a : {107, 108}) {
    const int k = gui::GetGadgetState(a * 10 + 1);
    if (k > 0) Key(k, kOverviewEffect, a == 107 ? key1 : key2);
  }
  if ((CV_Value(119) & 127) != 0) Key(6, kOverviewEffect, Lang(1307) + Inverted(119, 7));
  if ((CV_Value(120) & 127) != 0) Key(7, kOverviewEffect, Lang(1307) + Inverted(120, 7));

  const int outputs = family == 0 ? 8 : (family == 1 ? kEffectOutputs : 10);
  for (int i = 0; i < outputs; ++i) OutputEffect(i);
  if (family == 2) {
    for (int j = 0; j < kEffectOutputs; ++j) {
      const int combo = (850 + j) * 10, entry = gui::GetGadgetState(combo);
      if (entry > 0) Output(j, kOverviewEffect, gui::GetGadgetItemText(combo, entry));
    }
  }
  for (int j = 0; j <= 7; ++j)
    if (CV_GetBit(114, j)) Output(j, kOverviewEffect, Lang(1304));
  // CV152 bits 0..5 continue CV114's outputs: bit 0 is output 8.
  for (int k = 0; k <= 5; ++k)
    if (CV_GetBit(152, k)) Output(k + 8, kOverviewEffect, Lang(1304));
  for (int l = 0; l <= 5; ++l) {
    if (!CV_GetBit(118, l)) continue;
    string text = Lang(1305);
    if ((l == 3 && CV_GetBit(118, 6)) || (l == 5 && CV_GetBit(118, 7))) text += " " + Lang(1306);
    Output(l, kOverviewEffect, text);
  }
  SwitchOffOutputs(119, 6);
  SwitchOffOutputs(120, 7);
  KeyOutputs(107, key1);
  KeyOutputs(108, key2);
  if (CV_GetBit(394, 0)) Output(7, kOverviewEffect, Lang(1308));
  if (CV_GetBit(133, 0)) Output(5, kOverviewEffect, Lang(1309));
  if (CV_GetBit(133, 1)) Output(12, kOverviewEffect, Lang(1309));
}

std::vector<int> FunctionOverview_ServoKeys(int entry) {
  if (entry >= 1 && entry <= 28) return {entry};
  if (entry >= 37 && entry <= 47) return {entry - 36, entry - 35};
  if (entry >= 48 && entry <= 50) return {entry - 45, entry - 42};
  return {};
}

void FunctionOverview_Servos() {
  const int family = Decoder_Typ;
  if (family == 3) return;
  const int combos[8] = {1811, 1821, 1831, 1841, 52811, 52821, 52831, 52841};
  const int servos = family == 1 ? 8 : 4;
  for (int n = 1; n <= servos; ++n) {
    for (int key : FunctionOverview_ServoKeys(gui::GetGadgetState(combos[n - 1])))
      Key(key, kOverviewServo, Lang(47) + " " + to_string(n));
  }
}
