#pragma once
// The CPU time the calling thread has used so far (user and system, waits not counted):
// the part of a bench's overhead that does not depend on how busy the machine is.
#include <time.h>

inline double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
