// The open commands of the three document kinds. A document is read into
// temporaries first; only a read that succeeded replaces the loaded data.

#include <functional>

#include "config/pages/identify_gui.h"
#include "base/app_state.h"
#include "base/file_error.h"
#include "base/lang.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/model/identify.h"
#include "config/model/sound_slots.h"
#include "config/pages/pages.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/doc_texts.h"
#include "documents/documents.h"
#include "documents/documents_hooks.h"
#include "documents/parts_dialog.h"
#include "documents/project_file.h"
#include "documents/wpp_file.h"
#include "documents/wvt_file.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "station/core/system.h"

namespace {

struct DocumentKind {
  const char* abbreviation;   // "WVT", "WPP"
  const char* extension;
  int recentFirst;            // menu item of recent entry 0
  std::string* recent;        // the kind's recent list of ten
  void (*menuRecent)(const std::string&);
  int titleText = 0;          // the open requester's own title and pattern texts (0: built)
  int patternText = 0;
};

// The path to open, asked for when needed; "" when there is none.
std::string ChoosePath(const DocumentKind& kind, int startFile, int menuItem, const std::string& given) {
  std::string path = given;
  if (startFile != 1) {
    path = Settings.file_path;
    const int entry = menuItem - kind.recentFirst;
    if (entry >= 0 && entry < 10) path = kind.recent[entry];
  }
  // The start file was named by the user, and its caller let through only a name where
  // something stands: it goes to the reader, which says when it cannot read it (symbolic
  // links in a circle too, which no look at the path itself can tell from a missing file).
  if (startFile == 1 || Tools_FileExists(path)) return path;
  const std::string abbr = kind.abbreviation;
  if (kind.titleText != 0) return gui::OpenFileRequester(LangTitle(kind.titleText), path, Lang(kind.patternText));
  return gui::OpenFileRequester(abbr + " " + Lang(665), path,
                                abbr + " (*." + kind.extension + ")|*." + kind.extension);
}

// Reads with `read` under the wait window; on success `commit` stores the
// document, the path joins the kind's recent list and the pages are refreshed.
// A refused or cancelled read lists nothing. 1 when the document was loaded.
// loadsCVs 0 (parts without the CVs laid over the open document) keeps the CVs'
// reference copy, so edits made before the load still count as changes.
// A read the user cancelled (*cancelled true) shows no failure message.
int ReadDocument(const DocumentKind& kind, const std::string& path, const std::function<bool()>& read,
                 const std::function<void()>& commit, int loadsCVs = 1, const bool* cancelled = nullptr) {
  Gui_WaitWindow_Open(Lang(982) + " : " + path);
  if (!read()) {
    Gui_WaitWindow_Close();
    if (!cancelled || !*cancelled) Gui_MessageRequester("", File_NotLoadedText(path), 0);
    Documents_Hooks.set_title();
    return 0;
  }
  commit();
  kind.menuRecent(path);
  CV_Clear_States();
  Sound_Set_SamplesChanged(1);
  Set_Gadgetes(1);
  FunctionOverview_Rebuild(1);
  // Taken once the refresh (and the collection of the overview) has settled
  // the values, so an untouched document counts as unchanged.
  if (loadsCVs) CV_Set_Reference();
  Decoder_Show_Id();
  Documents_Hooks.set_title();
  Gui_WaitWindow_Close();
  return 1;
}

}  // namespace

int WPR_Open_CVSet(int startFile, int menuItem, const std::string& given) {
  WPR_CVSetParts parts;
  if (startFile != 1 && (App_State.project_open || App_State.soundproject_open) && !WPR_CVSetParts_Dialog(parts))
    return 0;
  // Loading parts over an open document keeps it; the whole file or its CVs
  // replace what the user may have edited, so the save question comes first.
  // Other parts keep the edits: the pages are collected so that the refresh
  // after the load shows them again. The start file arrives before anything
  // could be edited: no save step.
  const int loadsCVs = parts.All == 1 || parts.CVs == 1;
  if (startFile != 1 && loadsCVs && WPR_SaveChanges(0, 0, 0) == 0) return 0;
  if (!loadsCVs) Pages_CollectTyped();
  const DocumentKind kind{"WVT", "wvt", 11037, Settings.lastfile_WVT,
                          [](const std::string& p) { Documents_Hooks.recent_wvt(p); }};
  const std::string path = ChoosePath(kind, startFile, menuItem, given);
  if (path.empty()) return 0;
  WvtContent content;
  if (parts.All == 1) parts.CVs = parts.OutputNames = parts.KeyNames = parts.Description = parts.Picture = 1;
  const int loaded = ReadDocument(
      kind, path, [&] { return WvtFile_Parse(path, parts, &content); },
      [&] {
        if (parts.All == 1) {
          App_State.project_open = 0;
          App_State.soundproject_open = 0;
          CV_Set_Defaults();
          WPR_AfterLoad();
          VehicleInfo_Init();
        }
        WvtFile_Apply(content, parts);
        App_State.cvset_path = path;
        App_State.cvset_open = 1;
      },
      loadsCVs);
  if (loaded == 1 && parts.Picture == 1 && !content.hasPicture && !content.pictureLine.empty())
    Gui_MessageRequester("", Lang(kTextPictureNotShown) + "\r" + Lang(kTextPictureKept), 0);
  return loaded;
}

int WPR_Open_SoundProject(int startFile, int menuItem, const std::string& given) {
  if (startFile != 1 && WPR_SaveChanges(0, 0, 0) == 0) return 0;
  const DocumentKind kind{"WPP", "wpp", 11059, Settings.lastfile_WPP,
                          [](const std::string& p) { Documents_Hooks.recent_wpp(p); }};
  const std::string path = ChoosePath(kind, startFile, menuItem, given);
  if (path.empty()) return 0;
  return ReadDocument(
      kind, path, [&] { return Import_WPP(path) == 1; },
      [&] {
        App_State.soundproject_path = path;
        App_State.soundproject_open = 1;
        App_State.cvset_open = 0;
        App_State.project_open = 0;
      });
}

int WPR_Open_Project(int startFile, int menuItem, const std::string& given) {
  if (startFile != 1 && WPR_SaveChanges(0, 0, 0) == 0) return 0;
  const DocumentKind kind{"WPR", "wpr", 11048, Settings.lastfile_WPR,
                          [](const std::string& p) { Documents_Hooks.recent_wpr(p); }, 357, 358};
  const std::string path = ChoosePath(kind, startFile, menuItem, given);
  if (path.empty()) return 0;
  WprContent content;
  bool cancelled = false;
  // The set dialog takes the wait window's place while the user chooses.
  const WprSetChooser choose = [&](const std::vector<WPR_Set>& sets, long* chosen) {
    Gui_WaitWindow_Close();
    const bool ok = WPR_ChooseSoundSet(sets, chosen);
    if (ok) Gui_WaitWindow_Open(Lang(982) + " : " + path);
    cancelled = !ok;
    return ok;
  };
  return ReadDocument(
      kind, path,
      [&] { return WprFile_Load(path, kWprMaxBytes, choose, &content); },
      [&] {
        WprFile_Apply(std::move(content));
        App_State.project_path = path;
        App_State.project_open = 1;
        App_State.cvset_open = 0;
        App_State.soundproject_open = 0;
      },
      1, &cancelled);
}
