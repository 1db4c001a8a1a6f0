// The help viewer: our own HTML pages in the user's language, in a window of
// their own that stays open beside the program. Like every other window it belongs to
// a window, the one it was opened from (it stays above it, Esc closes it); when that
// window closes, the main window takes it over.
#include "app/help.h"

#include "base/app_state.h"
#include "app/dialog_window.h"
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

}  // namespace

void App_OpenHelp(const std::string& page, int owner) {
  if (owner < 0 || !gui::IsWindow(owner)) owner = kMainWindow;
  if (gui::IsWindow(kHelpWindow)) {
    gui::SetWindowOwner(kHelpWindow, owner);
  } else {
    gui::OpenWindow(kHelpWindow, 0, 0, 820, 620, Lang(10),
                    gui::WindowSystemMenu | gui::WindowTitleBar | gui::WindowSizeGadget | gui::WindowMinimizeGadget |
                        gui::WindowMaximizeGadget | gui::WindowScreenCentered,
                    owner);
    gui::HtmlGadget(kHelpView, 0, 0, 820, 620);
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
