// Receive budget, drop log, the wait for an answer and the liveness watch that
// every protocol's link shares.

#include "station/core/link_rules.h"

#include "base/log.h"
#include "station/core/commlog.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"

ReceiveBudget::ReceiveBudget() : start_(Station_NowMs()) {}

int ReceiveBudget::Take() {
  if (taken_ >= kReceiveMaxDatagrams || Station_NowMs() - start_ >= kReceiveMaxMs) return 0;
  taken_++;
  return 1;
}

// Drop log ----------------------------------------------------------------------

namespace {

struct DropLogState {
  int64_t second_start = 0;  // start of the current one-second window
  int lines = 0;             // single lines written in it
  int64_t more = 0;          // drops counted but not written
  std::string who;
} g_drops;

void WriteSummary(int64_t now) {
  if (g_drops.more > 0)
    Log_Line(g_drops.who + " : " + std::to_string(g_drops.more) + " more datagrams dropped");
  g_drops.more = 0;
  g_drops.lines = 0;
  g_drops.second_start = now;
}

}  // namespace

void System_LogDropped(const std::string& who, const std::string& line) {
  int64_t now = Station_NowMs();
  if (now - g_drops.second_start >= 1000) WriteSummary(now);
  if (g_drops.lines < kDropLinesPerSecond) {
    g_drops.lines++;
    Log_Line(line);
    return;
  }
  g_drops.more++;
  g_drops.who = who;
}

void System_DropLogFlush() {
  int64_t now = Station_NowMs();
  if (g_drops.more > 0 && now - g_drops.second_start >= 1000) WriteSummary(now);
}

void System_DropLogReset() { g_drops = DropLogState{}; }

// Waiting -----------------------------------------------------------------------

namespace {
std::function<void()> g_stepWork;
}  // namespace

void System_RunStepWork() {
  if (!g_stepWork) return;
  // Taken out first: the work may itself wait and so reach the next step.
  const std::function<void()> work = std::move(g_stepWork);
  g_stepWork = nullptr;
  work();
}

void System_DuringNextStep(std::function<void()> work) {
  System_RunStepWork();
  g_stepWork = std::move(work);
}

int System_Wait(int timeoutMs, const std::function<int()>& pass, int& abort) {
  return System_SendAndWait(nullptr, timeoutMs, pass, abort);
}

int System_SendAndWait(const std::function<void()>& send, int timeoutMs, const std::function<int()>& pass,
                       int& abort) {
  abort = 0;
  // However the wait ends, also in its first step (a station that answers at once), the
  // user's commands given during its last step are dropped as every step's abort check
  // drops them: none runs after the transfer.
  // A cab command's wait counts from here: one that lasts longer than a moment holds the cab.
  const int64_t start = Station_NowMs();
  struct DropOnEnd {
    int64_t outer;
    ~DropOnEnd() {
      System_DropCommandsGiven();
      System_StationWaitSince(outer);
    }
  } dropOnEnd{System_StationWaitSince(start)};
  // A request that goes out while the station may still be there is a probe of its own, as
  // a keep-alive is: the station held for gone meanwhile may answer it yet.
  const bool goneBefore = System_LinkSilent() != 0;
  bool first = true;
  while (true) {
    Station_StepMs(1, [&] {
      if (first && send) send();
      first = false;
      System_RunStepWork();
    });
    const int r = pass();
    if (r > 0) return 1;
    if (r < 0) return 0;  // the pass knows no answer can come (the link is gone)
    // The station gave up on the CV access: waiting longer brings no answer.
    if (CS_Interface.cv_wait == 1 && CS_Interface.cv_error == 1) return 0;
    // The station is gone: no answer comes, and the next poll step says so. A request sent
    // before that was decided has a keep-alive period for its answer.
    if (System_LinkSilent() && (goneBefore || Station_NowMs() - start >= CS_Interface.keepalive_ms)) return 0;
    if (timeoutMs == 0) return 0;
    if (!System_CheckAbort()) {
      abort = 1;
      return 0;
    }
    if (Station_NowMs() - start > timeoutMs) return 0;
  }
}

// Liveness ------------------------------------------------------------------------

void System_LinkWatch(int keepAliveMs) {
  CS_Interface.keepalive_ms = keepAliveMs;
  CS_Interface.keepalive_unanswered_tick = 0;
  // The station answered the detection just now: the watch counts from here.
  CS_Interface.heard_tick = Station_NowMs();
}

void System_LinkHeard() {
  CS_Interface.heard_tick = Station_NowMs();
  CS_Interface.keepalive_unanswered_tick = 0;
}

void System_KeepAliveSent() {
  const int64_t now = Station_NowMs();
  CS_Interface.keepalive_sent_tick = now;
  if (CS_Interface.keepalive_unanswered_tick == 0) CS_Interface.keepalive_unanswered_tick = now;
}

int System_KeepAliveDue(int periodMs, int64_t lastSendTick) {
  const CSInterfaceRecord& c = CS_Interface;
  const int64_t now = Station_NowMs();
  if (now - lastSendTick > periodMs) return 1;
  return now - c.heard_tick > periodMs && now - c.keepalive_sent_tick > periodMs / kProbesPerSilentPeriod ? 1 : 0;
}

int System_LinkHeardWithin(int ms) { return Station_NowMs() - CS_Interface.heard_tick <= ms ? 1 : 0; }

int System_LinkSilent() {
  const CSInterfaceRecord& c = CS_Interface;
  if (c.online != 1 || c.keepalive_ms <= 0 || c.keepalive_unanswered_tick == 0) return 0;
  const int64_t now = Station_NowMs();
  return now - c.heard_tick > int64_t(kLinkLostPeriods) * c.keepalive_ms &&
                 now - c.keepalive_unanswered_tick >= c.keepalive_ms
             ? 1
             : 0;
}

int System_LinkCheck() {
  const CSInterfaceRecord& c = CS_Interface;
  if (!System_LinkSilent()) return 1;
  const int64_t silent = Station_NowMs() - c.heard_tick;
  const std::string name = c.name.empty() ? "Station" : c.name;
  Log_Line("System_LinkCheck " + name + " not heard for " + std::to_string(silent) + "ms : link lost !");
  CommLog_Line(1, 1, name + " link lost (no answer) !");
  CommLog_Led(1, 0);
  System_Release();
  return 0;
}
