// The cab follows the decoder: where the decoder's address may have changed (a read, a
// document opened, a family switch, a reset, an address written, connecting) the cab takes
// it through the one selection of the cab, never by setting the record's address alone.

#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"

void Loco_FollowDecoder(long address) {
  // No address (an empty or zero CV1) names no loco: driving address 0 would reach
  // every decoder on the track.
  if (address < 1 || address > 16383) return;
  // A loco chosen from a station's list stays until the user picks an address in the cab.
  if (Loco_State.cs_uid != 0) return;
  // The same loco: its state on the cab is the station's already.
  if (address == Loco_State.address) return;
  // A new loco is selected as the cab selects one: its name, symbols and function
  // states come from the station, so the next drive sends only what belongs to it.
  Station_Hooks.select_loco(1, int(address));
}
