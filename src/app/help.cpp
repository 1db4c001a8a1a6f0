// The help viewer: our own HTML pages in the user's language, in a window of
// their own that stays open beside the program. Like every other window it belongs to
// a window, the one it was opened from (it stays above it, Esc closes it); when that
// window closes, the main window takes it over.
#include "app/help.h"

#include <algorithm>

#include "base/app_state.h"
#include "app/dialog_window.h"
#include "app/help_place.h"
#include "base/lang.h"
#include "base/settings.h"
#include "base/tools.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"

namespace {

constexpr int kHelpWindow = 40;
constexpr int kHelpView = 12876;
constexpr int kTextMissingPage = 1998;
int g_helpOpen = 0;

std::string HelpFolder() {
  return App_State.program_folder + "help/" + (Settings.language == 1 ? "en/" : "de/");
}

std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// A page of the help folder, or a note naming the page when it is missing.
void ShowPage(const std::string& page) {
  const std::string path = HelpFolder() + (page.empty() ? "index.htm" : page);
  if (Tools_FileExists(path)) {
    gui::SetGadgetText(kHelpView, path);
  } else {
    gui::SetGadgetText(kHelpView, "<h3>" + EscapeHtml(Lang(kTextMissingPage)) + "</h3><p>" + EscapeHtml(page) + "</p>");
  }
}

// Links: our own pages open in the viewer, anything else in the desktop's handler.
void FollowLink(const gui::Event&) {
  std::string link = gui::HtmlGadgetLink(kHelpView);
  if (link.rfind("file://", 0) == 0) {
    link = link.substr(7);
    const size_t hash = link.find('#');
    if (hash != std::string::npos) link.erase(hash);
    const std::string folder = HelpFolder();
    // Only pages of our own help folder are shown; anything else gets the note.
    ShowPage(link.rfind(folder, 0) == 0 ? link.substr(folder.size()) : link);
    return;
  }
  if (link.find("://") == std::string::npos && link.rfind("mailto:", 0) != 0) {
    ShowPage(link);   // a relative link from a note page
    return;
  }
  App_OpenWebPage(link, "Help link");
}

// The viewer's inner size, and what the window manager's frame adds to it at most.
constexpr int kViewerWidth = 820, kViewerHeight = 620;
constexpr int kFrameWidth = 10, kFrameHeight = 40;

HelpBox OuterFrame(int window) {
  gui::Placement p;
  if (!gui::GetWindowPlacement(window, &p)) return {};
  return {p.left, p.top, p.right - p.left, p.bottom - p.top};
}

// The shown gadgets among `buttons`, as one box on the desktop (empty when none is shown).
HelpBox ButtonsBox(const std::vector<int>& buttons) {
  HelpBox box;
  bool any = false;
  for (int g : buttons) {
    if (!gui::IsGadget(g) || gui::IsGadgetHidden(g)) continue;
    const HelpBox b{gui::GadgetScreenX(g), gui::GadgetScreenY(g), gui::GadgetWidth(g), gui::GadgetHeight(g)};
    if (!any) {
      box = b;
      any = true;
      continue;
    }
    const int right = std::max(box.Right(), b.Right()), bottom = std::max(box.Bottom(), b.Bottom());
    box.x = std::min(box.x, b.x);
    box.y = std::min(box.y, b.y);
    box.w = right - box.x;
    box.h = bottom - box.y;
  }
  return box;
}

bool Overlap(const HelpBox& a, const HelpBox& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() &&
         b.y < a.Bottom();
}

HelpBox OwnerFrame(int owner) {
  const HelpBox screen{0, 0, gui::DesktopWidth(), gui::DesktopHeight()};
  return gui::GetWindowState(owner) == gui::StateMaximized ? screen : OuterFrame(owner);
}

// The owner's title and menu bars: its frame down to where its client area begins (the
// client area ends with the frame, less a bottom border that only makes the bars larger).
HelpBox OwnerBars(int owner) {
  const HelpBox frame = OwnerFrame(owner);
  return {frame.x, frame.y, frame.w, std::max(0, frame.h - gui::WindowHeight(owner))};
}

// The viewer's outer frame for its owner: the owner's whole screen when it fills it.
HelpBox PlaceFor(int owner, const HelpBox& buttons, int w, int h) {
  const HelpBox screen{0, 0, gui::DesktopWidth(), gui::DesktopHeight()};
  return Help_ViewerPlace(screen, OwnerFrame(owner), OwnerBars(owner).Bottom(), buttons, w, h);
}

}  // namespace

void App_OpenHelp(const std::string& page, int owner, const std::vector<int>& buttons) {
  if (owner < 0 || !gui::IsWindow(owner)) owner = kMainWindow;
  const HelpBox ownerButtons = ButtonsBox(buttons);
  if (gui::IsWindow(kHelpWindow)) {
    gui::SetWindowOwner(kHelpWindow, owner);
    const HelpBox now = OuterFrame(kHelpWindow);
    if (Overlap(now, ownerButtons) || Overlap(now, OwnerBars(owner))) {
      const HelpBox to = PlaceFor(owner, ownerButtons, now.w, now.h);
      gui::SetWindowPlacement(kHelpWindow, {to.x, to.y, to.Right(), to.Bottom(), gui::StateNormal});
    }
  } else {
    const HelpBox to = PlaceFor(owner, ownerButtons, kViewerWidth + kFrameWidth, kViewerHeight + kFrameHeight);
    const int w = std::max(1, to.w - kFrameWidth), h = std::max(1, to.h - kFrameHeight);
    gui::OpenWindow(kHelpWindow, to.x, to.y, w, h, Lang(10),
                    gui::WindowSystemMenu | gui::WindowTitleBar | gui::WindowSizeGadget | gui::WindowMinimizeGadget |
                        gui::WindowMaximizeGadget,
                    owner);
    gui::HtmlGadget(kHelpView, 0, 0, w, h);
    gui::BindGadgetEvent(kHelpView, FollowLink);
    gui::BindEvent(gui::EventKind::SizeWindow, kHelpWindow, [](const gui::Event&) {
      gui::ResizeGadget(kHelpView, 0, 0, gui::WindowWidth(kHelpWindow), gui::WindowHeight(kHelpWindow));
    });
    gui::BindEvent(gui::EventKind::CloseWindow, kHelpWindow, [](const gui::Event&) { App_CloseHelp(); });
  }
  ShowPage(page);
  gui::SetActiveWindow(kHelpWindow);
  g_helpOpen = 1;
}

void App_HelpOwnerCloses(int window) {
  if (window != kMainWindow && gui::WindowOwner(kHelpWindow) == window) gui::SetWindowOwner(kHelpWindow, kMainWindow);
}

void App_CloseHelp() {
  if (!g_helpOpen && !gui::IsWindow(kHelpWindow)) return;
  gui::UnbindGadgetEvent(kHelpView);
  gui::UnbindEvent(gui::EventKind::SizeWindow, kHelpWindow);
  gui::UnbindEvent(gui::EventKind::CloseWindow, kHelpWindow);
  if (gui::IsWindow(kHelpWindow)) gui::CloseWindow(kHelpWindow);
  g_helpOpen = 0;
}

int App_HelpIsOpen() { return g_helpOpen && gui::IsWindow(kHelpWindow) ? 1 : 0; }
