#pragma once
// The makers of the pages' CV gadgets and the small gadget routines the pages share.
// Every maker gives its gadget a multi-line tool-tip, turns a right click on it into
// the context event (read/write pop-up) and binds it to its CV register.

#include <string>

int Gui_ComboBoxGadget(int gadget, int x, int y, int width, int height, const std::string& tooltip,
                       int flags);
int Gui_CheckBoxGadget(int gadget, int x, int y, int width, int height, const std::string& text,
                       const std::string& tooltip);
int Gui_OptionGadget(int gadget, int x, int y, int width, int height, const std::string& text,
                     const std::string& tooltip);
int Gui_TrackBarGadget(int gadget, int x, int y, int width, int height, int minimum, int maximum,
                       const std::string& tooltip, int flags);
// The small font is used when use_small_font is 1 and flags hold the numeric flag 2.
int Gui_SpinGadget(int gadget, int x, int y, int width, int height, int minimum, int maximum,
                   const std::string& tooltip, int flags);
int Gui_SpinGadgetNumeric(int gadget, int x, int y, int width, int height, int minimum, int maximum,
                          const std::string& tooltip);
// The small font is used when use_small_font is 1 and flags hold the numeric flag 0x2000.
int Gui_StringGadget(int gadget, int x, int y, int width, int height, const std::string& text,
                     const std::string& tooltip, int flags);

void Gui_SetToolTip(int gadget, const std::string& text);
int Gui_ToolTip_Create(int gadget, const std::string& text);
// A label sized to its text: alignment 0 left edge at x, 1 centred on x, 2 right edge at x.
// Returns the gadget made, 0 for an empty text.
int Gui_TextGadgetAligned(int gadget, int x, int y, const std::string& text, int alignment);
void Gui_CaretToEnd(int gadget);
void Tools_Redraw_Gadget(int gadget);
void Gui_FreeGadget(int gadget);
// Prepares a combo box whose entries with item data 1 are headings that cannot be chosen.
void Gui_ComboKeyHook(int gadget);
