#pragma once
// The main window around the pages: page switching, title, size changes,
// page shortcuts and the keyboard and mouse handling the toolkit lacks.

#include <string>

#include "gui/gui.h"

// The keys seen by the keyboard hook (the custom key-down event of the toolkit).
struct KeyStateRecord {
  int last_key = 0;   // key code of the last key that went down
  int shift = 0;      // Shift down; for the letters A..Z inverted by Caps Lock
  int ctrl = 0;
  int alt = 0;
};
extern KeyStateRecord MainWin_KeyState;

void MainWin_ShowPage(int n);
// Makes page n the current page in place of one the decoder family lacks. A
// document has just replaced the CV set while the gadgets still show the old
// one, so nothing is collected here; the refresh that follows shows the set.
void MainWin_ShowReplacementPage(int n);
void MainWin_FocusPage(int n);
void MainWin_SetTitle();
// Title part 3 from the loaded documents (paths, sound set, read-only notes).
std::string MainWin_DocumentsTitle();
void MainWin_Resize();
void MainWin_Shortcuts();
// Start-up: the mouse-wheel rule; exit: the keyboard hook goes.
void MainWin_InstallHooks();
void MainWin_RemoveKeyHook();
void MainWin_MouseHook();
// Takes a key-down event into MainWin_KeyState; 0 for the auto-repeat of a modifier.
int MainWin_KeyHook(const gui::Event& event);
void MainWin_TrackBarRelease();
void MainWin_ShowLogLists();
void App_KeyEvent();
// A key released in a window: Shift alone ends here (App_KeyEvent).
void MainWin_KeyUp(const gui::Event& event);
// The wheel drives the cab's speed: online, over the active cab.
bool MainWin_WheelDrives();
// What the user sees of a command given, to name it where it is refused: the caption of a
// button drawn as a picture, the cab's names of its keys, the wheel that drives the cab and
// Shift alone; "" for input that commands nothing (keys typed into a field).
std::string MainWin_CommandName(const gui::Event& e);
// Bound to every gadget event (Return shortcut of text fields).
void Gui_GadgetFocusCallback(const gui::Event& event);
// Called by the main loop every turn with the event just taken.
void Gui_TrackFocus(const gui::Event& event);
