#include "documents/save_step.h"

SaveStepPlan SaveStep_Plan(const SaveStepInput& in) {
  SaveStepPlan p;
  p.askName = in.askName;
  const DocChangeFlags& c = in.changed;
  const int anyOpen = in.cvsetOpen || in.projectOpen || in.soundOpen;
  // Leaving unchanged data writes nothing (a write-protected file would otherwise
  // stop every Exit).
  if ((!p.askName && !anyOpen && !c.Any()) || (!in.explicitSave && !c.Any())) {
    p.goOnAtOnce = 1;
    return p;
  }
  p.skipQuestion = !c.Any();
  if (!anyOpen) {
    if (p.askName) p.skipQuestion = 1;
  } else if (!in.projectOpen && !in.soundOpen) {
    if (in.explicitSave) p.skipQuestion = 1;
    p.saveCVSet = 1;
  } else {
    // A project or a sound project: the parts it cannot carry decide whether to ask.
    const bool project = in.projectOpen != 0;
    if (!(project ? in.projectFileOk : in.soundFileOk)) p.askName = 1;
    const bool descriptionKept = project && c.description && in.hasProjectInfo;
    const bool nothingLost = project ? (!c.bank2 && !c.description) : (!c.bank2 && !c.outputs && !c.description);
    if (p.askName && !in.toCVSet) {
      p.askDocument = project ? kAskProject : kAskSound;
      if (nothingLost || descriptionKept) p.skipQuestion = 1;
    } else if (in.explicitSave && (nothingLost || in.cvsetOpen)) {
      p.skipQuestion = 1;
    } else if (descriptionKept) {
      p.skipQuestion = 1;
    }
    if (in.cvsetOpen) {
      p.saveCVSet = 1;
    } else if (in.toCVSet) {
      p.saveCVSet = 1;
      if (!p.askName) p.skipQuestion = 1;
    }
    if (project) p.saveProject = 1;
    else p.saveSound = 1;
  }
  return p;
}

int SaveStep_NeedCVSetRequester(int anyDocumentOpen, int cvsetOpen, int askName, int toCVSet,
                                int cvsetFileOk) {
  if (!cvsetFileOk) askName = 1;
  return !anyDocumentOpen || (cvsetOpen && askName && toCVSet) || (!cvsetOpen && toCVSet);
}
