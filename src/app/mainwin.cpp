// The main window around the pages: page switching, the title, size changes, the
// page shortcuts and the keyboard and mouse-wheel rules.
//
// The toolkit itself reports Return and focus changes of string and spin fields,
// a track bar's release and a click beside its thumb, and keeps the selection of
// combo boxes off heading entries; so those need nothing here.
#include "app/mainwin.h"

#include <sys/stat.h>

#include "base/app_state.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "app/buttons.h"
#include "app/menu.h"
#include "frame/panels.h"
#include "base/settings.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "documents/documents.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "config/pages/cvlist.h"
#include "station/core/system.h"

KeyStateRecord MainWin_KeyState;

namespace {

constexpr int kTallWindow = 717;   // above this inner height the page area grows
constexpr int kTextWheel = 1759;   // "mouse wheel": the name of a refused wheel turn

struct PageShortcut {
  int key, item;
  bool repeats;   // a speed step: again while the key is held
};
// Esc stays on text-entry tabs; the others would swallow typed letters.
constexpr PageShortcut kPageShortcuts[] = {
    {'R', 11110, false},           {'W', 11111, false},           {'B', 11112, false},
    {'H', 11113, false},           {'L', 11109, false},           {gui::KeySpace, 11107, false},
    {'D', 11108, false},           {gui::KeyPageUp, 11103, true}, {gui::KeyPageDown, 11104, true},
};
constexpr PageShortcut kEscShortcut = {gui::KeyEscape, 11101, false};

// Read-only by its permission bits (access() would say writable to root).
bool ReadOnlyFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string PathNote(const std::string& path) {
  return ReadOnlyFile(path) ? path + " (" + Lang(1270) + ")" : path;
}

// The vehicle information (page 0, tab 3) and the sample table (page 5, tab 5) take typed text.
bool OnTextEntryTab() {
  const int page = App_State.page;
  if (page == 0) return gui::GetGadgetState(kPagePanelFirst) == 3;
  if (page == 5) return gui::GetGadgetState(kPagePanelFirst + 5) == 5;
  return false;
}

bool IsModifier(int key) {
  return key == gui::KeyShift || key == gui::KeyControl || key == gui::KeyAlt;
}

}  // namespace

namespace {

void ShowPage(int n, bool collect) {
  System_DisableForViewer();
  if (!App_State.viewer) Settings.topic = n;
  for (int p = 0; p < kPageCount; ++p) {
    if (gui::IsGadget(kPagePanelFirst + p)) gui::HideGadget(kPagePanelFirst + p, p != n);
    if (gui::IsGadget(kPageButtonFirst + p)) gui::SetGadgetState(kPageButtonFirst + p, p == n ? 1 : 0);
  }
  Panel_ShowWithPanels();
  System_UpdateButtons();
  System_EnableButtons(CS_Interface.system, CS_Interface.online);
  if (n == App_State.page_shown) return;
  if (n == kPageCVList) {
    if (collect) Pages_CollectTyped();
    CVList_EntryAddress = CV_GetLocoAddress();
    CVList_Refresh();
  } else if (App_State.page_shown == kPageCVList) {
    CVList_Leave(1);
  }
  MainWin_Shortcuts();
  FunctionOverview_Rebuild(0);
  App_State.page_shown = n;
}

}  // namespace

void MainWin_ShowPage(int n) { ShowPage(n, true); }

void MainWin_ShowReplacementPage(int n) {
  App_State.page = n;
  ShowPage(n, false);
}

void MainWin_FocusPage(int n) {
  if (n < 0 || n >= kPageCount) return;
  gui::SetActiveGadget(kPagePanelFirst + n);
}

std::string MainWin_DocumentsTitle() {
  const AppStateRecord& s = App_State;
  std::string part;
  if (s.project_open) {
    part = PathNote(s.project_path);
    const std::string set = WPR_CurrentSetName();
    if (!set.empty()) part += " / " + set;
  } else if (s.soundproject_open) {
    part = PathNote(s.soundproject_path);
  } else if (s.cvset_open) {
    return PathNote(s.cvset_path);
  }
  if (!part.empty() && s.cvset_open) part += " / " + PathNote(s.cvset_path);
  return part;
}

void MainWin_SetTitle() {
  App_State.title_part3 = MainWin_DocumentsTitle();
  System_SetTitle(kMainWindow, App_State.title, App_State.connection_text, App_State.title_part3,
                  App_State.title_part4);
  MainWin_UpdateMenus();
}

void MainWin_Resize() {
  const int h = gui::WindowHeight(kMainWindow);
  const int excess = h > kTallWindow ? h - kTallWindow : 0;
  gui::ResizeGadget(kPageArea, -1, -1, gui::WindowWidth(kMainWindow), h - 20);
  gui::SetGadgetAttribute(kPageArea, gui::AttrScrollInnerHeight, App_State.default_height - 40 + excess);
  CommLog_Resize(65 + excess);
}

void MainWin_Shortcuts() {
  if (OnTextEntryTab()) {
    if (App_State.shortcuts_removed) return;
    for (const PageShortcut& s : kPageShortcuts) gui::RemoveKeyboardShortcut(kMainWindow, s.key);
    MainWin_RemoveKeyHook();
    App_State.shortcuts_removed = 1;
    App_State.shortcuts_set = 0;
    return;
  }
  if (App_State.shortcuts_set) return;
  for (const PageShortcut& s : kPageShortcuts) gui::AddKeyboardShortcut(kMainWindow, s.key, s.item, s.repeats);
  gui::AddKeyboardShortcut(kMainWindow, kEscShortcut.key, kEscShortcut.item);
  gui::SetKeyDownEvent(kEventKeyDown);
  App_State.shortcuts_set = 1;
  App_State.shortcuts_removed = 0;
}

void MainWin_InstallHooks() { MainWin_MouseHook(); }

void MainWin_RemoveKeyHook() { gui::SetKeyDownEvent(0); }

// The wheel reaches gadgets when the settings allow it, and in the cab window while
// online when the wheel drives the speed there.
void MainWin_MouseHook() {
  const bool cabSpeed = CS_Interface.online == 1 && gui::GetActiveWindow() == kCabWindow &&
                        Settings.mousewheelspeed == 1;
  gui::SetGadgetWheel(cabSpeed || Settings.mousewheel == 1);
}

int MainWin_KeyHook(const gui::Event& event) {
  const int key = event.gadget;
  const bool autoRepeat = event.data & 1;
  const bool capsLock = event.data & 2;
  KeyStateRecord& k = MainWin_KeyState;
  k.last_key = key;
  k.shift = (event.type & gui::ModShift) || key == gui::KeyShift ? 1 : 0;
  if (key >= 'A' && key <= 'Z' && capsLock) k.shift ^= 1;
  k.ctrl = (event.type & gui::ModControl) || key == gui::KeyControl ? 1 : 0;
  k.alt = (event.type & gui::ModAlt) || key == gui::KeyAlt ? 1 : 0;
  return IsModifier(key) && autoRepeat ? 0 : 1;
}

namespace {

bool g_shiftAlone = false;   // Shift went down in the main window, no key since

// Shift alone turns the cab's loco round: pressed and released in the main window with no
// other key between. Shift typed with a letter, a "$" or F1..F12 is part of that key. Takes
// each key event in turn (the key-down hook's and the window's release, also when they are
// refused); true for the release that ends Shift alone.
bool ShiftAlone(const gui::Event& e) {
  if (e.kind == gui::EventKind::Custom && e.custom == kEventKeyDown) {
    g_shiftAlone = e.gadget == gui::KeyShift && e.window == kMainWindow;
    return false;
  }
  if (e.kind != gui::EventKind::KeyUp) return false;
  const bool alone = g_shiftAlone && e.data == gui::KeyShift && e.window == kMainWindow;
  g_shiftAlone = false;
  return alone;
}

}  // namespace

void App_KeyEvent() {
  const gui::Event& e = gui::LastEvent();
  MainWin_KeyHook(e);
  ShiftAlone(e);
}

void MainWin_KeyUp(const gui::Event& event) {
  if (ShiftAlone(event)) SoftCab_ToggleDirection();
}

bool MainWin_WheelDrives() { return CS_Interface.online == 1 && gui::GetActiveWindow() == kCabWindow; }

std::string MainWin_CommandName(const gui::Event& e) {
  if (e.kind == gui::EventKind::Gadget) {
    const std::string caption = ImageButton_Caption(e.gadget);
    return caption.empty() ? SoftCab_CommandName(e) : caption;
  }
  if (e.kind == gui::EventKind::MouseWheel) return MainWin_WheelDrives() ? Lang(kTextWheel) : "";
  if (e.kind == gui::EventKind::Menu) return SoftCab_CommandName(e);   // the cab's address pop-up
  return ShiftAlone(e) ? gui::KeyText(gui::KeyShift) : "";
}

// A track bar's release already arrives as its change event.
void MainWin_TrackBarRelease() {}

void MainWin_ShowLogLists() {
  for (int g : {CommLog_List1, CommLog_List2})
    if (gui::IsGadget(g)) gui::HideGadget(g, true);
}

// Return in a text field already arrives as the field's Return event.
void Gui_GadgetFocusCallback(const gui::Event&) {}

// Spin fields report their focus changes themselves; the loop turn only renews the
// wheel rule, which depends on the active window and the connection.
void Gui_TrackFocus(const gui::Event&) { MainWin_MouseHook(); }
