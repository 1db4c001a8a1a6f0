#include "platform/clock.h"

#include <errno.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>

namespace {
int64_t NowNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace

double Clock_Ms() { return double(NowNs()) / 1e6; }

int64_t Clock_MsInt() { return NowNs() / 1000000; }

void Tools_DelayMicroseconds(int64_t microseconds) {
  const int64_t start = NowNs();
  while ((NowNs() - start) / 1000 <= microseconds) {
  }
}

void Clock_FineTimerSlack() { ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

int64_t Clock_DeadlineNs(int ms) { return NowNs() + int64_t(std::max(ms, 0)) * 1000000; }

void Clock_SleepPreciseUntil(int64_t deadlineNs) {
  // How late wake-ups come, learned as the thread goes: a late one counts at once, an
  // early one slowly, so a single quick wake-up does not make the next ones overshoot.
  static thread_local int64_t lateNs = 60000;
  constexpr int64_t kMaxLeadNs = 400000;
  const int64_t wake = deadlineNs - std::min(lateNs + lateNs / 4 + 10000, kMaxLeadNs);
  // Work done before the sleep may have used up the time to sleep: then there is no
  // wake-up to learn from, only the rest to wait out.
  if (NowNs() < wake) {
    timespec at{};
    at.tv_sec = wake / 1000000000;
    at.tv_nsec = wake % 1000000000;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    const int64_t late = std::max<int64_t>(0, NowNs() - wake);
    lateNs = late > lateNs ? late : (lateNs * 15 + late) / 16;
  }
  while (NowNs() < deadlineNs) ::sched_yield();
}
