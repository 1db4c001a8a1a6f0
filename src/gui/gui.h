// gui: the program's toolkit of numbered windows and gadgets with one event queue.
//
// Everything the program shows is addressed by fixed numbers chosen by the program:
// windows, gadgets, menus and menu items, images, fonts, shortcuts and timers. Passing -1
// (`gui::Any`) as the number asks the toolkit for a free number of its own (from 100000 up);
// the creating call returns the number actually used. Creating a number that is live replaces
// the old object (a line goes to the log hook).
//
// Events: Qt's signals and event filters only append to one FIFO queue; the program takes
// them out with WaitWindowEvent() in its own loop, so program logic never runs inside a Qt
// callback. Setting a gadget from code never queues an event.
//
// No Qt type appears in this header; all texts are UTF-8; colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gui {

constexpr int Any = -1;               // "choose a free number" for every creating call
constexpr int FirstFreeNumber = 100000;

// ---------------------------------------------------------------- start, end, log hook
void Init(int& argc, char** argv);    // creates the application object (once)
void Shutdown();                      // frees every window, image, font and menu
void SetLogHook(std::function<void(const std::string&)> hook);

// ---------------------------------------------------------------- events
enum class EventKind {
  None = 0,
  Gadget,        // gadget = gadget number, type = event type (see below)
  Menu,          // gadget = item number: menu items, keyboard shortcuts and pop-up items
  CloseWindow,
  SizeWindow,
  MoveWindow,
  ActivateWindow, // a window became the active one
  RightClick,    // right click on a window's free area; x/y in window coordinates
  LeftButtonUp,  // left mouse button released anywhere in a window
  KeyUp,         // a key was released in a window; data = key code (Key* below)
  MouseWheel,    // wheel over a window; wheelDelta = 120 per notch (positive = away from user)
  Timer,         // window timer; gadget = timer number
  Custom,        // posted by PostEvent(); custom = the posted number
};

// Gadget event types.
constexpr int TypeChange = 768;        // value changed (track bar: also on release; panel: tab chosen)
constexpr int TypeDrag = 0;            // track bar thumb moving
constexpr int TypeLeftClick = 0;       // button, check box, option, list click
constexpr int TypeRightClick = 1;      // list / canvas right click
constexpr int TypeLeftDoubleClick = 2; // list / canvas double click
constexpr int TypeUp = 4;              // spin field up arrow
constexpr int TypeDown = 5;            // spin field down arrow
constexpr int TypeFocus = 14000;
constexpr int TypeLostFocus = 14001;   // exactly one per leave
constexpr int TypeReturn = 272143;     // Return pressed in a string or spin field
constexpr int TypeContext = 0x40001;   // right click on a registered gadget (SetRightClickEvent)
constexpr int TypeHeldClick = 0x40002; // left click on a held gadget (HoldGadget): it does nothing
// Canvas gadget event types (mouse x/y of the event are in Event::x/y, canvas coordinates).
constexpr int TypeMouseEnter = 65537;
constexpr int TypeMouseLeave = 65538;
constexpr int TypeMouseMove = 65539;
constexpr int TypeLeftButtonDown = 65540;
constexpr int TypeLeftButtonUp = 65541;
constexpr int TypeRightButtonDown = 65542;
constexpr int TypeRightButtonUp = 65543;
constexpr int TypeMouseWheel = 65546;  // Event::wheelDelta, 120 per notch
constexpr int TypeKeyDown = 65547;     // Event::data = key code, Event::modifiers
constexpr int TypeKeyUp = 65548;
constexpr int TypeInput = 65549;       // Event::data = typed Unicode code point
constexpr int TypeResize = 65550;      // canvas changed its size

struct Event {
  EventKind kind = EventKind::None;
  int custom = 0;         // Custom: the posted event number (11141, 11142, 0x10000, ...)
  int window = -1;        // window the event belongs to
  int gadget = -1;        // gadget, or menu / shortcut / pop-up item, or timer number
  int type = 0;           // gadget event type
  int64_t data = 0;
  int wheelDelta = 0;     // MouseWheel kind and TypeMouseWheel
  int x = 0, y = 0;       // mouse position where relevant
  int modifiers = 0;      // Mod* bits for key and mouse events
  bool queuedWhileBusy = false;  // queued before the last MarkQueuedWhileBusy() (see there)
  bool input = false;     // given by the user through the window system, not posted by the program
  uint64_t queuedAs = 0;  // its number in the order of queueing (from 1)
};

// Pumps Qt while waiting up to timeoutMs (0 = just look, < 0 = wait without limit) and
// returns at most one event (kind None when none came). Bound handlers (below) run here,
// just before the event is returned.
Event WaitWindowEvent(int timeoutMs);
Event WindowEvent();                  // WaitWindowEvent(0)
// The program's own periodic work that must go on whatever loop waits for the user (the
// station link's keep-alive): a timer of Qt's event loop runs it every WaitWorkEveryMs
// while a loop waits for the user: WaitWindowEvent, a requester below, and every modal
// loop Qt runs inside them (a file dialog's own message box). It never runs while the
// program works (the event pump of a station wait) and never inside itself. An empty
// function: none.
constexpr int WaitWorkEveryMs = 100;
void SetWaitWork(std::function<void()> work);
// What the program does with the events queued while a requester below stands (a file
// requester, a box): the requester blocks only the window it belongs to and those that
// window owns, so the windows that live beside the program's dialogs still give input; this
// runs each time an event was queued, as the requester's loop turns. An empty function: none.
void SetBesideRequester(std::function<void()> serve);
// As WaitWindowEvent, but the events `leave` accepts stay queued, in their order, for the
// loop below (a dialog's own loop leaves the main window's close for the main loop). One that
// comes while it waits ends the wait (kind None), so the loop can look at what stays queued.
Event WaitWindowEventLeaving(int timeoutMs, const std::function<bool(const Event&)>& leave);
// Input has a time. While the program waits on a peer (the station) it cannot act on what the
// user gives, and whatever waited in the queue would run later than it was given. The stop
// input (SetStopInput: Cancel, a close box, a disconnect) is what a wait acts on; every other
// command the user gave is dropped at the moment the wait pumps the queue, by
// DropCommandsGiven, the one place every wait passes.
//
// A command: an input event (Event::input) that runs something: a click, a double or right
// click, a menu item or shortcut, a key, a close box, a wheel turn. Typing into a field, a
// choice in a combo box or list, focus changes, window moves and timers are not commands: what
// they change stays in the gadget and is taken as typing is.
bool IsCommand(const Event& e);
void SetStopInput(std::function<bool(const Event&)> isStop);
bool IsStopInput(const Event& e);
// Takes in what Qt holds of the user's input, without waiting: a wait's one look at the window
// system in each of its steps (DropCommandsGiven and TakeMatchingEvent work on what it took in).
void TakeInInput();
// Whether the program's own wait work (SetWaitWork) runs now.
bool WaitWorkRuns();
// Drops every command queued since the program took its last event (the one whose
// work waits now), when that was the user's input (not a timer's), that is no stop input; returns them,
// oldest first. What was queued before
// was given before the work began and keeps its turn (the click that left a field whose
// change starts the work). A dropped click on a check box or a toggle button is undone, so
// the gadget shows again what the program holds.
std::vector<Event> DropCommandsGiven();
// Takes the first queued event that `match` accepts (its
// handlers run as in WaitWindowEvent, LastEvent() becomes it); every other event stays
// queued in its order for the loop that waits for it. Kind None when none matches.
Event TakeMatchingEvent(const std::function<bool(const Event&)>& match);
// Whether a queued event matches, without pumping Qt; the event stays queued.
bool IsEventQueued(const std::function<bool(const Event&)>& match);
// Takes in what Qt holds of the user's input and marks every queued event as given while
// the program was busy with a piece of work that has just ended: a command that must not
// run twice (a second click that came while the first one's work ran) can tell from
// LastEvent().queuedWhileBusy that its event waited for that work.
void MarkQueuedWhileBusy();
// The last event returned by WaitWindowEvent().
const Event& LastEvent();
EventKind EventKindNow();
int EventWindow();
int EventGadget();
int EventMenu();
int EventType();
int64_t EventData();

// Custom event `number` (11141, 11142, 0x10000, 0x10001, ...) to the queue's end.
void PostEvent(int number, int window, int gadget, int type, int64_t data = 0);
// A gadget event as if the gadget had sent it (e.g. Return or lost focus tracked by the program).
void PostGadgetEvent(int window, int gadget, int type, int64_t data = 0);
void PostMenuEvent(int window, int item);
// A close request of the window as its close box sends it (to the queue's end).
void PostCloseEvent(int window);
// Events queued and not yet taken.
int PendingEvents();
void ClearEvents();

// Handlers run inside WaitWindowEvent() when a matching event is taken (never inside Qt).
using EventHandler = std::function<void(const Event&)>;
void BindGadgetEvent(int gadget, EventHandler handler);   // every event of that gadget
void UnbindGadgetEvent(int gadget);
void BindEvent(EventKind kind, int window, EventHandler handler);  // window -1: every window
void UnbindEvent(EventKind kind, int window);

// Custom event posted for every key pressed in one of our windows (0 = off), also for keys
// taken by a keyboard shortcut (posted just before its Menu event). The event carries
// gadget = key code (Key*), type = Mod* bits, data bit 0 = auto-repeat, bit 1 = Caps Lock on.
void SetKeyDownEvent(int number);
int KeyModifiersNow();                // Mod* bits of the keyboard now
bool CapsLockOn();                    // as last seen from a typed letter (false until then)
// Whether the mouse wheel reaches gadgets (spin, combo, track bar, scroll area...); the
// MouseWheel window event is queued either way. Canvas gadgets always get their wheel.
void SetGadgetWheel(bool allowed);

// ---------------------------------------------------------------- keys
constexpr int ModShift = 0x10000000;
constexpr int ModControl = 0x20000000;
constexpr int ModAlt = 0x40000000;
// Key codes (letters and digits are their ASCII upper-case code).
constexpr int KeyBack = 8, KeyTab = 9, KeyReturn = 13, KeyShift = 16, KeyControl = 17,
              KeyAlt = 18, KeyEscape = 27, KeySpace = 32, KeyPageUp = 33, KeyPageDown = 34,
              KeyEnd = 35, KeyHome = 36, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40,
              KeyInsert = 45, KeyDelete = 46, KeyF1 = 112, KeyF12 = 123;
// Punctuation keys: plus, comma, minus and period of the main keyboard have their usual
// OEM codes; every other punctuation key is KeyPunctuationBase + its ASCII code.
constexpr int KeyOemPlus = 187, KeyOemComma = 188, KeyOemMinus = 189, KeyOemPeriod = 190;
constexpr int KeyPunctuationBase = 0x200;
inline int KeyLetter(char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// ---------------------------------------------------------------- windows
constexpr int WindowSystemMenu = 0x1;
constexpr int WindowMinimizeGadget = 0x2;
constexpr int WindowMaximizeGadget = 0x4;
constexpr int WindowSizeGadget = 0x8;
constexpr int WindowInvisible = 0x10;
constexpr int WindowTool = 0x20;
constexpr int WindowBorderless = 0x40;
constexpr int WindowTitleBar = 0x80;
constexpr int WindowScreenCentered = 0x100;
constexpr int WindowParentCentered = 0x200;
constexpr int WindowNoActivate = 0x400;
constexpr int WindowReducedFlicker = 0x800;   // accepted, no effect
// With WindowSystemMenu: no close box and no Close item; a close request of the window
// manager (Alt+F4) still arrives as a CloseWindow event for the program to ignore.
constexpr int WindowNoClose = 0x1000;

// Opens a window; its gadget list becomes the current one. parent -1: top level.
// Returns the number used, -1 on failure.
//
// A window opened with a parent is that window's dialog (its owner): the window manager keeps
// it above its owner (transient for it), it carries only a close box whatever the flags ask,
// and blocking the owner's input with DisableWindow never reaches it. When the last open dialog
// of a blocked owner closes, the owner gets its input back and becomes the active window.
int OpenWindow(int window, int x, int y, int width, int height, const std::string& title,
               int flags, int parent = -1);
// The owner of a dialog (-1: a top-level window or no such window).
int WindowOwner(int window);
// Hands a dialog to another owner (a window that outlives the one that opened it): it keeps
// its place, size, gadgets and visibility, and from now on stays above the new owner and
// closes with it. Owner -1 (or one that is not open) makes it a top-level window; a window
// never becomes the owner of its own owner.
void SetWindowOwner(int window, int owner);
// The title bar buttons the window offers: WindowSystemMenu (close box), WindowMinimizeGadget,
// WindowMaximizeGadget bits.
int WindowButtons(int window);
// The title shown for windows opened or titled with an empty text (the program's name), so the
// window manager never falls back to the executable's name.
void SetUntitledWindowTitle(const std::string& title);
// A dialog's close request - its close box (or the window manager's close) and Esc pressed in
// it that no shortcut or gadget takes - does what its cancel button does: it clicks the first
// shown, enabled button whose caption is one of these captions (in their order; asked anew at
// each request, so they follow the language), else its only button. A dialog without such a
// button reports the request as a CloseWindow event; so does every other window's close box.
void SetCancelCaptions(std::function<std::vector<std::string>()> captions);
// The button the dialog's close box clicks (-1: none; the close box is a CloseWindow event).
int CancelGadget(int window);
void CloseWindow(int window);
bool IsWindow(int window);
void UseGadgetList(int window);
void SetWindowTitle(int window, const std::string& title);
std::string GetWindowTitle(int window);
void ResizeWindow(int window, int x, int y, int width, int height);  // -1 keeps a value
int WindowX(int window);        // outer frame position on the desktop
int WindowY(int window);
int WindowWidth(int window);    // inner (client) size
int WindowHeight(int window);
void WindowBounds(int window, int minW, int minH, int maxW, int maxH);  // area below the menu bar; -1 = no limit
void HideWindow(int window, bool hide);
bool IsWindowVisible(int window);
// Blocks (true) or gives back (false) the input of the window: its gadgets, menu bar and
// keyboard shortcuts. Its dialogs stay usable; when the blocked window is activated (clicked),
// its newest dialog takes over the focus.
void DisableWindow(int window, bool disable);
bool IsWindowDisabled(int window);
void SetActiveWindow(int window);
int GetActiveWindow();          // -1 when none of ours is active
void StickyWindow(int window, bool onTop);
void SetWindowOpacity(int window, int alpha);  // 0..255
void SetWindowColor(int window, int colour);
void SetWindowFont(int window, int font);      // drawing font of the window for text measuring

// Show states and the normal rectangle (the position and size when not minimised/maximised).
constexpr int StateNormal = 0, StateMinimized = 1, StateMaximized = 2;
int GetWindowState(int window);
void SetWindowState(int window, int state);
struct Placement { int left = 0, top = 0, right = 0, bottom = 0, state = StateNormal; };
bool GetWindowPlacement(int window, Placement* out);
// Puts the outer frame on the rectangle; a window without a sizing border (WindowSizeGadget)
// keeps its size and takes only the place.
void SetWindowPlacement(int window, const Placement& p);

// Window timers: Timer events with gadget = timer number every intervalMs.
void AddWindowTimer(int window, int timer, int intervalMs);
void RemoveWindowTimer(int window, int timer);

// Desktop: usable area (without task bars).
int DesktopWidth();
int DesktopHeight();
// The usable area of each screen on the desktop (left, top, right, bottom; state unused),
// the primary screen first.
std::vector<Placement> ScreenAreas();

// ---------------------------------------------------------------- gadgets: common
// Every creating call below puts the gadget into the current gadget list, returns the
// number used (-1 on failure) and replaces a live gadget of the same number.
bool IsGadget(int gadget);
void FreeGadget(int gadget);
int GadgetKind(int gadget);          // Kind* below, 0 when no such gadget
int GadgetWindow(int gadget);
int GadgetX(int gadget);
int GadgetY(int gadget);
int GadgetWidth(int gadget);
int GadgetHeight(int gadget);
// The gadget's top left corner on the desktop (to place a small window beside it).
int GadgetScreenX(int gadget);
int GadgetScreenY(int gadget);
void ResizeGadget(int gadget, int x, int y, int width, int height);  // -1 keeps a value
void HideGadget(int gadget, bool hide);
bool IsGadgetHidden(int gadget);     // hidden by HideGadget
bool IsGadgetVisible(int gadget);    // really on screen now (window shown, tab shown, not hidden)
void DisableGadget(int gadget, bool disable);
bool IsGadgetDisabled(int gadget);   // as shown: by DisableGadget, a hold or its container
// A second reason to be disabled, apart from the gadget's own: while held (true) the gadget
// shows disabled and takes no input whatever DisableGadget says, and DisableGadget meanwhile
// sets only the state that the end of the hold (false) shows again. Nothing is queued by
// either, except that a held field which had the focus loses it as any disabled one does.
// A left click on a held gadget queues a TypeHeldClick event of it (the user's input). A field
// that had the focus gets it back when the hold ends, unless another window's gadget took it.
void HoldGadget(int gadget, bool hold);
void SetActiveGadget(int gadget);
int GetActiveGadget();               // gadget with the keyboard focus, -1 when none
void RedrawGadget(int gadget);
int GadgetRequiredWidth(int gadget);  // size the gadget's content needs
int GadgetRequiredHeight(int gadget);

void SetGadgetText(int gadget, const std::string& text);
std::string GetGadgetText(int gadget);
// False when the text of a field (string or spin gadget) is still what the
// program last set: the user has not typed into it since. True for other kinds.
bool GadgetTextEdited(int gadget);
void SetGadgetState(int gadget, int state);
int GetGadgetState(int gadget);
void SetGadgetData(int gadget, int64_t data);     // free value kept with the gadget
int64_t GetGadgetData(int gadget);
void SetGadgetAttribute(int gadget, int attribute, int value);
int GetGadgetAttribute(int gadget, int attribute);
void SetGadgetFont(int gadget, int font);         // font -1: the default gadget font
constexpr int ColorFront = 1, ColorBack = 2, ColorLine = 3;
void SetGadgetColor(int gadget, int which, int colour);  // colour -1: back to the default
int GetGadgetColor(int gadget, int which);

// Items of combo boxes, list views, list icons, panels (tabs) and editors.
// position -1 appends. For list icons the text holds the columns separated by '\n'.
int AddGadgetItem(int gadget, int position, const std::string& text, int image = -1);
void RemoveGadgetItem(int gadget, int position);
void ClearGadgetItems(int gadget);
int CountGadgetItems(int gadget);
void SetGadgetItemText(int gadget, int item, const std::string& text, int column = 0);
std::string GetGadgetItemText(int gadget, int item, int column = 0);
void SetGadgetItemData(int gadget, int item, int64_t data);
int64_t GetGadgetItemData(int gadget, int item);
void SetGadgetItemState(int gadget, int item, int state);
int GetGadgetItemState(int gadget, int item);
void SetGadgetItemColor(int gadget, int item, int which, int colour, int column = -1);
void SetGadgetItemImage(int gadget, int item, int image);
// List icon columns. A column's alignment holds for its title and its cells; cells of
// lines added before the column keep the left.
constexpr int ColumnLeft = 0, ColumnRight = 2;
void AddGadgetColumn(int gadget, int position, const std::string& title, int width, int alignment = ColumnLeft);
void SetGadgetColumnWidth(int gadget, int column, int width);

// Tool-tips: '\r' (and "\r\n", '\n') make line breaks. Max width in pixels (default 1024).
void GadgetToolTip(int gadget, const std::string& text);
void SetToolTipMaxWidth(int pixels);

// A right click on a registered gadget posts Custom event 11142 (the number set here) with
// gadget = the gadget, type TypeContext and the gadget's window, and no system context menu
// opens (the window set here is the event's only for a gadget of no window).
void SetRightClickEvent(int gadget, bool on);
void SetRightClickEventNumber(int window, int number);   // default: window 0, 11142
// The same for one gadget with a number of its own (0: back to the common number); it
// registers the gadget for the right click as SetRightClickEvent does.
void SetGadgetRightClickEvent(int gadget, int number);
// A field keeps every key it takes: its text, its cursor keys, and the keys that step or page
// it (a spin field's and a combo box's arrows, PageUp and PageDown); no shortcut of its window
// acts on them. `keys` (Key* | Mod*) are the window's shortcut keys the field leaves to them
// while it has the focus, each where it cannot be typed into the field's text (a number field
// types "B" after a "$", and leaves it to the shortcut after a decimal digit).
void SetGadgetShortcutsFirst(int gadget, std::vector<int> keys);

// Mouse cursor over a gadget.
constexpr int CursorDefault = 0, CursorCross = 1, CursorIBeam = 2, CursorHand = 3, CursorBusy = 4,
              CursorLeftRight = 5, CursorUpDown = 6;
void SetGadgetCursor(int gadget, int cursor);
void SetBusyCursor(bool on);         // application-wide wait cursor

// Select all text of a string or spin field, or put the caret at the end (length 0).
void SelectAllText(int gadget);
void SetTextSelection(int gadget, int start, int length);

// Gadget kinds (GadgetKind()).
constexpr int KindButton = 1, KindButtonImage = 2, KindText = 3, KindString = 4, KindSpin = 5,
              KindTrackBar = 6, KindCheckBox = 7, KindOption = 8, KindComboBox = 9,
              KindProgressBar = 10, KindImage = 11, KindFrame = 12, KindContainer = 13,
              KindPanel = 14, KindScrollArea = 15, KindListView = 16, KindListIcon = 17,
              KindCanvas = 18, KindEditor = 19, KindHyperLink = 20, KindTree = 21,
              KindIPAddress = 22, KindHtml = 23, KindGrid = 24;

// ---------------------------------------------------------------- gadget kinds
// Button: flags ButtonToggle (state 1 = pressed), text alignment. ButtonTabFocus: the keyboard
// focus comes to the button by Tab only; a click leaves it where it was, so a key meant for
// something else (Return, Space) never presses a button the user merely clicked once.
constexpr int ButtonToggle = 0x1, ButtonLeft = 0x2, ButtonRight = 0x4, ButtonDefault = 0x8, ButtonTabFocus = 0x10;
int ButtonGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags = 0);
// Picture button; with ButtonToggle it shows `pressedImage` while pressed (attribute too).
int ButtonImageGadget(int gadget, int x, int y, int w, int h, int image, int flags = 0);
constexpr int AttrButtonImage = 1, AttrButtonPressedImage = 2;

constexpr int TextCenter = 0x1, TextRight = 0x2, TextBorder = 0x4;
int TextGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags = 0);

// String field. Numeric accepts digits only; Number a number in any form the program reads
// (decimal digits, "$" and hexadecimal digits, "%" and binary digits). Events: TypeChange on
// user edits, TypeFocus, TypeLostFocus (one per leave), TypeReturn.
constexpr int StringCenter = 0x1, StringRight = 0x2, StringPassword = 0x20,
              StringReadOnly = 0x800, StringNumeric = 0x2000, StringBorderless = 0x4000,
              StringNumber = 0x10000;
int StringGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags = 0);

// Spin field: a digit field with up/down arrows. The text may lie outside min..max; the
// arrows post TypeUp/TypeDown and change nothing themselves (the program sets the text).
// State = the number of the text. Also TypeChange on user edits, TypeFocus, TypeLostFocus,
// TypeReturn like a string field.
constexpr int SpinReadOnly = 0x1, SpinNumeric = 0x2;
int SpinGadget(int gadget, int x, int y, int w, int h, int min, int max, int flags = 0);
constexpr int AttrMinimum = 10, AttrMaximum = 11;   // spin, track bar, progress bar

// Track bar: drag posts TypeDrag, release and keyboard steps post TypeChange. A left click
// jumps to the clicked position: min + (x - 5) * (max - min) / (width - 13) (vertical:
// max - (y - 4) * (max - min) / (height - 12)), rounded and limited to min..max.
constexpr int TrackBarTicks = 0x1, TrackBarVertical = 0x2;
int TrackBarGadget(int gadget, int x, int y, int w, int h, int min, int max, int flags = 0);
constexpr int AttrTrackPageSize = 12, AttrTrackThumbLength = 13;

constexpr int CheckBoxRight = 0x1, CheckBoxCenter = 0x2, CheckBoxThreeState = 0x4;
int CheckBoxGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags = 0);
// Consecutive option gadgets in one gadget list form a group (one is set at a time).
int OptionGadget(int gadget, int x, int y, int w, int h, const std::string& text);

// Combo box: state = chosen index (-1 none). Entries whose item data is 1 are drawn grey and
// cannot be chosen: choosing one keeps the last valid selection (no event).
constexpr int ComboEditable = 0x1, ComboImage = 0x2;
int ComboBoxGadget(int gadget, int x, int y, int w, int h, int flags = 0);
// Replaces every item of a combo box in one go (all item data 0; the first item
// ends up chosen, as after adding items to an empty box).
void SetComboItems(int gadget, const std::vector<std::string>& items);

constexpr int ProgressVertical = 0x1, ProgressSmooth = 0x2;
int ProgressBarGadget(int gadget, int x, int y, int w, int h, int min, int max, int flags = 0);

constexpr int ImageBorder = 0x1, ImageRaised = 0x2;
int ImageGadget(int gadget, int x, int y, int w, int h, int image, int flags = 0);
// SetGadgetState(imageGadget, image) shows another image (-1 none).

constexpr int FrameSingle = 0x1, FrameDouble = 0x2, FrameFlat = 0x4;
int FrameGadget(int gadget, int x, int y, int w, int h, const std::string& text, int flags = 0);

// Containers open their gadget list; CloseGadgetList() returns to the previous one.
constexpr int ContainerBorder = 0x1, ContainerFlat = 0x2;
int ContainerGadget(int gadget, int x, int y, int w, int h, int flags = 0);
// Panel with tabs: AddGadgetItem adds a tab; gadgets made next go into the newest tab.
// State = tab shown; TypeChange when the user chooses another tab.
int PanelGadget(int gadget, int x, int y, int w, int h);
constexpr int ScrollAreaFlat = 0x1, ScrollAreaBorder = 0x2;
int ScrollAreaGadget(int gadget, int x, int y, int w, int h, int innerWidth, int innerHeight,
                     int scrollStep = 10, int flags = 0);
constexpr int AttrScrollInnerWidth = 20, AttrScrollInnerHeight = 21, AttrScrollX = 22,
              AttrScrollY = 23, AttrScrollStep = 24;
void OpenGadgetList(int gadget, int tab = -1);   // container, scroll area, panel (tab index)
void CloseGadgetList();

// Lists. State = selected line (-1 none). Lines: AddGadgetItem, RemoveGadgetItem,
// SetGadgetItemColor (ColorFront/ColorBack).
constexpr int ListMultiSelect = 0x1, ListGridLines = 0x2, ListFullRowSelect = 0x4,
              ListCheckBoxes = 0x8, ListNoHeader = 0x10;
int ListViewGadget(int gadget, int x, int y, int w, int h, int flags = 0);
int ListIconGadget(int gadget, int x, int y, int w, int h, const std::string& firstTitle,
                   int firstWidth, int flags = 0);
// List icon: the font of the column titles (default: the gadget's font).
constexpr int AttrListHeaderFont = 40;

// Grid: a table of text cells under columns made by AddGridColumn. Its rows are the
// gadget's items: AddGadgetItem(grid, -1, text) adds a row whose cells the text holds
// separated by line feeds; ClearGadgetItems, CountGadgetItems, RemoveGadgetItem and
// Get/SetGadgetItemText(grid, row, text, column) work on rows and cells. The user edits
// only the cells of editable columns (double click or typing); the grid queues no event.
// With GridClickEvent a click on a cell posts TypeLeftClick (after the current row
// moved there). SetGadgetState/GetGadgetState set and read the current row;
// SetGadgetItemColor colours a cell (column >= 0) or a row's cells.
constexpr int GridLeft = 0, GridCenter = 1, GridRight = 2;
constexpr int GridClickEvent = 0x1;
int GridGadget(int gadget, int x, int y, int w, int h, int flags = 0);
// A column at the right end: title (empty: none), width in pixels, alignment of its
// cells, editable by the user, background colour of its cells (-1: the default).
void AddGridColumn(int gadget, const std::string& title, int width, int alignment = GridLeft,
                   bool editable = false, int background = -1);
// A row at the end from a list of cells (a line feed stays inside its cell).
int AddGridRowCells(int gadget, const std::vector<std::string>& cells);
// A picture in a cell, drawn at its own size beside the cell's text (-1: none).
void SetGridCellImage(int gadget, int row, int column, int image);
void SetGridRowHeight(int gadget, int height);   // every row, present and future
void SetGridRedraw(int gadget, bool on);         // off while many rows are added
void HideGridColumn(int gadget, int column, bool hide);
// A click on the column's title sorts the rows by its cells, as text (without case)
// or as numbers; the next click on the same title reverses the order. Rows keep
// their pictures and colours and the current row stays with its row.
constexpr int GridSortNone = 0, GridSortText = 1, GridSortNumber = 2;
void SetGridColumnSort(int gadget, int column, int kind);
// Text colour of a column's cells, present and future (-1: the default).
void SetGridColumnColor(int gadget, int column, int colour);
// Ends a running cell edit, keeping what was typed.
void EndGridEdit(int gadget);

// Tree: lines with levels (AddTreeItem); items count every line from the top;
// item state bit 0 selected, bit 1 expanded.
int TreeGadget(int gadget, int x, int y, int w, int h, int flags = 0);
int AddTreeItem(int gadget, int position, const std::string& text, int level);
int GetTreeItemLevel(int gadget, int item);
void ExpandTreeItems(int gadget);   // every item at every level

// Canvas: mouse, wheel, key (CanvasKeyboard), focus events; draw with StartDrawing(CanvasOutput).
constexpr int CanvasBorder = 0x1, CanvasKeyboard = 0x2, CanvasClipMouse = 0x4;
int CanvasGadget(int gadget, int x, int y, int w, int h, int flags = 0);
constexpr int AttrCanvasMouseX = 30, AttrCanvasMouseY = 31, AttrCanvasButtons = 32,
              AttrCanvasModifiers = 33, AttrCanvasKey = 34, AttrCanvasInput = 35,
              AttrCanvasWheelDelta = 36;
constexpr int MouseLeft = 1, MouseRight = 2, MouseMiddle = 4;

// Multi-line text with coloured selections (TypeChange on edits).
constexpr int EditorReadOnly = 0x1, EditorWordWrap = 0x2;
int EditorGadget(int gadget, int x, int y, int w, int h, int flags = 0);
// Lines count from 0, columns from 1; line2 -1 = last line, column2 -1 = end of line2.
void EditorSelectLines(int gadget, int line1, int column1, int line2, int column2);
void EditorSelectionColor(int gadget, int colour);
// Appends lines, each in its own text colour, in one edit (fast for a thousand lines and more).
struct EditorLine {
  std::string text;
  int colour = 0;
};
void EditorAddLines(int gadget, const std::vector<EditorLine>& lines);
// Puts the caret at the start of line `line` (from 0) and scrolls so that it is the top line
// (as far as the text reaches); EditorTopLine gives the line shown at the top now.
void EditorSetTopLine(int gadget, int line);
int EditorTopLine(int gadget);

int HyperLinkGadget(int gadget, int x, int y, int w, int h, const std::string& text,
                    int hoverColour, int flags = 0);

// IP-address field. State = the address with the first field in the lowest byte (0 while
// the field holds no whole address); text = its dotted form ("" then). SetGadgetText
// takes a dotted text (anything else empties the field). TypeChange on user edits.
int IPAddressGadget(int gadget, int x, int y, int w, int h);
// 1 while the field holds any character (its text reads "" until the address is whole).
constexpr int AttrIPAddressTyped = 50;

// HTML view, read-only. SetGadgetText with a file path shows that page (its pictures and
// style relative to it); a text starting with "<" is shown as HTML itself. A click on a
// link inside the page (#name) scrolls there; any other link posts TypeLeftClick and
// HtmlGadgetLink() gives its address as written (relative links resolved to file URLs).
int HtmlGadget(int gadget, int x, int y, int w, int h);
std::string HtmlGadgetLink(int gadget);

// ---------------------------------------------------------------- fonts
constexpr int FontBold = 0x1, FontItalic = 0x2, FontUnderline = 0x4;
int LoadFont(int font, const std::string& name, int size, int flags = 0);
void FreeFont(int font);
bool IsFont(int font);
void SetGadgetDefaultFont(int font);   // font for gadgets made from now on (-1: the system's)
int GetGadgetDefaultFont();

// ---------------------------------------------------------------- images
// depth 24 or 32; background -1 with depth 32: transparent.
int CreateImage(int image, int width, int height, int depth = 24, int background = 0xFFFFFF);
// PNG, JPEG, BMP (and whatever else Qt reads). Returns the number, -1 on failure.
int LoadImage(int image, const std::string& path);
int CatchImage(int image, const void* bytes, size_t size);   // from memory
bool SaveImage(int image, const std::string& path);          // PNG
bool SaveImageToMemory(int image, std::string* pngBytes);
int CopyImage(int image, int newImage);
int GrabImage(int image, int newImage, int x, int y, int width, int height);
bool ResizeImage(int image, int width, int height, bool smooth = true);
void FreeImage(int image);
bool IsImage(int image);
int ImageWidth(int image);
int ImageHeight(int image);
int ImageDepth(int image);   // 24 or 32
// Raw access: 0xAARRGGBB pixels, row by row (width * height).
bool GetImagePixels(int image, std::vector<uint32_t>* argb);
int ImageFromPixels(int image, int width, int height, const std::vector<uint32_t>& argb);

// ---------------------------------------------------------------- drawing
// StartDrawing(CanvasOutput(g)) or StartDrawing(ImageOutput(img)); one target at a time;
// StopDrawing() shows the result. Colours 0xRRGGBB; with alpha 0xAARRGGBB where noted.
struct Output { int kind = 0; int number = -1; };
Output CanvasOutput(int gadget);
Output ImageOutput(int image);
bool StartDrawing(Output out);
void StopDrawing();
constexpr int DrawDefault = 0, DrawTransparent = 1, DrawOutlined = 2, DrawAlphaBlend = 4;
void DrawingMode(int mode);               // text background: DrawTransparent; boxes: DrawOutlined
void DrawingFont(int font);               // -1: the default gadget font
void FrontColor(int colour);
void BackColor(int colour);               // text background when not transparent
void Plot(int x, int y, int colour);
int Point(int x, int y);
void Line(int x, int y, int width, int height, int colour);     // from (x,y) width/height long
void LineXY(int x1, int y1, int x2, int y2, int colour);
void Box(int x, int y, int width, int height, int colour);      // filled unless DrawOutlined
void RoundBox(int x, int y, int width, int height, int rx, int ry, int colour);
void Circle(int x, int y, int radius, int colour);
void Ellipse(int x, int y, int radiusX, int radiusY, int colour);
void GradientBox(int x, int y, int width, int height, int topColour, int bottomColour);
int DrawText(int x, int y, const std::string& text, int colour, int backColour = -1);  // returns x after
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
void DrawImage(int image, int x, int y, int width = -1, int height = -1);   // alpha respected
void DrawAlphaImage(int image, int x, int y, int alpha = 255);
void ClipOutput(int x, int y, int width, int height);
void UnclipOutput();
int OutputWidth();
int OutputHeight();
// Anti-aliased stroked lines (round caps) for small glyphs; an alpha byte of 0 counts as opaque.
void ThickLine(double x1, double y1, double x2, double y2, double width, int argb);
// Anti-aliased closed polygon filled in argb (0xAARRGGBB, alpha 0 = opaque), with an outline of
// `outline` pixels in the same colour (0 = none). Points in output coordinates.
void FillPolygon(const std::vector<std::pair<double, double>>& points, int argb, double outline = 1.0);
// Text size without an open drawing (font -1: default gadget font).
int MeasureTextWidth(int font, const std::string& text);
int MeasureLineWidth(int font, const std::string& line);   // the room a label needs to show it unwrapped
int MeasureTextHeight(int font, const std::string& text);
int WindowTextWidth(int window, const std::string& text);   // in the window's drawing font
int WindowTextHeight(int window, const std::string& text);

// ---------------------------------------------------------------- menus
// A menu bar on a window, its titles, items (with optional image), bars and sub-menus.
// Choosing an item queues a Menu event with its item number.
int CreateMenu(int menu, int window);
int CreatePopupMenu(int menu);
void MenuTitle(const std::string& text);
void MenuItem(int item, const std::string& text, int image = -1);
void MenuBar();
void OpenSubMenu(const std::string& text, int image = -1);
void CloseSubMenu();
void FreeMenu(int menu);
bool IsMenu(int menu);
void SetMenuItemState(int menu, int item, int checked);
int GetMenuItemState(int menu, int item);
void DisableMenuItem(int menu, int item, bool disable);
bool IsMenuItemDisabled(int menu, int item);
void SetMenuItemText(int menu, int item, const std::string& text);
std::string GetMenuItemText(int menu, int item);
// Shows a pop-up menu at the mouse (x, y -1) or at desktop coordinates; returns at once, the
// chosen item arrives as a Menu event (window = `window`) later.
void DisplayPopupMenu(int menu, int window, int x = -1, int y = -1);

// Keyboard shortcuts: key = Key* | Mod* bits; a press queues a Menu event with item, and the
// key in Event::data. A shortcut acts once per press; one that `repeats` (a step of a speed)
// acts again at the keyboard's repeat rate while its key is held.
void AddKeyboardShortcut(int window, int key, int item, bool repeats = false);
void RemoveKeyboardShortcut(int window, int key);   // key -1: all of the window
bool HasKeyboardShortcut(int window, int key);
// A key as the user reads it in the toolkit's language ("Space", "Shift+F1").
std::string KeyText(int key);

// ---------------------------------------------------------------- requesters (modal)
constexpr int RequesterOk = 0, RequesterYesNo = 1, RequesterYesNoCancel = 2,
              RequesterInfo = 0x10, RequesterWarning = 0x20, RequesterError = 0x40;
constexpr int ResultOk = 1, ResultYes = 6, ResultNo = 7, ResultCancel = 2;
int MessageRequester(const std::string& title, const std::string& text, int flags = 0);
// Pattern "Name (*.ext)|*.ext|Other (*.x;*.y)|*.x;*.y". Returns "" when cancelled.
std::string OpenFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& pattern, int patternIndex = 0);
// How a save requester names the file it returns: finalName turns the name the user
// typed (in the folder shown) into the one that will be written (its extension
// added); when a file of that name exists, replaceQuestion (followed by the name) is
// asked with Yes and No, and No goes back to the requester. The name typed is taken
// as it stands, quotes and all. notReplaced says why the file under the final name
// would not be written ("" when it would): such a file is named with its reason
// before any question, as a folder or a FIFO under the name is, and the requester
// stays for another name.
struct SaveNaming {
  std::function<std::string(const std::string&)> finalName;
  std::string replaceQuestion;
  std::function<std::string(const std::string&)> notReplaced;
};
// Returns the final name, "" when cancelled.
std::string SaveFileRequester(const std::string& title, const std::string& defaultPath,
                              const std::string& pattern, int patternIndex = 0, const SaveNaming& naming = {});
// Every requester is the toolkit's own dialog, in the language LoadToolkitTranslations
// took. It starts in the folder of the path it is given (with the path's name offered),
// or in the user's home when the path names no folder that exists.
std::string PathRequester(const std::string& title, const std::string& initialPath);
// The words the file requesters' type column uses: a folder, a file without an
// extension, and a file of one ("%1" becomes the extension in capitals: "%1-Datei").
// Empty words leave Qt's own.
struct FileTypeWords {
  std::string folder, file, fileOfType;
  // Why a name typed into a file requester is refused: a folder, or something that is no
  // ordinary file (a FIFO, a device), stands under it.
  std::string folderInPlace = "a folder stands in its place", notOrdinaryFile = "no ordinary file stands in its place";
};
void SetFileTypeWords(const FileTypeWords& words);

// Qt's own texts (file requesters, standard buttons) in the language "de", "en", ... ("en" and
// "" take Qt's English). False (and a log line) when Qt has no translation for it.
bool LoadToolkitTranslations(const std::string& language);

// ---------------------------------------------------------------- console
// A small tool window that mirrors the debug log.
bool Console_Open(const std::string& title);
void Console_Print(std::string line);
void Console_Show(bool show);
// Every line the console holds, as it shows them.
std::string Console_Text();
void Console_Close();
bool Console_IsOpen();

// ---------------------------------------------------------------- clipboard
std::string GetClipboardText();
void SetClipboardText(const std::string& text);

}  // namespace gui
