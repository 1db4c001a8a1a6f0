#pragma once
// The link watch against a simulated station that loses a share of its answers or has frozen.

#include <functional>

// Runs `one` for each fault of the link, named in the test's trace: 30 % of the station's
// answers lost, and the station frozen. `one` makes the station with that fault, connects it
// and runs the watch (Test_RunLinkWatch).
void Test_ForEachLinkFault(const std::function<void(int lossPercent, bool frozen)>& one);

// Polls the connection on the fake clock in 10 ms steps, for up to 30 minutes while it stays
// online, and checks the watch's verdict: a link that loses answers (frozen false) is kept; a
// frozen station is lost three keep-alive periods after it was last heard, once the third
// keep-alive unanswered since then has waited its whole period. `keepAlives` counts the
// keep-alives the station received so far.
void Test_RunLinkWatch(bool frozen, int keepAliveMs, const std::function<int()>& keepAlives);

// A station frozen since it was last heard is polled on the fake clock until just before it
// would be held for gone; then `resume` makes it answer again (late), and `read` reads a CV
// that it holds as 13 (1 when read): the answer is taken, and the link is kept.
void Test_ReadAtTheLossLimit(int keepAliveMs, const std::function<void(int frozen)>& freeze,
                             const std::function<void()>& resume, const std::function<int(int& value)>& read);
