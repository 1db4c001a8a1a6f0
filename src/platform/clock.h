#pragma once
// Monotonic millisecond clock, a busy wait and the precision of sleeps.

#include <cstdint>

// Milliseconds since an arbitrary fixed point, with fractions.
double Clock_Ms();
// The same in whole milliseconds.
int64_t Clock_MsInt();

// Busy-waits until more than the given number of microseconds have passed; the
// thread neither sleeps nor serves events meanwhile.
void Tools_DelayMicroseconds(int64_t microseconds);

// Lets the calling thread's sleeps end on time: by default the kernel may stretch
// each one by 50 us to group wake-ups, and the protocol waits go in 1 ms steps. The
// program's start calls it, and Clock_SleepPreciseUntil at every wait, whichever
// thread waits.
void Clock_FineTimerSlack();

// A precise sleep in two halves, so that work can be done inside a step: the point ms
// milliseconds from now on the sleeps' clock, and a sleep until it that never ends
// early (none when it has passed). The thread sleeps on the absolute deadline, so the
// work done before the sleep is not added to the step; with the fine timer slack the
// wake-up comes some tens of microseconds after the deadline, and the processor is
// idle meanwhile.
int64_t Clock_DeadlineNs(int ms);
void Clock_SleepPreciseUntil(int64_t deadlineNs);
