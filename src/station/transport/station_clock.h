#pragma once
// The millisecond clock the protocol waits run against, and their 1 ms step.
// Tests install a fake clock so time-outs and keep-alives run without waiting.

#include <cstdint>

struct StationClock {
  int64_t (*now)();          // monotonic milliseconds
  void (*sleep_ms)(int ms);  // one waiting step
};

// nullptr = the system's monotonic clock.
extern StationClock* Station_ClockOverride;

int64_t Station_NowMs();
void Station_SleepMs(int ms);
