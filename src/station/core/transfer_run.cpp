// The one rule for CV transfers the user starts: one at a time, and only for a command
// given while none ran.

#include "base/lang.h"
#include "base/log.h"
#include "gui/gui.h"
#include "station/core/commlog.h"
#include "station/core/system.h"

namespace {
int g_depth = 0;   // transfers running now (one inside another counts once)
}  // namespace

bool System_TransferHolds() { return g_depth > 0; }

int System_TransferRuns() {
  // A click that waited in the queue while a transfer ran (a second click on the same
  // button, the next command while the first still worked) does not run afterwards.
  return g_depth > 0 || gui::LastEvent().queuedWhileBusy ? 1 : 0;
}

SystemTransfer::SystemTransfer(const char* command, bool refusable) {
  if (refusable && System_TransferRuns()) {
    Log_Line(std::string(command) + " refused: a transfer runs or ran since the command was given");
    CommLog_Line(1, 1, Lang(kTextNotCarriedOut) + ": " + command);
    refused_ = true;
    return;
  }
  ++g_depth;
}

SystemTransfer::~SystemTransfer() {
  if (refused_) return;
  // What the user gave meanwhile is marked once the outermost transfer ends.
  if (--g_depth == 0) gui::MarkQueuedWhileBusy();
}
