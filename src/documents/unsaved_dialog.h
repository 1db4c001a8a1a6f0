#pragma once
// The unsaved-changes dialog: 0 Save, 1 Don't save, 2 Cancel. *namedCVSet is 1
// when the user named a CV set with the dialog's save-as-CV-set button.

#include "documents/doc_state.h"

int WPR_UnsavedChanges_Dialog(const DocChangeFlags& changed, int* namedCVSet);
