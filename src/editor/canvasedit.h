#pragma once
// The multi-line text editor gadget drawn on a canvas. Line breaks are stored
// as "<NL>" tokens; any number of instances, kept by gadget number.

#include <string>
#include <vector>

#include "editor/canvasedit_record.h"

namespace gui {
struct Event;
}

// Creates an editor (gadget -1: a free number) at x, y, width x height with
// the CanvasEdit_* flags in window (-1: the window that receives new gadgets).
// Returns the gadget number, 0 on failure.
int CanvasEdit_Create(int gadget, int x, int y, int width, int height, int flags, int window = -1);
// The stored form of a text: every line break is "<NL>", and a "<NL>" typed as
// text gets one backslash more after its "<" ("<\NL>"; "<\NL>" typed becomes
// "<\\NL>"); soft hyphens are left out.
std::string CanvasEdit_TextToStored(const std::u32string& text);
// The lines of a stored text as they were typed.
std::vector<std::string> CanvasEdit_StoredLines(const std::string& stored);

// Replaces the whole text; every "<NL>" becomes a line break.
void CanvasEdit_SetText(int gadget, const std::string& text);
// The text with every line break as "<NL>" and without soft hyphens; flag
// CanvasEdit_GetRows turns every wrapped row into a line break. "" for an
// unknown gadget.
std::string CanvasEdit_GetText(int gadget, int flags = 0);

// The main loop hands every event here first: the canvas events of an editor
// gadget and the window timers 1867 and 1868 are the editor's (true); a window
// size event is followed by editors with CanvasEdit_FollowWindow but stays
// the program's as well (false).
bool CanvasEdit_HandleEvent(const gui::Event& event);

// The instance of a gadget, nullptr when there is none (tests and drawing).
CanvasEdit_Instance* CanvasEdit_Find(int gadget);
