#pragma once
// Monotonic millisecond clock and a busy wait.

#include <cstdint>

// Milliseconds since an arbitrary fixed point, with fractions.
double Clock_Ms();
// The same in whole milliseconds.
int64_t Clock_MsInt();

// Busy-waits until more than the given number of microseconds have passed; the
// thread neither sleeps nor serves events meanwhile.
void Tools_DelayMicroseconds(int64_t microseconds);
