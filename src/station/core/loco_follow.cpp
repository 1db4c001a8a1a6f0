// The cab follows the decoder: where the decoder's address may have changed (a read, a
// document opened, a family switch, a reset, an address written, connecting) the cab takes
// it through the one selection of the cab, never by setting the record's address alone.

#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"

namespace {

// While one user action runs several steps that each may move the set's address, the
// cab waits and then follows once, to the address the action ended with.
int g_holds = 0;
bool g_pending = false;
long g_pendingAddress = 0;

}  // namespace

bool Loco_IsAddress(long address) { return address >= 1 && address <= 16383; }

bool Loco_DrivesAddress(long address) { return !Loco_IsListLoco(Loco_State) && Loco_State.address == address; }

void Loco_FollowDecoder(long address) {
  if (g_holds > 0) {
    g_pending = true;
    g_pendingAddress = address;
    return;
  }
  // No address (an empty or zero CV1) names no loco: driving address 0 would reach
  // every decoder on the track.
  if (!Loco_IsAddress(address)) return;
  // A loco chosen from a station's list stays until the user picks an address in the cab.
  if (Loco_IsListLoco(Loco_State)) return;
  // The same loco: its state on the cab is the station's already.
  if (address == Loco_State.address) return;
  // A new loco is selected as the cab selects one: its name, symbols and function
  // states come from the station, so the next drive sends only what belongs to it.
  Station_Hooks.select_loco(1, int(address));
}

void Loco_ChooseDecoder(long address) {
  if (!Loco_IsAddress(address) || Loco_DrivesAddress(address)) return;
  Station_Hooks.select_loco(1, int(address));
}

void Loco_ChooseListLoco(int32_t address, int32_t protocol, int32_t uid) {
  if (protocol == 1) {
    Station_Hooks.select_loco(1, int(address));
    return;
  }
  Loco_TakeListLoco(Loco_State, address, protocol, uid);
  Station_Hooks.select_loco(0, 0);
}

void Loco_HoldFollow() {
  if (g_holds++ == 0) g_pending = false;
}

void Loco_ReleaseFollow() {
  if (g_holds == 0 || --g_holds > 0 || !g_pending) return;
  g_pending = false;
  Loco_FollowDecoder(g_pendingAddress);
}
