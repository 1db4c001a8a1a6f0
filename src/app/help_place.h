#pragma once
// Where the help viewer opens relative to the window it belongs to: it leaves that
// window's buttons free. Pure geometry in desktop pixels, outer frames.

struct HelpBox {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool operator==(const HelpBox&) const = default;
};

// The viewer's frame for a wanted size w x h on the screen's usable area: beside the owner
// where the screen has room (right, then left), top-aligned with it; otherwise above the
// owner, or over the owner but clear of its title and menu bars (which end at `barsBottom`,
// the screen row where its client area begins) and of its buttons: between the bars and the
// buttons, below them, right of them, left of them, the first with room, as near the owner's
// middle as the screen lets it be. Where no side has room for the whole size, the side with
// the most room takes it, its height and width cut to that room. An empty `buttons` box
// counts as the owner's bottom edge.
HelpBox Help_ViewerPlace(const HelpBox& screen, const HelpBox& owner, int barsBottom, const HelpBox& buttons, int w,
                         int h);
