/*
 * Opens the software cab only when it is not open yet. End tears a case down as connection, cab,
 * the four stations, then the toolkit state.
 */
#include "sim/station_cases.h"

#include <gtest/gtest.h>

#include "gui/testdriver/testdriver.h"
#include "station/cab/cab.h"
#include "station/core/system.h"

void StationCases::OpenCab() {
  if (!SoftCab_IsOpen) SoftCab_Create(0, 0, 800, 600);
  ASSERT_TRUE(SoftCab_IsOpen);
}

void StationCases::End() {
  System_Close();
  SoftCab_Close();
  vk40.reset();
  z21.reset();
  cs2.reset();
  didaz.reset();
  gui::test::Reset();
}
