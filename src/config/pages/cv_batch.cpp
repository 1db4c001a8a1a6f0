// One CV of a run of many, with its second try, and the message at the end of a run
// that left CVs undone.

#include "config/pages/cv_batch.h"

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "frame/messages.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

constexpr int kTextNotComplete = 1444;
constexpr int kTextFailed = 787;
constexpr int kTextNotTransferred = 1458;   // "%1 of %2 CVs"
constexpr size_t kNamedAtMost = 12;

}  // namespace

int CvBatch_Byte(int cv, int bank) { return int(CV_Byte(CV_GetValue(cv, bank))); }

int CvBatch_Transfer(CvBatch& batch, int cv, int bank) {
  // Each try reads or writes once and then polls. A success returns at once. A failure is counted
  // only on the second try or when the run has ended, so each CV is counted once at most.
  for (int attempt = 0; attempt < 2; attempt++) {
    int address = Loco_State.address, value = 0, r;
    if (batch.write)
      r = System_WriteCVPaged(address, cv, CvBatch_Byte(cv, bank), bank);
    else
      r = System_ReadCVPaged(address, cv, value, bank, 1);
    // The run ends when the user aborted or when System_Poll returns false. The poll, with its
    // pause, follows every try.
    const int ended = System_UserAbort == 1 || !System_Poll(batch.pause, 1);
    if (r == 1) {
      batch.ok++;
    } else if (attempt == 1 || ended) {
      batch.failed++;
      batch.failedCVs.push_back(cv);
    }
    if (ended) batch.aborted = 1;
    if (ended || r == 1) return r == 1 ? 1 : 0;
  }
  return 0;
}

void CvBatch_TellIncomplete(const CvBatch& batch, int count, const std::string& title) {
  // With count 20 and ok 17, three CVs are undone. Nothing is shown when all CVs went through or
  // the user aborted.
  const int undone = count - batch.ok;
  if (undone <= 0 || System_UserAbort == 1) return;
  std::string text =
      Lang(kTextNotComplete) + "\r" + Lang(kTextNotTransferred, {std::to_string(undone), std::to_string(count)});
  std::string names;
  // At most 12 CVs are named, so 15 failures list the first 12 followed by ", ...".
  for (size_t i = 0; i < batch.failedCVs.size() && i < kNamedAtMost; i++)
    names += (i == 0 ? "CV" : ", CV") + std::to_string(batch.failedCVs[i]);
  if (batch.failedCVs.size() > kNamedAtMost) names += ", ...";
  if (!names.empty()) text += "\r" + Lang(kTextFailed) + ": " + names;
  Gui_MessageRequester(title, text, 0);
}
