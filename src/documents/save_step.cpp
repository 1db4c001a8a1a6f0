// The one save step before the loaded data is replaced or left, and behind the
// Save and Save-as items of the three document kinds.

#include "documents/save_step.h"

#include "base/app_state.h"
#include "base/lang.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "documents/documents.h"
#include "documents/documents_hooks.h"
#include "documents/project_file.h"
#include "documents/unsaved_dialog.h"
#include "documents/wpp_file.h"
#include "documents/wvt_file.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"

namespace {

// A save requester; "" when left empty. It asks before the file with its
// extension added is replaced.
std::string AskPath(const std::string& kind, const std::string& extension, const std::string& current) {
  return Gui_SaveFileRequester(kind + " " + Lang(667), current, kind + " (*." + extension + ")|*." + extension,
                               [extension](const std::string& p) { return Tools_SetExtension(p, extension); });
}

// The documents' names as a save step found them: a step that does not end in a
// completed save (cancelled, refused, failed) gives them back, so the title and
// the next save name the file the document still belongs to.
class NamesKept {
 public:
  explicit NamesKept(AppStateRecord& s)
      : s_(s), cvset_(s.cvset_path), project_(s.project_path), sound_(s.soundproject_path), cvsetOpen_(s.cvset_open) {}
  ~NamesKept() {
    if (done_) return;
    s_.cvset_path = cvset_;
    s_.project_path = project_;
    s_.soundproject_path = sound_;
    s_.cvset_open = cvsetOpen_;
  }
  // A CV set written under its new name stays named so, whatever follows.
  void CVSetSaved() {
    cvset_ = s_.cvset_path;
    cvsetOpen_ = s_.cvset_open;
  }
  void Done() { done_ = true; }

 private:
  AppStateRecord& s_;
  std::string cvset_, project_, sound_;
  int cvsetOpen_;
  bool done_ = false;
};

}  // namespace

int WPR_SaveChanges(int explicitSave, int askName, int toCVSet) {
  AppStateRecord& s = App_State;
  if (s.viewer == 1) return 1;
  Pages_CollectTyped();
  Documents_Hooks.show_page(s.page);

  SaveStepInput in;
  in.explicitSave = explicitSave;
  in.askName = askName;
  in.toCVSet = toCVSet;
  in.cvsetOpen = s.cvset_open;
  in.projectOpen = s.project_open;
  in.soundOpen = s.soundproject_open;
  in.projectFileOk = Doc_FileWritable(s.project_path);
  in.soundFileOk = Doc_FileWritable(s.soundproject_path);
  in.hasProjectInfo = WPR_Info_HasProjectInfo();
  in.changed = Doc_ChangeFlags();
  const SaveStepPlan plan = SaveStep_Plan(in);
  if (plan.goOnAtOnce) return 1;
  NamesKept names(s);

  if (plan.askDocument != kAskNoDocument) {
    const bool project = plan.askDocument == kAskProject;
    const std::string path = AskPath(project ? "WPR" : "WPP", project ? "wpr" : "wpp", project ? s.project_path : s.soundproject_path);
    if (path.empty()) return 0;
    (project ? s.project_path : s.soundproject_path) = path;
  }
  int saveCVSet = plan.saveCVSet;
  if (!plan.skipQuestion) {
    int namedCVSet = 0;
    const int answer = WPR_UnsavedChanges_Dialog(in.changed, &namedCVSet);
    if (answer == 2) return 0;
    if (answer == 1) return 1;
    if (namedCVSet) saveCVSet = 1;
  }

  const int anyOpen = s.cvset_open || s.project_open || s.soundproject_open;
  if (SaveStep_NeedCVSetRequester(anyOpen, s.cvset_open, plan.askName, toCVSet, Doc_FileWritable(s.cvset_path))) {
    const std::string path = AskPath("WVT", "wvt", s.cvset_path);
    if (path.empty()) return 0;
    s.cvset_path = path;
    s.cvset_open = 1;
    saveCVSet = 1;
  }
  if (gui::IsGadget(kFamilyCombo)) {
    const int family = gui::GetGadgetState(kFamilyCombo);
    if (family >= 0 && family <= 3) Decoder_Typ = family;
  }
  // A write that fails stops here: no reference copy is taken, nothing counts as saved.
  // The sound project goes first: its save gives CV250 the type it writes, which the CV set
  // and the project written after it then hold as well.
  if (plan.saveSound) {
    s.soundproject_path = Tools_SetExtension(s.soundproject_path, "wpp");
    if (!WPP_Write(s.soundproject_path)) return 0;
    Documents_Hooks.recent_wpp(s.soundproject_path);
  }
  if (saveCVSet) {
    s.cvset_path = Tools_SetExtension(s.cvset_path, "wvt");
    if (!WPR_WriteFile_WVT(s.cvset_path)) return 0;
    names.CVSetSaved();
    Documents_Hooks.recent_wvt(s.cvset_path);
    CV_Bank2_RefValues = CV_Bank2_Values;
  }
  if (plan.saveProject) {
    s.project_path = Tools_SetExtension(s.project_path, "wpr");
    if (!WPR_WriteFile_WPR(s.project_path)) return 0;
    Documents_Hooks.recent_wpr(s.project_path);
  }
  names.Done();
  CV_Set_Reference_Bank1();
  Documents_Hooks.set_title();
  return 1;
}
