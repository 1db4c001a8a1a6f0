// Character conversion, the stored "<NL>" form and the creation defaults.

#include "editor/canvasedit.h"
#include "editor/canvasedit_model.h"
#include "platform/codepage.h"

namespace {

// The stored form keeps "<NL>" for a line break; a "<NL>" typed as text is
// stored with one backslash more after its "<" ("<\NL>", and "<\NL>" typed as
// "<\\NL>"), so that both read back as they were.
const char kStoredBreak[] = "<NL>";

// The backslashes after a "<" at `at` that a "NL>" follows; -1 when none follows.
long TokenBackslashes(const std::string& text, size_t at) {
  if (text[at] != '<') return -1;
  size_t rest = at + 1;
  while (rest < text.size() && text[rest] == '\\') ++rest;
  return text.compare(rest, 3, "NL>") == 0 ? long(rest - at - 1) : -1;
}

}  // namespace

std::u32string CanvasEdit_FromStored(const std::string& stored) {
  std::string text;
  text.reserve(stored.size());
  for (size_t i = 0; i < stored.size();) {
    const long backslashes = TokenBackslashes(stored, i);
    if (backslashes == 0) {
      text.push_back('\n');
      i += 4;
    } else if (backslashes > 0) {
      text += "<" + std::string(size_t(backslashes - 1), '\\') + "NL>";
      i += size_t(backslashes) + 4;
    } else {
      text.push_back(stored[i++]);
    }
  }
  return Utf8_Decode(text);
}

std::string CanvasEdit_ToStored(const CanvasEdit_Instance& e, int flags) {
  std::u32string text;
  if (flags & CanvasEdit_GetRows) {
    for (const CanvasEdit_Row& row : e.rows) {
      if (row.start >= 1) text += e.text.substr(row.start - 1, row.length);
      text += row.end_text;
    }
  } else {
    text = e.text;
  }
  return CanvasEdit_TextToStored(text);
}

std::string CanvasEdit_TextToStored(const std::u32string& text) {
  std::string typed;
  for (char32_t c : text) {
    if (c == 0xAD) continue;  // soft hyphens are display hints only
    Utf8_Append(typed, c);
  }
  std::string out;
  out.reserve(typed.size());
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\n') {
      out += kStoredBreak;
      continue;
    }
    out.push_back(typed[i]);
    if (TokenBackslashes(typed, i) >= 0) out.push_back('\\');
  }
  return out;
}

std::vector<std::string> CanvasEdit_StoredLines(const std::string& stored) {
  const std::string text = Utf8_Encode(CanvasEdit_FromStored(stored));
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else lines.back().push_back(c);
  }
  return lines;
}

int CanvasEdit_ApplyFlagDefaults(int flags) {
  if (flags & (CanvasEdit_WordWrap | CanvasEdit_WordWrap2)) {
    flags |= CanvasEdit_FollowY;
  } else if (!(flags & (CanvasEdit_FollowX | CanvasEdit_FollowY))) {
    flags |= CanvasEdit_FollowX | CanvasEdit_FollowY;
  }
  if (flags & CanvasEdit_WrapAlias) {
    flags &= ~CanvasEdit_WrapAlias;
    flags |= CanvasEdit_WordWrap;
  }
  if (flags & CanvasEdit_ReadOnly) flags |= CanvasEdit_NoCaret2;
  return flags;
}

void CanvasEdit_InitRecord(CanvasEdit_Instance& e, int x, int y, int width, int height, int flags) {
  e.x = x;
  e.y = y;
  e.width = e.width0 = width;
  e.height = e.height0 = height;
  e.left_margin = 1;
  e.top_margin = 1;
  e.inner_width = width - 8;
  e.inner_height = height - 4;
  e.visible_width = width - 1;
  e.visible_height = height - 1;
  e.flags = flags;
  e.sel_state = 0;
  e.anchor = -1;
  e.sel_end = -1;
  e.not_focused = 1;
  e.first_row = 0;
  e.hoffset = 0;
  e.thickness = 16;
  e.scroll_style = flags & (CanvasEdit_RoundThumbs | CanvasEdit_ThinScrollBars);
  e.hbar = CanvasEdit_ScrollBar{};
  e.vbar = CanvasEdit_ScrollBar{};
  e.hbar.autoscroll_delay = e.vbar.autoscroll_delay = 3;
}
