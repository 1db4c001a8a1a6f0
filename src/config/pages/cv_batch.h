#pragma once
// A transfer of many CVs one after another: the range dialog, a page's read and write
// buttons, the speed table's presets. Each CV is tried on its own; a CV the station does
// not answer is counted and the run goes on with the next. Only the user's abort (or the
// link going) ends a run before its last CV.

#include <string>
#include <vector>

struct CvBatch {
  int write = 0;
  int pause = 1;     // 1: the station's pause after each CV (System_Poll's wait), 0: none
  int ok = 0;        // CVs transferred
  int failed = 0;    // CVs the station did not take or answer after both tries
  int aborted = 0;   // the run was ended before its last CV
  std::vector<int> failedCVs;
};

// The byte a write sends for a CV: its number in the set limited to a byte (a typed
// text may still hold a larger number).
int CvBatch_Byte(int cv, int bank);

// One CV: up to two tries, a second only after a failure without abort. 1 when the CV
// went through. Sets batch.aborted when the run must end.
int CvBatch_Transfer(CvBatch& batch, int cv, int bank);

// The end of a run whose window closes with it: when CVs of the `count` the run was to
// transfer were not done and the user did not end it himself, a message under `title`
// says that the transfer is not complete and how many were not done.
void CvBatch_TellIncomplete(const CvBatch& batch, int count, const std::string& title);
