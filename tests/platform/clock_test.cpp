// The protocol step's sleep: never shorter than asked, whatever the wake-ups learned.
#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/clock.h"

// A thread that waits wakes on time whoever started it and with whatever timer slack it was
// started: the kernel may end a sleep as late as the slack allows, and a thread inherits the
// slack of the one that started it. Started with a second of slack, its 1 ms steps still end
// far sooner than that slack would let them.
TEST(Clock, AWaitingThreadWakesOnTimeWhateverSlackItStartedWith) {
  std::vector<double> late;
  std::thread waiter([&] {
    ::prctl(PR_SET_TIMERSLACK, 1000000000UL, 0UL, 0UL, 0UL);
    for (int i = 0; i < 5; ++i) {
      const double start = Clock_Ms();
      Clock_SleepPreciseUntil(Clock_DeadlineNs(1));
      late.push_back(Clock_Ms() - start - 1);
    }
  });
  waiter.join();
  std::sort(late.begin(), late.end());
  // The median: one wake-up delayed by a busy machine is no fault of the wait.
  EXPECT_LT(late[late.size() / 2], 100.0) << "a 1 ms step ended " << late[late.size() / 2] << " ms late";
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
