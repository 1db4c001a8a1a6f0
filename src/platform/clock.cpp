#include "platform/clock.h"

#include <errno.h>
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
  // Whichever thread waits does so with the finest timer slack: the kernel's default lets
  // every 1 ms step end up to 50 us late. One system call per step, well below a
  // microsecond, and nothing per thread to keep.
  Clock_FineTimerSlack();
  // One sleep to the deadline itself on the absolute clock: it cannot end early, and the
  // processor stays idle until the timer wakes the thread.
  timespec at{};
  at.tv_sec = deadlineNs / 1000000000;
  at.tv_nsec = deadlineNs % 1000000000;
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}
