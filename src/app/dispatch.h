#pragma once
// Dispatch of one window event: gadget events by gadget, menu items, shortcuts
// and pop-up items by number, and the window and custom events.

#include "gui/gui.h"

void Dispatch_Event(const gui::Event& event);
void Dispatch_Gadget(const gui::Event& event);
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
