// The editor's entry for the main loop, focus, size and the two window timers.

#include "editor/canvasedit.h"
#include "editor/canvasedit_gadget.h"
#include "editor/canvasedit_model.h"
#include "gui/gui.h"

// Recording this gadget in CanvasEdit_Focused lets BlinkCaret find it. Phase 0 before the draw
// lets Draw set phase 1 when it shows the caret.
void CanvasEdit_OnFocus(CanvasEdit_Instance& e) {
  CanvasEdit_Focused = std::to_string(e.gadget);
  e.not_focused = 0;
  e.caret_phase = 0;
  CanvasEdit_Draw(e, 0);
  CanvasEdit_Post(e, CanvasEdit_TypeFocus);
}

// With CanvasEdit_Focused cleared, BlinkCaret finds no instance. The redraw with not_focused set
// leaves the caret line out.
void CanvasEdit_OnLostFocus(CanvasEdit_Instance& e) {
  CanvasEdit_Focused.clear();
  e.not_focused = 1;
  CanvasEdit_Draw(e, 0);
}

void CanvasEdit_OnResize(CanvasEdit_Instance& e) {
  // The new size comes from the toolkit, and the refresh keeps the caret in view.
  e.width = gui::GadgetWidth(e.gadget);
  e.height = gui::GadgetHeight(e.gadget);
  CanvasEdit_Refresh(e, 1);
}

void CanvasEdit_OnWindowSize(CanvasEdit_Instance& e) {
  if (!(e.flags & CanvasEdit_FollowWindow) || !gui::IsWindow(e.window)) return;
  // The new size is the creation size plus the window's growth since creation; for example width0
  // 300, window_w0 800 and a window now 900 wide give 400.
  const int w = e.width0 + gui::WindowWidth(e.window) - e.window_w0;
  const int h = e.height0 + gui::WindowHeight(e.window) - e.window_h0;
  // An unchanged size skips the resize and refresh.
  if (w == e.width && h == e.height) return;
  gui::ResizeGadget(e.gadget, -1, -1, w, h);
  CanvasEdit_OnResize(e);
}

namespace {

// Blinks only the focused instance. While the caret may show, it alternates between drawing the
// line and restoring the cell under it. When the caret may not show but its line is still drawn
// (phase 1), it erases the line once and sets phase 0.
void BlinkCaret() {
  auto it = CanvasEdit_Map.find(CanvasEdit_Focused);
  if (it == CanvasEdit_Map.end()) return;
  CanvasEdit_Instance& e = it->second;
  const bool show = !e.not_focused && CanvasEdit_MayShowCaret(e);
  // Hidden and already erased: nothing to draw.
  if (!show && e.caret_phase != 1) return;
  if (!gui::StartDrawing(gui::CanvasOutput(e.gadget))) return;
  gui::DrawingFont(e.font);
  if (show) {
    e.caret_phase ^= 1;
    if (e.caret_phase == 1) {
      CanvasEdit_DrawCaretLine(e, static_cast<int>(e.col_caret));
    } else {
      CanvasEdit_DrawCaretCell(e);
    }
  } else {
    CanvasEdit_DrawCaretLine(e, static_cast<int>(e.col_back));
    e.caret_phase = 0;
  }
  gui::StopDrawing();
}

// One tick of a held arrow: counts the start delay down, then scrolls one
// unit. Returns false when the tick only counted down.
bool AutoScrollBar(CanvasEdit_Instance& e, CanvasEdit_ScrollBar& b, bool vertical) {
  // Direction 0 means no arrow is held; true lets the caller go on to the vertical bar.
  if (b.autoscroll_dir == 0) return true;
  // PressBar sets the delay to 3, so ticks one and two only count down (3 to 2, 2 to 1), and the
  // third tick reaches 0 and scrolls; every later tick scrolls.
  if (b.autoscroll_delay > 0) b.autoscroll_delay--;
  if (b.autoscroll_delay > 0) return false;
  // Directions 4 (up arrow) and 8 (left arrow) scroll back; 16 and 32 (right and down arrows)
  // scroll forward.
  const int step = (b.autoscroll_dir == 8 || b.autoscroll_dir == 4) ? -1 : 1;
  if (vertical) {
    CanvasEdit_SetVScroll(e, b.position + step);
    CanvasEdit_Draw(e, 1);
  } else {
    CanvasEdit_SetHScroll(e, b.position + step);
    CanvasEdit_Draw(e, 2);
  }
  return true;
}

}  // namespace

void CanvasEdit_OnTimer(int timer) {
  // The table stays locked for the whole tick, including the draws.
  std::lock_guard<std::mutex> lock(CanvasEdit_MapMutex);
  if (timer == CanvasEdit_TimerBlink) {
    BlinkCaret();
  } else if (timer == CanvasEdit_TimerAutoScroll) {
    for (auto& [key, e] : CanvasEdit_Map) {
      // The vertical bar gets its tick only when the horizontal one is not counting down.
      if (AutoScrollBar(e, e.hbar, false)) AutoScrollBar(e, e.vbar, true);
    }
  }
}

bool CanvasEdit_HandleEvent(const gui::Event& ev) {
  if (ev.kind == gui::EventKind::Timer) {
    // For timer events the gadget field holds the timer number. The event is claimed only when
    // some instance lives in that window.
    if (ev.gadget != CanvasEdit_TimerBlink && ev.gadget != CanvasEdit_TimerAutoScroll) return false;
    bool ours = false;
    for (auto& [key, e] : CanvasEdit_Map) ours = ours || e.window == ev.window;
    if (ours) CanvasEdit_OnTimer(ev.gadget);
    return ours;
  }
  if (ev.kind == gui::EventKind::SizeWindow) {
    // Every instance in the window follows the new size. false leaves the event to other handlers
    // as well.
    for (auto& [key, e] : CanvasEdit_Map)
      if (e.window == ev.window) CanvasEdit_OnWindowSize(e);
    return false;
  }
  if (ev.kind != gui::EventKind::Gadget) return false;
  CanvasEdit_Instance* e = CanvasEdit_Find(ev.gadget);
  if (!e) return false;
  switch (ev.type) {
    case gui::TypeKeyDown:
      CanvasEdit_OnKey(*e, static_cast<int>(ev.data), ev.modifiers);
      return true;
    case gui::TypeInput:
      CanvasEdit_OnInput(*e, static_cast<char32_t>(ev.data));
      return true;
    case gui::TypeLeftButtonDown:
      CanvasEdit_OnMouseDown(*e, ev.x, ev.y, ev.modifiers);
      return true;
    case gui::TypeLeftButtonUp:
      CanvasEdit_OnMouseUp(*e, ev.x, ev.y);
      return true;
    case gui::TypeMouseMove:
      CanvasEdit_OnMouseMove(*e, ev.x, ev.y);
      return true;
    case gui::TypeLeftDoubleClick:
      CanvasEdit_OnDoubleClick(*e, ev.x, ev.y);
      return true;
    case gui::TypeMouseWheel: {
      // A wheel notch is 120 units, and any smaller nonzero delta counts as one notch in its
      // direction; for example 240 gives 2, 60 gives 1 and -30 gives -1.
      int notches = ev.wheelDelta / 120;
      if (notches == 0 && ev.wheelDelta != 0) notches = ev.wheelDelta > 0 ? 1 : -1;
      CanvasEdit_OnWheel(*e, notches);
      return true;
    }
    case gui::TypeMouseLeave:
      CanvasEdit_OnMouseLeave(*e);
      return true;
    case gui::TypeFocus:
      CanvasEdit_OnFocus(*e);
      return true;
    case gui::TypeLostFocus:
      CanvasEdit_OnLostFocus(*e);
      return true;
    case gui::TypeResize:
      CanvasEdit_OnResize(*e);
      return true;
    // These events are consumed without any action.
    case gui::TypeMouseEnter:
    case gui::TypeKeyUp:
    case gui::TypeRightButtonDown:
    case gui::TypeRightButtonUp:  // a right click does nothing
      return true;
    default:
      return false;  // among them the editor's own posted 0x40000 / 0x40001
  }
}
