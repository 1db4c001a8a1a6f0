#pragma once
// What the rest of the program uses of the command-station layer: the one
// active connection and the operations that dispatch on it.

#include <cstdint>
#include <string>

namespace gui {
struct Event;
}
struct LocoStateRecord;

struct CSInterfaceRecord {
  int system = 0;          // 0 none, 1 WEXABIN (DIDAZ), 2 WEXACAN (VK40), 3 Roco Z21, 4 Maerklin CS2/3
  std::string name;
  int online = 0;
  int functions = 12;      // function keys beyond F0 the cab offers: 12, 28 or 31
  int link_open = 0;       // transport open; senders do nothing while 0
  uint64_t hw_id = 0;
  uint64_t firmware = 0;
  int can_read_on_main = 1;  // CVs can be read on the main (0 after the CS2/3 detection)
  // Per track (0 main, 1 programming): output state (0 off, 1 on, 2 short on the Z21),
  // the station's status word, volts, amps, emergency stop.
  int output_on[2] = {0, 0};
  int status[2] = {0, 0};
  double volts[2] = {0, 0};
  double amps[2] = {0, 0};
  int estop[2] = {0, 0};
  int status_dirty = 0;    // the cab's status line must be redrawn
  int outputs = 0;         // 1 main only, 2 main and programming output
  int cv_wait = 0;         // a CV request waits for the station's answer
  int cv_error = 0;        // the station reported an error for the waiting CV access
  int prog_track_active = 0;  // the program put the device into programming-track mode
  int prog_state = 0;      // the station reports that programming is in progress
  int link_kind = 1;       // link to the VK40: 1 = LAN
  int64_t start_tick = 0;  // clock at the last reset of the record
  int64_t status_tick = 0; // last status refresh, loco read or RailCom report of the cab's loco
  // Liveness of the link (link_rules.h): keep-alive period (0 = not watched), the
  // last message heard from the station, the first keep-alive sent since then (0 none),
  // the last keep-alive sent.
  int keepalive_ms = 0;
  int64_t heard_tick = 0;
  int64_t keepalive_unanswered_tick = 0;
  int64_t keepalive_sent_tick = 0;
  // The station started again while connected; taken by the next poll step outside a
  // transfer or cab command (System_TakeStationRestart).
  int restarted = 0;
};

extern CSInterfaceRecord CS_Interface;
extern int CS_PoM;          // 0 programming track, 1 programming on the main
extern int CS_PumpEvents;   // waits take an abort (Cancel/Esc) from the window events while 1
extern int& System_AbortEnabled;  // the same flag under the name the pages use
extern int System_UserAbort;      // the user aborted the running transfer
// The last CV access failed for want of the station's answer (a time-out), not because the
// station or the decoder refused it; set by the stations that tell the two apart.
extern int System_CvTimedOut;
extern int CommLog_On;
extern int CommLog_Level;
// The connected device's description (shown before "  ONLINE" in the title).
extern std::string System_DeviceText;

// Gadgets of the interface buttons, by system type 1..4.
inline constexpr int kInterfaceButton[5] = {0, 11761, 11762, 11763, 11764};
inline constexpr int kGadgetCancel = 11719;       // Cancel of the transfer windows
inline constexpr int kShortcutEscMain = 11101;    // Esc of the main window
inline constexpr int kShortcutEscRange = 11102;   // Esc of the CV range dialog
inline constexpr int kTextNotCarriedOut = 1536;   // the log's line of a command refused during a transfer
inline constexpr int kTextNotCarriedOutHeld = 1758;   // the same while a cab command waits on the station

struct InterfaceButtonInfo {
  int system = 0;
  int gadget = 0;
  std::string caption;
  std::string tooltip;
};

void System_ResetRecord(CSInterfaceRecord& rec);
void System_SetTitle(int window, const std::string& p1, const std::string& p2,
                     const std::string& p3, const std::string& p4);
// The main window's title from App_State's parts (program, connection, documents).
void System_RenewMainTitle();
// One poll step of the active system (with wait 1, the pause after a transfer). 0 when
// the connection is offline or went offline during the step, or the user aborted.
int System_Poll(int wait, int allowAbort);
// The protocol saw that the station started again while connected (its clock went back).
// The next poll step outside a transfer or cab command forgets what the station was told
// (programming mode, turnout positions, the locos' drives and functions), says so in the
// communication log and reads the cab's loco again (System_TakeStationRestart).
void System_StationRestarted();
void System_TakeStationRestart();
// The station's link served for one step of work of the program's own that is no wait on the
// station (a download, the wait work of the window system): the keep-alive, the station's
// reports and the link watch go on as under every wait (System_Poll(0, 0)).
void System_ServeLink();
int System_CheckAbort();
// A CV transfer holds the station now (the user's commands given meanwhile are dropped).
bool System_TransferHolds();
// While a transfer holds the station and its waits look at the window events: drops the
// user's commands given since the command whose work waits, each shown one with a line in
// the log (see gui::DropCommandsGiven). Every wait step calls it (System_CheckAbort), and
// every wait once more as it ends (System_SendAndWait), also one answered in its first step.
void System_DropCommandsGiven();
// One command the user gave that cannot run now (a transfer holds the station): its line in
// the log, naming its button, menu item or key, and what it would have acted on shows again what the
// program holds (Station_Hooks.command_dropped).
void System_RefuseCommand(const gui::Event& e);
// The input a wait on the station acts on (gui::SetStopInput): Cancel, Esc and the close box
// of a transfer window abort it; the main window's close box, File > Exit, the interface
// buttons, the close box of the window whose input began it (System_TransferWindowClose) and a
// stop of the locos (System_IsLocoStop) stop it as well and then do what they say, once it has
// ended.
bool System_IsStopInput(const gui::Event& e);
// A stop of the locos: the cab's STOP (its button or Space) unless the station is known to hold
// the cab's loco stopped (Loco_StopPressStops), an emergency stop button while the station does
// not report that track stopped, a power button while it reports that track on. It is never
// refused: given while the station is held (a transfer, a wait on the
// station), it stops that work as Cancel does and then goes out at once.
bool System_IsLocoStop(const gui::Event& e);
// The user's commands cannot run now: a transfer holds the station, or the program's own
// wait work runs (a loop inside it must not begin an exchange of its own).
bool System_InputHeld();
int open_com(int systemType);
void System_Close();
void System_SelectInterface(int button);
void System_UpdateButtons();
void System_EnableButtons(int systemType, int online);
void System_DisableForViewer();
int System_InterfaceButton(int systemType, InterfaceButtonInfo& out);
// Button image of width x height; returns the image number.
int System_OnlineImage(int width, int height, int systemType, int online);
void System_GetLoco();
// Asks the station for the cab's loco and takes what the cab does not know of it: the drive,
// and each function the answer tells. What the cab knows stays.
void System_AskLoco(LocoStateRecord& cab);
// The drive parts the connected station sends alone (SystemProtocolOps::drive_parts_alone).
int System_DrivePartsAlone();
void System_SetLoco();
void System_EStop(int track);
void System_TrackPwr(int track);
void System_ProgTrackOff();
int System_HasProgOutput();
// The buttons of an output show what the station holds: its power button the output's state,
// its emergency-stop button the emergency stop.
void System_PowerButtons(int track);
std::string System_StatusText(int word);

// CV transfers. address: the cab's loco address (used on the main).
// bank: 0 first bank, 1 second bank (CV257..512 through CV31/CV32).
int System_ReadCV(int& address, int cv, int& value);
int System_WriteCV(int& address, int cv, int value);
int System_ReadCVPaged(int& address, int cv, int& value, int bank, int store);
// A CV of the first bank read for the decoder's identity, not stored: whatever family the
// open document has, the decoder's family is not known yet, so CV1..256 go out without
// a page selection and a decoder of any maker answers them.
int System_ReadIdentityCV(int& address, int cv, int& value);
int System_WriteCVPaged(int& address, int cv, int value, int bank);
int System_CVAccessBlocked();
// The decoder did not take the CV31/CV32 write an access needed: a line in the log, and
// during a transfer the user started a message once it has ended, one for the whole
// transfer.
void System_PageNotTaken();
// The decoder addressed may have changed: a write of CV8 (a reset), an identification,
// the other track, another loco of the cab on the main, a software update or sound
// loading, a connection. What the program remembers of the decoder is forgotten: every
// CV's next live write goes out, and the page is unknown: the next access that depends on
// it selects its bank (CV31/CV32).
void System_DecoderMayHaveChanged();
// After a document load or a family switch: the decoder is unchanged, so nothing becomes
// known; for the VS family the next paged access selects its bank whatever was known.
void WPR_AfterLoad();
// The value is a number of any size: it reaches the decoder as 0..255.
void CV_LiveWrite(int force, int cv, long value, int bank);
int System_WriteAddressCVs();
void CVList_ReadFocusedCV();
void CVList_FocusedCVNumber();  // CV-list page (config/pages)

// A CV transfer the user started, from its command's start to its end: an identification,
// a range or page run, the CV list's read or write, the address write, a live write; and
// every other wait on the station that a user's command began: Connect, the loco lists, the
// loco editor's and the loco name dialog's Read and Write, the object viewer, the parameter
// window's reads and Write, the device list. (The program's own work that waits on the
// station, a poll or a follow-up of a transfer, is none: the user's input keeps its turn.) While
// one runs, and for every command the user gave while one ran, a command that starts a
// transfer is refused (made with refusable true it does nothing then: Refused()). The live
// write of an edit is made with refusable false: the edit is the user's and is sent, it only
// counts as a running transfer.
int System_TransferRuns();
// 1 while a transfer or a command of the cab's own runs (it waits for the station, or will).
int System_CommandRuns();
// A command that waited in the queue while the station was held (System_TransferRuns) is
// refused: its line in the log, true. The cab's stop of the loco never is.
bool System_RefusedLate();
// The log's words for a command refused now: a transfer runs, or a cab command waits on the
// station (none runs then).
std::string System_RefusalText();
// The CV a transfer is at: the one its last paged read or write was for (0: none yet). A
// paged access notes it; a stop in the pause between two CVs names it in its log line.
void System_NoteTransferCv(int cv);
int System_TransferCv();
// A message of how a transfer ended: shown once the station is released, so that the held cab
// can stop a loco while it waits for OK; at once when nothing holds the station.
void System_TellAfterTransfer(const std::string& title, const std::string& text);
// The cab and the panel show held once what runs is due to hold: a transfer at once, a cab
// command once a wait for the station's answer lasts longer than its moment (every wait step
// asks, through System_DropCommandsGiven).
void System_HoldWhenDue();
// The wait for an answer that runs now began at `since` (-1: none runs); returns the value
// before, for the wait to give back when it ends (System_SendAndWait).
int64_t System_StationWaitSince(int64_t since);
class SystemTransfer {
 public:
  explicit SystemTransfer(const char* command, bool refusable = true);
  ~SystemTransfer();
  SystemTransfer(const SystemTransfer&) = delete;
  SystemTransfer& operator=(const SystemTransfer&) = delete;
  bool Refused() const { return refused_; }

 private:
  bool refused_ = false;
};
// The close box of the window whose input began the running transfer (a dialog's Read), or
// the button it clicks (gui::CancelGadget): it stops the transfer as Cancel does and stays
// queued, so the window then closes as it says.
bool System_TransferWindowClose(const gui::Event& e);

// A command of the cab's own that waits for the station: a drive, a function, the loco's
// choice, its speed steps, the track power, an emergency stop, a turnout. While the station
// answers each request in its time the user's next presses keep their turn and go out after it
// in order (fast F-keys, a held Up); once one request has waited longer than
// kCabCommandPatienceMs the cab and the panel show held as during a transfer until the command
// ends, and what the user gave since it began is refused with its line (a stop of the loco
// excepted): nothing goes out late.
inline constexpr int kCabCommandPatienceMs = 300;
class SystemCabCommand {
 public:
  SystemCabCommand();
  ~SystemCabCommand();
  SystemCabCommand(const SystemCabCommand&) = delete;
  SystemCabCommand& operator=(const SystemCabCommand&) = delete;

 private:
  bool outerStop_;
};
// The cab command running now is a stop of the locos (System_IsLocoStop of the input it runs
// for, or of the command it runs inside). A stop waits for no answer before it goes out: what
// a station asks to be waited for first (the VK40's leaving the programming track) goes out
// unwaited, and the stop right after it.
bool System_LocoStopRuns();

// What the program knows of the decoder it transfers to beyond its CVs' values
// (CV_LastWritten, CV_Bank2_LastWritten). A connection starts it afresh.
struct DecoderMemory {
  // CV31 and CV32 as the decoder acknowledged their last write (-1: not known). Only
  // such a write makes the page known; System_DecoderMayHaveChanged forgets it.
  int page31 = -1;
  int page32 = -1;
  // The cab's loco as the last loco poll found it (address, protocol, list uid; -1 before
  // the first of a connection): another loco on the main is another decoder.
  int32_t loco_address = -1;
  int32_t loco_protocol = -1;
  int32_t loco_uid = -1;
};
extern DecoderMemory System_Decoder;
// The bank the decoder's page registers are known to select (0 first, 1 second), -1 when
// it is not known. A paged access whose CV depends on the page selects its bank unless
// the decoder is known to stand on it.
int System_DecoderBank();
