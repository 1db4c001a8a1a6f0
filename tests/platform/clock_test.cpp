// The protocol step's sleep: never shorter than asked, whatever the wake-ups learned.
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, APreciseSleepNeverEndsEarly) {
  Clock_FineTimerSlack();
  for (int ms : {1, 1, 2, 1, 5, 1, 0}) {
    for (int i = 0; i < 20; ++i) {
      const double start = Clock_Ms();
      Clock_SleepPreciseMs(ms);
      EXPECT_GE(Clock_Ms() - start, double(ms)) << ms;
    }
  }
}
