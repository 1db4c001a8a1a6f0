#include "station/transport/station_clock.h"

#include <chrono>
#include <thread>

#include "platform/clock.h"

StationClock* Station_ClockOverride = nullptr;

int64_t Station_NowMs() {
  if (Station_ClockOverride) return Station_ClockOverride->now();
  return Clock_MsInt();
}

void Station_SleepMs(int ms) {
  if (Station_ClockOverride) {
    Station_ClockOverride->sleep_ms(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
