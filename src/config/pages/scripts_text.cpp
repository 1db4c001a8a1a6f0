#include "config/pages/scripts_text.h"

#include <climits>
#include <vector>

#include "base/lang.h"
#include "base/log.h"
#include "config/model/sound_slots.h"
#include "config/pages/effekt.h"
#include "config/pages/pages.h"
#include "config/pages/sound_slots.h"

namespace {

using std::string;
using std::to_string;

// Our own texts for the two states of a switch: the numbers the list of steps
// would otherwise share carry other meanings on the servo page (as do those of
// the mapping page's key lines for the two directions).
constexpr int kTextOff = 1975;
constexpr int kTextOn = 1976;

string L(int n) { return Lang(n); }
string N(long n) { return to_string(n); }
string Unknown(long n) { return "?? (" + N(n) + ")"; }
string Labelled(int text, const string& n) { return L(text) + " ? (" + n + ")"; }

// n + k written out, also where the sum leaves a long.
string Sum(long n, long k) {
  if ((k > 0 && n <= LONG_MAX - k) || (k <= 0 && n >= LONG_MIN - k)) return N(n + k);
  __int128 v = __int128(n) + k;
  const bool negative = v < 0;
  string digits;
  do {
    const int d = int(v % 10);
    digits.insert(digits.begin(), char('0' + (d < 0 ? -d : d)));
    v /= 10;
  } while (v != 0);
  return negative ? "-" + digits : digits;
}

bool In(long n, long lo, long hi) { return n >= lo && n <= hi; }

// A percentage as "nn%", one-digit values with a leading blank.
string Percent(long p) { return (p < 10 ? " " : "") + N(p) + "%"; }

string Param(const char* label, long v) { return string(label) + N(v); }

}  // namespace

string WPP_Script_OnOffText(long n) {
  if (n == 0) return L(kTextOff);
  if (n == 1) return L(kTextOn);
  return Unknown(n);
}

string WPP_Script_Choice2Text(long n) {
  if (n == 0) return L(691);
  if (n == 1) return L(692);
  return Unknown(n);
}

string WPP_Script_Choice2AltText(long n) {
  if (n == 0) return L(kTextForward);
  if (n == 1) return L(kTextReverse);
  return Unknown(n);
}

string WPP_Script_Choice3Text(long n) {
  static const int kTexts[3] = {1233, 1232, 1439};
  return In(n, 0, 2) ? L(kTexts[n]) : Labelled(1440, N(n));
}

string WPP_Script_Choice4Text(long n) { return In(n, 0, 3) ? L(1409 + int(n)) : Unknown(n); }

string WPP_Script_Choice6Text(long n) {
  static const int kTexts[6] = {1392, 1393, kTextForward, kTextReverse, 1394, 1395};
  return In(n, 0, 5) ? L(kTexts[n]) : Labelled(117, N(n));
}

string WPP_Script_Choice7Text(long n) { return In(n, 0, 6) ? L(1384 + int(n)) : Unknown(n); }

string WPP_Script_CmdText(long n) { return In(n, 0, 16) ? L(1357 + int(n)) : Unknown(n); }

string WPP_Script_OperatorText(long n) {
  static const char* const kOps[8] = {"=", "<>", ">", "<", "= (CV)", "<> (CV)", "> (CV)", "< (CV)"};
  return In(n, 0, 7) ? kOps[n] : Unknown(n);
}

string WPP_Script_KeyText(long n) {
  if (In(n, 0, 27)) return L(1273) + N(n + 1);
  if (n == 28) return L(1273) + "0";
  if (n == 29) return "MAN";
  if (n == 30 || n == 31) return "--";
  if (In(n, 32, 63)) return "CV" + N(n + 948);
  return Unknown(n);
}

string WPP_Script_Key20Text(long n) {
  if (n == 0) return L(1382);
  if (In(n, 1, 20)) return L(1273) + N(n);
  return Labelled(1405, N(n));
}

string WPP_Script_Item8Text(long n) {
  return In(n, 0, 7) ? L(1413) + " " + N(n + 1) : Labelled(1413, Sum(n, 1));
}

string WPP_Script_Number4Text(long n) {
  return In(n, 0, 3) ? L(1408) + " " + N(n + 1) : Labelled(1408, Sum(n, 1));
}

string WPP_Script_Item4Text(long n, long cvFlag) {
  if (cvFlag != 0) return WPP_Script_CVText(n);
  return In(n, 0, 3) ? L(1420) + " " + N(n + 1) : Labelled(1420, N(n));
}

string WPP_Script_CVOrNumberText(long n, long cvFlag) {
  return cvFlag != 0 ? WPP_Script_CVText(n) : L(1391) + " " + N(n);
}

string WPP_Script_CVText(long n) { return In(n, 0, 39) ? "CV" + N(980 + n) : "CV ? (" + N(n) + ")"; }

string WPP_Script_OutputText(long n) { return In(n, 0, 14) ? VehicleInfo_OutputLabel(int(n)) : Unknown(n); }

string WPP_Script_TargetText(long n, long kind) {
  return kind == 1 || kind == 3 ? WPP_Script_CVText(n) : WPP_Script_OutputText(n);
}

// The entries of the light-effect combo of CV127, which lists every code.
string WPP_Script_EffectText(long n) {
  if (!In(n, 0, 26)) return Unknown(n);
  return Effekt_CodeText(Effekt_IndexToCode(127, int(n)));
}

string WPP_Script_SampleText(long n) {
  if (n == 0) return "";
  if (!In(n, 1, kSampleTableSize - 1)) return Unknown(n);
  const long i = Sound_SlotSample[size_t(n)];
  if (!In(i, 1, Sound_SampleCount) || i >= kSampleTableSize) return Unknown(n);
  return Sound_SampleName(int(i), 0);
}

string WPP_Script_SecondsText(long n) { return Str_Format("%.1f", {float(n) / 10.0f}) + "s"; }

string WPP_Script_StepText(long n) {
  if (n == 0) return "+1 (max.255)";
  if (n == 1) return "-1 (min. 0)";
  return Unknown(n);
}

string WPP_Script_Value3Text(long n) {
  static const int kTexts[3] = {1414, 1415, 1416};
  return In(n, 0, 2) ? N(n) + " (" + L(kTexts[n]) + ")" : N(n);
}

string WPP_Script_LabeledChoice4Text(long n) {
  static const int kTexts[4] = {1421, 1422, 691, 692};
  return In(n, 0, 3) ? L(1424) + "=" + L(kTexts[n]) : L(1424) + "? (" + N(n) + ")";
}

string WPP_Script_LabeledItemText(long n) {
  if (n == 0) return L(1429) + "= " + L(1428);
  if (In(n, 1, 4)) return L(1429) + "= " + L(1408) + " " + N(n);
  return Labelled(1429, N(n));
}

string WPP_Script_CV828Text(long n) {
  if (n == 0) return L(1430);
  if (n == 1) return L(1431) + " CV828";
  if (In(n, 2, 5)) return L(1430 + int(n));
  return Unknown(n);
}

string WPP_Script_PairText(long n) {
  if (!In(n, 0, 13)) return Labelled(1436, N(n));
  // Even codes name the pair's sample, odd ones its output.
  return L(1436) + " " + N(n / 2 + 1) + " " + L(n % 2 == 0 ? 1448 : 594);
}

string WPP_Script_PercentText(long n) {
  return In(n, 0, 31) ? L(1407) + Percent(n * 100 / 31) : Unknown(n);
}

string WPP_Script_LevelText(long n) {
  if (n == 0) return L(1406);
  if (In(n, 1, 30)) return L(1407) + Percent((n + 1) * 100 / 31);
  if (In(n, 31, 34)) return L(1407) + " " + L(1408) + " " + N(n - 30) + " (0-255)";
  return Unknown(n);
}

string WPP_Script_GearText(long n) {
  switch (n) {
    case 0: return L(1381);
    case 1: return L(649);
    case 2: return L(533);
    case 3: return L(1382);
    case 4: return "F1-S";
    case 5: return "S-F1";
    default: break;
  }
  if (!In(n, 6, 63)) return Unknown(n);
  const long m = n - 6, k = m / 3 + 1;
  if (m % 3 == 0) return "F" + N(k);
  if (m % 3 == 1) return "F" + N(k + 1) + "-F" + N(k);
  return "F" + N(k) + "-F" + N(k + 1);
}

string WPP_Script_VolumeText(long n, long cvFlag, int binary) {
  if (cvFlag != 0) return WPP_Script_CVText(n);
  if (binary) return n == 0 ? L(304) + " 100%" : L(304) + " " + N(n);
  if (In(n, 0, 9)) return (n > 0 ? "-" : "") + N(3 * n) + " db";
  return Labelled(304, N(n));
}

string WPP_Script_ParamText(long source, long op, long n) {
  if (In(op, 4, 7)) return WPP_Script_CVText(n);
  switch (source) {
    case 0: case 1: case 3: case 4: case 6: case 7: case 8: return N(n);
    case 2: return WPP_Script_Choice2Text(n);
    case 5: return WPP_Script_GearText(n);
    case 9: case 10: return WPP_Script_Choice2AltText(n);
    case 11: case 12: return WPP_Script_OnOffText(n);
    case 13: case 14: case 15: case 16: break;
    default: return Unknown(n);
  }
  switch (n) {
    case 0: return L(1374);
    case 1: return L(1375);
    case 2: return L(1375) + " (KSL,ABC,DC)";
    case 3: return "KSL-UH";
    case 4: return L(1377);
    case 5: return L(1378);
    case 6: return L(1379);
    case 7: return "KSL-FL";
    case 8: return L(1380) + " (KSL,ABC,DC)";
    default: return Unknown(n);
  }
}

string WPP_Script_LoopText(long n, int binary) {
  // The loop count 1..8 and the short end, by the numbering in use.
  long count = -1;
  bool shortEnd = false;
  if (binary) {
    if (n == 8) count = 0;
    else if (n == 0) count = 1;
    else if (In(n, 9, 15)) count = n - 7;
    else if (n == 72) count = 0, shortEnd = true;
    else if (n == 64) count = 1, shortEnd = true;
    else if (In(n, 73, 79)) count = n - 71, shortEnd = true;
  } else {
    if (n == 0) count = 0;
    else if (In(n, 2, 9)) count = n - 1;
    else if (n == 1) count = 0, shortEnd = true;
    else if (In(n, 10, 17)) count = n - 9, shortEnd = true;
  }
  if (count < 0) return Labelled(878, N(n));
  return L(877) + (count > 0 ? " " + N(count) + "x" : "") + (shortEnd ? " & Short" : "");
}

string WPP_Script_Switch2Text(long n, int binary) {
  if (n == (binary ? 8 : 0)) return L(1397);
  if (n == (binary ? 0 : 1)) return L(1398);
  return Labelled(1399, N(n));
}

string WPP_Script_LineText(const WPP_ScriptStep& step, int binary) {
  const auto& v = step.paramValues;
  const long v1 = v[1], v2 = v[2], v3 = v[3], v4 = v[4];
  const long type = step.command;
  std::vector<string> p;
  switch (type) {
    case 1:
      p = {WPP_Script_SampleText(v1), WPP_Script_VolumeText(v2, v4, binary), WPP_Script_LoopText(v3, binary),
           L(1383) + ": " + WPP_Script_OnOffText(v4)};
      break;
    case 4: p = {WPP_Script_KeyText(v1), WPP_Script_Choice2Text(v2), Param("State=", v3)}; break;
    case 5:
      p = {WPP_Script_CmdText(v1), WPP_Script_OperatorText(v2), WPP_Script_ParamText(v1, v2, v3),
           Param("State=", v4)};
      break;
    case 6: p = {Param("State=", v1)}; break;
    case 7:
      p = {WPP_Script_Choice7Text(v1), WPP_Script_CVOrNumberText(v2, v4), WPP_Script_Choice6Text(v3),
           L(1396) + ": " + WPP_Script_OnOffText(v4)};
      break;
    case 8:
    case 17: p = {WPP_Script_SampleText(v1), WPP_Script_Switch2Text(v2, binary)}; break;
    case 10:
      p = {L(1400) + "/FS mid.= " + N(v1), L(1400) + " max.= " + N(v2), L(1391) + " mid.= " + N(v3),
           L(1391) + " max.= " + N(v4)};
      break;
    case 11:
      p = {L(1401) + "= " + N(v1), L(1402) + "= " + N(v2), L(1403) + "= " + N(v3), L(1404) + "= " + N(v4)};
      break;
    case 12: p = {WPP_Script_SecondsText(v1), WPP_Script_CVText(v2)}; break;
    case 13: p = {WPP_Script_OnOffText(v1), WPP_Script_Key20Text(v2)}; break;
    case 14: p = {WPP_Script_OnOffText(v1)}; break;
    case 15: p = {WPP_Script_TargetText(v1, v3), WPP_Script_LevelText(v2), WPP_Script_Choice4Text(v3)}; break;
    case 16: p = {WPP_Script_Item8Text(v1), WPP_Script_Value3Text(v2)}; break;
    case 19: p = {L(1417) + ": " + WPP_Script_OnOffText(v1), WPP_Script_GearText(v2)}; break;
    case 20: p = {WPP_Script_OutputText(v1), WPP_Script_EffectText(v2)}; break;
    case 21:
      p = {WPP_Script_Item4Text(v1, v4), WPP_Script_LabeledChoice4Text(v2), L(1423) + " " + N(v3),
           L(1425) + ": " + WPP_Script_OnOffText(v4)};
      break;
    case 22:
      p = {WPP_Script_Item8Text(v1), WPP_Script_OperatorText(v2), WPP_Script_Value3Text(v3),
           L(1426) + "= " + N(v4)};
      break;
    case 23:
      p = {WPP_Script_Number4Text(v1), WPP_Script_OperatorText(v2), WPP_Script_Value3Text(v3),
           L(1426) + "= " + N(v4)};
      break;
    case 24: p = {WPP_Script_Number4Text(v1), L(1427) + "= " + N(v2)}; break;
    case 25: p = {WPP_Script_Number4Text(v1), WPP_Script_StepText(v2)}; break;
    case 26: p = {Param("Min= ", v1), Param("Max= ", v2), WPP_Script_LabeledItemText(v3)}; break;
    case 27: p = {WPP_Script_CV828Text(v1), L(1427) + "= " + WPP_Script_Choice2Text(v2)}; break;
    case 28:
      p = {WPP_Script_PairText(v1), WPP_Script_PercentText(v2), WPP_Script_Choice3Text(v3),
           L(1441) + ": " + WPP_Script_OnOffText(v4)};
      break;
    default: break;
  }
  string text = type == 0 ? "--" : In(type, 1, 28) ? L(1328 + int(type)) : "??";
  for (const string& t : p) {
    if (t.empty()) break;
    text += "\n" + t;
  }
  return text;
}
