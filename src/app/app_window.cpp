// The main window: its size on the usable screen, opening it, its placement.
#include "app/app_main.h"
#include "app/window_onscreen.h"
#include "base/app_state.h"
#include "frame/frame_numbers.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {
constexpr int kDefaultWidth = 1158;
constexpr int kDefaultHeight = 735;
// The window opens this much lower than the used height (room of the menu bar).
constexpr int kMenuBarAllowance = 18;
}  // namespace

int Tools_ScreenWidth() { return gui::DesktopWidth(); }
int Tools_ScreenHeight() { return gui::DesktopHeight(); }

AppWindowGeometry App_WindowGeometry(int screenWidth, int screenHeight) {
  AppWindowGeometry g{};
  g.width = std::min(kDefaultWidth, screenWidth);
  g.height = std::min(kDefaultHeight, screenHeight);
  g.x = (screenWidth - g.width) / 2;
  g.y = (screenHeight - g.height) / 2;
  return g;
}

// Steps 13, 14: the size used and the place on the screen.
AppWindowGeometry App_SizeMainWindow() {
  const AppWindowGeometry g = App_WindowGeometry(Tools_ScreenWidth(), Tools_ScreenHeight());
  App_State.default_width = kDefaultWidth;
  App_State.default_height = kDefaultHeight;
  App_State.width = g.width;
  App_State.height = g.height;
  return g;
}

// Steps 23..25: the main window with the base title, then the full title.
int App_OpenMainWindow(const AppWindowGeometry& g) {
  int flags = gui::WindowSystemMenu | gui::WindowMinimizeGadget | gui::WindowReducedFlicker;
  if (Settings.win_resize == 1) flags |= gui::WindowMaximizeGadget | gui::WindowSizeGadget;
  if (gui::OpenWindow(kMainWindow, g.x, g.y, App_State.width, App_State.height - kMenuBarAllowance,
                      App_State.title, flags) < 0)
    return 0;
  if (Settings.win_resize != 1) gui::WindowBounds(kMainWindow, -1, -1, App_State.width, App_State.height);
  System_SetTitle(kMainWindow, App_State.title, App_State.connection_text, App_State.title_part3,
                  App_State.title_part4);
  return 1;
}

// Step 31: the placement kept in the settings.
// The kept rectangle goes onto a screen of the desktop as it is now.
void App_RestorePlacement() {
  if (Settings.win_restore != 1) return;
  const WindowPlacement& p = Settings.main_placement;
  std::vector<ScreenRect> screens;
  for (const gui::Placement& a : gui::ScreenAreas()) screens.push_back({a.left, a.top, a.right, a.bottom});
  const ScreenRect r = Window_OntoScreens({p.left, p.top, p.right, p.bottom}, screens);
  gui::SetWindowPlacement(kMainWindow, {r.left, r.top, r.right, r.bottom, gui::StateNormal});
}

// Back to the used size, keeping the position (menus 11082, 11083).
void App_MainWindowToUsedSize() {
  gui::ResizeWindow(kMainWindow, -1, -1, App_State.width, App_State.height - kMenuBarAllowance);
}

int MainWin_GetNormalRect(int& left, int& top, int& right, int& bottom) {
  gui::Placement place;
  if (!gui::IsWindow(kMainWindow) || !gui::GetWindowPlacement(kMainWindow, &place)) return 0;
  left = place.left;
  top = place.top;
  right = place.right;
  bottom = place.bottom;
  return 1;
}
