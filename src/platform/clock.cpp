#include "platform/clock.h"

#include <sys/prctl.h>
#include <time.h>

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
