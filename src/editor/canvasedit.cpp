// The editor's instance table, creation, the text entry points and refresh.

#include "editor/canvasedit.h"

#include <memory>

#include "editor/canvasedit_gadget.h"
#include "editor/canvasedit_model.h"
#include "gui/gui.h"
#include "platform/codepage.h"

// Instances are keyed by the gadget number written as decimal text, so gadget 12 is stored under
// "12"; CanvasEdit_Find and CanvasEdit_Create both convert with std::to_string.
std::map<std::string, CanvasEdit_Instance> CanvasEdit_Map;
// Guards the insertion or reset of an entry in CanvasEdit_Create; CanvasEdit_Find reads the map
// without taking it.
std::mutex CanvasEdit_MapMutex;
std::string CanvasEdit_Focused;

namespace {

// Measures in a gadget font through the toolkit.
class GuiMetrics : public CanvasEdit_Metrics {
 public:
  explicit GuiMetrics(int font) : font_(font) {}
  // The text is converted to UTF-8 before measuring, because the toolkit calls take UTF-8 strings.
  int Width(const std::u32string& text) override { return gui::MeasureTextWidth(font_, Utf8_Encode(text)); }
  int Height(const std::u32string& text) override { return gui::MeasureTextHeight(font_, Utf8_Encode(text)); }

 private:
  int font_;
};

// Creates one metrics object per font on first request and keeps it for the rest of the run, so
// every editor using the same font gets the same pointer.
CanvasEdit_Metrics* MetricsForFont(int font) {
  static std::map<int, std::unique_ptr<GuiMetrics>> all;
  std::unique_ptr<GuiMetrics>& m = all[font];
  if (!m) m = std::make_unique<GuiMetrics>(font);
  return m.get();
}

// The colours a classic desktop gives its windows, menus and scroll bars.
void SetColours(CanvasEdit_Instance& e) {
  e.col_text = 0x000000;     // window text
  const uint32_t button_highlight = 0xFFFFFF, window_colour = 0xFFFFFF;
  // Both choices are 0xFFFFFF, so a read-only editor gets the same background as an editable one.
  e.col_back = (e.flags & CanvasEdit_ReadOnly) ? button_highlight : window_colour;
  e.col_strip = 0xF0F0F0;    // menu
  e.col_caret = 0x000000;
  e.col_sel_back = 0x0078D7;  // highlight
  e.col_sel_text = 0xFFFFFF;  // highlight text
  e.col_border = 0xB4B4B4;   // active border
  e.sc_track = 0xF0F0F0;
  e.sc_thumb = 0xC8C8C8;
  e.sc_face = 0xF0F0F0;
  e.sc_highlight = 0x3399FF;
  e.sc_hover = 0xB4B4B4;
  e.sc_glyph = 0x6D6D6D;
  // The thin style replaces the highlight and hover colours with greys, which the thumb and arrow
  // drawing use for their states.
  if (e.scroll_style & CanvasEdit_ThinScrollBars) {
    e.sc_highlight = 0x8C8C8C;
    e.sc_hover = 0x666666;
  }
}

}  // namespace

CanvasEdit_Instance* CanvasEdit_Find(int gadget) {
  auto it = CanvasEdit_Map.find(std::to_string(gadget));
  return it == CanvasEdit_Map.end() ? nullptr : &it->second;
}

// With CanvasEdit_Attach the given gadget must already exist and is reused. Otherwise a keyboard
// canvas is made, and the number it returns replaces gadget. Returns 0 on failure.
int CanvasEdit_Create(int gadget, int x, int y, int width, int height, int flags, int window) {
  flags = CanvasEdit_ApplyFlagDefaults(flags);
  if (flags & CanvasEdit_Attach) {
    if (!gui::IsGadget(gadget)) return 0;
  } else {
    int made = gui::CanvasGadget(gadget, x, y, width, height, gui::CanvasKeyboard);
    if (made < 0) return 0;
    gadget = made;
  }
  CanvasEdit_Instance* e = nullptr;
  {
    std::lock_guard<std::mutex> lock(CanvasEdit_MapMutex);
    // operator[] inserts when the entry is absent, and the assignment below resets an existing
    // one. The pointer stays valid after the lock is released because std::map nodes do not move
    // on later inserts.
    e = &CanvasEdit_Map[std::to_string(gadget)];
    *e = CanvasEdit_Instance{};
  }
  e->gadget = gadget;
  CanvasEdit_InitRecord(*e, x, y, width, height, flags);
  e->window = window == -1 ? gui::GadgetWindow(gadget) : window;
  e->font = gui::GetGadgetDefaultFont();
  e->metrics = MetricsForFont(e->font);
  // Must follow CanvasEdit_InitRecord, which receives the flags that SetColours tests.
  SetColours(*e);
  // Timers and the starting window size are set only for an existing window. The blink timer is
  // added only when a caret may show.
  if (gui::IsWindow(e->window)) {
    e->window_w0 = gui::WindowWidth(e->window);
    e->window_h0 = gui::WindowHeight(e->window);
    if (CanvasEdit_MayShowCaret(*e)) gui::AddWindowTimer(e->window, CanvasEdit_TimerBlink, 600);
    gui::AddWindowTimer(e->window, CanvasEdit_TimerAutoScroll, 100);
  }
  // Layout must come before the first draw.
  CanvasEdit_Layout(*e);
  CanvasEdit_Draw(*e, 0);
  return gadget;
}

void CanvasEdit_SetText(int gadget, const std::string& text) {
  CanvasEdit_Instance* e = CanvasEdit_Find(gadget);
  if (!e) return;
  // The selection and the drag state are reset because their old positions may lie beyond the new
  // text.
  e->text = CanvasEdit_FromStored(text);
  CanvasEdit_ClearSelection(*e);
  e->drag_phase = 0;
  CanvasEdit_Refresh(*e, 1);
}

std::string CanvasEdit_GetText(int gadget, int flags) {
  CanvasEdit_Instance* e = CanvasEdit_Find(gadget);
  if (!e) return "";
  return CanvasEdit_ToStored(*e, flags);
}

// The order matters: scroll ranges depend on the layout, and keeping the caret visible depends on
// the ranges.
void CanvasEdit_Refresh(CanvasEdit_Instance& e, int keep_caret_visible) {
  CanvasEdit_Layout(e);
  CanvasEdit_UpdateScrollRanges(e);
  if (keep_caret_visible) CanvasEdit_KeepCaretVisible(e);
  CanvasEdit_Draw(e, 3);
}

// Either no-caret flag suppresses the caret.
int CanvasEdit_MayShowCaret(const CanvasEdit_Instance& e) {
  return (e.flags & (CanvasEdit_NoCaret | CanvasEdit_NoCaret2)) ? 0 : 1;
}

// A focus event goes out only as the editor's own event; every other type is also posted as a
// gadget event.
void CanvasEdit_Post(const CanvasEdit_Instance& e, int type) {
  gui::PostEvent(CanvasEdit_EventNumber, e.window, e.gadget, type);
  if (type != CanvasEdit_TypeFocus) gui::PostGadgetEvent(e.window, e.gadget, type);
}
