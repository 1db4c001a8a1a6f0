// Character conversion, the stored "<NL>" form and the creation defaults.

#include "editor/canvasedit_model.h"
#include "platform/codepage.h"

std::u32string CanvasEdit_FromStored(const std::string& stored) {
  std::string text;
  text.reserve(stored.size());
  for (size_t i = 0; i < stored.size();) {
    if (stored.compare(i, 4, "<NL>") == 0) {
      text.push_back('\n');
      i += 4;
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
  std::u32string out;
  for (char32_t c : text) {
    if (c == 0xAD) continue;  // soft hyphens are display hints only
    if (c == U'\n') {
      out += U"<NL>";
    } else {
      out.push_back(c);
    }
  }
  return Utf8_Encode(out);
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
