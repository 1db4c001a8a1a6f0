// The CV information (page 7): a read-only reference text with one line per CV
// and one per described bit, built once at start-up, and the field and button
// that scroll it to a chosen CV.

#include <array>
#include <string>
#include <vector>

#include "base/lang.h"
#include "base/tools.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"

namespace {

constexpr int kInfoPanel = 11818;
enum { kText = 12369, kNumberLabel = 12370, kNumber = 12371, kGo = 12372, kVersion = 12373 };
constexpr int kNamed = 0x0000FF, kUnnamed = 0x707070, kBitLine = 0x3B771F;

// Line (from 1) of each CV's caption in the text.
std::array<int, kCvMax + 1> CV_InfoLine{};

std::vector<gui::EditorLine> InfoLines() {
  std::vector<gui::EditorLine> lines;
  for (int n = 1; n <= kCvMax; ++n) {
    const CV_InfoEntry* info = CV_InfoOf(n);
    lines.push_back({Tools_Umlauts_ToAscii(CV_Label(n)), info && info->hasName ? kNamed : kUnnamed});
    CV_InfoLine[size_t(n)] = int(lines.size());
    if (!info || !info->hasBits) continue;
    for (int b = 0; b < 8; ++b) {
      const std::string t = Tools_Umlauts_ToAscii(CV_BitTextLine(n, b));
      if (!t.empty()) lines.push_back({t, kBitLine});
    }
  }
  return lines;
}

}  // namespace

void CVList_Info() {
  static int courier = -1;
  if (courier < 0 || !gui::IsFont(courier)) courier = gui::LoadFont(gui::Any, "Courier", 7);
  gui::AddGadgetItem(kInfoPanel, -1, Lang(863));
  gui::OpenGadgetList(kInfoPanel);
  gui::EditorGadget(kText, 5, 2, 1020, 565, gui::EditorReadOnly);
  gui::SetGadgetFont(kText, courier);
  gui::HideGadget(kText, true);
  gui::TextGadget(kNumberLabel, 10, 575, 200, 15, Lang(864) + ":");
  gui::StringGadget(kNumber, 110, 575, 40, 15, "1", gui::StringNumeric | gui::StringCenter);
  gui::ButtonGadget(kGo, 160, 575, 100, 18, Lang(865));
  gui::TextGadget(kVersion, 820, 575, 200, 18, Lang(866) + ": WSP 1.21.25", gui::TextRight);
  gui::CloseGadgetList();

  gui::EditorAddLines(kText, InfoLines());
  gui::HideGadget(kText, false);
  gui::EditorSetTopLine(kText, 0);
}

void CVList_Info_ScrollTo(int cv) {
  if (cv < 1 || cv > kCvMax || CV_InfoLine[size_t(cv)] < 1) return;
  gui::EditorSetTopLine(kText, CV_InfoLine[size_t(cv)] - 1);
}
