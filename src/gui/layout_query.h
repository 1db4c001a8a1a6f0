// gui::test layout queries: what a check of a window's layout reads from the toolkit. Every
// gadget of a window, the part of the window where it can be seen, and the room each of its
// captions needs in the font it is drawn in. Nothing here changes a gadget.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gui::test {

// Every live gadget of the window, by number.
std::vector<int> GadgetsOfWindow(int window);

// From this call on, every fixed gadget number made (below FirstFreeNumber) is noted with the
// windows it was made in; a number made in two windows takes a gadget away from one of them.
void RecordGadgetNumbers();
std::map<int, std::set<int>> RecordedGadgetNumbers();   // number -> windows

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};
// The gadget's rectangle in its window's inner area, and the part of that area its tab,
// containers and window leave to it (a scroll area's whole inner area counts as visible).
bool GadgetArea(int gadget, Area* rect, Area* visible);

// One caption of a gadget (a label's text, a box's or button's text, a frame title, a combo
// entry, the tab titles of a panel together, a grid's column title or cell) with the room it
// needs and the room it has.
struct Caption {
  std::string text;
  int needWidth = 0, needHeight = 0;
  int width = 0, height = 0;
};
std::vector<Caption> CaptionsOf(int gadget);

}  // namespace gui::test
