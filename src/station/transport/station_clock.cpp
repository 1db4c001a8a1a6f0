#include "station/transport/station_clock.h"

#include "platform/clock.h"

StationClock* Station_ClockOverride = nullptr;

int64_t Station_NowMs() {
  if (Station_ClockOverride) return Station_ClockOverride->now();
  return Clock_MsInt();
}

void Station_SleepMs(int ms) { Station_StepMs(ms, [] {}); }

void Station_StepMs(int ms, const std::function<void()>& work) {
  if (Station_ClockOverride) {
    work();
    Station_ClockOverride->sleep_ms(ms);
    return;
  }
  const int64_t deadline = Clock_DeadlineNs(ms);
  work();
  Clock_SleepPreciseUntil(deadline);
}
