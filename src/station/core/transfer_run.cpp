// The one rule for CV transfers the user starts: one at a time, and only for a command
// given while none ran.

#include "base/lang.h"
#include "base/log.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/commlog.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"

namespace {
int g_depth = 0;   // transfers running now (one inside another counts once)
int g_pageNotTaken = 0;   // the decoder did not take a page selection the transfer needed

constexpr int kTextPageNotTaken = 1577;

// Once for the transfer, however many of its CVs failed that way.
void TellPageNotTaken() {
  if (!g_pageNotTaken) return;
  g_pageNotTaken = 0;
  Gui_MessageRequester("", Lang(kTextPageNotTaken), 0);
}
}  // namespace

void System_PageNotTaken() {
  CommLog_Line(2, 2, Lang(kTextPageNotTaken));
  CommLog_Led(2, 0);
  // Said in a message to the user whose transfer it was, once it has ended.
  if (g_depth > 0) g_pageNotTaken = 1;
}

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
  if (g_depth++ == 0 && Station_Hooks.transfer_holds) Station_Hooks.transfer_holds(true);
}

SystemTransfer::~SystemTransfer() {
  if (refused_) return;
  // What the user gave meanwhile is marked once the outermost transfer ends, while it still
  // holds: a click that reached a held gadget of the cab stays a click on a disabled one.
  if (g_depth == 1) gui::MarkQueuedWhileBusy();
  if (--g_depth == 0 && Station_Hooks.transfer_holds) Station_Hooks.transfer_holds(false);
  if (g_depth == 0) TellPageNotTaken();
}
