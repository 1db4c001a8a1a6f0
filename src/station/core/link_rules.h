#pragma once
// Rules every protocol's link follows, whatever the system. The protocols call
// these; System_Poll and the CV access apply the rest themselves.
//
// - A receive call takes a bounded number of datagrams and a bounded slice of
//   the station clock (ReceiveBudget), so that a flood of datagrams cannot hold
//   up a wait, its time-out, the abort check or the main loop.
// - Dropped datagrams (foreign sender, malformed) are logged one by one only for
//   the first few of each second; the rest are summed up in one line per second
//   (System_LogDropped).
// - A wait for an answer (System_Wait) runs in 1 ms steps and ends early when the
//   station reported an error for the CV try in progress: that try has failed.
// - The link watch counts from the last time the station was heard, whatever the
//   program sends itself: its own requests never put the keep-alive off, and a
//   request the station leaves unanswered shows nothing about it. Once the station
//   was not heard for a period, the keep-alive goes out kProbesPerSilentPeriod times
//   a period, so that a few lost datagrams are not taken for a lost station and the
//   first keep-alives have had a whole period for their answers when it is decided.
//   A station not heard for three keep-alive periods, while a keep-alive has waited a
//   whole period for its answer, is gone: every wait for an answer ends at once, and
//   System_Poll reports the link lost (communication log, red) and releases the
//   connection as the interface button does. A wait that began before the station was
//   held for gone is a probe as a keep-alive is: it ends once it has waited a whole
//   period (or its time-out), and takes the answer that comes meanwhile.

#include <cstdint>
#include <functional>
#include <string>

inline constexpr int kReceiveMaxDatagrams = 32;  // per receive call
inline constexpr int kReceiveMaxMs = 5;          // station clock per receive call
inline constexpr int kDropLinesPerSecond = 5;    // single drop lines before the summary
inline constexpr int kLinkLostPeriods = 3;       // unanswered keep-alive periods until the link is lost
inline constexpr int kProbesPerSilentPeriod = 4; // keep-alives a period while the station is not heard

class ReceiveBudget {
 public:
  ReceiveBudget();
  // 1 when one more datagram may be taken (and counts it); 0 once the count or
  // the time of this call is used up.
  int Take();

 private:
  int64_t start_;
  int taken_ = 0;
};

// One dropped datagram: `line` goes to the debug log while fewer than
// kDropLinesPerSecond went there this second; later ones are only counted and
// summed up as "<who> : <n> more datagrams dropped" once the second is over.
void System_LogDropped(const std::string& who, const std::string& line);
// Writes the pending summary when its second is over (System_Poll calls it).
void System_DropLogFlush();
// Forgets the counts (a new link, or a test).
void System_DropLogReset();

// Waits up to timeoutMs: each pass sleeps 1 ms and runs `pass`, the protocol's
// bounded receive, which returns 1 once the awaited answer arrived (result 1),
// or -1 when no answer can come any more (result 0 at once).
// Result 0 on time-out, when the station reported an error for the waiting CV
// access (CS_Interface cv_wait and cv_error), when the link watch holds the station
// for gone (System_LinkSilent; a wait that began before gets a keep-alive period first) or
// when the user aborted (abort := 1).
// A time-out of 0 makes exactly one pass.
int System_Wait(int timeoutMs, const std::function<int()>& pass, int& abort);
// The same wait with the request sent at the start of its first step: the station's
// millisecond runs from the moment the request leaves, so the time the system takes
// to hand it over is waited out, not added. Pending step work runs after the send.
int System_SendAndWait(const std::function<void()>& send, int timeoutMs, const std::function<int()>& pass,
                       int& abort);

// Work that can wait for the next step of System_Wait: drawing what one answer brought
// while the station prepares the next. It runs at the start of that 1 ms step, which
// lasts its full millisecond all the same, or at System_RunStepWork, whichever comes
// first. Handing over a piece while one is pending runs the pending one first, so the
// pieces run in order. A caller runs System_RunStepWork before it uses their result.
void System_DuringNextStep(std::function<void()> work);
void System_RunStepWork();

// Liveness of the link. keepAliveMs 0 switches the watch off (the record's reset
// does that); a protocol that keeps its link alive turns it on when online.
void System_LinkWatch(int keepAliveMs);
void System_LinkHeard();       // a message of the station arrived
void System_KeepAliveSent();   // the protocol sent its keep-alive
// 1 when the protocol's keep-alive is due: nothing at all was sent for a period
// since lastSendTick (the station keeps a member that talks), or the station was
// not heard for a period and no keep-alive went out in the last part of it
// (kProbesPerSilentPeriod a period; the program's own requests, answered or not,
// never put this probe off).
int System_KeepAliveDue(int periodMs, int64_t lastSendTick);
// 1 while the watch holds the station for gone: online, watched, not heard for
// kLinkLostPeriods periods, and a keep-alive has waited a whole period unanswered
// (so that a time the program did not serve the link is not taken for silence).
int System_LinkSilent();
// 1 when the station was heard within the last ms milliseconds.
int System_LinkHeardWithin(int ms);
// 0 when the station is held for gone (System_LinkSilent): the link is reported
// lost and released. 1 otherwise.
int System_LinkCheck();
// Releases the connection the station lost as the pressed interface button does when
// released: link closed, record reset, buttons shown again; the cab and the turnout panel
// show offline until the main loop closes them (Station_Hooks.cab_offline).
void System_Release();
