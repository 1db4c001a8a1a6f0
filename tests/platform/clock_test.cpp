// The protocol step's sleep: never shorter than asked, whatever the wake-ups learned.
#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <thread>

#include "platform/clock.h"

// A thread that waits sleeps with the finest timer slack, whoever started it and with
// whatever slack it was started.
TEST(Clock, AWaitingThreadSleepsWithTheFinestSlack) {
  long before = -1, after = -1;
  std::thread waiter([&] {
    ::prctl(PR_SET_TIMERSLACK, 50000UL, 0UL, 0UL, 0UL);  // the kernel's default
    before = ::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    Clock_SleepPreciseUntil(Clock_DeadlineNs(1));
    after = ::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
  });
  waiter.join();
  EXPECT_EQ(before, 50000);
  EXPECT_EQ(after, 1);
}

TEST(Clock, APreciseSleepNeverEndsEarly) {
  Clock_FineTimerSlack();
  for (int ms : {1, 1, 2, 1, 5, 1, 0}) {
    for (int i = 0; i < 20; ++i) {
      const double start = Clock_Ms();
      Clock_SleepPreciseUntil(Clock_DeadlineNs(ms));
      EXPECT_GE(Clock_Ms() - start, double(ms)) << ms;
    }
  }
}

// Work done inside a step shortens its sleep, never the step; work longer than the step
// ends it at once and leaves the following steps as exact as before.
TEST(Clock, AStepWithWorkInsideEndsAtItsDeadline) {
  Clock_FineTimerSlack();
  for (int workUs : {0, 200, 900, 1500, 0, 300}) {
    const double start = Clock_Ms();
    const int64_t deadline = Clock_DeadlineNs(1);
    Tools_DelayMicroseconds(workUs);
    Clock_SleepPreciseUntil(deadline);
    EXPECT_GE(Clock_Ms() - start, 1.0) << workUs;
    const double next = Clock_Ms();
    Clock_SleepPreciseUntil(Clock_DeadlineNs(1));
    EXPECT_GE(Clock_Ms() - next, 1.0) << workUs;
  }
}
