// The one rule for the station's waits the user starts: a CV transfer holds the cab and the
// panel from its start, a command of the cab's own once one of its requests waits longer
// than a moment; a transfer runs one at a time, and only for a command given while none ran.

#include <string>
#include <utility>
#include <vector>

#include "base/lang.h"
#include "base/log.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/commlog.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"

namespace {
int g_depth = 0;           // transfers and cab commands running now (one inside another counts once)
int g_transfers = 0;       // of them transfers
bool g_holding = false;    // the cab and the panel show held
int64_t g_waitSince = -1;  // the wait for the station's answer in progress began then (-1: none)
bool g_stopRuns = false;   // the cab command running is a stop of the locos
int g_pageNotTaken = 0;    // the decoder did not take a page selection a transfer needed
int g_transferCv = 0;      // the CV the running transfer is at (0: none yet)
int g_transferWindow = -1; // the window whose input began the outermost transfer (-1: none runs)
// What the ones running tell the user when they end: title and text.
std::vector<std::pair<std::string, std::string>> g_toldAfter;

constexpr int kTextPageNotTaken = 1577;

void Begin() {
  ++g_depth;
  System_HoldWhenDue();
}

void End() {
  // What the user gave meanwhile is marked once the outermost one ends, while it still
  // holds: a click that reached a held gadget of the cab stays a click on a disabled one.
  // A cab command answered in its time leaves the user's input its turn.
  if (g_depth == 1 && g_holding) gui::MarkQueuedWhileBusy();
  if (--g_depth > 0) return;
  if (g_holding) {
    g_holding = false;
    if (Station_Hooks.transfer_holds) Station_Hooks.transfer_holds(false);
  }
  // The station is released: a message of how it ended no longer keeps the cab held.
  const auto told = std::move(g_toldAfter);
  g_toldAfter.clear();
  for (const auto& [title, text] : told) Gui_MessageRequester(title, text, 0);
  // Once for the transfer, however many of its CVs failed that way.
  if (g_pageNotTaken) {
    g_pageNotTaken = 0;
    Gui_MessageRequester("", Lang(kTextPageNotTaken), 0);
  }
}
}  // namespace

void System_PageNotTaken() {
  // Said once for a transfer, however many of its CVs failed that way.
  if (g_transfers > 0 && g_pageNotTaken) return;
  CommLog_Line(2, 2, Lang(kTextPageNotTaken));
  CommLog_Led(2, 0);
  // Said in a message to the user whose transfer it was, once it has ended.
  if (g_transfers > 0) g_pageNotTaken = 1;
}

void System_NoteTransferCv(int cv) { g_transferCv = cv; }

int System_TransferCv() { return g_transferCv; }

bool System_TransferHolds() { return g_holding; }

int64_t System_StationWaitSince(int64_t since) {
  const int64_t outer = g_waitSince;
  g_waitSince = since;
  return outer;
}

void System_HoldWhenDue() {
  if (g_holding || g_depth == 0) return;
  const bool overdue = g_waitSince >= 0 && Station_NowMs() - g_waitSince > kCabCommandPatienceMs;
  if (g_transfers == 0 && !overdue) return;
  g_holding = true;
  if (Station_Hooks.transfer_holds) Station_Hooks.transfer_holds(true);
}

int System_CommandRuns() { return g_depth > 0 ? 1 : 0; }

int System_TransferRuns() {
  // A click that waited in the queue while a transfer ran (a second click on the same
  // button, the next command while the first still worked) does not run afterwards; a stop
  // of the loco always does.
  const gui::Event& e = gui::LastEvent();
  return g_transfers > 0 || g_holding || (e.queuedWhileBusy && !System_IsLocoStop(e)) ? 1 : 0;
}

std::string System_RefusalText() {
  return Lang(g_transfers == 0 && g_holding ? kTextNotCarriedOutHeld : kTextNotCarriedOut);
}

bool System_RefusedLate() {
  if (!System_TransferRuns()) return false;
  System_RefuseCommand(gui::LastEvent());
  return true;
}

void System_TellAfterTransfer(const std::string& title, const std::string& text) {
  if (g_depth == 0) {
    Gui_MessageRequester(title, text, 0);
    return;
  }
  g_toldAfter.emplace_back(title, text);
}

SystemTransfer::SystemTransfer(const char* command, bool refusable) {
  if (refusable && System_TransferRuns()) {
    Log_Line(std::string(command) + " refused: a transfer runs or ran since the command was given");
    CommLog_Note(1, 1, System_RefusalText() + ": " + command);
    refused_ = true;
    return;
  }
  // A transfer begins at no CV, and nothing the user ended before counts for it.
  if (g_transfers++ == 0) {
    g_transferCv = 0;
    System_UserAbort = 0;
    g_transferWindow = gui::LastEvent().window;
  }
  Begin();
}

SystemTransfer::~SystemTransfer() {
  if (refused_) return;
  --g_transfers;
  // What it tells as it ends leaves its window's close box queued for that window's loop.
  End();
  if (g_transfers == 0) g_transferWindow = -1;
}

bool System_TransferWindowClose(const gui::Event& e) {
  if (g_transferWindow < 0 || e.window != g_transferWindow) return false;
  const bool cancel = e.kind == gui::EventKind::Gadget && e.type == gui::TypeLeftClick &&
                      e.gadget == gui::CancelGadget(g_transferWindow);
  return cancel || e.kind == gui::EventKind::CloseWindow;
}

// Decided as the command begins, before it changes the states System_IsLocoStop looks at.
SystemCabCommand::SystemCabCommand() : outerStop_(g_stopRuns) {
  g_stopRuns = g_stopRuns || System_IsLocoStop(gui::LastEvent());
  Begin();
}

SystemCabCommand::~SystemCabCommand() {
  End();
  g_stopRuns = outerStop_;
}

bool System_LocoStopRuns() { return g_stopRuns; }
