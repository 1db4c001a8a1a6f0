// The sound sources of the function overview: the sound keys, the function
// sounds, samples on outputs and the scripts of a loaded sound project. The
// sample tables and scripts come from files: a number outside its table adds
// nothing.

#include <algorithm>
#include <set>

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/function_overview.h"
#include "config/pages/scripts_data.h"
#include "config/pages/sound.h"
#include "gui/gui.h"

using std::string;

namespace {

constexpr int kScriptGrid = 12075;
constexpr int kEffectCombo = 1271;   // the effects page's effect combo of CV127

void Key(int key, int kind, const string& text) { FunctionOverview_AddKeyItem(key, kind, text); }
void Output(int output, int kind, const string& text) { FunctionOverview_AddOutputItem(output, kind, text); }

// Sound keys: the CV names the key, the text says what it does.
void SoundKeys() {
  const struct {
    int cv, text;
  } keys[] = {{345, 1295}, {313, 310}, {380, 431}, {396, 1296}, {397, 1297}, {356, 1298}, {374, 1299},
              {339, 745},  {347, 1300}, {308, 915}, {310, 486}, {311, 487},  {312, 476}};
  for (const auto& k : keys) {
    long key = CV_Value(k.cv);
    if (key <= 0) continue;
    string text = Lang(k.text);
    if (k.cv == 313 && key > 100) {   // above 100: the same key, muting inverted
      key -= 100;
      text += " " + Lang(1306);
    }
    if (key <= 28) Key(int(key), kOverviewSound, text);
  }
}

// Samples whose project events name an output (event types 1..15 are outputs 0..14).
void SampleEvents() {
  const long count = Sound_SampleCount < kSampleTableSize ? Sound_SampleCount : kSampleTableSize - 1;
  for (long k = 1; k <= count; ++k) {
    const auto& events = Sound_SampleEvents[size_t(k)];
    for (int e : {0, 4}) {
      const long type = events[size_t(e) + 2];
      if (events[size_t(e)] == 0 || type < 1 || type > 15) continue;
      const long sample = Sound_SlotSample[size_t(k)];
      if (sample < 0 || sample >= kSampleTableSize) continue;
      Output(int(type - 1), kOverviewSample, Sound_SampleName(int(sample), 1));
    }
  }
}

// V1 and V2 of a step.
long V(const WPP_ScriptStep& step, int n) { return step.paramValues[size_t(n)]; }

bool ScriptSwitchedOff(int k) {
  if (k >= 1 && k <= 8) return CV_GetBit(837, k - 1) != 0;
  if (k >= 9 && k <= 16) return CV_GetBit(843, k - 9) != 0;
  return false;
}

void Script(const WPP_Script& script) {
  std::set<long> keys, outputs15, outputs20;
  // Adds the item once per script and key or output.
  auto once = [](std::set<long>& marks, long n, auto add) {
    if (!marks.insert(n).second) return;
    add();
  };
  const long steps = script.stepCount < kScriptStepMax ? script.stepCount : kScriptStepMax;
  for (long i = 1; i <= steps; ++i) {
    const WPP_ScriptStep& step = script.steps[size_t(i)];
    const long v1 = V(step, 1), v2 = V(step, 2);
    switch (step.command) {
      case 4:   // key test: 0..27 are F1..F28, 28 is F0
        if (v1 >= 0 && v1 <= 28) {
          const long key = v1 == 28 ? 0 : v1 + 1;
          once(keys, key, [&] { Key(int(key), kOverviewScript, script.name); });
        }
        break;
      case 13:  // function key F1..F20
        if (v2 >= 1 && v2 <= 20) once(keys, v2, [&] { Key(int(v2), kOverviewScript, script.name); });
        break;
      case 15:  // output switch
        if (v1 >= 0 && v1 <= 14) once(outputs15, v1, [&] { Output(int(v1), kOverviewScript, script.name); });
        break;
      case 20: {  // output effect: the effect combo's entry V2, empty outside it
        if (v1 < 0 || v1 > 14) break;
        const string effect =
            v2 >= 0 && v2 < gui::CountGadgetItems(kEffectCombo) ? gui::GetGadgetItemText(kEffectCombo, int(v2)) : "";
        once(outputs20, v1, [&] { Output(int(v1), kOverviewScript, script.name + "-" + effect); });
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

void FunctionOverview_SamplePairs(const std::function<string(int)>& slotText) {
  for (int n = 1; n <= 6; ++n) {
    const string s = slotText(n);
    const long o = CV_Value(727 + 2 * (n - 1));
    if (!s.empty() && o != 255 && o != 0) Output(int(o - 1), kOverviewSample, s);
  }
}

void FunctionOverview_SpecialCVs() {
  if (Decoder_Typ != 0 && Decoder_Typ != 1) return;
  SoundKeys();
  for (int i = 0; i < kOverviewKeys; ++i) {
    const string name = Sound_FuncSampleName(i);
    if (!name.empty()) Key(i, kOverviewSound, name);
  }
  FunctionOverview_SamplePairs([](int n) { return Sound_GetSlotText(n, 0); });
  SampleEvents();
}

void FunctionOverview_Scripts() {
  const WPP_ScriptTable& scripts = WPP_Scripts();
  const long count = std::min<long>(scripts.count, kScriptMax);
  for (long k = 1; k <= count; ++k)
    if (!ScriptSwitchedOff(int(k))) Script(scripts.scripts[size_t(k)]);
  if (count > 0 || (gui::IsGadget(kScriptGrid) && gui::CountGadgetItems(kScriptGrid) > 0)) WPP_Script_FillList();
}
