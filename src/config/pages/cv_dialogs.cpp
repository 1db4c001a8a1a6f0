// The CV range dialog (window 7) and the read/write buttons of the page panels
// (progress window 26).

#include <algorithm>
#include <string>
#include <vector>

#include "base/field_number.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "frame/panels.h"
#include "base/settings.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/pages/cv_batch.h"
#include "config/pages/pages.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "config/pages/identify_gui.h"
#include "config/pages/pages_hooks.h"
#include "gui/gui.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

constexpr int kRangeWindow = 7;
constexpr int kGroupWindow = 26;
enum {
  kHeading = 11846, kProgress = 11847, kFromLabel = 11848, kToLabel = 11849, kCounters = 11850, kStatus = 11851,
  kStart = 11718, kCancel = 11719, kClose = 11720, kFrom = 11721, kTo = 11722, kSusi = 11723, kBank2 = 11724,
  kPresetAll = 11725, kPreset889 = 11726, kPresetAll2 = 11727, kPresetSusi = 11728, kPresetBank2 = 11729,
  kGroupProgress = 11857, kKeptBack = 11960,
};
constexpr int kProgressBack = 0xEEEEEE;
constexpr int kTextSkippedNoValue = 1962;
constexpr int kTextOffline = 1948;
constexpr int kTextListLoco = 1268;
constexpr int kTextKeptBack = 1971;
constexpr int kTextNothingSent = 1543;

void CentreOnMain(int window, int width, int height, const std::string& title) {
  int x = gui::WindowX(kMainWindow) + (gui::WindowWidth(kMainWindow) - width) / 2;
  int y = gui::WindowY(kMainWindow) + (gui::WindowHeight(kMainWindow) - height) / 2;
  if (!gui::IsWindow(kMainWindow)) x = y = 100;
  gui::OpenWindow(window, x, y, width, height, title, gui::WindowSystemMenu | gui::WindowTitleBar, kMainWindow);
}

struct RangeRun {
  int write = 0;
  int from = 1, to = 512;
  CvBatch batch;
  int skipped = 0;        // CVs a write left out because the set holds no value
  std::vector<int> keptBack;  // CVs a write leaves to the user's own single write
  int familyCVsRead = 0;  // bits: CV7, CV8, CV65, CV250 read in the last run
};

void ShowCounters(const RangeRun& run) {
  std::string line = Lang(736) + ": " + Str_Format("%3l", {run.batch.ok}) + "  " + Lang(787) + ": " +
                     Str_Format("%3l", {run.batch.failed});
  if (run.skipped > 0) line += "  " + Lang(kTextSkippedNoValue) + ": " + Str_Format("%3l", {run.skipped});
  gui::SetGadgetText(kCounters, line);
}

// The result line that names the CVs a write run kept back, "" when it kept none.
std::string KeptBackLine(const RangeRun& run) {
  std::string names;
  for (int cv : run.keptBack) names += (names.empty() ? "CV" : ", CV") + std::to_string(cv);
  return names.empty() ? "" : names + ": " + Lang(kTextKeptBack);
}

// The status line's text at the end of a run that was not refused: success only when
// every CV went through and nobody aborted, and only when a CV went through at all (a
// range of CVs a write keeps back or that hold no value sends nothing).
int RunResultText(const RangeRun& run) {
  if (run.batch.failed > 0 || run.batch.aborted) return 1444;
  return run.batch.ok > 0 ? 1445 : kTextNothingSent;
}

// A write sends only what the set holds: a CV without a value ("") is left out
// rather than sent as 0.
bool HasNoValue(int cv, int bank) { return bank == 0 && CV_Values[size_t(cv)].empty(); }

// One CV of a run. Result 0 when the run must end (the user aborted).
int TransferOne(RangeRun& run, int cv, int bank) {
  if (CvBatch_Transfer(run.batch, cv, bank) == 1 && !run.write && bank == 0) {
    static const int kFamilyCVs[4] = {7, 8, 65, 250};
    for (int i = 0; i < 4; i++)
      if (cv == kFamilyCVs[i]) run.familyCVsRead |= 1 << i;
  }
  ShowCounters(run);
  gui::SetGadgetState(kProgress, cv);
  return run.batch.aborted ? 0 : 1;
}

// Whether a page's run transfers a CV of its list: a read every one; a write leaves out
// what the range write leaves out (CV15/16 of family 1, CVs outside the family, those
// kept to the user's own write and those without a value).
int Transferred(int write, int cv, int bank) {
  if (!write) return 1;
  if ((Decoder_Typ == 1 && bank == 0 && (cv == 15 || cv == 16)) || (bank == 0 && !CV_IsAllowed(cv))) return 0;
  if (bank == 0 && !CV_IsBulkWritable(cv)) return 0;
  return HasNoValue(cv, bank) ? 0 : 1;
}

// Why a run cannot start (a text number), 0 when it can. Asked at every Start: the
// link may have gone while the dialog stood open. A loco driven from a station's
// list takes no CV: refused once for the run, not for each CV and try.
int RunRefusal() {
  if (CS_Interface.online != 1) return kTextOffline;
  if (System_CVAccessBlocked()) return kTextListLoco;
  return 0;
}

// 0 when the run was refused: it transferred nothing. A Start given while the last run
// still worked is not taken at all.
int RunRange(RangeRun& run) {
  const SystemTransfer transfer("CV range run");
  if (transfer.Refused()) return 0;
  gui::HideGadget(kCancel, false);
  gui::HideGadget(kStart, true);
  gui::HideGadget(kClose, true);
  gui::SetGadgetText(kStatus, Lang(873));
  gui::SetGadgetColor(kStatus, gui::ColorFront, 0xFF0000);
  int from = Field_Int(kFrom), to = Field_Int(kTo);
  if (to < from) std::swap(from, to);
  int bank = gui::GetGadgetState(kBank2) == 1 && !gui::IsGadgetHidden(kBank2) ? 1 : 0;
  if (bank == 1) {
    from = std::clamp(from, kBank2First, kBank2First + kBank2Count - 1);
    to = std::clamp(to, kBank2First, kBank2First + kBank2Count - 1);
  } else {
    int m = Settings.susi_cv == 1 ? 1024 : 889;
    from = std::clamp(from, 1, m);
    to = std::clamp(to, 1, m);
  }
  run.from = from;
  run.to = to;
  gui::SetGadgetText(kFrom, std::to_string(from));
  gui::SetGadgetText(kTo, std::to_string(to));
  gui::SetGadgetAttribute(kProgress, gui::AttrMinimum, from);
  gui::SetGadgetAttribute(kProgress, gui::AttrMaximum, to);
  gui::SetGadgetState(kProgress, from);
  run.batch = CvBatch{};
  run.batch.write = run.write;
  run.skipped = 0;
  run.keptBack.clear();
  gui::SetGadgetText(kKeptBack, "");
  run.familyCVsRead = 0;
  System_UserAbort = 0;
  ShowCounters(run);
  const int refused = RunRefusal();
  for (int cv = from; cv <= to && !refused; cv++) {
    if (bank == 1 && CV_Bank2_Present[size_t(cv - kBank2First)] == 0) continue;
    if (run.write && Decoder_Typ == 1 && bank == 0 && (cv == 15 || cv == 16)) continue;
    if (bank == 0 && !CV_IsAllowed(cv)) continue;
    if (run.write && bank == 0 && !CV_IsBulkWritable(cv)) {
      run.keptBack.push_back(cv);
      continue;
    }
    if (run.write && HasNoValue(cv, bank)) {
      run.skipped++;
      ShowCounters(run);
      continue;
    }
    if (!TransferOne(run, cv, bank)) break;
  }
  gui::SetGadgetText(kStatus, Lang(refused ? refused : RunResultText(run)));
  gui::SetGadgetColor(kStatus, gui::ColorFront, refused ? 0xFF0000 : 0x000000);
  gui::SetGadgetText(kKeptBack, KeptBackLine(run));
  gui::HideGadget(kCancel, true);
  gui::HideGadget(kClose, false);
  gui::HideGadget(kStart, false);
  return refused ? 0 : 1;
}

void BuildRangeWindow(int write) {
  std::string title = Lang(write ? 104 : 103) + " (" + Lang(CS_PoM == 1 ? 685 : 684) + ")";
  CentreOnMain(kRangeWindow, 620, 310, title);
  static int headingFont = -1;
  if (headingFont < 0) headingFont = gui::LoadFont(gui::Any, "Arial", 12);
  gui::TextGadget(kHeading, 20, 15, 580, 24, Lang(534), gui::TextCenter);
  gui::SetGadgetFont(kHeading, headingFont);
  gui::ProgressBarGadget(kProgress, 20, 50, 580, 16, 0, 1, gui::ProgressSmooth);
  gui::SetGadgetColor(kProgress, gui::ColorBack, kProgressBack);
  int from = std::max(1, Settings.cv_min);
  int m = Settings.susi_cv == 1 ? 1024 : 889;
  int to = std::min(Settings.cv_max, m);
  gui::TextGadget(kFromLabel, 20, 84, 80, 20, Lang(681));
  gui::StringGadget(kFrom, 100, 82, 40, 20, std::to_string(from), gui::StringNumeric);
  gui::TextGadget(kToLabel, 160, 84, 80, 20, Lang(682));
  gui::StringGadget(kTo, 240, 82, 40, 20, std::to_string(to), gui::StringNumeric);
  gui::CheckBoxGadget(kSusi, 300, 82, 300, 20, Lang(1051));
  gui::SetGadgetState(kSusi, Settings.susi_cv == 1 ? 1 : 0);
  std::string bank2 = Lang(1203) + " CV 257 ... 512";
  gui::CheckBoxGadget(kBank2, 300, 106, 300, 20, bank2);
  gui::HideGadget(kBank2, Decoder_Typ != 1);
  struct Preset {
    int gadget;
    std::string text;
    int first, last;
  } presets[] = {{kPresetAll, Lang(715), 1, 512}, {kPresetAll2, Lang(716), 1, 512}, {kPreset889, Lang(885), 1, 889},
                 {kPresetSusi, "SUSI", 897, 1024}, {kPresetBank2, Lang(1203), 257, 512}};
  int x = 20;
  for (const Preset& p : presets) {
    gui::ButtonGadget(p.gadget, x, 140, 110, 22, p.text);
    gui::GadgetToolTip(p.gadget, p.gadget == kPresetBank2 ? bank2
                                                          : "CV " + std::to_string(p.first) + " ... " +
                                                                std::to_string(p.last));
    x += 118;
  }
  gui::HideGadget(kPresetBank2, Decoder_Typ != 1);
  gui::TextGadget(kCounters, 20, 180, 580, 20, "", gui::TextCenter);
  gui::TextGadget(kStatus, 20, 205, 580, 20, "", gui::TextCenter);
  gui::TextGadget(kKeptBack, 20, 230, 580, 20, "", gui::TextCenter);
  gui::ButtonGadget(kStart, 160, 260, 90, 24, Lang(533));
  gui::ButtonGadget(kCancel, 265, 260, 90, 24, Lang(558));
  gui::ButtonGadget(kClose, 370, 260, 90, 24, Lang(532));
  gui::HideGadget(kClose, true);
  gui::AddKeyboardShortcut(kRangeWindow, gui::KeyEscape, kShortcutEscRange);
}

void Preset(int gadget) {
  int first = 1, last = 512;
  if (gadget == kPreset889) last = 889;
  if (gadget == kPresetSusi) {
    first = 897;
    last = 1024;
    gui::SetGadgetState(kSusi, 1);
    Settings.susi_cv = 1;
  }
  if (gadget == kPresetBank2) {
    first = 257;
    gui::SetGadgetState(kBank2, 1);
  }
  gui::SetGadgetText(kFrom, std::to_string(first));
  gui::SetGadgetText(kTo, std::to_string(last));
}

}  // namespace

void Pages_BlockForTransfer(int block) {
  gui::DisableWindow(kMainWindow, block != 0);
  if (Pages_Hooks.block_track_choice) Pages_Hooks.block_track_choice(block);
}

void CV_RangeDialog(int write) {
  if (CS_Interface.online != 1) return;
  BuildRangeWindow(write);
  Pages_BlockForTransfer(1);
  RangeRun run;
  run.write = write;
  run.from = Field_Int(kFrom);
  run.to = Field_Int(kTo);
  int ran = 0;
  for (bool done = false; !done;) {
    gui::Event e = Dialog_WaitEvent(kRangeWindow, 1);
    // The close box, also as the main window's close box or Exit ends the dialog (they stopped
    // a running transfer and reach the main loop once the dialog is closed).
    if (e.kind == gui::EventKind::CloseWindow && e.window == kRangeWindow) done = true;
    // Esc is the abort of a running transfer (its wait takes it); between runs it
    // closes the dialog as Cancel and Close do.
    if (e.kind == gui::EventKind::Menu && e.window == kRangeWindow && e.gadget == kShortcutEscRange) done = true;
    if (e.kind == gui::EventKind::Gadget) {
      switch (e.gadget) {
        case kCancel:
        case kClose: done = true; break;
        case kStart: ran |= RunRange(run); break;
        case kSusi: Settings.susi_cv = gui::GetGadgetState(kSusi); break;
        case kPresetAll:
        case kPresetAll2:
        case kPreset889:
        case kPresetSusi:
        case kPresetBank2: Preset(e.gadget); break;
        default: break;
      }
    }
    System_Poll(0, 0);
  }
  Settings.cv_min = run.from;
  Settings.cv_max = run.to;
  gui::RemoveKeyboardShortcut(kRangeWindow, -1);
  gui::CloseWindow(kRangeWindow);
  Pages_BlockForTransfer(0);
  if (write) {
    CVList_Refresh();
  } else if (ran) {
    if (run.familyCVsRead == 0x0F) Pages_Hooks.set_family_from_cvs();
    Set_Gadgetes(1);
    CVList_Refresh();
    WPR_AfterLoad();
    Decoder_Show_Id();
  }
}

int CV_GroupReadWrite(int gadget) {
  if (CS_Interface.online != 1) return 0;
  const PanelRecord* panel = nullptr;
  for (int i = 0; i < Panel_Table.count; i++) {
    const PanelRecord& p = Panel_Table.panels[size_t(i)];
    if (p.read_button == gadget || p.write_button == gadget) panel = &p;
  }
  if (!panel) return 0;
  const int write = panel->write_button == gadget ? 1 : 0;
  VisibleCVList list;
  for (int t = 0; t < panel->tab_count && list.count == 0; t++) Panel_Get_VisibleCVs(panel->tabs[size_t(t)].reg, list);
  if (list.count == 0) return 0;
  const SystemTransfer transfer(write ? "Page write" : "Page read");
  if (transfer.Refused()) return 0;

  CentreOnMain(kGroupWindow, 300, 100, Lang(write ? 645 : 644) + " ...");
  gui::ProgressBarGadget(kGroupProgress, 20, 20, 260, 16, 0, list.count - 1, gui::ProgressSmooth);
  gui::SetGadgetColor(kGroupProgress, gui::ColorBack, kProgressBack);
  gui::ButtonGadget(kCancel, 110, 60, 80, 24, Lang(558));
  gui::AddKeyboardShortcut(kGroupWindow, gui::KeyEscape, kShortcutEscRange);
  Pages_BlockForTransfer(1);
  Pages_CollectTyped();
  CvBatch batch;
  batch.write = write;
  int addressCVs = 0, count = 0;   // count: the CVs the run is to transfer
  for (int i = 0; i < list.count; i++) count += Transferred(write, list.cv[size_t(i)], list.bank[size_t(i)]);
  System_UserAbort = 0;
  for (int i = 0; i < list.count && !batch.aborted; i++) {
    const int cv = list.cv[size_t(i)], bank = list.bank[size_t(i)];
    if (!Transferred(write, cv, bank)) continue;
    if (CvBatch_Transfer(batch, cv, bank) == 1 && !write && bank == 0 && (cv == 1 || cv == 17 || cv == 18 || cv == 29))
      addressCVs |= 1 << (cv == 1 ? 0 : cv == 17 ? 1 : cv == 18 ? 2 : 3);
    gui::SetGadgetState(kGroupProgress, i);
  }
  gui::RemoveKeyboardShortcut(kGroupWindow, -1);
  gui::CloseWindow(kGroupWindow);
  Pages_BlockForTransfer(0);
  if (!write) {
    Gui_WaitWindow_Open(Lang(3));
    Set_Gadgetes(addressCVs == 0x0F ? 1 : 0);
    Gui_WaitWindow_Close();
  }
  CvBatch_TellIncomplete(batch, count, Lang(write ? 645 : 644));
  return batch.aborted || batch.failed > 0 ? 0 : 1;
}
