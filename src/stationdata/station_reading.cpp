// How a window's reading of the station's tables ends.
#include "stationdata/station_reading.h"

#include "base/lang.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"

namespace {
constexpr int kTextReadingStopped = 1544;
constexpr int kTextStationSilent = 1553;
}  // namespace

StationReading::StationReading() { System_UserAbort = 0; }

ReadEnd StationReading::Now() {
  // The waits take a stop only while they wait: one given between two requests is taken
  // here, before the next one goes out.
  if (!stopped_ && (System_UserAbort == 1 || !System_CheckAbort())) stopped_ = true;
  if (stopped_) return ReadEnd::Stopped;
  if (CS_Interface.online != 1 || System_LinkSilent()) return ReadEnd::NoAnswer;
  return ReadEnd::Complete;
}

ReadEnd StationReading::Missing() { return Now() == ReadEnd::Stopped ? ReadEnd::Stopped : ReadEnd::NoAnswer; }

std::string ReadEndWord(ReadEnd end) {
  switch (end) {
    case ReadEnd::Stopped: return Lang(kTextReadingStopped);
    case ReadEnd::NoAnswer: return Lang(kTextStationSilent);
    default: return std::string();
  }
}
