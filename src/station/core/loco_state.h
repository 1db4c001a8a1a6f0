#pragma once
// The loco driven by the software cab.

#include <cstdint>
#include <string>

// A function state the cab does not know (fn_sent).
inline constexpr uint8_t kLocoFnUnknown = 9;
// The parts of the drive, each set by one of the cab's controls: the speed with the stop (the
// slider, the STOP button), the direction, MAN, RG.
inline constexpr int kDriveSpeed = 1, kDriveDirection = 2, kDriveMan = 4, kDriveRg = 8;

struct LocoStateRecord {
  int32_t address = 3;        // 1..16383
  int32_t protocol = 1;       // 1 DCC, 2 mfx (CS2/3)
  int32_t direction = 0;      // 0 forward, 1 backward
  int32_t speed = 0;          // 0..1008 (speed step x 8)
  uint8_t stop = 0;
  uint8_t rg = 0;
  uint8_t man = 0;
  // The drive (speed, direction, stop, MAN, RG) is what the station gave or the user set;
  // 0 after a read the station did not answer: then no drive request goes out. A record made
  // as a command knows its drive (as its functions), Loco_InitState knows nothing.
  uint8_t drive_known = 1;
  // In a command: the function the user pressed (-1 none); it goes out even where nobody
  // knew its state before.
  int32_t pressed = -1;
  // In a command: the drive part the user set (kDrive*, 0 none); it goes out even where
  // nobody knew the drive before, alone where the station takes it alone.
  int32_t drive_set = 0;
  uint8_t fn_sent[32] = {};   // the state the station has as far as known; 9 = unknown
  uint8_t fn[32] = {};
  // Per function the states the cab sent that the station has not reported back yet,
  // oldest in bit 0, and when the last of them went out.
  uint32_t fn_echo_bits[32] = {};
  uint8_t fn_echo_count[32] = {};
  int64_t fn_echo_ms[32] = {};
  // The same for the drive (speed, direction and stop as one state), oldest first.
  int32_t drive_echo[8] = {};
  uint8_t drive_echo_count = 0;
  int64_t drive_echo_ms = 0;
  std::string name;
  int32_t steps_code = 3;     // 0 = 14, 1 = 27, 2 = 28, 3 = 128 steps
  int32_t railcom_shown = 0;
  int32_t display_dirty = 0;
  int32_t picture = 0;
  int32_t fn_symbol[64] = {};
  float railcom_voltage = 0;
  int32_t railcom_quality = 0;
  int32_t cs_uid = 0;
  // The DCC address the cab chose last: a station's list loco is driven in its place
  // and the cab returns to it when the list loco ends.
  int32_t dcc_address = 3;
};

extern LocoStateRecord Loco_State;

// The record's starting values, also before every loco read: what the station does not
// answer of the new loco is not known, its name, drive, MAN and RG included (no loco keeps
// another's).
void Loco_InitState(LocoStateRecord& rec);
// A loco of a station's list (not a DCC address): the cab drives it by the station's id, it
// ends with the connection, and it is not the decoder at the address it shows.
bool Loco_IsListLoco(const LocoStateRecord& rec);
// The cab drives the DCC decoder at this address: a loco chosen from a
// station's list before is left, so that reads, drives and CV transfers reach
// the decoder and not the list loco. The record's part of the cab's selection;
// everything else reaches the cab through Loco_FollowDecoder or the selection.
void Loco_TakeAddress(LocoStateRecord& rec, int32_t address);
// A list loco of another protocol becomes the record's loco; the DCC address the cab drove
// before stays, for the cab returns to it when the list loco ends.
void Loco_TakeListLoco(LocoStateRecord& rec, int32_t address, int32_t protocol, int32_t uid);
// The one way the decoder's address reaches the cab (after a read, a document opened,
// a family switch, a reset, an address written, connecting): a new address is selected
// as the cab selects one (SoftCab_SelectLoco: the station is asked for the loco); the
// same address, a station's list loco and no address (outside 1..16383) leave the cab
// as it is.
void Loco_FollowDecoder(long address);
// An address names a loco: 1..16383 (0 would reach every decoder on the track).
bool Loco_IsAddress(long address);
// The cab drives the DCC decoder at this address (not a station's list loco).
bool Loco_DrivesAddress(long address);
// The user chose the decoder's address for the cab (a question answered Yes): it is
// selected even in place of a station's list loco; no address leaves the cab as it is.
void Loco_ChooseDecoder(long address);
// The user chose a loco of a station's list for the cab: it is selected as the cab selects
// one; a DCC loco of the list is its address, as if typed in the cab.
void Loco_ChooseListLoco(int32_t address, int32_t protocol, int32_t uid);
// One user action of several steps that each may move the set's address: between hold
// and release the cab does not follow; at the release it follows once, to the address
// the last step named. Holds nest.
void Loco_HoldFollow();
void Loco_ReleaseFollow();
// A station's list loco ends (its connection closes): the cab drives its own DCC
// address again. Nothing else of the record changes.
void Loco_EndListLoco(LocoStateRecord& rec);

// Function states. `fn` is what the cab shows and the user toggles, `fn_sent` what the
// station holds as far as the cab knows (9 unknown); a drive sends what differs.
// The cab's commands: a drive is taken from the cab once, into a record of its own (a copy
// of the cab's record with the controls read into it), before any wait; the station is sent
// that record as taken, and what went out is brought into the cab's record as it goes out.
// A report that arrives meanwhile changes the cab's record, never the command.
// The whole drive (speed, direction, stop, MAN, RG) of `from` is what the station holds: the
// cab takes it and knows its drive.
void Loco_TakeDrive(LocoStateRecord& cab, const LocoStateRecord& from);
// The drive state (speed, direction, stop, MAN, RG) of `command` went out; the station's
// report of it will be its echo.
void Loco_DriveSent(LocoStateRecord& cab, const LocoStateRecord& command);
// A drive request the station did not acknowledge may still be carried out (late, by a device
// that resumes): the drive, and each function it carried (0..lastFunction) that differs from the
// cab's record, are no longer known, so the next press asks the station first.
void Loco_DriveUnanswered(LocoStateRecord& cab, const LocoStateRecord& command, int lastFunction);
// Drive part `part` goes out with `command`: the drive is known (the station told it, or it
// went out whole), or the user set that part now. A part nobody knows and nobody chose never
// goes out.
bool Loco_DriveGoesOut(const LocoStateRecord& command, int part);
// The command stops the loco: the user's STOP set it. A stop always goes out, also where
// nobody knows the rest of the drive.
bool Loco_IsStop(const LocoStateRecord& command);
// Where the station's request carries the whole drive (speed, direction, stop, MAN, RG) in one:
// it goes out with `command`. It does where the drive is known, and for a stop, which carries the
// parts nobody knows as the cab shows them (no direction harms a loco brought to a standstill).
bool Loco_DriveGoesWhole(const LocoStateRecord& command);
// What a press on the cab's STOP does, decided from what the station last reported or took,
// never from how the button looks: it stops the loco, unless the station is known to hold it
// stopped, where it releases the stop.
bool Loco_StopPressStops(const LocoStateRecord& rec);
// The station reported the loco's speed where its report carries no stop of the cab's kind
// (the cab's stop drives at speed 0 there): a loco reported moving is not stopped, one the
// station reports halted (its emergency stop of the loco) is, and one reported standing keeps
// the stop as the cab holds it.
void Loco_SpeedReported(LocoStateRecord& rec, int speed, bool halted);
// Of a drive nobody knows, the parts in `parts` that go out with `command` went out alone (or
// are the cab's own, held by no station): the cab shows them, and the drive stays unknown.
void Loco_DrivePartsSent(LocoStateRecord& cab, const LocoStateRecord& command, int parts);
// The station reported the drive state of the cab's loco. The echo of a drive the cab sent
// changes nothing (a key pressed since has gone out with its own state); any other report is
// the loco's state. True when the record changed.
bool Loco_DriveReported(LocoStateRecord& rec, int speed, int direction, int stop);
// Function f went out as `on`: the cab shows it and sends against it; the station's
// report of it will be its echo.
void Loco_FunctionSent(LocoStateRecord& cab, int f, int on);
// The cab shows function f as the station holds it as far as known: a state nobody
// knows is not on.
void Loco_ShowHeldFunction(LocoStateRecord& cab, int f);
// Nobody knows function f's state (the station never told it, and the cab never sent it).
bool Loco_FunctionUnknown(const LocoStateRecord& rec, int f);
// Function f goes out with `command`: the user pressed it, or the station's known state
// differs from the cab's. A state nobody knows and nobody chose is never sent.
bool Loco_FunctionGoesOut(const LocoStateRecord& command, int f);
// The station reported function f of the cab's loco. The echo of a send of the cab changes
// nothing (a press made since has its own state); any other report is the loco's state:
// shown, and what the next drive is sent against.
void Loco_FunctionReported(LocoStateRecord& rec, int f, int on);
// The station told function f's state where it echoes no send (a read of the loco, the
// report of a station that answers each send at once), or the cab chose it where nobody
// knew it, to go out with the next drive that carries f: shown and sent against.
void Loco_FunctionKnown(LocoStateRecord& rec, int f, int on);
// What the cab last knew of each loco's functions: kept (for the loco recalled last, whose
// functions the record holds) before the cab reads a loco, given back after a read the
// station answered to the functions it did not report; after a read it did not answer the
// record's loco is held, and nothing remembered shows as known.
void Loco_KeepFunctions(const LocoStateRecord& rec);
void Loco_RecallFunctions(LocoStateRecord& rec, bool answered);
// Another station: nothing known of any loco's functions.
void Loco_ForgetFunctions();
