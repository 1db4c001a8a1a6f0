#pragma once
// Dispatch of one window event: gadget events by gadget, menu items, shortcuts
// and pop-up items by number, and the window and custom events.

#include "gui/gui.h"

void Dispatch_Event(const gui::Event& event);
void Dispatch_Gadget(const gui::Event& event);
// An event of a window that lives beside a dialog (the cab, the turnout panel, the main
// window's move or size), taken by the dialog's loop (Frame_Hooks.beside_event): handled as
// the main loop handles it; while the station or the dialog's own work is held
// (System_InputHeld, Dialog_WorkHolds) a command of the cab or the panel is refused with its
// line instead. A cab command that would change the decoder's set, its family or the document
// under the dialog (SoftCab_TouchesTheDecoder) is refused with its line beside every dialog.
// false for an event of any other window.
bool Dispatch_Beside(const gui::Event& event);
// Whether an event is of a window that lives beside a dialog (Frame_Hooks.lives_beside).
bool Dispatch_LivesBeside(const gui::Event& event);
// A stop of the locos (System_IsLocoStop) runs at once beside a dialog unless the station or
// the dialog's own work is held (Frame_Hooks.stop_runs_now); held, it stays queued and stops
// that work first.
bool Dispatch_StopRunsNow(const gui::Event& event);
void Dispatch_Item(int item);
// A command dropped while a transfer waited (Station_Hooks.command_dropped): a W of the CV list
// leaves its field showing what the CV holds, as a W refused when it runs does.
void Dispatch_Dropped(const gui::Event& event);

// The gadget and event type of the last right click on a registered CV gadget
// (event 11142), used by the two items of pop-up menu 11143.
extern int Dispatch_ContextGadget;
extern int Dispatch_ContextType;

// Where page gadget events go: Page_GadgetEvent (tests watch the calls here).
extern void (*Dispatch_PageGadgetEvent)(int force, int gadget, int type);
