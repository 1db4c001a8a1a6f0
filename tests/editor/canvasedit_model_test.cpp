// The editor's text model with fixed-width metrics: 8 pixels a character,
// 16 pixels a line; no display involved.

#include <gtest/gtest.h>

#include "editor/canvasedit.h"
#include "editor/canvasedit_model.h"
#include "platform/codepage.h"

namespace {

class FixedMetrics : public CanvasEdit_Metrics {
 public:
  int Width(const std::u32string& text) override { return 8 * static_cast<int>(text.size()); }
  int Height(const std::u32string&) override { return 16; }
};

struct Model {
  FixedMetrics metrics;
  CanvasEdit_Instance e;
  // inner width = width - 8: a width of 88 wraps after 10 characters.
  Model(const std::string& stored, int flags, int width = 88, int height = 200) {
    e.metrics = &metrics;
    CanvasEdit_InitRecord(e, 0, 0, width, height, CanvasEdit_ApplyFlagDefaults(flags));
    e.text = CanvasEdit_FromStored(stored);
    Relayout();
  }
  void Relayout() {
    CanvasEdit_Layout(e);
    CanvasEdit_UpdateScrollRanges(e);
  }
  void Caret(int position) {
    e.caret = position;
    CanvasEdit_PlaceCaret(e);
  }
  std::string Row(int r) {
    const CanvasEdit_Row& row = e.rows[r];
    return row.start >= 1 ? Utf8_Encode(e.text.substr(row.start - 1, row.length)) : "";
  }
};

TEST(CanvasEditModel, StoredFormRoundTripsLineBreaksAndDropsSoftHyphens) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a<NL><NL>b", "a<NL><NL>b"},
      {"ab<NL>", "ab<NL>"},
      {"Lok\xC2\xA0" "fahrt", "Lok\xC2\xA0" "fahrt"},    // other characters pass unchanged
      {"Zug\xC2\xAD" "lok<NL>\xC3\xA4", "Zuglok<NL>\xC3\xA4"},  // soft hyphen removed
      {"", ""},
  };
  for (const Case& c : cases) {
    Model m(c.in, 0);
    EXPECT_EQ(CanvasEdit_ToStored(m.e, 0), c.out) << c.in;
  }
  Model m("a<NL><NL>b", 0);
  ASSERT_EQ(m.e.rows.size(), 3u);
  EXPECT_EQ(m.Row(0), "a\n");
  EXPECT_EQ(m.Row(1), "\n");
  EXPECT_EQ(m.Row(2), "b");
}

// A "<NL>" typed as text is stored apart from a line break (one backslash more
// after its "<") and comes back as typed; a stored text as other programs write
// it (line breaks as "<NL>", nothing escaped) reads as before.
TEST(CanvasEditModel, TypedLineBreakTokensComeBackAsTyped) {
  struct Case {
    std::u32string typed;
    std::string stored;
  } cases[] = {
      {U"a<NL>b", "a<\\NL>b"},
      {U"a\nb", "a<NL>b"},
      {U"<\\NL>", "<\\\\NL>"},
      {U"x\n<NL>\n", "x<NL><\\NL><NL>"},
      {U"<<NL>>", "<<\\NL>>"},
      {U"<NL <nl> NL> \\<", "<NL <nl> NL> \\<"},
      {U"\u00C4<NL\u00AD>", "\xC3\x84<\\NL>"},   // a soft hyphen inside is left out
  };
  for (const Case& c : cases) {
    const std::string stored = CanvasEdit_TextToStored(c.typed);
    EXPECT_EQ(stored, c.stored) << c.stored;
    std::u32string back = c.typed;
    std::erase(back, U'\u00AD');
    EXPECT_EQ(CanvasEdit_FromStored(stored), back) << c.stored;
  }
  EXPECT_EQ(CanvasEdit_FromStored("Klasse 218<NL>Depot"), U"Klasse 218\nDepot");
  EXPECT_EQ(CanvasEdit_StoredLines("a<NL><\\NL>b<NL>"), (std::vector<std::string>{"a", "<NL>b", ""}));
}

TEST(CanvasEditModel, TrailingLineBreakGivesEmptyLastRowWithTheCaretAtItsStart) {
  Model m("ab<NL>", 0);
  ASSERT_EQ(m.e.rows.size(), 2u);
  EXPECT_EQ(m.e.rows[1].start, 4);
  EXPECT_EQ(m.e.rows[1].length, 0);
  m.Caret(4);
  EXPECT_EQ(m.e.caret_row, 1);
  EXPECT_EQ(m.e.caret_x, m.e.rows[1].x + m.e.left_margin + 1);
  EXPECT_EQ(m.e.caret_y, m.e.rows[1].y + m.e.top_margin + 1);
  EXPECT_EQ(m.e.caret_char, U"");
}

TEST(CanvasEditModel, WordWiderThanTheWidthStandsOnItsOwnRow) {
  Model m("ab abcdefghijklmno cd", CanvasEdit_WordWrap);
  ASSERT_EQ(m.e.rows.size(), 3u);
  EXPECT_EQ(m.Row(0), "ab ");
  EXPECT_EQ(m.Row(1), "abcdefghijklmno ");
  EXPECT_EQ(m.Row(2), "cd");
  EXPECT_EQ(m.e.rows[1].width, 8 * 16);  // overflows the row
  EXPECT_EQ(CanvasEdit_ToStored(m.e, 0), "ab abcdefghijklmno cd");
  EXPECT_EQ(CanvasEdit_ToStored(m.e, CanvasEdit_GetRows), "ab <NL>abcdefghijklmno <NL>cd");

  // As the first word of a paragraph it leaves the paragraph's first row empty.
  Model first("x<NL>abcdefghijklmno", CanvasEdit_WordWrap);
  ASSERT_EQ(first.e.rows.size(), 3u);
  EXPECT_EQ(first.Row(1), "");
  EXPECT_EQ(first.e.rows[1].end_text, U"\n");
  EXPECT_EQ(CanvasEdit_ToStored(first.e, CanvasEdit_GetRows), "x<NL><NL>abcdefghijklmno");
}

TEST(CanvasEditModel, WrapBreaksAtBlanksAndFlag10JoinsRowsWithLineBreaks) {
  // Flag 0x10 wraps like 0x8.
  for (int flag : {CanvasEdit_WordWrap, CanvasEdit_WordWrap2, CanvasEdit_WrapAlias}) {
    Model m("eins zwei drei vier", flag);
    ASSERT_EQ(m.e.rows.size(), 2u) << flag;
    EXPECT_EQ(m.Row(0), "eins zwei ");
    EXPECT_EQ(m.Row(1), "drei vier");
    EXPECT_EQ(CanvasEdit_ToStored(m.e, CanvasEdit_GetRows), "eins zwei <NL>drei vier");
  }
  Model nowrap("eins zwei drei vier", 0);
  EXPECT_EQ(nowrap.e.rows.size(), 1u);
}

TEST(CanvasEditModel, FlagDefaults) {
  struct Case {
    int in, out;
  } cases[] = {
      {0, 0x6000},
      {CanvasEdit_WordWrap, 0x4008},
      {CanvasEdit_WordWrap2, 0x4010},
      {CanvasEdit_WrapAlias, 0x6008},
      {CanvasEdit_FollowX, 0x2000},
      {CanvasEdit_FollowY, 0x4000},
      {CanvasEdit_WordWrap | CanvasEdit_FollowX, 0x6008},
      {CanvasEdit_ReadOnly, 0x86001},
      {CanvasEdit_ShowMarks | CanvasEdit_NoCaret, 0x46080},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvasEdit_ApplyFlagDefaults(c.in), c.out) << std::hex << c.in;
}

TEST(CanvasEditModel, CaretPlacement) {
  Model m("abcd efgh ijkl<NL>xy", CanvasEdit_WordWrap);  // rows "abcd efgh ", "ijkl\n", "xy"
  ASSERT_EQ(m.e.rows.size(), 3u);
  struct Case {
    int caret, row, x;
    std::u32string under;
  } cases[] = {
      {1, 0, 3, U"a"},
      {3, 0, 3 + 16, U"c"},
      {11, 1, 3, U"i"},        // the end of a wrapped row shows at the next row's start
      {15, 1, 3 + 32, U"\n"},  // before the LF
      {16, 2, 3, U"x"},
      {18, 2, 3 + 16, U""},    // after the text
  };
  for (const Case& c : cases) {
    m.Caret(c.caret);
    EXPECT_EQ(m.e.caret_row, c.row) << c.caret;
    EXPECT_EQ(m.e.caret_x, c.x) << c.caret;
    EXPECT_EQ(m.e.caret_char, c.under) << c.caret;
    EXPECT_EQ(m.e.caret_y, 16 * c.row + 3) << c.caret;  // row y 1 + 16 x row, + margin + 1
  }
  m.Caret(0);
  EXPECT_EQ(m.e.caret, 1);
}

TEST(CanvasEditModel, PositionFromPoint) {
  Model m("abc<NL>de", 0);
  struct Case {
    int x, y, position;
  } cases[] = {
      // row 0 is drawn at y 3..18, row 1 at 19..34
      {0, 3, 1}, {7, 18, 1}, {8, 5, 2}, {100, 5, 4},  // beyond the text: before the LF
      {3, 19, 5}, {100, 34, 7}, {3, 2, 0}, {3, 35, 0},  // above and below every row
  };
  for (const Case& c : cases) EXPECT_EQ(CanvasEdit_PositionFromPoint(m.e, c.x, c.y, 0), c.position) << c.x << "," << c.y;
  EXPECT_EQ(CanvasEdit_PositionFromPoint(m.e, 9, 21, 1), 6);
  EXPECT_EQ(m.e.caret, 6);
  EXPECT_EQ(m.e.caret_row, 1);
}

TEST(CanvasEditModel, WordsBlanksAndParagraphs) {
  Model m("ab cd.ef (gh)", 0);
  EXPECT_EQ(CanvasEdit_WordStart(m.e, 5, CanvasEdit_SepAll), 4);   // inside "cd"
  EXPECT_EQ(CanvasEdit_WordStart(m.e, 4, CanvasEdit_SepAll), 1);   // blank before is skipped
  EXPECT_EQ(CanvasEdit_WordStart(m.e, 8, CanvasEdit_SepAll), 7);   // after the full stop
  EXPECT_EQ(CanvasEdit_WordStart(m.e, 8, 0), 4);                    // full stop is no separator
  EXPECT_EQ(CanvasEdit_WordEnd(m.e, 1, CanvasEdit_SepAll), 3);
  EXPECT_EQ(CanvasEdit_WordEnd(m.e, 4, CanvasEdit_SepAll), 6);
  EXPECT_EQ(CanvasEdit_WordEnd(m.e, 11, CanvasEdit_SepAll), 13);   // closing bracket
  EXPECT_EQ(CanvasEdit_WordEnd(m.e, 13, CanvasEdit_SepAll), 14);

  Model blanks("a   b", 0);
  int from = 0, to = 0;
  CanvasEdit_BlankRun(blanks.e, 3, &from, &to);
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 5);

  // a, LF, LF, b: paragraphs start at 1 and 3; the second holds the empty one and the b.
  Model p("a<NL><NL>b", 0);
  struct Case {
    int caret, start, next;
  } cases[] = {{1, 1, 3}, {2, 1, 3}, {3, 1, 5}, {4, 3, 5}, {5, 3, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(CanvasEdit_ParagraphStart(p.e, c.caret), c.start) << c.caret;
    EXPECT_EQ(CanvasEdit_NextParagraphStart(p.e, c.caret), c.next) << c.caret;
  }
}

TEST(CanvasEditModel, RowUpAndDownKeepTheColumn) {
  Model m("abcdef<NL>ab<NL><NL>abcdef", 0);
  m.Caret(4);  // after "abc"
  EXPECT_EQ(CanvasEdit_RowStep(m.e, -1), 0);      // no row above
  EXPECT_EQ(CanvasEdit_RowStep(m.e, 1), 10);      // beyond "ab": before its last character (the LF)
  m.Caret(11);                                    // the empty row
  EXPECT_EQ(CanvasEdit_RowStep(m.e, 1), 12);      // column 0
  m.Caret(15);                                    // after "abc" of the last row
  EXPECT_EQ(CanvasEdit_RowStep(m.e, -1), 11);     // empty row: its start
}

TEST(CanvasEditModel, SelectionPartsAndMarks) {
  Model m("ab cd<NL>ef", CanvasEdit_ShowMarks);
  m.e.anchor = 5;
  m.e.sel_end = 2;
  m.e.sel_state = 2;
  m.e.caret = 3;
  m.Relayout();
  EXPECT_TRUE(m.e.rows[0].selected);
  EXPECT_EQ(m.e.rows[0].sel_x, 1 + 8);
  EXPECT_EQ(m.e.rows[0].sel_text, U"b c");
  EXPECT_FALSE(m.e.rows[1].selected);
  EXPECT_TRUE(m.e.caret_in_selection);
  ASSERT_EQ(m.e.rows[0].marks.size(), 1u);
  EXPECT_EQ(m.e.rows[0].marks[0].text, U"\u00B7");
  EXPECT_EQ(m.e.rows[0].marks[0].x, 1 + 16);
  EXPECT_EQ(m.e.rows[0].marks[0].colour, 0x4682B4u);
}

TEST(CanvasEditModel, ScrollRangesAndCaretFollowing) {
  std::string text;
  for (int i = 0; i < 30; i++) text += "line " + std::to_string(i) + "<NL>";
  // 200 x 100: rows of 16 pixels, vertical bar needed; no horizontal bar.
  Model m(text, 0, 200, 100);
  EXPECT_FALSE(m.e.vbar.hidden);
  EXPECT_TRUE(m.e.hbar.hidden);
  EXPECT_EQ(m.e.visible_width, 200 - 3 - 16);
  EXPECT_EQ(m.e.vbar.total, 31);
  EXPECT_EQ(m.e.vbar.page, (99 - 2) / 16 + 1);
  EXPECT_EQ(m.e.vbar.maximum, 31 - m.e.vbar.page + 1);

  m.Caret(m.e.text_length + 1);
  CanvasEdit_KeepCaretVisible(m.e);
  const int v = (100 - 4) / 16;
  EXPECT_EQ(m.e.first_row, 30 - v + 1);
  const CanvasEdit_ScrollBar& b = m.e.vbar;
  EXPECT_GE(b.thumb_y, b.track_y);
  EXPECT_LE(b.thumb_y + b.thumb_h, b.track_y + b.track_h);

  m.Caret(1);
  CanvasEdit_KeepCaretVisible(m.e);
  EXPECT_EQ(m.e.first_row, 0);

  // A long line scrolls horizontally with 0x2000.
  Model wide(std::string(60, 'x'), 0, 200, 100);
  EXPECT_FALSE(wide.e.hbar.hidden);
  wide.Caret(61);
  CanvasEdit_KeepCaretVisible(wide.e);
  EXPECT_EQ(wide.e.hoffset, wide.e.hbar.maximum);
  wide.Caret(1);
  CanvasEdit_KeepCaretVisible(wide.e);
  EXPECT_EQ(wide.e.hoffset, 2);  // X - left margin
}

TEST(CanvasEditModel, EmptyRangeAndTinyTrackKeepTheThumbInside) {
  Model m("x", 0, 200, 100);
  CanvasEdit_ScrollBar& b = m.e.vbar;
  b.hidden = 0;
  b.total = 5;
  b.page = 6;
  b.minimum = b.maximum = b.range = 0;
  b.position = 0;
  CanvasEdit_ScrollGeometry(m.e);
  EXPECT_EQ(b.pixels_per_unit, 0.0);
  EXPECT_GE(b.thumb_y, b.track_y);
  EXPECT_LE(b.thumb_y + b.thumb_h, b.track_y + b.track_h);
  CanvasEdit_SetVScroll(m.e, 3);
  EXPECT_EQ(m.e.first_row, 0);

  // 40 x 30 cannot hold the arrows: the track has no length.
  std::string text;
  for (int i = 0; i < 10; i++) text += "long line number " + std::to_string(i) + "<NL>";
  Model tiny(text, 0, 40, 30);
  EXPECT_FALSE(tiny.e.vbar.hidden);
  EXPECT_GE(tiny.e.vbar.thumb_h, 0);
  EXPECT_GE(tiny.e.hbar.thumb_w, 0);
  CanvasEdit_SetVScroll(tiny.e, 1000);
  EXPECT_EQ(tiny.e.first_row, tiny.e.vbar.maximum);
}

}  // namespace
