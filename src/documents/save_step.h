#pragma once
// The decisions of the save step, as a function of the document state alone,
// so that they can be checked without windows or files.

#include "documents/doc_state.h"

struct SaveStepInput {
  int explicitSave = 0;   // a Save or Save-as menu item
  int askName = 0;        // Save as (or Save without a file)
  int toCVSet = 0;        // the CV-set item
  int cvsetOpen = 0, projectOpen = 0, soundOpen = 0;
  int projectFileOk = 0;  // the project's file exists and is not write-protected
  int soundFileOk = 0;    // the same for the sound project's file
  int hasProjectInfo = 0; // the project carries the description
  DocChangeFlags changed;
};

enum SaveStepRequester { kAskNoDocument = 0, kAskProject = 1, kAskSound = 2 };

struct SaveStepPlan {
  int goOnAtOnce = 0;     // nothing to do: the caller goes on
  int askDocument = kAskNoDocument;  // the project's or sound project's save requester first
  int skipQuestion = 0;   // no unsaved-changes dialog
  int saveCVSet = 0, saveProject = 0, saveSound = 0;
  int askName = 0;        // the ask-name flag after the document cases
};

SaveStepPlan SaveStep_Plan(const SaveStepInput& in);

// Whether the CV set's save requester opens before writing (after the dialog).
int SaveStep_NeedCVSetRequester(int anyDocumentOpen, int cvsetOpen, int askName, int toCVSet,
                                int cvsetFileOk);
