// Placement of the cab and the turnout panel beside the main window.
//
// The windows are top-level windows: docking moves them on the desktop, which
// the window manager allows on X11 (and XWayland); a Wayland session without it
// leaves them where the compositor puts them.

#include <algorithm>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"

namespace {

// Moves the docked windows of one side (x and width each, the outermost last) onto the screen:
// right of the main window they go left as far as the outermost needs, left of it right.
void OntoScreen(std::vector<std::pair<int*, int>> side, bool right, int screenWidth) {
  if (side.empty() || screenWidth <= 0) return;
  int shift = 0;
  for (auto& [x, width] : side)
    shift = right ? std::max(shift, *x + width - screenWidth) : std::max(shift, -*x);
  if (shift <= 0) return;
  for (auto& [x, width] : side) *x += right ? -shift : shift;
}

// How far the main window moves (negative: left) so that the windows docked on one side fit on
// the screen, as far as the other side's windows and the screen's edge let it.
int MainShift(const DockInput& in) {
  if (!in.make_room || in.screen_width <= 0) return 0;
  int left = 0, right = 0;
  for (auto [mode, width] : {std::pair{in.cab_mode, in.cab_width}, {in.weichen_mode, in.turnout_width}}) {
    if (mode == 1) left += width;
    if (mode == 2) right += width;
  }
  const int overRight = in.main_right + right - in.screen_width, overLeft = left - in.main_left;
  if (overRight > 0 && overLeft < 0) return -std::min(overRight, -overLeft);
  if (overLeft > 0 && overRight < 0) return std::min(overLeft, -overRight);
  return 0;
}

// Where the modes put the cab and the panel.
DockPlaces PlacesByMode(const DockInput& in) {
  DockPlaces p;
  switch (in.cab_mode) {
    case 1: p.cab_x = in.main_left - in.cab_width; p.cab_y = in.main_top; break;
    case 2: p.cab_x = in.main_right; p.cab_y = in.main_top; break;
    default: p.cab_x = in.cab_left; p.cab_y = in.cab_top; break;
  }
  switch (in.weichen_mode) {
    case 1:
      p.turnout_x = in.cab_mode == 1 ? p.cab_x - in.turnout_width : in.main_left - in.turnout_width;
      p.turnout_y = in.cab_mode == 1 ? p.cab_y : in.main_top;
      break;
    case 2:
      p.turnout_x = in.cab_mode == 2 ? p.cab_x + in.cab_width : in.main_right;
      p.turnout_y = in.cab_mode == 2 ? p.cab_y : in.main_top;
      break;
    default:
      p.turnout_x = in.turnout_left;
      p.turnout_y = in.turnout_top;
      break;
  }
  return p;
}

// The outer height of an open window, else `otherwise`.
int OuterHeight(int window, int otherwise) {
  gui::Placement p;
  return gui::IsWindow(window) && gui::GetWindowPlacement(window, &p) ? p.bottom - p.top : otherwise;
}

int OntoScreenY(int y, int height, int screenHeight) {
  if (screenHeight <= 0) return y;
  return std::max(0, std::min(y, screenHeight - height));
}
}  // namespace

DockPlaces SoftCab_DockPositions(const DockInput& given) {
  DockInput in = given;
  const int shift = MainShift(in);
  in.main_left += shift;
  in.main_right += shift;
  DockPlaces p = PlacesByMode(in);
  p.main_x = in.main_left;
  // Each side's docked windows, from the main window outwards.
  for (int side : {1, 2}) {
    std::vector<std::pair<int*, int>> windows;
    if (in.cab_mode == side) windows.push_back({&p.cab_x, in.cab_width});
    if (in.weichen_mode == side) windows.push_back({&p.turnout_x, in.turnout_width});
    OntoScreen(windows, side == 2, in.screen_width);
  }
  if (in.cab_mode == 1 || in.cab_mode == 2) p.cab_y = OntoScreenY(p.cab_y, in.cab_height, in.screen_height);
  if (in.weichen_mode == 1 || in.weichen_mode == 2)
    p.turnout_y = OntoScreenY(p.turnout_y, in.turnout_height, in.screen_height);
  return p;
}

DockPlaces Cab_DockPlacesNow(bool makeRoom) {
  gui::Placement m;
  gui::GetWindowPlacement(kMainWindow, &m);
  // A maximised main window stays as it is.
  makeRoom = makeRoom && gui::GetWindowState(kMainWindow) == gui::StateNormal;
  // The window manager's frame: as wide around the cab and the panel as around the main window.
  int frame = (m.right - m.left) - gui::WindowWidth(kMainWindow);
  if (frame < 0) frame = 0;
  DockInput in;
  in.main_left = m.left;
  in.main_top = m.top;
  in.main_right = m.right;
  in.cab_width = kCabWidth + frame;
  in.turnout_width = kTurnoutPanelWidth + frame;
  in.cab_mode = Settings.cab_mode;
  // A panel that does not open with this connection takes no room.
  in.weichen_mode = Weichen_Offered() ? Settings.weichen_mode : 3;
  in.cab_left = Settings.cab_placement.left;
  in.cab_top = Settings.cab_placement.top;
  in.turnout_left = Settings.turnout_placement.left;
  in.turnout_top = Settings.turnout_placement.top;
  // Their heights as they are, or before they open their inner height and a frame as wide as the
  // main window's side borders.
  in.cab_height = OuterHeight(kCabWindow, kDockedHeight + frame);
  in.turnout_height = OuterHeight(kTurnoutWindow, kDockedHeight + frame);
  in.screen_width = gui::DesktopWidth();
  in.screen_height = gui::DesktopHeight();
  in.make_room = makeRoom;
  const DockPlaces p = SoftCab_DockPositions(in);
  if (p.main_x != m.left) Cab_MoveWindow(kMainWindow, p.main_x, m.top);
  return p;
}

void Cab_SavePlacement(int window, WindowPlacement& into) {
  gui::Placement p;
  if (!gui::GetWindowPlacement(window, &p)) return;
  into.left = p.left;
  into.top = p.top;
  into.right = p.right;
  into.bottom = p.bottom;
}

void Cab_MoveWindow(int window, int x, int y) {
  gui::Placement p;
  if (!gui::GetWindowPlacement(window, &p)) return;
  const int w = p.right - p.left, h = p.bottom - p.top;
  p.left = x;
  p.top = y;
  p.right = x + w;
  p.bottom = y + h;
  p.state = gui::StateNormal;
  gui::SetWindowPlacement(window, p);
}

void SoftCab_SetDockMode(int mode, int moved) {
  if (!gui::IsWindow(kCabWindow)) {
    Settings.cab_mode = mode;
    return;
  }
  // A placement chosen from the menu also brings back a cab its close box minimised.
  if (moved == 0 && gui::GetWindowState(kCabWindow) == gui::StateMinimized)
    gui::SetWindowState(kCabWindow, gui::StateNormal);
  if (mode == Settings.cab_mode && moved == 0) return;
  if (Settings.cab_mode == 0 && moved == 1) return;
  Cab_SavePlacement(kCabWindow, Settings.cab_placement);
  Settings.cab_mode = mode;
  const DockPlaces p = Cab_DockPlacesNow(moved == 0);
  Cab_MoveWindow(kCabWindow, p.cab_x, p.cab_y);
  // A panel docked beside the cab keeps its place next to it.
  if (moved == 0) Weichen_SetDockMode(Settings.weichen_mode, 1);
}

void Weichen_SetDockMode(int mode, int moved) {
  if (Settings.weichen_mode == 3 && moved == 0) {
    Settings.weichen_mode = mode;
    Weichen_Create();
    return;
  }
  if (!Weichen_PanelOpen || !gui::IsWindow(kTurnoutWindow)) {
    Settings.weichen_mode = mode;
    return;
  }
  if (mode == Settings.weichen_mode && moved == 0) return;
  if (Settings.weichen_mode == 0 && moved == 1) return;
  Cab_SavePlacement(kTurnoutWindow, Settings.turnout_placement);
  Settings.weichen_mode = mode;
  if (mode == 3) {
    Weichen_Close();
    return;
  }
  const DockPlaces p = Cab_DockPlacesNow(moved == 0);
  Cab_MoveWindow(kTurnoutWindow, p.turnout_x, p.turnout_y);
}
