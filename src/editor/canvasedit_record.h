#pragma once
// The text editor gadget's instance record, shared by the text model, the
// layout, the drawing and the input handlers. Plain C++: text measurement goes
// through CanvasEdit_Metrics so that the model runs without a display.

#include <cstdint>
#include <string>
#include <vector>

// Text measurement in unscaled pixels.
class CanvasEdit_Metrics {
 public:
  virtual ~CanvasEdit_Metrics() = default;
  virtual int Width(const std::u32string& text) = 0;
  virtual int Height(const std::u32string& text) = 0;
};

struct CanvasEdit_Mark {
  int x = 0;
  std::u32string text;
  uint32_t colour = 0;  // 0xRRGGBB
};

struct CanvasEdit_Row {
  int x = 0;
  int y = 0;
  int start = 0;   // 1-based position of the first character
  int length = 0;  // characters, the LF included when the row ends a paragraph
  int width = 0;
  std::u32string end_text;  // LF when word wrap ended the row
  int sel_x = 0;
  std::u32string sel_text;
  int selected = 0;
  std::vector<CanvasEdit_Mark> marks;
};

// One scroll bar: range values, geometry (unscaled pixels) and part states
// (0 idle, 1 pointer over the bar, 3 pointer over this part, 2 pressed).
struct CanvasEdit_ScrollBar {
  int position = 0;
  int minimum = 0;
  int maximum = 0;
  int range = 0;
  int page = 0;
  int total = 0;
  int hidden = 1;
  double ratio = 0;
  int bar_x = 0, bar_y = 0, bar_w = 0, bar_h = 0;
  int track_x = 0, track_y = 0, track_w = 0, track_h = 0;
  int btn1_x = 0, btn1_y = 0, btn2_x = 0, btn2_y = 0, btn_size = 0;  // left/up, right/down
  int btn1_state = 0, btn2_state = 0;
  int thumb_x = 0, thumb_y = 0, thumb_w = 0, thumb_h = 0;
  int thumb_state = 0;
  double pixels_per_unit = 0;
  int pointer_over = 0;
  int drag_start = -1;
  int autoscroll_dir = 0;  // 0, or 8 left, 16 right, 4 up, 32 down
  int autoscroll_delay = 0;
};

struct CanvasEdit_Instance {
  // Identity and geometry
  int gadget = 0;
  int window = 0;
  int window_w0 = 0, window_h0 = 0;
  int width0 = 0, height0 = 0;  // size at creation (window following)
  int x = 0, y = 0, width = 0, height = 0;
  int left_margin = 1, top_margin = 1;
  int inner_width = 0, inner_height = 0;
  int visible_width = 0, visible_height = 0;

  // Style
  int flags = 0;
  int font = 0;  // gui font id, 0 = the default gadget font
  uint32_t col_text = 0, col_back = 0xFFFFFF, col_strip = 0xF0F0F0, col_caret = 0;
  uint32_t col_sel_back = 0x3399FF, col_sel_text = 0xFFFFFF, col_border = 0xB4B4B4;

  // Text and layout
  std::u32string text;
  int text_length = 0;
  int line_height = 0;
  int widest = 0;
  std::vector<CanvasEdit_Row> rows;

  // Caret
  int caret = 0;
  int caret_row = 0, caret_x = 0, caret_y = 0, caret_height = 0;
  std::u32string caret_char;
  int caret_char_width = 0;
  int caret_in_selection = 0;  // caret cell drawn in the selection colours
  int caret_phase = 0;
  int not_focused = 1;

  // Selection
  int anchor = -1, sel_end = -1;
  int sel_state = 0;  // 0 none, 2 active
  int press_pos = 0, press_caret_x = 0;
  int button_down = 0;
  int drag_phase = 0;

  // Scrolling
  int first_row = 0;
  int hoffset = 0;
  CanvasEdit_ScrollBar hbar, vbar;
  int thickness = 16;
  int hstep = 0, vstep = 0;
  int scroll_style = 0;  // 0x100 rounded thumbs, 0x200 thin bars
  uint32_t sc_track = 0xF0F0F0, sc_thumb = 0xC8C8C8, sc_face = 0xF0F0F0;
  uint32_t sc_highlight = 0x3399FF, sc_hover = 0xB4B4B4, sc_glyph = 0x6D6D6D;
  int cursor_shape = 0;  // 0 default, 2 I-beam

  CanvasEdit_Metrics* metrics = nullptr;
};

// Flags of CanvasEdit_Create.
inline constexpr int CanvasEdit_ReadOnly = 0x1;
inline constexpr int CanvasEdit_FollowWindow = 0x4;
inline constexpr int CanvasEdit_WordWrap = 0x8;
inline constexpr int CanvasEdit_WordWrap2 = 0x10;
inline constexpr int CanvasEdit_NoBorder = 0x40;
inline constexpr int CanvasEdit_ShowMarks = 0x80;
inline constexpr int CanvasEdit_RoundThumbs = 0x100;
inline constexpr int CanvasEdit_ThinScrollBars = 0x200;
inline constexpr int CanvasEdit_FollowX = 0x2000;
inline constexpr int CanvasEdit_FollowY = 0x4000;
inline constexpr int CanvasEdit_Attach = 0x8000;
inline constexpr int CanvasEdit_NoCaret = 0x40000;
inline constexpr int CanvasEdit_NoCaret2 = 0x80000;
inline constexpr int CanvasEdit_WrapAlias = 0x10000000;

// Flag 0x10 of CanvasEdit_GetText: every wrapped row becomes a line break.
inline constexpr int CanvasEdit_GetRows = 0x10;
