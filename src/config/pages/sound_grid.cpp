// The sample grid on tab 5 of the sound page: every sample with its decoder
// number, its name, the user's own name (the one editable column) and, for a
// project, its output and events. Typed names reach the sample list when the
// tab is left and whenever the pages are collected.

#include <string>
#include <utility>
#include <vector>

#include "base/app_state.h"
#include "base/lang.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/sound_slots.h"
#include "config/pages/collect_order.h"
#include "config/pages/pages.h"
#include "config/pages/sound.h"
#include "config/pages/sound_slots.h"
#include "frame/fonts.h"
#include "frame/panels.h"
#include "frame/messages.h"
#include "gui/gui.h"

int Sound_Grid_RefreshOn = 1;
int Sound_SampleTabShown = 0;

namespace {

using std::string;
using std::to_string;

constexpr int kSampleTab = 5;
constexpr int kUserNameColumn = 3;

string Unknown(long n) { return "?? (" + to_string(n) + ")"; }

string EventTypeText(long type) { return type == 0 ? "" : Sound_EventTargetText(1, type); }

using Rows = std::vector<std::vector<string>>;

// What the last fill put into the grid: its rows and whether the output and
// event columns were shown.
struct Filled {
  bool valid = false;
  bool events = false;
  Rows rows;
};
Filled g_filled;

std::vector<string> RowCells(long i) {
  const auto& e = Sound_SampleEvents[size_t(i)];
  return {to_string(i),
          to_string(Sound_SampleDisplayNr[size_t(i)]),
          Sound_SampleNames[size_t(i)],
          Sound_SampleUserNames[size_t(i)],
          Sound_OutputText(e[8]),
          e[0] ? EventTypeText(e[2]) : "",
          e[0] ? Sound_EventActionText(e[3]) : "",
          e[4] ? EventTypeText(e[6]) : "",
          e[4] ? Sound_EventActionText(e[7]) : ""};
}

// The grid still shows what the last fill put there: the user's name column is
// the only one a user edits.
bool StillShows(bool events, const Rows& rows) {
  if (!g_filled.valid || g_filled.events != events || g_filled.rows != rows) return false;
  if (gui::CountGadgetItems(kSampleGrid) != int(rows.size())) return false;
  for (size_t r = 0; r < rows.size(); ++r)
    if (gui::GetGadgetItemText(kSampleGrid, int(r), kUserNameColumn) != rows[r][kUserNameColumn]) return false;
  return true;
}

}  // namespace

string Sound_OutputText(long n) {
  if (n == 0) return "";
  if (n >= 1 && n <= 15) return VehicleInfo_OutputLabel(int(n - 1));
  if (n == 255) return Lang(656);
  return Unknown(n);
}

string Sound_EventActionText(long n) {
  switch (n) {
    case 0: return Lang(1415);
    case 1: return Lang(1414);
    case 2: return Lang(1416);
    default: return Unknown(n);
  }
}

void Sound_SampleGrid_Create(int x, int y) {
  gui::GridGadget(kSampleGrid, x, y, 908, 581);
  if (gui::IsFont(Font_Normal)) gui::SetGadgetFont(kSampleGrid, Font_Normal);
  gui::SetGridRowHeight(kSampleGrid, 15);
  gui::AddGridColumn(kSampleGrid, Lang(1450), 40, gui::GridCenter);
  gui::AddGridColumn(kSampleGrid, Lang(1453), 50, gui::GridCenter);
  gui::AddGridColumn(kSampleGrid, Lang(1448), 250, gui::GridLeft);
  gui::AddGridColumn(kSampleGrid, Lang(672), 250, gui::GridLeft, true, 0xF5F5F5);
  gui::AddGridColumn(kSampleGrid, Lang(594), 60, gui::GridCenter);
  gui::AddGridColumn(kSampleGrid, Lang(824) + " 1", 60, gui::GridCenter);
  gui::AddGridColumn(kSampleGrid, Lang(1451) + " 1", 60, gui::GridCenter);
  gui::AddGridColumn(kSampleGrid, Lang(824) + " 2", 60, gui::GridCenter);
  gui::AddGridColumn(kSampleGrid, Lang(1451) + " 2", 60, gui::GridCenter);
  g_filled = Filled{};
  Sound_SampleGrid_Fill();
}

void Sound_SampleGrid_Clear() { gui::ClearGadgetItems(kSampleGrid); }

void Sound_SampleGrid_Fill() {
  if (!Sound_Grid_RefreshOn || !gui::IsGadget(kSampleGrid)) return;
  // The output and event columns tell what a project says about its samples.
  const bool events = App_State.project_open && !App_State.soundproject_open;
  Rows rows;
  for (long i = 1; i <= Sound_SampleCount && i < kSampleTableSize; ++i) rows.push_back(RowCells(i));
  // Most refreshes change no sample: the grid then keeps its rows, its current
  // row and where it is scrolled to.
  if (StillShows(events, rows)) return;
  Sound_SampleGrid_Clear();
  gui::SetGridRedraw(kSampleGrid, false);
  for (int c = 4; c <= 8; ++c) gui::HideGridColumn(kSampleGrid, c, !events);
  for (const std::vector<string>& cells : rows) gui::AddGridRowCells(kSampleGrid, cells);
  gui::SetGridRedraw(kSampleGrid, true);
  g_filled = Filled{true, events, std::move(rows)};
}

int Sound_GridToUserNames() {
  if (!gui::IsGadget(kSampleGrid)) return 0;
  gui::EndGridEdit(kSampleGrid);
  const int rows = gui::CountGadgetItems(kSampleGrid);
  int changed = 0;
  for (long i = 1; i <= Sound_SampleCount && i < kSampleTableSize && i <= rows; ++i) {
    const string text = gui::GetGadgetItemText(kSampleGrid, int(i - 1), kUserNameColumn);
    if (text == Sound_SampleUserNames[size_t(i)]) continue;
    Sound_SampleUserNames[size_t(i)] = text;
    Sound_SampleNamesChanged = 1;
    changed = 1;
  }
  return changed;
}

void Sound_Leave_SampleTab() {
  if (gui::GetGadgetState(kSoundPanel) == kSampleTab) {
    Sound_SampleTabShown = 1;
    return;
  }
  if (!Sound_SampleTabShown) return;
  if (Sound_GridToUserNames()) {
    Gui_WaitWindow_Open(Lang(3));
    // The grid already shows the names: the refresh leaves it as it is.
    Sound_Grid_RefreshOn = 0;
    Pages_CollectTyped();
    Sound_Set_SamplesChanged(1);
    Set_Gadgetes(0);
    Sound_Grid_RefreshOn = 1;
    Gui_WaitWindow_Close();
  }
  Sound_SampleTabShown = 0;
}

void Sound_BuildSampleTab() {
  Panel_Create_Tab(kSampleTab);
  gui::AddGadgetItem(kSoundPanel, -1, Lang(1449));
  Sound_SampleGrid_Create(5, 5);
  Panel_Reg_New();
  Binding_AddCollectStep(kCollectSampleNames, [] { Sound_GridToUserNames(); });
}
