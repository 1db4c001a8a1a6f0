// The mapping page's sources of the function overview: the matrix CV33..46
// (and CV69..82 of function decoders), CV97, consist and analog functions and
// the 17 output mapping blocks.

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/pages/function_overview.h"
#include "config/pages/mapping.h"
#include "config/pages/vehicle_info_data.h"
#include "gui/gui.h"

using std::string;
using std::to_string;

namespace {

void Key(int key, int kind, const string& text) { FunctionOverview_AddKeyItem(key, kind, text); }
void Output(int output, int kind, const string& text) { FunctionOverview_AddOutputItem(output, kind, text); }

// Output of bit k of matrix CV j: CV61 = 0 shifts the rows of CV37..46 (not for family 2).
int MatrixOutput(int j, int k) {
  if (CV_Value(61) != 0 || Decoder_Typ == 2) return k;
  if (j <= 36) return k;
  return j <= 40 ? k + 3 : k + 6;
}

// Key and key text of a matrix row: the first two rows are F0 forward and reverse.
int RowKey(int cv, int first) { return cv - first < 2 ? 0 : cv - first - 1; }
string RowKeyText(int cv, int first) {
  if (cv == first) return VehicleInfo_KeyLabel(0) + Lang(1289);
  if (cv == first + 1) return VehicleInfo_KeyLabel(0) + Lang(1290);
  return VehicleInfo_KeyLabel(RowKey(cv, first));
}

void Matrix() {
  for (int j = 33; j <= 46; ++j)
    for (int k = 0; k <= 7; ++k)
      if (CV_GetBit(j, k)) {
        Key(RowKey(j, 33), kOverviewMapping, VehicleInfo_OutputLabel(MatrixOutput(j, k)));
        Output(MatrixOutput(j, k), kOverviewMapping, RowKeyText(j, 33));
      }
  if (Decoder_Typ != 2) return;
  const string level2 = " " + Lang(116);
  for (int cv = 69; cv <= 82; ++cv)
    for (int l = 0; l <= 7; ++l)
      if (CV_GetBit(cv, l)) {
        Key(RowKey(cv, 69), kOverviewMapping, VehicleInfo_OutputLabel(l) + level2);
        Output(l, kOverviewMapping, RowKeyText(cv, 69) + level2);
      }
}

// Bit k of a CV that names the keys F1..F8 / F0, F0, F9..F12 / Fbase..: the key.
void BitKeys(int cv, int bits, int kind, int text, int (*keyOf)(int)) {
  for (int k = 0; k < bits; ++k)
    if (CV_GetBit(cv, k)) Key(keyOf(k), kind, Lang(text));
}
int FirstKeys(int k) { return k + 1; }
int SecondKeys(int k) { return k < 2 ? 0 : k + 7; }

// Labels of the outputs chosen in combos (cv)*10 and (cv + 1)*10, joined by "/".
string ChosenOutputs(int cv) {
  string labels;
  for (int c : {cv, cv + 1}) {
    const int e = gui::GetGadgetState(c * 10);
    if (e <= 0) continue;
    if (!labels.empty()) labels += "/";
    labels += VehicleInfo_OutputLabel(e - 1);
  }
  return labels;
}

// The label of the key a block's key code names (F0 for 29; 30 and 31 have none).
string CodeKeyLabel(int code) {
  if (code == 29) return VehicleInfo_KeyLabel(0);
  return code <= 28 ? VehicleInfo_KeyLabel(code) : string();
}

void Block(int n) {
  const int b = Mapping_BlockBaseCV(n);
  const string name = Lang(1301) + to_string(n);
  const int c = int(CV_Value(b) & 31);
  if (c >= 1 && c <= 29) {
    const string first = ChosenOutputs(b + 2), second = ChosenOutputs(b + 4);
    string bracket;
    if (!first.empty()) bracket = Lang(1289) + ":" + first + (second.empty() ? "" : ",");
    if (!second.empty()) bracket += Lang(1290) + ":" + second;
    string text = name + " " + Lang(20);
    if (!bracket.empty()) text += " [" + bracket + "]";
    Key(c == 29 ? 0 : c, kOverviewBlock, text);
  }
  const int c2 = int(CV_Value(b + 1) & 31);
  if (c2 >= 1 && c2 <= 29) Key(c2 == 29 ? 0 : c2, kOverviewBlock, name + " " + Lang(765));
  if (c == 0) return;
  for (int cv = b + 2; cv <= b + 5; ++cv) {
    const int e = gui::GetGadgetState(cv * 10);
    if (e > 0) Output(e - 1, kOverviewBlock, name + " " + CodeKeyLabel(c));
  }
}

}  // namespace

void FunctionOverview_Mapping() {
  const int family = Decoder_Typ;
  if (family == 3) return;
  Matrix();
  if ((family == 0 || family == 1) && CV_Value(97) > 0) Key(int(CV_Value(97)), kOverviewMapping, Lang(702));
  BitKeys(21, 8, kOverviewConsist, 1302, FirstKeys);
  BitKeys(22, 6, kOverviewConsist, 1302, SecondKeys);
  if (CV_GetBit(22, 7))
    for (int key = 13; key <= 28; ++key) Key(key, kOverviewConsist, Lang(1302));
  if (family == 0 || family == 1) {
    BitKeys(13, 8, kOverviewAnalog, 1303, FirstKeys);
    BitKeys(14, 6, kOverviewAnalog, 1303, SecondKeys);
    BitKeys(840, 8, kOverviewAnalog, 1303, [](int k) { return 13 + k; });
    BitKeys(841, 8, kOverviewAnalog, 1303, [](int k) { return 21 + k; });
  }
  for (int n = 1; n <= 17; ++n) Block(n);
}
