// Private to src/gui: the tables behind the numbers and the helpers the pieces share.
#pragma once

#include <QEventLoop>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui.h"

class QAbstractNativeEventFilter;
class QMainWindow;
class QDialog;
class QMenuBar;
class QMenu;
class QAction;
class QShortcut;
class QTimer;

namespace gui::detail {

// ---------------------------------------------------------------- texts and colours
inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), (int)s.size()); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }
inline QColor Colour(int rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }
inline int Rgb(const QColor& c) { return (c.red() << 16) | (c.green() << 8) | c.blue(); }

void Log(const std::string& line);

// A free number from FirstFreeNumber up that `taken` does not hold.
template <class Map>
int FreeNumber(const Map& taken) {
  int n = FirstFreeNumber;
  while (taken.count(n)) ++n;
  return n;
}

// ---------------------------------------------------------------- event queue
// Queues what the user gave through the window system (Event::input is set); the program's
// own posts go through the public Post* functions.
void Enqueue(const Event& e);
void PostInputEvent(int number, int window, int gadget, int type, int64_t data = 0);
void PostInputMenuEvent(int window, int item, int key = 0);   // key: a shortcut's (Event::data)
void DropEventsOf(int window);   // the queued events of a window that closed
void EnqueueGadget(int gadget, int type, int64_t data = 0);   // window taken from the gadget
// Replaces the newest queued event when it is the same kind of event of the same gadget
// (mouse moves), else appends.
void EnqueueMerged(const Event& e);
// While one is alive, gadgets queue nothing: every setter called by the program holds one.
struct Quiet {
  Quiet();
  ~Quiet();
};
bool IsQuiet();
// The key-down event (SetKeyDownEvent) for a key pressed in a window.
void PostKeyDown(int window, int key, int modifiers, bool autoRepeat);
// Installs the application-wide filter (focus, right click, wheel, keys, mouse up).
void InstallEventFilter();

// ---------------------------------------------------------------- windows
struct WindowRec {
  int number = -1;
  QMainWindow* frame = nullptr;   // owns everything of the window
  QWidget* client = nullptr;      // the inner area where gadgets sit
  int menu = -1;                  // menu bar number on it
  QFont drawFont;                 // window's text font for measuring
  std::map<int, QTimer*> timers;
  std::map<int, QShortcut*> shortcuts;   // key code -> shortcut
  QRect normalRect;               // last normal rectangle of the outer frame (title bar and borders)
  QRect pendingFrame;             // a frame rectangle to apply once the frame's margins are known
  int owner = -1;                 // window whose dialog this is (-1: top level)
  long opened = 0;                // order of opening (newest dialog of an owner)
  bool blocked = false;           // input blocked by DisableWindow (its dialogs stay usable)
  bool sizable = false;           // opened with a sizing border (WindowSizeGadget)
  std::string title;              // the title as the program set it
  // The program has waited for the user since the window opened (see UserMayAct): until then
  // the program still builds it, and the test driver leaves it alone.
  bool waitedFor = false;
};
WindowRec* FindWindow(int window);
WindowRec* WindowOfWidget(const QWidget* w);   // window whose frame holds w
void FreeAllWindows();
// Every open window's number.
std::vector<int> WindowNumbers();
// The newest visible dialog owned by `window` (-1: none), which lies above it.
int TopDialogOf(int window);

// ---------------------------------------------------------------- gadgets
struct Gadget;
// Gadgets inside a container inherit its font; before the container takes another font
// they are given the one they show, so only the container itself changes.
void KeepInnerFonts(Gadget* container);

// One live gadget. Kind-specific behaviour sits in subclasses (one file per kind).
struct Gadget {
  virtual ~Gadget();
  int number = -1;
  int kind = 0;
  int window = -1;
  QWidget* widget = nullptr;      // outermost widget (positioned in the parent)
  int64_t data = 0;
  bool rightClickEvent = false;   // SetRightClickEvent
  int rightClickNumber = 0;       // its own custom event number (0: the window's, SetRightClickEventNumber)
  std::vector<int> keysGiven;     // SetGadgetShortcutsFirst: keys the field leaves to its window's shortcuts
  bool focusReported = false;     // TypeFocus posted and no TypeLostFocus yet
  bool postsFocus = false;        // sends TypeFocus / TypeLostFocus
  bool ownDisabled = false;       // DisableGadget's state, kept while the gadget is held
  bool held = false;              // HoldGadget: shown disabled whatever DisableGadget says
  bool focusBeforeHold = false;   // it had the keyboard focus when the hold began
  std::string toolTip;
  int toolTipWidth = 0;           // the tip width the tool-tip was wrapped for

  virtual void SetText(const std::string&) {}
  virtual std::string GetText() { return {}; }
  virtual void SetState(int) {}
  virtual int GetState() { return 0; }
  virtual void SetAttribute(int, int) {}
  virtual int GetAttribute(int) { return 0; }
  virtual void SetColor(int which, int colour);
  virtual int GetColor(int which);
  virtual int AddItem(int, const std::string&, int) { return -1; }
  virtual void RemoveItem(int) {}
  virtual void ClearItems() {}
  virtual int CountItems() { return 0; }
  virtual void SetItemText(int, const std::string&, int) {}
  virtual std::string GetItemText(int, int) { return {}; }
  virtual void SetItemData(int, int64_t) {}
  virtual int64_t GetItemData(int) { return 0; }
  virtual void SetItemState(int, int) {}
  virtual int GetItemState(int) { return 0; }
  virtual void SetItemColor(int, int, int, int) {}
  virtual void SetItemImage(int, int) {}
  virtual void SetFont(const QFont& f) {
    KeepInnerFonts(this);
    widget->setFont(f);
  }
  // The size the gadget's content needs.
  virtual QSize Required() { return widget->sizeHint(); }
  // The widget that takes the keyboard focus and the text selection (fields).
  virtual QWidget* FocusWidget() { return widget; }
  // Where gadgets go when this gadget's list is open (tab -1: the current/newest tab).
  virtual QWidget* ListParent(int) { return nullptr; }

  std::map<int, int> colours;     // which -> colour set by SetGadgetColor
  // Setting the colour the palette already holds from SetColor is a no-op: the
  // front and back colour in it (-2: none, after a reset to the default palette).
  int shownFront = -2, shownBack = -2;
  bool ColourShown(int which, int colour) const;
  void NoteColour(int which, int colour);
};
Gadget* FindGadget(int gadget);
Gadget* FindGadgetOfKind(int gadget, int kind);
Gadget* GadgetOfWidget(const QObject* w);   // gadget whose widget is w or contains w
// Takes a new gadget into the tables: number (-1 = free one), replacing a live one, places
// its widget into the current gadget list at x/y/w/h with the default font, shows it.
// Returns the number used, -1 when there is no gadget list.
int Register(int number, Gadget* g, int x, int y, int w, int h);
// Notes a fixed number made in a window while the layout queries record them.
void NoteGadgetNumber(int number, int window);
// The widget into which new gadgets go, and the window it belongs to (nullptr/-1: none).
QWidget* CurrentListParent();
int CurrentListWindow();
// Opens g's list (tab as for ListParent) for the gadgets made next.
void PushGadgetList(Gadget* g, int tab);
// Option groups: the option made before in the same list, if the previous gadget was one.
int LastGadgetInList(QWidget* parent);
void FreeAllGadgets();
void FreeGadgetsOfWindow(int window);
std::vector<Gadget*> GadgetsOfWindow(int window);   // in the order of their numbers
void ApplyPalette(QWidget* w, int which, int colour);

// ---------------------------------------------------------------- fonts, images
QFont FontOf(int font);           // -1 or unknown: the default gadget font
// Fusion with the metrics of the dialog boxes the geometry was made for (set at start).
void InstallStyle();
// Width of a text in pixels as drawn: a started pixel counts whole.
int TextAdvance(const QFont& font, const QString& text);
// The width a line of text takes where a label lays it out: its advance and the part of its
// last letter that reaches beyond it (a "W" overhangs by a pixel); a narrower label wraps it.
int LineWidth(const QFont& font, const QString& line);
// A face by its name at a point size of 96 dots per inch (faces mapped to metric twins).
QFont MakeFont(const std::string& name, int points);
QFont DefaultGadgetFont();
QImage* FindImage(int image);
void FreeAllImages();
void FreeAllFonts();
QPixmap Pixmap(int image);        // null pixmap when no such image
// The icon of the image's pixmap, made once per pixmap (a null icon when no such image).
// Qt keeps the pixmaps it derives from an icon (the hovered, pressed and disabled looks) in
// its pixmap cache under that icon's pixmap: a button that switches between two pictures
// finds them again instead of adding new ones at every switch.
QIcon Icon(int image);

// ---------------------------------------------------------------- menus
void FreeAllMenus();
void FreeMenusOfWindow(int window);
QMenu* PopupMenuWidget(int menu);
QAction* FindMenuAction(int menu, int item);
QMenuBar* MenuBarOf(int menu);

// ---------------------------------------------------------------- tool-tips
QString ToolTipHtml(const std::string& text);
// Wraps the gadget's tip for the present maximum width, unless it is wrapped for it.
void WrapToolTip(Gadget* g);

// ---------------------------------------------------------------- requesters
// typed: the file requester opens for real and the test driver types `path` into its
// name field and presses Return, as a user would.
struct RequesterAnswer { int result = 0; std::string path; bool typed = false; };
// The test driver's hand in a file dialog opened for a typed answer.
void SetFileDialogDriver(std::function<void(QWidget* dialog, const std::string& typed)> driver);
void QueueTypedAnswer(const std::string& text);
bool TakeRequesterAnswer(RequesterAnswer* out);   // a queued test answer
void NoteRequester(const std::string& title, const std::string& text);
bool TestMode();                   // answers come only from the queue (set by the test driver)
bool RealRequesters();             // the test driver lets requesters open as a user sees them
QDialog* OpenRequester();          // the requester open now (nullptr when none)
// The name field of a file requester ("" typed there is what it opens or saves).
QLineEdit* FileNameField(QWidget* dialog);
// Follows the window system's keys from the start on (on X; elsewhere it does nothing): which
// are down, for KeysAhead, and which presses are the keyboard's repeat.
void WatchKeys();
// Whether the window system's press of key `scanCode` at `time` repeated a held key (a release
// and a press of the same moment), also where the toolkit did not mark it so.
bool WindowSystemRepeat(quint32 scanCode, quint64 time);
class KeysToRequester;
// While one is alive, the keys typed as the requester opens go to it once it has the focus,
// wherever the window system delivered them before; a key already down when it was made (and
// its repeats) and the repeats of later keys are not its (on X; elsewhere it does nothing).
class KeysAhead {
 public:
  explicit KeysAhead(QWidget& requester);
  ~KeysAhead();
  KeysAhead(const KeysAhead&) = delete;
  KeysAhead& operator=(const KeysAhead&) = delete;

 private:
  std::unique_ptr<KeysToRequester> keys_;
  KeysToRequester* outer_ = nullptr;   // the requester open under this one
};
// The locale of the language LoadToolkitTranslations last took ("C" before).
QLocale ToolkitLocale();

// ---------------------------------------------------------------- waits
void RunWaitWork();                // the program's wait work, unless it is running already
// While one is alive a loop waits for the user (WaitWindowEvent, a requester): the wait work's
// timer runs the work then, also inside the modal loops Qt runs within it.
struct UserWait {
  UserWait();
  ~UserWait();
};
// The program waits for the user: a loop's turn that may block, a requester, a station wait's
// look at the input. Every open window is whole from then on (WindowRec::waitedFor); a turn
// that only looks (a download's step) is no such wait.
void UserMayAct();
// Runs `loop` (as a dialog's loop) until it quits or an event is queued.
void ExecUntilQueued(QEventLoop& loop);

// ---------------------------------------------------------------- console
void FreeConsole();

}  // namespace gui::detail
