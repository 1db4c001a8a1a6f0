// The update check: version files from our web server, the comparison with our
// own version, and the window that saves a newer installer into download/.
#include "app/update_check.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/app_state.h"
#include "app/dialog_window.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/makers.h"
#include "frame/messages.h"
#include "base/tools.h"
#include "base/version.h"
#include "app/web_addresses.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "platform/http.h"
#include "platform/number_text.h"

// Set to 1 by App_CheckUpdate when a version file cannot be fetched, and back to 0 at the start of
// each check.
int App_UpdateCheckFailed = 0;
std::string App_UpdateCheckError;
// 600000 ms is ten minutes for the whole installer transfer.
int Update_InstallerTimeoutMs = 600000;

namespace {

// This window number also ties the version-file downloads of a check to Dialog_DownloadStep and
// Dialog_StopQueued, even while the window itself is not open.
constexpr int kNewVersionWindow = 23;
enum {
  kHeading = 12094, kNote = 12095, kOwnLabel = 12096, kOwnVersion = 12097, kNewLabel = 12098,
  kNewVersion = 12099, kDownload = 11758, kCancel = 11759, kWeb = 11760,
};
constexpr int kTextSaved = 1991;
// 64 KiB caps both the download of a version file and the later read of it from disk.
constexpr size_t kVersionFileMax = 64 * 1024;
// The most an installer download may hold: far beyond any installer, short of filling a disk.
constexpr size_t kInstallerMaxBytes = size_t(512) << 20;

// The working folder with a trailing "/"; when getcwd fails it is "./".
std::string CurrentFolder() {
  char cwd[4096];
  std::string folder = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
  return folder.back() == '/' ? folder : folder + "/";
}

// A file that cannot be read, or is larger than the cap, gives the default record: version 0,
// build 0 and no installer name.
PublishedVersion ReadVersionFile(const std::string& path) {
  std::string text;
  if (ReadFileUpTo(path, kVersionFileMax, text) != FileRead::Ok) return {};
  return Update_ParseVersionFile(text);
}

// Each step of the check's downloads: the windows beside act meanwhile, and the main window's
// close box or Exit ends the download as the window's Cancel does.
bool DownloadStep() { return Dialog_DownloadStep(kNewVersionWindow); }

// Both version files into the current folder; false (reason in App_UpdateCheckError) when one fails.
// The user's words for a failed check: the server silent, refusing, or this machine.
int g_failureText = 0;
// Any other failure kind, including None, falls to text 1462.
int FailureText(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::NoAnswer: return 1460;
    case HttpFailure::Refused: return 1461;
    default: return 1462;
  }
}

// Fetches relm.txt before relb.txt and stops at the first failure, so a failed relm.txt leaves
// relb.txt untried; the error then reads e.g. "relm.txt: <error>".
bool FetchVersionFiles(const std::string& folder) {
  for (const char* name : {"relm.txt", "relb.txt"}) {
    std::string error;
    HttpFailure failure = HttpFailure::None;
    if (!Http_Download(App_UpdateFolder() + name, folder + name, kUpdateFileTimeoutMs, kVersionFileMax, &error,
                       DownloadStep, &failure)) {
      App_UpdateCheckError = std::string(name) + ": " + error;
      g_failureText = FailureText(failure);
      return false;
    }
  }
  return true;
}

}  // namespace

// An empty WVT_UPDATE_FOLDER counts as unset.
std::string App_UpdateFolder() {
  const char* env = std::getenv("WVT_UPDATE_FOLDER");
  return env && *env ? env : kAppUpdateFolder;
}

// Lines after the third are ignored. "420\n12" gives version 420 and build 12; pos then passes the
// text's end, so the installer name stays empty.
PublishedVersion Update_ParseVersionFile(const std::string& text) {
  PublishedVersion v;
  size_t pos = 0;
  // With pos <= size, an empty last line after a final "\n" is still read, as an empty value.
  for (int line = 0; line < 3 && pos <= text.size(); ++line) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string value = text.substr(pos, end - pos);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (line == 0) v.version = Text_LongValue(value);
    if (line == 1) v.build = Text_LongValue(value);
    if (line == 2) v.installer = value;
    pos = end + 1;
  }
  return v;
}

// A higher version wins whatever the build, and equal versions go by the build alone. With an own
// 420 build 12: 420/13 gives 1, 421/0 gives 1, and 419/99 gives 0.
int Update_IsNewer(int32_t version, int32_t build) {
  return (version == kAppVersion && build > kAppBuild) || version > kAppVersion ? 1 : 0;
}

// Any ".." inside the name is refused too, so "a..b" gives 0. Bytes from 0x80 up pass.
int Update_IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return 0;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return 0;
  return name.find("..") == std::string::npos ? 1 : 0;
}

// Version 420 and build 12 give 420/100 = 4, 420%100 = 20 padded to two digits, and 12 padded to
// three: " (4.20.012) !".
std::string Update_NoteText(int32_t version, int32_t build) {
  return " - " + Lang(140) + " (" + std::to_string(version / 100) + "." + Str_Format("%'02l", {version % 100}) + "." +
         Str_Format("%'03l", {build}) + ") !";
}

// An unreadable folder is a silent no-op, and failed unlinks are ignored. "." and ".." are
// folders, so S_ISDIR skips them along with subfolders.
void Tools_DeleteFolderFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (dirent* entry = ::readdir(dir)) {
    const std::string path = base + entry->d_name;
    struct stat st {};
    // lstat: a symbolic link is judged (and removed) as the link itself.
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// The main window stays disabled from the window's opening until after the download. Download and
// Cancel end the wait, WWW opens the page and keeps the window open, and a refused name is told
// only once the window is closed.
int App_NewVersionDialog(const std::string& versionText, const std::string& fileName, const std::string& page) {
  const std::string folder = CurrentFolder() + "download";
  const bool bareName = Update_IsBareFileName(fileName) == 1;

  // Taken before the main window is disabled, so the dialog is owned by whatever window was
  // active.
  const int owner = gui::GetActiveWindow();
  gui::DisableWindow(kMainWindow, true);
  App_OpenDialogWindow(kNewVersionWindow, 340, 170, Lang(1171), owner);
  Gui_TextGadgetAligned(kHeading, 10, 20, Lang(659), 0);
  Gui_TextGadgetAligned(kOwnLabel, 10, 45, Lang(660), 0);
  Gui_TextGadgetAligned(kOwnVersion, 90, 45, App_State.version, 0);
  Gui_TextGadgetAligned(kNewLabel, 10, 70, Lang(661), 0);
  Gui_TextGadgetAligned(kNewVersion, 90, 70, versionText, 0);
  Gui_TextGadgetAligned(kNote, 10, 95, Lang(1172), 0);
  gui::ButtonGadget(kDownload, 15, 130, 90, 20, Lang(1171));
  gui::GadgetToolTip(kDownload, Lang(1172));
  gui::ButtonGadget(kWeb, 125, 130, 90, 20, "WWW");
  gui::GadgetToolTip(kWeb, Lang(662));
  gui::ButtonGadget(kCancel, 235, 130, 90, 20, Lang(558));

  bool download = false;
  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kNewVersionWindow, 1);
    // Only this window's close box ends the wait; close events for other windows are passed over.
    if (e.kind == gui::EventKind::CloseWindow && e.window == kNewVersionWindow) done = true;
    if (e.kind != gui::EventKind::Gadget) continue;
    if (e.gadget == kDownload) download = done = true;
    if (e.gadget == kCancel) done = true;
    if (e.gadget == kWeb) App_OpenWebPage(App_UpdateFolder() + page, "App_NewVersionDialog WWW");
  }

  // Stays 0 for Cancel, for the close box and for a refused name.
  int result = 0;
  std::string savedPath;
  if (download && !bareName) {
    Log_Line("App_NewVersionDialog installer name refused: '" + fileName + "'");
  } else if (download) {
    // The labels of the open window tell what is going on while the transfer runs.
    gui::SetGadgetText(kHeading, Lang(1173));
    gui::ResizeGadget(kHeading, -1, -1, gui::GadgetRequiredWidth(kHeading), -1);
    gui::SetGadgetColor(kHeading, gui::ColorFront, 0xFF0000);
    // Only the heading and the note stay visible as progress texts.
    for (int g : {kOwnLabel, kOwnVersion, kNewLabel, kNewVersion, kDownload, kWeb, kCancel}) gui::HideGadget(g, true);
    gui::SetGadgetText(kNote, Lang(1174));
    gui::ResizeGadget(kNote, -1, -1, gui::GadgetRequiredWidth(kNote), -1);
    gui::TakeInInput();
    if (!Tools_DirExists(folder)) ::mkdir(folder.c_str(), 0755);
    // Every file left in download/ from an earlier run is deleted before the new installer is
    // saved.
    Tools_DeleteFolderFiles(folder);
    // The bare-name check above keeps this path directly inside download/.
    savedPath = folder + "/" + fileName;
    std::string error;
    Gui_BusyCursor(1);
    result = Http_Download(App_UpdateFolder() + fileName, savedPath, Update_InstallerTimeoutMs, kInstallerMaxBytes,
                           &error, DownloadStep);
    Gui_BusyCursor(0);
    if (!result) Log_Line("App_NewVersionDialog download failed: " + error);
  }
  // Re-enabled before the window closes, so the main window is usable again when the messages
  // below appear.
  gui::DisableWindow(kMainWindow, false);
  gui::CloseWindow(kNewVersionWindow);
  if (download && !bareName) Gui_MessageRequester("", Lang(663), 0);
  if (result) {
    Log_Line("App_NewVersionDialog installer saved: " + savedPath);
    Gui_MessageRequester("", Lang(kTextSaved) + "\r" + savedPath, 0);
  }
  return result;
}

// Both modes always return 0. Old version files are deleted first, so no copy from an earlier
// check is read afterwards.
int App_CheckUpdate(int mode) {
  App_State.update_note.clear();
  App_UpdateCheckFailed = 0;
  App_UpdateCheckError.clear();
  const std::string folder = CurrentFolder();
  ::unlink((folder + "relm.txt").c_str());
  ::unlink((folder + "relb.txt").c_str());

  // g_failureText was set by FetchVersionFiles just before it returned false.
  if (!FetchVersionFiles(folder)) {
    App_UpdateCheckFailed = 1;
    // Stopped by the main window's close box or Exit: the program ends without a word on it.
    if (mode == 1 && !Dialog_StopQueued(kNewVersionWindow)) {
      Log_Line("App_CheckUpdate failed: " + App_UpdateCheckError);
      Gui_MessageRequester("", Lang(663) + "\r" + Lang(g_failureText), 0);
    }
    return 0;
  }
  // Only relm.txt decides; relb.txt is read and its content discarded.
  const PublishedVersion published = ReadVersionFile(folder + "relm.txt");
  ReadVersionFile(folder + "relb.txt");

  if (!Update_IsNewer(published.version, published.build)) {
    if (mode == 1) Gui_MessageRequester("", Lang(658) + "\r" + App_State.version, 0);
    return 0;
  }
  // Only mode 1 shows the window, but the update note below is set in both modes whenever a newer
  // version is found.
  if (mode == 1)
    App_NewVersionDialog(App_VersionText(published.version, published.build, ""), published.installer, "index.html");
  App_State.update_note = Update_NoteText(published.version, published.build);
  return 0;
}
