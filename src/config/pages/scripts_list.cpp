// The script list on tab 6 of the general configuration page: every step of
// the loaded scripts as text in a read-only grid, and the 16 boxes that switch
// scripts off through CV837 (scripts 1..8) and CV843 (scripts 9..16).

#include <algorithm>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/collect_order.h"
#include "config/pages/page_rows.h"
#include "config/pages/scripts_data.h"
#include "config/pages/scripts_text.h"
#include "frame/fonts.h"
#include "frame/makers.h"
#include "gui/gui.h"

namespace {

using std::string;

constexpr int kScriptGrid = 12075;
constexpr int kScriptFrame = 12076;
constexpr int kScriptCaption = 12077;

// Box of script j (1..16): 8370..8377 for CV837, 8430..8437 for CV843.
int ScriptBox(int j) { return j <= 8 ? 8369 + j : 8421 + j; }

string BoxText(int j) { return Lang(919) + " " + Str_Format("%2l", {j}); }

std::vector<string> Cells(const string& name, long step, const string& line) {
  std::vector<string> cells = {name, std::to_string(step)};
  size_t from = 0;
  for (;;) {
    const size_t at = line.find('\n', from);
    cells.push_back(line.substr(from, at == string::npos ? string::npos : at - from));
    if (at == string::npos) break;
    from = at + 1;
  }
  return cells;
}

void Write(BindingWrite& w, int cv) {
  w.cv = cv;
  w.value = CV_Value(cv);
}

void RegisterCases() {
  Page_AddShowCase(837, [](int) { Page_Show_CVBits(837); });
  Page_AddShowCase(843, [](int) {
    if (Decoder_Typ == 1) Page_Show_CVBits(843);
  });
  Binding_SetChangeCase(8370, 8377, [](int, int, BindingWrite& w) {
    Page_Get_CVBits(837);
    Write(w, 837);
  });
  Binding_SetChangeCase(8430, 8437, [](int, int, BindingWrite& w) {
    if (Decoder_Typ != 1) {
      // Other families keep no script bits here: the boxes go back to what is stored.
      Page_Show_CVBits(843);
      w.write = 0;
      return;
    }
    Page_Get_CVBits(843);
    Write(w, 843);
  });
  Binding_AddCollectStep(kCollectSound4 + 4, [] {
    Page_CollectCVs({837}, [] { Page_Get_CVBits(837); });
    if (Decoder_Typ == 1) Page_CollectCVs({843}, [] { Page_Get_CVBits(843); });
  });
}

}  // namespace

void Konfig_Create_ScriptGrid(int x, int y) {
  gui::GridGadget(kScriptGrid, x, y, 918, 454);
  if (gui::IsFont(Font_Normal)) gui::SetGadgetFont(kScriptGrid, Font_Normal);
  gui::SetGridRowHeight(kScriptGrid, 15);
  gui::AddGridColumn(kScriptGrid, Lang(919), 100);
  // "State" needs a little more than 30 pixels in the dialog font; the command
  // column gives the room.
  gui::AddGridColumn(kScriptGrid, "State", 40, gui::GridCenter);
  gui::AddGridColumn(kScriptGrid, Lang(1327), 160);
  for (int k = 1; k <= 4; ++k) gui::AddGridColumn(kScriptGrid, Lang(1328) + " " + std::to_string(k), 150);
  gui::TextGadget(kScriptCaption, x, y + 458, 918, 15, Lang(1443));
  gui::FrameGadget(kScriptFrame, x, y + 476, 1025, 110, Lang(826));
  for (int j = 1; j <= 16; ++j) {
    const int column = (j - 1) / 4, row = (j - 1) % 4;
    const int cv = j <= 8 ? 837 : 843;
    Gui_CheckBoxGadget(ScriptBox(j), x + 10 + 255 * column, y + 494 + 20 * row, 240, 18, BoxText(j),
                       CV_BitCaption(cv, (j - 1) % 8));
  }
  RegisterCases();
  WPP_Script_FillList();
}

void WPP_Script_FillList() {
  if (!gui::IsGadget(kScriptGrid)) return;
  gui::ClearGadgetItems(kScriptGrid);
  if (Decoder_Typ == 2 || Decoder_Typ == 3) return;
  // The numbering of a few codes depends on where the scripts came from.
  const int binary = App_State.soundproject_open == 1;
  const WPP_ScriptTable& scripts = WPP_Scripts();
  const long count = std::min<long>(scripts.count, kScriptMax);
  gui::SetGridRedraw(kScriptGrid, false);
  for (long j = 1; j <= count; ++j) {
    const WPP_Script& s = scripts.scripts[size_t(j)];
    const long steps = std::min<long>(s.stepCount, kScriptStepMax);
    for (long i = 1; i <= steps; ++i)
      gui::AddGridRowCells(kScriptGrid, Cells(i == 1 ? s.name : "", i - 1,
                                              WPP_Script_LineText(s.steps[size_t(i)], binary)));
  }
  gui::SetGridRedraw(kScriptGrid, true);
  for (int j = 1; j <= 16; ++j) {
    string text = BoxText(j);
    if (j <= count && !scripts.scripts[size_t(j)].name.empty()) text += " : " + scripts.scripts[size_t(j)].name;
    gui::SetGadgetText(ScriptBox(j), text);
  }
}
