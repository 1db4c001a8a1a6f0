#pragma once
// Internals shared by the editor's gadget files: the instance table, refresh,
// drawing and the event handlers.

#include <map>
#include <mutex>
#include <string>

#include "editor/canvasedit_record.h"

namespace gui {
struct Event;
}

// Instances by gadget number written as decimal text; the timer handler holds
// the mutex while it walks the table.
extern std::map<std::string, CanvasEdit_Instance> CanvasEdit_Map;
extern std::mutex CanvasEdit_MapMutex;
// Gadget number (decimal text) of the instance with the keyboard focus, "" when none.
extern std::string CanvasEdit_Focused;

inline constexpr int CanvasEdit_TimerBlink = 1868;
inline constexpr int CanvasEdit_TimerAutoScroll = 1867;
inline constexpr int CanvasEdit_EventNumber = 0x10001;
inline constexpr int CanvasEdit_TypeChanged = 0x40000;
inline constexpr int CanvasEdit_TypeReturn = 0x40001;
inline constexpr int CanvasEdit_TypeFocus = 0x40002;

// Layout, scroll bars, caret in view (keep 1) and a full draw.
void CanvasEdit_Refresh(CanvasEdit_Instance& e, int keep_caret_visible);
// Redraws the text area and the scroll-bar parts of the code (0 none, 1 vertical
// track and thumb, 2 horizontal track and thumb, 3 everything, 4/32 vertical
// thumb with the up/down arrow, 8/16 horizontal thumb with the left/right arrow).
void CanvasEdit_Draw(CanvasEdit_Instance& e, int part);
// Scroll-bar parts on an open drawing.
void CanvasEdit_DrawBars(CanvasEdit_Instance& e, int part);
// Caret line or caret cell on an open drawing (blink).
void CanvasEdit_DrawCaretLine(CanvasEdit_Instance& e, int colour);
void CanvasEdit_DrawCaretCell(CanvasEdit_Instance& e);
int CanvasEdit_MayShowCaret(const CanvasEdit_Instance& e);

// Posts the custom event 0x10001 and (unless focus) the gadget event.
void CanvasEdit_Post(const CanvasEdit_Instance& e, int type);

void CanvasEdit_OnKey(CanvasEdit_Instance& e, int key, int modifiers);
void CanvasEdit_OnInput(CanvasEdit_Instance& e, char32_t c);
void CanvasEdit_OnMouseDown(CanvasEdit_Instance& e, int x, int y, int modifiers);
void CanvasEdit_OnMouseUp(CanvasEdit_Instance& e, int x, int y);
void CanvasEdit_OnMouseMove(CanvasEdit_Instance& e, int x, int y);
void CanvasEdit_OnDoubleClick(CanvasEdit_Instance& e, int x, int y);
void CanvasEdit_OnWheel(CanvasEdit_Instance& e, int delta);
void CanvasEdit_OnMouseLeave(CanvasEdit_Instance& e);
void CanvasEdit_OnFocus(CanvasEdit_Instance& e);
void CanvasEdit_OnLostFocus(CanvasEdit_Instance& e);
void CanvasEdit_OnResize(CanvasEdit_Instance& e);
void CanvasEdit_OnWindowSize(CanvasEdit_Instance& e);
void CanvasEdit_OnTimer(int timer);
