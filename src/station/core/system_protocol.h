#pragma once
// The operations a protocol folder offers the core's dispatch. The protocols lie
// above the core: each fills its table at start-up (WEXABIN_RegisterOps,
// WEXACAN_RegisterOps, RocoZ21_RegisterOps, MCS_RegisterOps), and
// System_* dispatches on CS_Interface.system through the table.

#include <functional>

#include "station/core/loco_state.h"

// What track_pwr and e_stop give back: the station did not take the request (no answer, no
// link), it acknowledged it, or it was sent to a station that answers only with its reports
// of the outputs (those show the outcome).
inline constexpr int kStationNotTaken = 0, kStationTook = 1, kStationReports = 2;

struct SystemProtocolOps {
  std::function<int()> connect;
  std::function<void()> close;
  std::function<void()> poll;
  std::function<void(LocoStateRecord&)> get_loco;
  std::function<void(LocoStateRecord&)> set_loco;
  std::function<int(int on)> prog_track;
  std::function<int(int track, int on, int& abort)> track_pwr;
  std::function<int(int track, int& abort)> e_stop;
  std::function<int(int address, int cv, int& value, int& abort)> read_cv;
  std::function<int(int address, int cv, int value, int& abort)> write_cv;
  // The drive parts (kDrive*) set_loco sends alone, or that are the cab's own (no station
  // holds them): of a drive nobody knows, these go out without the rest.
  int drive_parts_alone = 0;
};

// WEXABIN (the DIDAZ over a serial port), system 1.
extern SystemProtocolOps System_WexabinOps;
// WEXACAN (the VK40), system 2.
extern SystemProtocolOps System_WexacanOps;
// Roco Z21 over LAN, system 3.
extern SystemProtocolOps System_Z21Ops;
// Maerklin CS2/3 over LAN, system 4.
extern SystemProtocolOps System_McsOps;
