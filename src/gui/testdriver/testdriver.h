// gui::test: drives the toolkit as a user would, through real input events delivered to
// the real widgets (works under the offscreen platform). Events the widgets post are then
// taken with gui::WaitWindowEvent() as the program does. Test programs only: never part of wvt.
//
// Every action on a gadget first checks that a user could reach it: the gadget exists and is
// shown, it is enabled, its window takes input (no dialog blocks it) and no dialog of the
// window covers the point. If not, the running test fails with a message that says why and the
// call returns false without touching the gadget. Menu items and combo entries a user can try
// but that do nothing (disabled, grey) only return false.
#pragma once

#include <functional>
#include <string>

#include "gui/gui.h"

namespace gui::test {

// Mouse clicks on the middle of a gadget (button, toggle, check box, option, image button).
bool Click(int gadget);
// A click on the middle of a gadget shown unavailable (disabled or held), as a user may give
// it: it fails the test when the gadget is available or cannot be reached.
bool ClickUnavailable(int gadget);
// A left click at (x, y) in the gadget's coordinates (track bars: click-to-position).
bool ClickAt(int gadget, int x, int y);
bool DoubleClickAt(int gadget, int x, int y);
// A right click in the middle of a gadget (or at x, y).
bool RightClick(int gadget, int x = -1, int y = -1);
// A right click on the free area of a window.
bool RightClickWindow(int window, int x, int y);
// Gives the gadget the keyboard focus (as a click into it would) / takes it away to nothing.
bool Focus(int gadget);
// Types text into a string / spin field (focus first) as key presses.
bool TypeText(int gadget, const std::string& text);
// Replaces the field's text by typing: select all, type text.
bool ReplaceText(int gadget, const std::string& text);
// Focus leaves the gadget: moves to `toGadget`, or to nothing when -1.
bool Leave(int gadget, int toGadget = -1);
// Presses Return in the field.
bool PressReturn(int gadget);
// Presses a key (Key* | Mod* bits) in a window (shortcuts) or gadget.
bool PressKey(int window, int key);
bool PressKeyInGadget(int gadget, int key);
// Holds a key down in a window (or the gadget with the focus in it) while the keyboard repeats
// it `repeats` times, then lets it go.
bool HoldKey(int window, int key, int repeats);
// Spin arrows.
bool SpinUp(int gadget);
bool SpinDown(int gadget);
// Drags the track bar's thumb to the position of `value` and releases it there.
bool DragTrackBar(int gadget, int value);
// Opens the combo box's list and chooses entry `index` as a user would.
bool ChooseComboEntry(int gadget, int index);
// Chooses tab `index` of a panel by clicking its tab.
bool ChooseTab(int panel, int index);
// Chooses item `item` of the window's menu bar / of an open pop-up menu.
bool ChooseMenuItem(int window, int item);
bool ChoosePopupItem(int menu, int item);
// Clicks line `line` of a list view / list icon / grid (its first shown cell).
bool ClickListLine(int gadget, int line);
// Clicks the title of a grid's column.
bool ClickGridHeader(int gadget, int column);
// Double-clicks a grid cell and types text over its content; the edit stays open
// until the focus leaves, Return is pressed or the program ends it. False when the
// cell takes no edit.
bool EditGridCell(int gadget, int row, int column, const std::string& text);
// What a user sees of a grid: the height of a row in pixels (-1 when there is no such
// row) and whether a column is shown.
int GridRowHeight(int gadget, int row);
// The height of a line of a list icon / list view as shown (-1 when there is no such line), and
// the height a line of text in the gadget's font takes (ascent, descent and leading).
int ListLineHeight(int gadget, int line);
int FontLineHeight(int gadget);
bool GridColumnShown(int gadget, int column);
// Turns the mouse wheel over a gadget (or the window with gadget -1) by notches (positive away).
bool Wheel(int window, int gadget, int notches);
// Moves the mouse over a canvas gadget, or presses/releases a button there.
bool MouseMove(int gadget, int x, int y);
bool MouseDown(int gadget, int x, int y, int button = MouseLeft);
bool MouseUp(int gadget, int x, int y, int button = MouseLeft);
// Closes a window by its close box / resizes it / moves it as the user would.
bool CloseBox(int window);
bool UserResizeWindow(int window, int width, int height);
bool UserMoveWindow(int window, int x, int y);
// The window the window manager is asked to keep the window above (its transient parent):
// its number, -1 for none or a window that is not one of ours.
int TransientParent(int window);

// A user acting while a modal loop runs: steps run in the order given, each as soon as its
// gadget is shown (its window open and visible, the gadget not hidden) and the program has
// waited for the user since the window opened (a loop's turn that may block, a requester, a
// station wait; not a download's step while the dialog is still being built), from inside the
// loop's own event wait. Clicks and keys go through the same checks as above, and wait
// while a dialog blocks their window (a user answers it first).
void ClickWhenShown(int gadget);
void PressKeyWhenShown(int window, int key);
void CloseBoxWhenShown(int window);
// A user's own input on a gadget (typing, choosing) once it is shown; like clicks, it waits
// while a dialog blocks the gadget's window.
void InputWhenShown(int gadget, std::function<void()> act);
// A step of the test's own (a check, a change of a peer), tried on every tick once the window
// is shown until it returns true; later steps wait for it.
void StepWhenShown(int window, std::function<bool()> step);
int PendingSteps();
// The window the oldest queued step acts in (that of its gadget, once the gadget exists);
// -1 when no step waits. Automatic answers leave such a window to that step.
int NextStepWindow();
void ClearSteps();   // drops the steps not taken yet

// Requesters open as a user sees them (Qt's own message box and file dialogs) instead of
// taking queued answers, so that a test can act while one is open: a step of the test's own
// tried on every tick once one is shown (as StepWhenShown), and a key pressed in it (Esc
// cancels it). Reset() goes back to queued answers.
void OpenRequesters(bool real);
void StepWhenRequesterShown(std::function<bool()> step);
bool PressKeyInRequester(int key);
// Types `text` into the open file requester's name field and presses Return, as a user does.
// It returns before Return is handled: what Return opens (the requester's own message box)
// runs its loop after the step that typed.
bool TypeAndReturnInRequester(const std::string& text);
// A box the requester opened itself (a file dialog's "not found"), whether one is shown, and a
// key pressed in it.
bool RequesterBoxShown();
bool PressKeyInRequesterBox(int key);
// The width of that box and the width its title needs in the face of the text; its picture
// saved as a PNG file.
int RequesterBoxWidth();
int RequesterBoxTitleWidth();
bool GrabRequesterBox(const std::string& path);

// Requesters: answers queued before the call that opens one; each requester takes the oldest.
// MessageRequester takes `result` (ResultOk, ResultYes, ...); file and path requesters take
// `path` ("" = cancelled). Without a queued answer a requester answers cancel/"" at once
// and logs the fact, so tests never block.
void QueueRequesterAnswer(int result, const std::string& path = "");
int PendingRequesterAnswers();
// The next open or save requester opens for real: the name field is emptied, `text`
// typed into it and Return pressed, as a user does; then `afterReturn` runs (when
// given) while the requester may still stand. When it stays open (a question answered
// No, a folder typed), Escape leaves it. A question it asks takes a queued answer.
void TypeInFileRequester(const std::string& text, std::function<void()> afterReturn = {});
// While a file requester stands (in TypeInFileRequester's afterReturn): the folder it
// shows, once its list is read; the texts of the list's row of a name, its columns
// joined by " | " ("" when there is none); the columns whose title or text of a shown
// row its list cannot show whole, joined by ", "; whether the name field's completion
// list is shown; a PNG screenshot of it.
std::string FileRequesterFolder();
// The folder the last requester TypeInFileRequester typed into showed when the typing began.
std::string FolderShownBeforeTyping();
std::string FileRequesterRow(const std::string& name);
std::string FileRequesterColumnsCut();
bool FileRequesterCompletionShown();
bool GrabFileRequester(const std::string& path);
// What the last requesters showed (title and text / pattern), for checks.
std::string LastRequesterTitle();
std::string LastRequesterText();

// Clicks the first link of an HTML view whose address is href (as written in the page).
bool ClickHtmlLink(int gadget, const std::string& href);
// The font a gadget's text is drawn in: "<pixel size> <bold 0/1>".
std::string ShownFont(int gadget);
// Tool-tip text as the user would see it (line breaks as '\n').
std::string ToolTipText(int gadget);
// Rests the mouse on the middle of the gadget until its tip shows; the tip's text ("" when
// none shows). The tip is hidden again.
std::string HoverToolTip(int gadget);
// The visible texts of a combo entry grey state etc.
bool IsComboEntryEnabled(int gadget, int index);
// Colour of a list line's text / background (0xRRGGBB), -1 when default.
int ListLineColor(int gadget, int line, int which);
// The text colour of an editor line as shown (its first character), -1 when there is none.
int EditorLineColor(int gadget, int line);
// The colour drawn in a list icon's cell (near its top right corner), -1 when there is none.
int ShownCellColor(int gadget, int line, int column);
// The side of a list icon's cell its text is drawn at, by the free room either side of the
// ink: "left", "right" or "centre" ("" when the cell shows nothing).
std::string ShownCellTextSide(int gadget, int line, int column);
// The column titles of a list icon that its header cannot show whole, joined by ", "
// ("" when all fit).
std::string ColumnTitleCut(int gadget);
// A text of Qt's own as the user sees it now ("QFileDialog", "&Open").
std::string ToolkitText(const char* context, const char* text);
// Lets Qt process what is pending (layout, paint, posted events) without taking events.
void Pump(int ms = 0);
// Writes a PNG screenshot of the window.
bool GrabWindow(int window, const std::string& path);
// Why a user could not click the gadget now ("" when they could).
std::string Unreachable(int gadget);
// Frees every window, menu, image and font, drops the pending steps, empties the queue and
// forgets the event taken last.
void Reset();
// The toolkit forgets the event it handed out last, as at the program's start. A command a
// test calls directly looks at that event (LastEvent) to tell whether it was given while the
// station was held: one a test before left there (taken after its wait) would refuse it.
void ForgetLastEvent();

}  // namespace gui::test
