#pragma once
// The four simulated stations, in-process on the fake clock, for a table of cases over all of
// them with the software cab. A case makes the station it needs in its slot, connects and
// opens the cab; End closes the connection and the cab as the program does, drops the
// station and resets the toolkit, so that the next case starts afresh.

#include <memory>

#include "sim/cs2_sim.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"

struct StationCases {
  std::unique_ptr<FakeVk40> vk40;
  std::unique_ptr<FakeZ21> z21;
  std::unique_ptr<FakeCs2> cs2;
  std::unique_ptr<FakeDidaz> didaz;
  // The cab stands, as a connection opens it in the program.
  static void OpenCab();
  void End();
};
