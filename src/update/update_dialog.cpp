// The update dialog: sound loading (use 0) and decoder software from an update
// collection (use 1). Its loop runs one step of the state machine per pass and
// serves the dialog's own gadgets; while a job runs only Cancel is usable.
#include "update/update_dialog.h"

#include <functional>
#include <optional>

#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "frame/dialog_loop.h"
#include "frame/frame_hooks.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/wexabin/wexabin.h"
#include "update/update.h"
#include "update/update_files.h"
#include "update/update_link.h"
#include "update/update_state.h"
#include "update/web_addresses.h"
#include "update/wsu_file.h"

namespace {

using namespace update_dialog;

constexpr int kTextBreakOffUpdate = 1931;
constexpr int kLogBack[3] = {0xCCCCCC, 0x00FF00, 0xFF0000};
constexpr int kLogFront[3] = {0x333333, 0x000000, 0x000000};

// The gadgets a user may not touch while a job runs.
constexpr int kJobLocked[] = {kOptDidaz, kOptSoftware, kOptVk, kOptVs, kWsuList, kOptWeb, kDownload, kOptFile, kChoose};

void LogColour(int line, int colour) {
  if (colour < 0 || colour > 2 || line < 0) return;
  gui::SetGadgetItemColor(kLog, line, gui::ColorBack, kLogBack[colour]);
  gui::SetGadgetItemColor(kLog, line, gui::ColorFront, kLogFront[colour]);
}

class DialogHost : public UpdateHost {
 public:
  void LogAdd(const std::string& text, int colour) override {
    const int line = gui::AddGadgetItem(kLog, -1, text);
    gui::SetGadgetState(kLog, line);
    LogColour(line, colour);
  }
  void LogReplace(const std::string& text, int colour) override {
    const int line = gui::CountGadgetItems(kLog) - 1;
    if (line < 0) {
      LogAdd(text, colour);
      return;
    }
    gui::SetGadgetItemText(kLog, line, text);
    gui::SetGadgetState(kLog, line);
    LogColour(line, colour);
  }
  void ProgressRange(int min, int max) override {
    gui::SetGadgetAttribute(kProgress, gui::AttrMinimum, min);
    gui::SetGadgetAttribute(kProgress, gui::AttrMaximum, max > min ? max : min + 1);
  }
  void Progress(int value) override { gui::SetGadgetState(kProgress, value); }
  void Status(const std::string& text) override { gui::SetGadgetText(kStatus, text); }
  void SelectItem(int index) override {
    if (gui::IsGadget(kWsuList)) gui::SetGadgetState(kWsuList, index);
  }
  // Only Cancel ends a job from inside its steps. A stop of the locos and the main window's
  // close box stay queued for the dialog's loop, which serves them between two steps.
  int CancelClicked() override {
    for (;;) {
      const gui::Event e = Dialog_WaitEvent(kUpdateWindow, 0);
      if (e.kind == gui::EventKind::Gadget && e.gadget == kCancel) return 1;
      if (e.kind == gui::EventKind::None || e.kind == gui::EventKind::CloseWindow) return 0;
    }
  }
};

// The station is the DIDAZ, whose port the job holds: nothing can go out to it meanwhile.
bool StationOnUpdatePort() { return CS_Interface.online == 1 && CS_Interface.system == 1; }

// Between two steps of a job: a stop of the locos given meanwhile goes out to the station, as
// beside an idle dialog, or is refused with its line where the station is the update port;
// the job goes on either way (a stop never breaks off a decoder's update).
void RunStopsBetweenSteps(std::optional<DialogWorkHolds>& jobHolds) {
  for (;;) {
    const gui::Event e = gui::TakeMatchingEvent([](const gui::Event& q) { return q.input && System_IsLocoStop(q); });
    if (e.kind == gui::EventKind::None) return;
    if (StationOnUpdatePort() || !Frame_Hooks.beside_event) {
      System_RefuseCommand(e);
      continue;
    }
    jobHolds.reset();
    const bool ran = Frame_Hooks.beside_event(e);
    jobHolds.emplace();
    if (!ran) System_RefuseCommand(e);   // none of the windows beside took it: said, not lost
  }
}

// The main window's close box (or Exit) during a job: the user is asked first whether to break
// it off. true when the job is to end; otherwise the close is dropped and the job goes on.
bool BreakOffAsked() {
  if (Gui_MessageRequester("", Lang(kTextBreakOffUpdate), 4) == 6) {
    Update_Cancel();
    return true;
  }
  Dialog_DropEnd();
  return false;
}

// A job broken off by the main window's close box: the dialog closes after it, so what the
// decoder is left with is said once more in a message (its log's last line).
void SayWhatIsLeft() {
  const int n = gui::CountGadgetItems(kLog);
  if (n > 0) Gui_MessageRequester("", gui::GetGadgetItemText(kLog, n - 1), 0);
}

std::string RunOn(const std::string& text, const std::string& tail) {
  return text.empty() || text.back() == ' ' ? text + tail : text + " " + tail;
}

void FillItemList() {
  gui::ClearGadgetItems(kWsuList);
  gui::SetGadgetText(kWsuFrame, Update_CollectionName.empty() ? Lang(1122) : RunOn(Lang(1122), Update_CollectionName));
  if (Update_Items.empty()) {
    gui::AddGadgetItem(kWsuList, -1, Lang(1123));
    return;
  }
  for (const UpdateItem& item : Update_Items) gui::AddGadgetItem(kWsuList, -1, item.name + "\n" + Update_VersionText(item));
}

void ShowCollectionStatus() {
  const int status = Update_VersionFile.status;
  const std::string text = status == 0 ? Lang(1130) + " " + Update_VersionFile.datum : Lang(status == 1 ? 1131 : 1132);
  gui::SetGadgetText(kWebStatus, text);
  gui::SetGadgetColor(kWebStatus, gui::ColorFront, status == 0 ? 0x339900 : status == 1 ? 0xFF00CC : 0xFF0000);
}

void ReadWeb() {
  Update_ReadWSU(Update_WsuDir() + Settings.wsu_vk);
  FillItemList();
}

void ReadUser() {
  Update_ReadWSU(Settings.wsu_user);
  FillItemList();
}

void ReadChosen() {
  if (gui::GetGadgetState(kOptWeb) == 1) ReadWeb();
  else ReadUser();
}

void LockChoices(bool locked) {
  for (int g : kJobLocked)
    if (gui::IsGadget(g)) gui::DisableGadget(g, locked);
}

// Nothing of the dialog's own begins while something comes from the server (the windows beside
// it act, its close box and the main window's end the download): its choices stand unavailable.
void WhileFetching(const std::function<void()>& fetch) {
  LockChoices(true);
  for (int g : {kStart, kClose}) gui::DisableGadget(g, true);
  Gui_BusyCursor(1);
  fetch();
  Gui_BusyCursor(0);
  for (int g : {kStart, kClose}) gui::DisableGadget(g, false);
  LockChoices(false);
}

void Build(int use) {
  gui::FrameGadget(kIfFrame, 20, 20, 310, 80, Lang(1095));
  gui::OptionGadget(kOptDidaz, 30, 35, 295, 20, "DIDAZ (" + WEXABIN_PortLabel(Settings.com) + ")");
  gui::OptionGadget(kOptVk40, 30, 55, 295, 20, "VK40");
  gui::HideGadget(kOptVk40, true);
  gui::FrameGadget(kTypeFrame, 350, 20, 310, 80, Lang(1096));
  // Options made one after the other form one group.
  gui::OptionGadget(kOptSoftware, 360, 35, 160, 20, Lang(1097));
  gui::OptionGadget(kOptVk, 360, 55, 220, 20, Lang(1098) + " (VK - WPP)");
  gui::OptionGadget(kOptVs, 360, 75, 220, 20, Lang(1099) + " (VK/VS - WPP)");
  gui::TextGadget(kSoftwareNote, 380, 55, 160, 20, Lang(1125));
  gui::SetGadgetColor(kSoftwareNote, gui::ColorFront, 0xFF0000);
  gui::FrameGadget(kJobFrame, 20, 115, 640, 75, Lang(1100));
  gui::ProgressBarGadget(kProgress, 30, 135, 620, 20, 0, 100);
  gui::TextGadget(kStatusLabel, 30, 165, 58, 20, Lang(1134) + ":");
  // Inside the job frame, ending where the progress bar ends.
  gui::StringGadget(kStatus, 90, 165, 560, 20, "", gui::StringReadOnly);
  gui::ListIconGadget(kLog, 20, 205, 640, 160, "", 617, gui::ListNoHeader | gui::ListFullRowSelect);
  gui::SetGadgetColor(kLog, gui::ColorBack, 0xCCCCCC);
  gui::SetGadgetColor(kLog, gui::ColorFront, 0x333333);
  gui::SetGadgetFont(kLog, gui::LoadFont(kLogFont, "Courier New", 7));
  gui::ButtonGadget(kStart, 150, 390, 80, 20, Lang(533));
  gui::ButtonGadget(kCancel, 250, 390, 80, 20, Lang(618));
  gui::HideGadget(kCancel, true);
  gui::ButtonGadget(kClose, 450, 390, 80, 20, Lang(532));
  // The DIDAZ is the one interface served: it is always the one chosen.
  gui::SetGadgetState(kOptDidaz, 1);

  if (use == 0) {
    if (Decoder_Typ == 1) Settings.loader_mode = 4;
    gui::SetGadgetState(Settings.loader_mode == 2 ? kOptVk : kOptVs, 1);
    gui::HideGadget(kOptSoftware, true);
    gui::HideGadget(kSoftwareNote, true);
    if (Decoder_Typ == 1) gui::HideGadget(kOptVk, true);
    return;
  }
  gui::SetGadgetState(kOptSoftware, 1);
  gui::HideGadget(kOptVk, true);
  gui::HideGadget(kOptVs, true);
  gui::FrameGadget(kWsuFrame, 680, 20, 390, 390, Lang(1122));
  gui::ListIconGadget(kWsuList, 690, 40, 160, 360, Lang(634), 80, gui::ListFullRowSelect);
  gui::AddGadgetColumn(kWsuList, 1, Lang(637), 55);
  gui::OptionGadget(kOptWeb, 860, 40, 205, 20, kWsuServerLabel);
  gui::OptionGadget(kOptFile, 860, 160, 205, 20, Lang(1126));
  gui::TextGadget(kWebStatus, 879, 60, 186, 20, "");
  gui::ButtonGadget(kDownload, 879, 80, 80, 20, Lang(1127));
  gui::TextGadget(kFileText, 879, 180, 186, 20, Settings.wsu_user);
  gui::ButtonGadget(kChoose, 879, 200, 80, 20, Lang(1128));
  gui::SetGadgetState(Settings.wsu_mode == 0 ? kOptWeb : kOptFile, 1);
  ReadChosen();
}

// The dialog stands whole while the maker's version file comes; the collection is read again
// then, as a collection file that is missing says more than the version file.
void FetchVersionFile() {
  WhileFetching([] { Update_GetVersionFile(); });
  ReadChosen();
  ShowCollectionStatus();
}

void ShowJob(bool running) {
  gui::HideGadget(kStart, running);
  gui::HideGadget(kClose, running);
  gui::HideGadget(kCancel, !running);
  LockChoices(running);
}

void Start() {
  Settings.loader_dsys = gui::GetGadgetState(kOptDidaz) == 1 ? 1 : 2;
  Update_State.interface_ = Settings.loader_dsys;
  int type = 4;
  if (gui::GetGadgetState(kOptSoftware) == 1) type = Decoder_Typ == 0 ? 0 : 1;
  else if (gui::GetGadgetState(kOptVk) == 1) type = 2;
  gui::SetGadgetText(kStatus, "");
  ShowJob(true);
  Update_StartJob(type);
}

void StoreChoices(int use) {
  Settings.loader_dsys = gui::GetGadgetState(kOptDidaz) == 1 ? 1 : 2;
  if (gui::GetGadgetState(kOptSoftware) != 1) Settings.loader_mode = gui::GetGadgetState(kOptVk) == 1 ? 2 : 4;
  // The collection source belongs to the software dialog only.
  if (use == 1) Settings.wsu_mode = gui::GetGadgetState(kOptWeb) == 1 ? 0 : 1;
}

void Download(UpdateHost& host) {
  host.LogAdd(Lang(1129), 0);
  int ok = 0;
  WhileFetching([&ok] { ok = Update_DownloadWSU(); });
  ReadWeb();
  ShowCollectionStatus();
  if (ok) {
    host.LogReplace(Lang(1129) + " ok !", 1);
    gui::SetGadgetState(kOptWeb, 1);
  } else {
    host.LogReplace(Lang(1129) + " " + Lang(1102), 2);
  }
}

void ChooseFile() {
  const std::string folder = Settings.wsu_user.empty() ? Update_WsuDir() : Tools_GetPathPart(Settings.wsu_user);
  const std::string path = gui::OpenFileRequester("WSU " + Lang(665), folder, "WSU (*.wsu;*.WSU)|*.wsu;*.WSU");
  if (path.empty()) return;
  if (Update_ReadWSU(path)) {
    Settings.wsu_user = path;
    gui::SetGadgetText(kFileText, path);
    FillItemList();
    gui::SetGadgetState(kOptFile, 1);
    return;
  }
  // A refused file changes none of the dialog's choices: the list shows again the collection
  // of the source chosen (the web's, or the user's file chosen before), which Start takes.
  ReadChosen();
  gui::MessageRequester("", Lang(1133), gui::RequesterError);
}

}  // namespace

void Update_Dialog(int use) {
  const int savedFamily = Decoder_Typ;
  const std::string savedName = Decoder_ModelName;
  Update_State = UpdateStateRecord{};
  Update_Phase = kUpdateIdle;

  const int width = use == 0 ? 680 : 1090, height = 430;
  const bool hasMain = gui::IsWindow(kMainWindow);
  const int x = hasMain ? gui::WindowX(kMainWindow) + (gui::WindowWidth(kMainWindow) - width) / 2 : 100;
  const int y = hasMain ? gui::WindowY(kMainWindow) + (gui::WindowHeight(kMainWindow) - height) / 2 : 100;
  const std::string title = RunOn(Lang(use == 0 ? 1117 : 1122), Decoder_Typ == 0 ? "VK" : "VS");
  if (hasMain) gui::DisableWindow(kMainWindow, true);
  gui::OpenWindow(kUpdateWindow, x, y, width, height, title, gui::WindowTitleBar | gui::WindowTool,
                  hasMain ? kMainWindow : -1);
  Build(use);
  if (use == 1) FetchVersionFile();

  DialogHost host;
  UpdateHost* savedHost = Update_Host;
  Update_Host = &host;
  bool running = false, brokenOff = false;
  std::optional<DialogWorkHolds> jobHolds;   // nothing beside the dialog breaks into a job
  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kUpdateWindow, 1);
    // During a job the loop's own events are only the steps' business (Cancel);
    // Esc and the close box are ignored then.
    if (Update_Phase != kUpdateIdle && e.kind == gui::EventKind::Gadget && e.gadget == kCancel) Update_Cancel();
    if (Update_Phase != kUpdateIdle) {
      RunStopsBetweenSteps(jobHolds);
      if (!brokenOff && !Update_State.abort && Dialog_EndQueued()) brokenOff = BreakOffAsked();
    }
    if (Update_Phase == kUpdateIdle && e.kind == gui::EventKind::CloseWindow && e.window == kUpdateWindow) {
      StoreChoices(use);
      done = true;
    }
    if (Update_Phase == kUpdateIdle && e.kind == gui::EventKind::Gadget) {
      switch (e.gadget) {
        case kStart:
          jobHolds.emplace();
          Start();
          running = true;
          break;
        case kClose:
          StoreChoices(use);
          done = true;
          break;
        case kOptWeb: ReadWeb(); break;
        case kOptFile: ReadUser(); break;
        case kDownload: Download(host); break;
        case kChoose: ChooseFile(); break;
        default: break;
      }
    }
    if (done) break;
    Update_Step();
    if (running && Update_Phase == kUpdateIdle) {
      running = false;
      jobHolds.reset();
      ShowJob(false);
      // The main window's close waits still: the next turn closes the dialog as its close box.
      if (brokenOff) SayWhatIsLeft();
    }
  }
  if (VKRB_PortOpen()) VKRB_ClosePort();
  Update_Host = savedHost;
  gui::FreeFont(kLogFont);
  gui::CloseWindow(kUpdateWindow);
  if (hasMain) gui::DisableWindow(kMainWindow, false);
  Decoder_Typ = savedFamily;
  Decoder_ModelName = savedName;
}
