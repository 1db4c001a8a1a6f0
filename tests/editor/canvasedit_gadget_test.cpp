// The editor on a real canvas under the offscreen platform: keys, typing,
// mouse, wheel, scroll bars and clipboard driven as a user would.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <vector>

#include "editor/canvasedit.h"
#include "editor/canvasedit_gadget.h"
#include "editor/canvasedit_model.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "platform/codepage.h"

namespace {

constexpr int kWindow = 1;
constexpr int kEditor = 59000;

// Each test calls Open first, which builds one window holding one editor; e then points at that
// editor's record, so tests can write caret and selection fields directly and read layout state
// such as rows, scroll bars and colours.
class CanvasEditGadget : public testing::Test {
 protected:
  // Reset runs before the window is opened, so a test may call Open more than once, as the
  // rendering test does for each style. The final Events drains what creation and focusing queued,
  // so later checks see only their own events.
  void Open(int flags, int width = 596, int height = 195) {
    gui::test::Reset();
    ASSERT_EQ(gui::OpenWindow(kWindow, 0, 0, 640, 260, "Editor", gui::WindowSystemMenu | gui::WindowSizeGadget), kWindow);
    ASSERT_EQ(CanvasEdit_Create(kEditor, 10, 10, width, height, flags, -1), kEditor);
    e = CanvasEdit_Find(kEditor);
    ASSERT_NE(e, nullptr);
    gui::test::Focus(kEditor);
    Events();
  }
  // Resets again so the windows and gadgets of one test don't reach the next.
  void TearDown() override { gui::test::Reset(); }

  // Runs the main loop's share: every event goes to the editor first; the
  // ones it leaves are returned.
  std::vector<gui::Event> Events() {
    // Pump(0) lets the driver deliver what earlier simulated input queued; the loop then polls
    // with a zero timeout until it gets None, so it never blocks.
    gui::test::Pump(0);
    std::vector<gui::Event> left;
    for (;;) {
      gui::Event ev = gui::WaitWindowEvent(0);
      if (ev.kind == gui::EventKind::None) break;
      // CanvasEdit_HandleEvent returns true for events it consumes; the rest are kept for the
      // caller, such as the size event checked in FollowsItsWindowsSize.
      if (!CanvasEdit_HandleEvent(ev)) left.push_back(ev);
    }
    return left;
  }

  // Text with '|' for the caret and '[' ']' around an active selection.
  void Set(const std::string& marked) {
    std::string text;
    // Positions are 1-based and count decoded characters, not bytes: in "ab|c" the '|' follows two
    // characters, so caret = 3. Without a '[' the selection fields are left as they were.
    int caret = 1, s = -1, en = -1;
    for (char c : marked) {
      // Each marker takes the position of the next character to be appended; decoding the text
      // gathered so far makes a multi-byte UTF-8 character count as one position.
      const int here = static_cast<int>(Utf8_Decode(text).size()) + 1;
      if (c == '|') caret = here;
      else if (c == '[') s = here;
      else if (c == ']') en = here;
      else text.push_back(c);
    }
    std::string stored;
    // Line feeds are written in the stored form "<NL>", which SetText reads back as line feeds, as
    // the clipboard test's GetText result shows.
    for (char c : text) stored += c == '\n' ? std::string("<NL>") : std::string(1, c);
    CanvasEdit_SetText(kEditor, stored);
    // The record is written after SetText, and Refresh follows, so the layout and caret reflect
    // the values just set rather than those SetText left.
    e->caret = caret;
    if (s != -1) {
      e->anchor = s;
      e->sel_end = en;
      e->sel_state = 2;
    }
    CanvasEdit_Refresh(*e, 1);
  }
  // Inverse of Set. It walks positions 1 to text_length + 1, so markers after the last character
  // still appear. At one position ']' comes before '[' and '|' comes last, so a caret at a
  // selection's start reads "[|" and at its end "]|", as in the key table.
  std::string Marked() const {
    std::string out;
    // A selection counts only with sel_state 2 and both ends set; -1 marks an unset end. min and
    // max let the anchor lie on either side of sel_end.
    const bool active = e->sel_state == 2 && e->anchor != -1 && e->sel_end != -1;
    const int s = std::min(e->anchor, e->sel_end), en = std::max(e->anchor, e->sel_end);
    for (int p = 1; p <= e->text_length + 1; p++) {
      if (active && p == en) out += ']';
      if (active && p == s) out += '[';
      if (p == e->caret) out += '|';
      // text holds one code point per element, so each index is one character, re-encoded to
      // UTF-8; line feeds come out as "\n", matching Set's input.
      if (p <= e->text_length) out += Utf8_Encode(e->text.substr(p - 1, 1));
    }
    return out;
  }
  // The editor's posted events of one type: custom 0x10001 and gadget event.
  static int Posted(const std::vector<gui::Event>& events, int type, bool gadget_event) {
    // With gadget_event true this counts gadget events from kEditor of the given type, otherwise
    // custom events with code 0x10001 from kEditor; the key table expects the same count in both
    // forms.
    int n = 0;
    for (const gui::Event& ev : events) {
      if (gadget_event && ev.kind == gui::EventKind::Gadget && ev.gadget == kEditor && ev.type == type) n++;
      if (!gadget_event && ev.kind == gui::EventKind::Custom && ev.custom == 0x10001 && ev.gadget == kEditor &&
          ev.type == type)
        n++;
    }
    return n;
  }

  // Set by Open from CanvasEdit_Find.
  CanvasEdit_Instance* e = nullptr;
};

// before and after use the Set and Marked notation; key may be or-ed with S and C; post is the
// event type expected once in each form, or 0 for none.
struct KeyCase {
  std::string before;
  int key;
  std::string after;
  int post;  // 0, 0x40000 or 0x40001
};

constexpr int S = gui::ModShift, C = gui::ModControl;

TEST_F(CanvasEditGadget, KeyTable) {
  Open(0);
  // Return posts 0x40001 instead of 0x40000, and Backspace at the start posts 0x40000 although
  // nothing is deleted; the last case, Ctrl+Z, neither changes the text nor posts.
  const KeyCase cases[] = {
      {"ab|c", gui::KeyBack, "a|c", 0x40000},
      {"|abc", gui::KeyBack, "|abc", 0x40000},            // nothing deleted, still posted
      {"[|ab]c", gui::KeyBack, "|c", 0x40000},            // a selection goes even at the start
      {"a[bc]|d", gui::KeyBack, "a|d", 0x40000},
      {"a[b]|c", gui::KeyReturn, "ab\n|c", 0x40001},     // the selection stays in the text
      {"ab\nc|d", gui::KeyHome, "ab\n|cd", 0},
      {"ab\nc|d", gui::KeyHome | S, "ab\n[|c]d", 0},
      {"ab\nc|d", gui::KeyHome | C, "|ab\ncd", 0},
      {"a|b\ncd", gui::KeyEnd, "ab|\ncd", 0},             // before the row's LF
      {"a|b\ncd", gui::KeyEnd | S, "a[b\n]|cd", 0},       // after the LF, extending
      {"a|b\ncd", gui::KeyEnd | C | S, "ab\ncd|", 0},
      {"a|b", gui::KeyLeft, "|ab", 0},
      {"|ab", gui::KeyLeft, "|ab", 0},
      {"[a]|b", gui::KeyLeft, "|ab", 0},
      {"a|b", gui::KeyLeft | S, "[|a]b", 0},
      {"|a", gui::KeyRight | S, "[a]|", 0},               // Shift+Right from the start of one character
      {"a|", gui::KeyRight, "a|", 0},
      {"one two|", gui::KeyLeft | C, "one |two", 0},
      {"one two|", gui::KeyLeft | C | S, "one [|two]", 0},
      {"|one two", gui::KeyRight | C, "one| two", 0},
      {"|one two", gui::KeyRight | C | S, "[one]| two", 0},
      {"ab\ncd|", gui::KeyUp, "ab|\ncd", 0},            // beyond the row: before its last character
      {"ab\nc|d", gui::KeyUp, "a|b\ncd", 0},            // the column is kept
      {"a|b\ncd", gui::KeyDown, "ab\nc|d", 0},
      {"a|b\ncd", gui::KeyDown | S, "a[b\nc]|d", 0},
      {"ab\ncd|", gui::KeyUp | C, "ab\n|cd", 0},
      {"ab\n|cd", gui::KeyUp | C, "|ab\ncd", 0},          // at a start: the previous paragraph
      {"|ab\ncd", gui::KeyUp | C, "|ab\ncd", 0},          // at position 1 it stays
      {"a|b\ncd", gui::KeyDown | C, "ab\n|cd", 0},
      {"a|b", gui::KeyDown | C, "ab|", 0},
      {"a|bc", gui::KeyDelete, "a|c", 0x40000},
      {"a[bc]|d", gui::KeyDelete, "a|d", 0x40000},
      {"a[bc]|d", gui::KeyDelete | S, "a|d", 0x40000},
      {"a|bc", gui::KeyLetter('a') | C, "[abc]|", 0},
      {"a[bc]|d", gui::KeyLetter('c') | C, "abc|d", 0},  // copied, highlight gone
      {"a[bc]|d", gui::KeyLetter('d') | C, "a|d", 0x40000},
      {"ab|c", gui::KeyLetter('d') | C, "|abc", 0x40000},
      {"a[bc]|d", gui::KeyLetter('x') | C, "a|d", 0x40000},
      {"a[bc]|d", gui::KeyInsert | C, "abc|d", 0},
      {"ab|c", gui::KeyLetter('z') | C, "ab|c", 0},
  };
  // Each case starts from its own Set, and the Events call right after drains what Set's refresh
  // queued, so the events checked below come only from the key press.
  for (const KeyCase& c : cases) {
    Set(c.before);
    Events();
    // The ASSERT stops the whole table at the first key the driver refuses to deliver.
    ASSERT_TRUE(gui::test::PressKeyInGadget(kEditor, c.key)) << c.before;
    std::vector<gui::Event> ev = Events();
    EXPECT_EQ(Marked(), c.after) << c.before << " key " << std::hex << c.key;
    // Both types are checked in both forms, so an extra or missing event of either kind fails; for
    // post 0 every count must be zero.
    for (int type : {0x40000, 0x40001}) {
      const int want = c.post == type ? 1 : 0;
      EXPECT_EQ(Posted(ev, type, false), want) << c.before << " key " << std::hex << c.key;
      EXPECT_EQ(Posted(ev, type, true), want) << c.before << " key " << std::hex << c.key;
    }
  }
}

TEST_F(CanvasEditGadget, ClipboardCopyCutAndPaste) {
  Open(0);
  // Shift+Delete cuts "bc" to the clipboard. The paste then shows CR LF and a lone CR each
  // becoming one line feed, inserted at the caret the cut left after "a".
  Set("a[bc]|d");
  gui::test::PressKeyInGadget(kEditor, gui::KeyDelete | S);
  Events();
  EXPECT_EQ(gui::GetClipboardText(), "bc");
  gui::SetClipboardText("x\r\ny\rz");
  gui::test::PressKeyInGadget(kEditor, gui::KeyLetter('v') | C);
  Events();
  EXPECT_EQ(Marked(), "ax\ny\nz|d");
  Set("a[b]|c");
  gui::SetClipboardText("a\r\nb");
  // GetText returns the stored form, so the line feed of the pasted "a\r\nb" comes back as "<NL>".
  gui::test::PressKeyInGadget(kEditor, gui::KeyInsert | S);  // replaces the selection
  Events();
  EXPECT_EQ(Marked(), "aa\nb|c");
  EXPECT_EQ(CanvasEdit_GetText(kEditor), "aa<NL>bc");
}

TEST_F(CanvasEditGadget, ReadOnlyRefusesEveryEditButNavigatesAndCopies) {
  Open(CanvasEdit_ReadOnly);
  // Each of these keys deletes, inserts, cuts or pastes in a writable editor; here every one must
  // leave "abcd" and post neither 0x40000 nor 0x40001.
  const int edits[] = {gui::KeyBack, gui::KeyReturn, gui::KeyDelete, gui::KeyDelete | S, gui::KeyInsert | S,
                       gui::KeyLetter('v') | C, gui::KeyLetter('x') | C, gui::KeyLetter('d') | C};
  // Filled so that the paste keys would have text to insert.
  gui::SetClipboardText("pasted");
  for (int key : edits) {
    Set("a[bc]|d");
    Events();
    gui::test::PressKeyInGadget(kEditor, key);
    std::vector<gui::Event> ev = Events();
    EXPECT_EQ(CanvasEdit_GetText(kEditor), "abcd") << std::hex << key;
    EXPECT_EQ(Posted(ev, 0x40000, false) + Posted(ev, 0x40001, false), 0) << std::hex << key;
  }
  Set("a|bcd");
  gui::test::TypeText(kEditor, "xy");
  Events();
  EXPECT_EQ(CanvasEdit_GetText(kEditor), "abcd");

  // Shift+Right still extends a selection, so movement keys keep working in a read-only editor.
  Set("a|bcd");
  gui::test::PressKeyInGadget(kEditor, gui::KeyRight | S);
  gui::test::PressKeyInGadget(kEditor, gui::KeyRight | S);
  Events();
  EXPECT_EQ(Marked(), "a[bc]|d");
  gui::test::PressKeyInGadget(kEditor, gui::KeyLetter('c') | C);
  Events();
  EXPECT_EQ(gui::GetClipboardText(), "bc");
  // Ctrl+A selects everything; the copy by Ctrl+Insert then leaves sel_state 0, as Ctrl+C does in
  // the key table.
  gui::test::PressKeyInGadget(kEditor, gui::KeyLetter('a') | C);
  gui::test::PressKeyInGadget(kEditor, gui::KeyInsert | C);  // copies in a read-only editor too
  Events();
  EXPECT_EQ(gui::GetClipboardText(), "abcd");
  EXPECT_EQ(e->sel_state, 0);
}

TEST_F(CanvasEditGadget, TypingSoftHyphenAndFocusEvents) {
  Open(CanvasEdit_WordWrap);
  // Leave and Focus toggle not_focused; regaining focus posts 0x40002 only as the custom event,
  // not as a gadget event.
  gui::test::Leave(kEditor);
  Events();
  EXPECT_EQ(e->not_focused, 1);
  gui::test::Focus(kEditor);
  std::vector<gui::Event> focus = Events();
  EXPECT_EQ(e->not_focused, 0);
  EXPECT_EQ(Posted(focus, 0x40002, false), 1);
  EXPECT_EQ(Posted(focus, 0x40002, true), 0);

  Set("|");
  // Each of the three typed characters posts its own 0x40000.
  gui::test::TypeText(kEditor, "Lok");
  std::vector<gui::Event> typed = Events();
  EXPECT_EQ(Posted(typed, 0x40000, false), 3);
  // This inserts U+00AD, which stays in text but is dropped from what GetText returns.
  gui::test::PressKeyInGadget(kEditor, 189 | C);  // Ctrl + minus of the main keyboard
  gui::test::TypeText(kEditor, "fahrt");
  Events();
  EXPECT_EQ(e->text, U"Lok\u00ADfahrt");
  EXPECT_EQ(CanvasEdit_GetText(kEditor), "Lokfahrt");
}

TEST_F(CanvasEditGadget, TypedPunctuationIsTextNotAKey) {
  Open(0);
  Set("x|y");
  // Every character must arrive as text between x and y; none may act as a key command.
  gui::test::TypeText(kEditor, "Lok (BR 01) 100% & #2: \"ab\" 'c' a-b. $!");
  Events();
  EXPECT_EQ(CanvasEdit_GetText(kEditor), "xLok (BR 01) 100% & #2: \"ab\" 'c' a-b. $!y");
}

TEST_F(CanvasEditGadget, PageKeysMoveByVisibleRows) {
  Open(0);
  std::string text;
  // 40 lines each ended by a line break give 41 rows, the last one empty, so row indices run 0 to
  // 40.
  for (int i = 0; i < 40; i++) text += "r" + std::to_string(i) + "<NL>";
  CanvasEdit_SetText(kEditor, text);
  e->caret = 1;
  CanvasEdit_Refresh(*e, 1);
  const int v = CanvasEdit_VisibleRows(*e);
  ASSERT_GT(v, 2);
  gui::test::PressKeyInGadget(kEditor, gui::KeyPageDown);
  Events();
  // From row 0 the caret lands on row v + 1; PageUp then brings it to row 2, not back to 0, so the
  // two keys are not exact inverses.
  EXPECT_EQ(e->caret_row, v + 1);
  EXPECT_GT(e->first_row, 0);  // followed by the view
  gui::test::PressKeyInGadget(kEditor, gui::KeyPageUp);
  Events();
  EXPECT_EQ(e->caret_row, 2);
  // Ten presses overshoot, and the caret stops on the last, empty row.
  for (int i = 0; i < 10; i++) gui::test::PressKeyInGadget(kEditor, gui::KeyPageDown);
  Events();
  EXPECT_EQ(e->caret_row, 40);  // the last row
}

TEST_F(CanvasEditGadget, WheelScrollsByRowsClamped) {
  Open(0);
  std::string text;
  for (int i = 0; i < 100; i++) text += "row " + std::to_string(i) + "<NL>";
  CanvasEdit_SetText(kEditor, text);
  e->caret = 1;
  CanvasEdit_Refresh(*e, 1);
  ASSERT_FALSE(e->vbar.hidden);
  const int step = e->vstep;
  ASSERT_GT(step, 0);
  // Each notch moves first_row by vstep rows: -1 goes down one step, +2 would go up two but stops
  // at 0, and twenty notches down stop at vbar.maximum.
  gui::test::Wheel(kWindow, kEditor, -1);  // towards the user: down
  Events();
  EXPECT_EQ(e->first_row, step);
  gui::test::Wheel(kWindow, kEditor, 2);
  Events();
  EXPECT_EQ(e->first_row, 0);
  for (int i = 0; i < 20; i++) gui::test::Wheel(kWindow, kEditor, -1);
  Events();
  EXPECT_EQ(e->first_row, e->vbar.maximum);
}

// Text that needs both scroll bars in a 300 x 120 editor.
std::string BothBarsText() {
  // 30 long lines, so the text exceeds a 300 x 120 editor in both directions, as the ASSERTs on
  // both bars check.
  std::string text;
  for (int i = 0; i < 30; i++)
    text += "Zeile " + std::to_string(i) + " mit einem recht langen Text, der nicht in die Breite passt<NL>";
  return text;
}

TEST_F(CanvasEditGadget, CornerBetweenTheBarsDropsTheSelection) {
  Open(0, 300, 120);
  CanvasEdit_SetText(kEditor, BothBarsText());
  ASSERT_FALSE(e->vbar.hidden);
  ASSERT_FALSE(e->hbar.hidden);
  // The vertical bar's x together with the horizontal bar's y gives a point to the right of one
  // bar and below the other, in the corner between them.
  const int corner_x = e->vbar.bar_x + 4, corner_y = e->hbar.bar_y + 4;

  // Moving onto a bar keeps the selection; into the corner drops it.
  gui::test::PressKeyInGadget(kEditor, gui::KeyLetter('a') | C);
  Events();
  ASSERT_EQ(e->sel_state, 2);
  gui::test::MouseMove(kEditor, e->vbar.bar_x + 4, 40);
  Events();
  EXPECT_EQ(e->sel_state, 2);
  gui::test::MouseMove(kEditor, corner_x, corner_y);
  Events();
  EXPECT_EQ(e->sel_state, 0);

  // A click in the corner drops it as well.
  gui::test::PressKeyInGadget(kEditor, gui::KeyLetter('a') | C);
  Events();
  ASSERT_EQ(e->sel_state, 2);
  gui::test::MouseDown(kEditor, corner_x, corner_y);
  gui::test::MouseUp(kEditor, corner_x, corner_y);
  Events();
  EXPECT_EQ(e->sel_state, 0);

  // Selecting with the mouse and releasing the button over a bar drops it.
  const int y0 = 3 + e->line_height / 2;
  gui::test::MouseMove(kEditor, 5, y0);
  gui::test::MouseDown(kEditor, 5, y0);
  gui::test::MouseMove(kEditor, 100, y0);
  Events();
  ASSERT_EQ(e->sel_state, 2);
  gui::test::MouseMove(kEditor, 40, e->hbar.bar_y + 8);
  Events();
  EXPECT_EQ(e->sel_state, 2);
  gui::test::MouseUp(kEditor, 40, e->hbar.bar_y + 8);
  Events();
  EXPECT_EQ(e->sel_state, 0);
}

TEST_F(CanvasEditGadget, ArrowScrollsOnReleaseAndAutoscrollsWhileHeld) {
  Open(0, 300, 120);
  CanvasEdit_SetText(kEditor, BothBarsText());
  e->caret = 1;
  CanvasEdit_Refresh(*e, 1);
  // With the window timer removed, only the ticks built below reach the editor, so the rows
  // scrolled per tick can be counted exactly.
  gui::RemoveWindowTimer(kWindow, 1867);  // the ticks below stand for it
  const CanvasEdit_ScrollBar& v = e->vbar;
  const int x = v.btn2_x + 8, y = v.btn2_y + 8;
  gui::test::MouseMove(kEditor, x, y);
  gui::test::MouseDown(kEditor, x, y);
  Events();
  EXPECT_EQ(v.btn2_state, 2);
  EXPECT_EQ(v.autoscroll_dir, 32);
  // Timer ticks as the window would send them: three to start, then a row each.
  gui::Event tick;
  tick.kind = gui::EventKind::Timer;
  tick.window = kWindow;
  tick.gadget = 1867;
  std::vector<int> rows;
  for (int i = 0; i < 5; i++) {
    // HandleEvent must claim each tick; the first two leave first_row at 0 and each later one adds
    // a row.
    EXPECT_TRUE(CanvasEdit_HandleEvent(tick));
    rows.push_back(e->first_row);
  }
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 1, 2, 3}));
  gui::test::MouseUp(kEditor, x, y);
  Events();
  EXPECT_EQ(v.autoscroll_dir, 0);
  // Release scrolls once more by vstep, capped at the maximum: from row 3 with a vstep of 3 and a
  // larger maximum it ends at 6.
  EXPECT_EQ(e->first_row, std::min(3 + e->vstep, v.maximum));  // one step on release
}

TEST_F(CanvasEditGadget, MouseSelectsByDragDoubleClickAndShiftClick) {
  Open(0);
  // The two bytes \xC3\xA4 form one character, so it takes one position in the selection.
  CanvasEdit_SetText(kEditor, "Die Lok f\xC3\xA4hrt<NL>zweite Zeile");
  const int lh = e->line_height;
  const int y0 = 3 + lh / 2, y1 = 3 + lh + lh / 2;
  gui::test::MouseMove(kEditor, 3, y0);
  gui::test::MouseDown(kEditor, 3, y0);
  gui::test::MouseMove(kEditor, 200, y0);
  gui::test::MouseMove(kEditor, 200, y1);
  gui::test::MouseUp(kEditor, 200, y1);
  Events();
  EXPECT_EQ(Marked(), "[Die Lok f\xC3\xA4hrt\nzweite Zeile]|");

  // Double click on the first letter of a word selects that word alone.
  const int x_lok = gui::MeasureTextWidth(e->font, "Die ") + 1;
  gui::test::DoubleClickAt(kEditor, x_lok, y0);
  Events();
  EXPECT_EQ(Utf8_Encode(CanvasEdit_SelectedText(*e)), "Lok");

  // Click, then Shift+click.
  gui::test::MouseDown(kEditor, 1, y1);
  gui::test::MouseUp(kEditor, 1, y1);
  gui::test::MouseDown(kEditor, 300, y1);
  gui::test::MouseUp(kEditor, 300, y1);
  Events();
  EXPECT_EQ(e->sel_state, 0);
  // Built by hand so it carries ModShift; it extends from the caret at the end of the text back to
  // position 1, where the caret then sits.
  gui::Event shift_click;
  shift_click.kind = gui::EventKind::Gadget;
  shift_click.window = kWindow;
  shift_click.gadget = kEditor;
  shift_click.type = gui::TypeLeftButtonDown;
  shift_click.x = 1;
  shift_click.y = y0;
  shift_click.modifiers = gui::ModShift;
  CanvasEdit_HandleEvent(shift_click);
  EXPECT_EQ(Marked(), "[|Die Lok f\xC3\xA4hrt\nzweite Zeile]");
}

TEST_F(CanvasEditGadget, CaretBlinksOnlyWhileFocused) {
  Open(0);
  CanvasEdit_SetText(kEditor, "abc");
  gui::RemoveWindowTimer(kWindow, 1868);  // the ticks below stand for it
  gui::Event tick;
  tick.kind = gui::EventKind::Timer;
  tick.window = kWindow;
  tick.gadget = 1868;
  // While focused each tick toggles caret_phase, giving 0, 1, 0 from the starting 1.
  ASSERT_EQ(e->caret_phase, 1);  // drawn with the text
  std::vector<int> phases;
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(CanvasEdit_HandleEvent(tick));
    phases.push_back(e->caret_phase);
  }
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 0}));
  gui::test::Leave(kEditor);
  Events();
  EXPECT_EQ(e->not_focused, 1);
  // Unfocused, a tick leaves the phase at 0.
  CanvasEdit_HandleEvent(tick);
  EXPECT_EQ(e->caret_phase, 0);
  // HandleEvent returns false for a timer from another window, so the main loop keeps that event.
  tick.window = kWindow + 1;  // another window's timer is not the editor's
  EXPECT_FALSE(CanvasEdit_HandleEvent(tick));
}

TEST_F(CanvasEditGadget, FollowsItsWindowsSize) {
  Open(CanvasEdit_FollowWindow, 300, 120);
  const int w0 = gui::WindowWidth(kWindow), h0 = gui::WindowHeight(kWindow);
  // The window grows by 50 x 30, and the editor opened at 300 x 120 must grow by the same amounts
  // to 350 x 150, in both the gadget and the record.
  ASSERT_TRUE(gui::test::UserResizeWindow(kWindow, w0 + 50, h0 + 30));
  std::vector<gui::Event> left = Events();
  EXPECT_EQ(gui::GadgetWidth(kEditor), 350);
  EXPECT_EQ(gui::GadgetHeight(kEditor), 150);
  EXPECT_EQ(e->width, 350);
  EXPECT_EQ(e->height, 150);
  bool size_event_left = false;  // the program sees the size event as well
  for (const gui::Event& ev : left) size_event_left = size_event_left || ev.kind == gui::EventKind::SizeWindow;
  EXPECT_TRUE(size_event_left);
}

TEST_F(CanvasEditGadget, UnknownGadgetIsIgnored) {
  Open(0);
  // 4711 was never created: GetText returns an empty string and Find returns null. Create with
  // CanvasEdit_Attach returns 0, unlike the creations in Open, which return the id.
  EXPECT_EQ(CanvasEdit_GetText(4711), "");
  CanvasEdit_SetText(4711, "x");
  EXPECT_EQ(CanvasEdit_Find(4711), nullptr);
  EXPECT_EQ(CanvasEdit_Create(4712, 0, 0, 100, 100, CanvasEdit_Attach), 0);
}

TEST_F(CanvasEditGadget, RendersTextSelectionAndBothScrollBars) {
  // One pass with flags 0 and one with thin bars and marks; Open resets the driver, so the second
  // pass starts from a new window.
  for (int style : {0, CanvasEdit_ThinScrollBars | CanvasEdit_ShowMarks}) {
    Open(style, 300, 120);
    CanvasEdit_SetText(kEditor, "Die Lok f\xC3\xA4hrt vorw\xC3\xA4rts<NL>" + BothBarsText());
    // Selects the eight characters from position 5 up to 13 of the first line, with the caret at
    // the selection's start.
    e->caret = 5;
    e->anchor = 5;
    e->sel_end = 13;
    e->sel_state = 2;
    CanvasEdit_Refresh(*e, 1);
    gui::test::MouseMove(kEditor, 5, 5);
    // The second move ends 3 pixels inside the thumb, so the grab shows the thumb hovered.
    gui::test::MouseMove(kEditor, e->vbar.thumb_x + 3, e->vbar.thumb_y + 3);
    Events();
    EXPECT_EQ(e->vbar.thumb_state, 3);  // hovered
    const std::string path =
        std::string(WVT_PICTURE_DIR) + (style ? "/canvasedit_thin.png" : "/canvasedit_classic.png");
    ASSERT_TRUE(gui::test::GrabWindow(kWindow, path));
    // The selection is drawn in the highlight colour on the canvas.
    int image = gui::LoadImage(gui::Any, path);
    ASSERT_GE(image, 0);
    std::vector<uint32_t> px;
    ASSERT_TRUE(gui::GetImagePixels(image, &px));
    const int w = gui::ImageWidth(image);
    int highlighted = 0;
    // The editor sits at (10, 10) in the window, so canvas pixel (xx, yy) is at (xx + 10, yy + 10)
    // in the grab; only the top 40 rows, where the first line's selection lies, are searched, and
    // the top byte is masked off before comparing with col_sel_back.
    for (int yy = 0; yy < 40; yy++)
      for (int xx = 0; xx < 300; xx++)
        if ((px[(yy + 10) * w + xx + 10] & 0xFFFFFF) == e->col_sel_back) highlighted++;
    EXPECT_GT(highlighted, 50);
    gui::FreeImage(image);
  }
}

}  // namespace
