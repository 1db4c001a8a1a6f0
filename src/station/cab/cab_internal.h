#pragma once
// Shared inside the cab folder: placement helpers and the cab's drawn images.

#include "base/settings.h"
#include "station/cab/cab.h"
#include "station/core/station_hooks.h"

// Dock places for the current settings and main window. makeRoom: a window docks now (opens
// or takes a mode), and the main window moves aside where its docked windows lack room.
DockPlaces Cab_DockPlacesNow(bool makeRoom);
// The window's normal rectangle into a settings placement.
void Cab_SavePlacement(int window, WindowPlacement& into);
// Moves a window's frame to (x, y), its size kept.
void Cab_MoveWindow(int window, int x, int y);
// Whether the panel opens with the connection: one to a VK40, Z21 or CS2/3, and the panel not
// switched off.
bool Weichen_Offered();

// Arial in that point size (1..31), loaded once.
int Cab_Arial(int size);
// Function-button images F0..F31 (released, pressed, unknown), all drawn anew for the
// current loco (and its picture made anew at the next show).
void SoftCab_BuildFunctionImages();
// The buttons shown for the loco's symbols and states: only a function whose symbol
// changed is drawn anew.
void SoftCab_UpdateFunctionButtons();
void SoftCab_Free_Icons();
// Shows function n's state on its button.
void Cab_ShowFunction(int n);
// Image of catalogue symbol `symbol` in frame 0 or 1; -1 when there is none.
int SoftCab_SymbolImage(int symbol, int frame);
// Shows the small picture of a loco-image number in 11920 (made once for the same number).
void SoftCab_ShowPicture(int num);
// The direction button's images: kind 1 forward (released look), 0 backward, 2 a direction
// nobody knows.
int SoftCab_DirectionArrow(int kind, int width);
// The direction button as the cab's record says: its pictures ("?" while nobody knows the
// drive) and its tip.
void SoftCab_DirectionButton();
// The drive controls show the cab's record (a speed nobody knows as "?").
void Cab_ShowDrive();
// The address field's number, clamped to 1..16383 (the field corrected when it held another).
int Cab_FieldAddress();
// The address on the configuration page that the cab's colour compares with.
long SoftCab_ReadAddressField();

// The program's image buttons (drawn two-colour buttons with a text), reached
// through the station hooks as the core's power buttons are.
inline int Cab_ButtonCreate(int gadget, int x, int y, int w, int h, const std::string& text, int released,
                            int pressed) {
  return Station_Hooks.button_create_small(gadget, x, y, w, h, text, released, pressed);
}
inline int Cab_ButtonIsOn(int gadget) { return Station_Hooks.button_is_on(gadget); }
inline void Cab_ButtonSetState(int gadget, int pressed) { Station_Hooks.button_state(gadget, pressed); }
inline void Cab_ButtonToggle(int gadget) { Cab_ButtonSetState(gadget, Cab_ButtonIsOn(gadget) ? 0 : 1); }
