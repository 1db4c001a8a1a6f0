#pragma once
// The millisecond clock the protocol waits run against, and their 1 ms step.
// Tests install a fake clock so time-outs and keep-alives run without waiting.

#include <cstdint>
#include <functional>

struct StationClock {
  int64_t (*now)();          // monotonic milliseconds
  void (*sleep_ms)(int ms);  // one waiting step
};

// nullptr = the system's monotonic clock.
extern StationClock* Station_ClockOverride;

int64_t Station_NowMs();
void Station_SleepMs(int ms);
// One waiting step of ms milliseconds with `work` done at its start: the step lasts
// its full time all the same (or as long as the work, when that takes longer).
void Station_StepMs(int ms, const std::function<void()>& work);
