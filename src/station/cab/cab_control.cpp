// Driving from the cab: every control change takes the whole cab into a command of its
// own, logs it and sends it through the connected system; what went out becomes the cab's
// record (Loco_State).

#include <cstdint>

#include "base/lang.h"
#include "base/log.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/wexabin/wexabin.h"
#include "station/wexacan/wexacan.h"
#include "station/z21/z21.h"

namespace {

constexpr int kTextStateNotKnown = 1741;  // the log's line of a press refused for a state nobody knows
constexpr int kTextUpperNotTold = 1984;   // the same where the DIDAZ never tells F13..F28

int16_t SoftCab_WheelRest = 0;

// 0 when the command did not reach the station: the CS2/3 answers each of its frames,
// and one left unanswered ends the command before the rest went out; the DIDAZ answers its
// one request. The VK40 and the Z21 send without waiting for their answers. Each brings
// what the station took into the cab's record.
int SendLoco(const LocoStateRecord& command) {
  switch (CS_Interface.system) {
    case 1: return WEXABIN_LocoControl(command, Loco_State);
    case 2: WEXACAN_LocoControl(command, Loco_State); break;
    case 3: RocoZ21_LocoControl(command, Loco_State); break;
    case 4: return MCS_LocoControl(command, Loco_State);
    default: break;
  }
  return 1;
}

// The drive part a control sets.
int DrivePart(int gadget) {
  switch (gadget) {
    case kCabSlider:
    case kCabStop: return kDriveSpeed;
    case kCabDirection: return kDriveDirection;
    case kCabMan: return kDriveMan;
    case kCabRg: return kDriveRg;
    default: return 0;
  }
}

// The parts the user set, as the controls show them, into the command; the rest of the drive is
// the cab's record (the station's or the last sent), which the command is copied from, as
// are the functions (their buttons only show the record).
void ReadCab(LocoStateRecord& command, int parts) {
  if (parts & kDriveSpeed) {
    command.speed = gui::GetGadgetState(kCabSlider);
    gui::SetGadgetText(kCabSpeedDisplay, std::to_string(command.speed / 8));
    command.stop = uint8_t(Cab_ButtonIsOn(kCabStop));
  }
  if (parts & kDriveDirection) {
    command.direction = gui::GetGadgetState(kCabDirection) == 1 ? 1 : 0;
    SoftCab_DirectionButton();
  }
  if (parts & kDriveMan) command.man = uint8_t(Cab_ButtonIsOn(kCabMan));
  if (parts & kDriveRg) command.rg = uint8_t(Cab_ButtonIsOn(kCabRg));
  command.drive_set = parts;
}

}  // namespace

// The drive controls show the cab's record: what went out, or after a command the station
// did not take, what it holds as far as known; a drive nobody knows shows "?" as speed and
// direction, as a function nobody knows does. A control already showing it is left alone.
void Cab_ShowDrive() {
  const LocoStateRecord& l = Loco_State;
  if (gui::GetGadgetState(kCabSlider) != l.speed) gui::SetGadgetState(kCabSlider, l.speed);
  gui::SetGadgetText(kCabSpeedDisplay, l.drive_known ? std::to_string(l.speed / 8) : "?");
  const struct {
    int gadget, on;
  } buttons[] = {{kCabStop, l.stop}, {kCabMan, l.man}, {kCabRg, l.rg}};
  for (const auto& b : buttons)
    if (Cab_ButtonIsOn(b.gadget) != (b.on ? 1 : 0)) Cab_ButtonSetState(b.gadget, b.on ? 1 : 0);
  const int direction = l.direction == 1 ? 1 : 0;
  if (gui::GetGadgetState(kCabDirection) != direction) gui::SetGadgetState(kCabDirection, direction);
  SoftCab_DirectionButton();
}

namespace {

// How many states nobody knows a command for a press of function `pressed` (-1 none) or of
// a control that sets the drive parts `parts` (0 none) would carry. The DIDAZ's request carries the drive and F0..F12
// with every press (and F13..F28 all together for a press on one of them). Elsewhere a
// function goes out alone, and a drive part alone where the station takes it alone (or holds
// it not at all); the others travel with the whole drive, which a stop carries as the cab
// shows it (`stops`).
int UnknownCarried(int pressed, int parts, bool stops) {
  if (CS_Interface.system == 1) return WEXABIN_UnknownCarried(Loco_State, pressed);
  if (stops) return 0;
  return !Loco_State.drive_known && (System_DrivePartsAlone() & parts) != parts ? 1 : 0;
}

// What a press would send along that the cab does not know is asked from the station first;
// a press that would still carry a state nobody knows is refused with a line, nothing goes
// out, and the controls show the record again. A stop is never refused: what the station
// still did not tell goes out as the cab shows it, a function it did not tell off (a stop
// matters more than a light).
bool StatesSentAlongKnown(int pressed, int parts, bool stops) {
  if (UnknownCarried(pressed, parts, stops) == 0) return true;
  System_AskLoco(Loco_State);
  // A DIDAZ that answers without F13..F28 never tells them: the user is told so and sees them
  // off, as a second press will send them.
  const bool untold = UnknownCarried(pressed, parts, stops) > 0 && CS_Interface.system == 1 &&
                      WEXABIN_TakeUntoldUpper(Loco_State, pressed);
  for (int f = 0; f < 32; f++) Cab_ShowFunction(f);
  if (stops || (!untold && UnknownCarried(pressed, parts, stops) == 0)) return true;
  CommLog_Line(1, 1, Lang(untold ? kTextUpperNotTold : kTextStateNotKnown));
  Cab_ShowDrive();
  return false;
}

// An input that waited while the station was held (a key or a wheel turn given while the cab
// was) does not drive late: it is refused with a line, and the controls show the record again.
bool RefusedLate() {
  if (!System_RefusedLate()) return false;
  Cab_ShowDrive();
  return true;
}

// A speed key's step counts from the speed the station gave: a drive nobody knows is asked
// first, and a step from a speed that stays unknown is refused with a line (it would send a
// speed nobody chose). The slider shows the step.
bool StepFromTheStationsSpeed(int by) {
  if (!Loco_State.drive_known) {
    System_AskLoco(Loco_State);
    if (!Loco_State.drive_known) {
      CommLog_Line(1, 1, Lang(kTextStateNotKnown));
      Cab_ShowDrive();
      return false;
    }
    Cab_ShowDrive();
  }
  const int s = SoftCab_NextSpeedStep(gui::GetGadgetState(kCabSlider) / 8, by > 0, by > 0 ? by : -by);
  gui::SetGadgetState(kCabSlider, s * 8);
  return true;
}

// One command: a press of the function key `gadget` (kind 0), or of the drive control `gadget`
// (kind 1) that sets the drive parts `parts`; a speed key steps the speed by `step` (0: none).
void Command(int kind, int gadget, int parts, int step = 0) {
  if (CS_Interface.online == 0 || !SoftCab_IsOpen) return;
  if (RefusedLate()) return;
  const SystemCabCommand waiting;
  int changed = -1;
  if (kind == 1) {
    if (parts == 0) return;
    if (step != 0 && !StepFromTheStationsSpeed(step)) return;
    // The control shows what the user set; a press refused below shows the record again.
    // STOP sets what the station's last report calls for, whatever it looked like: it stops
    // the loco unless the station holds it stopped. A speed given other than by STOP releases
    // the stop.
    if (gadget == kCabMan || gadget == kCabRg) Cab_ButtonToggle(gadget);
    if (gadget == kCabStop) Cab_ButtonSetState(kCabStop, Loco_StopPressStops(Loco_State) ? 1 : 0);
    const bool stops = gadget == kCabStop && Cab_ButtonIsOn(kCabStop);
    if (stops) gui::SetGadgetState(kCabSlider, 0);
    if ((parts & kDriveSpeed) && gadget != kCabStop) Cab_ButtonSetState(kCabStop, 0);
    if (!StatesSentAlongKnown(-1, parts, stops)) return;
  } else {
    changed = gadget - kCabF0;
    if (changed < 0 || changed > 31) return;
    if (!StatesSentAlongKnown(changed, 0, false)) return;
    Loco_State.fn[changed] = Loco_State.fn[changed] ? 0 : 1;
    Cab_ShowFunction(changed);
  }
  // The command is taken here, once: whatever the station reports while the system waits
  // before sending (leaving the programming track, restoring the power) changes the cab's
  // record, not what the user gave. Of the drive it carries what the station told and the part
  // the user set; a drive nobody knows goes out only in the part the user set.
  LocoStateRecord command = Loco_State;
  command.pressed = changed;
  ReadCab(command, parts);
  std::string line = "Loco Adr=" + std::to_string(command.address);
  if (Loco_DriveGoesOut(command, kDriveSpeed)) line += " s=" + std::to_string(command.speed / 8);
  if (Loco_DriveGoesOut(command, kDriveDirection)) line += command.direction == 0 ? " ->" : " <-";
  if (Loco_DriveGoesOut(command, kDriveSpeed)) line += command.stop == 1 ? " stop" : " go";
  if (command.drive_set & kDriveMan) line += " MAN=" + std::to_string(command.man);
  if (command.drive_set & kDriveRg) line += " RG=" + std::to_string(command.rg);
  if (changed >= 0) line += " F" + std::to_string(changed) + "=" + std::to_string(command.fn[changed]);
  CommLog_Line(1, 2, line);
  CommLog_Led(1, 1);
  const int sent = SendLoco(command);
  if (!sent) {
    // Not done: the line says so, and the cab shows what the station holds.
    CommLog_Append(1, 2, " failed !");
    CommLog_Led(1, 0);
    if (changed >= 0) Loco_ShowHeldFunction(Loco_State, changed);
  }
  Cab_ShowDrive();
  if (changed >= 0) Cab_ShowFunction(changed);
}

}  // namespace

void SoftCab_Control(int kind, int gadget) { Command(kind, gadget, kind == 1 ? DrivePart(gadget) : 0); }

void SoftCab_Update_ManRg(int gadget) {
  Log_Line("SoftCab_Update_ManRg gad=" + std::to_string(gadget) + " man=" + std::to_string(Loco_State.man) +
           " rg=" + std::to_string(Loco_State.rg));
  if (CS_Interface.online == 0 || !SoftCab_IsOpen || RefusedLate()) return;
  const SystemCabCommand waiting;
  SoftCab_Control(1, gadget);
  if (CS_Interface.online == 1 && CS_Interface.system == 2) WEXACAN_ManRg(Loco_State, gadget == kCabMan ? 1 : 0);
}

int SoftCab_NextSpeedStep(int s, int up, int step) {
  if (up) {
    s += step;
  } else if (s == 126 && step > 0) {
    s = 126 % step == 0 ? 126 - step : 126 - 126 % step;
  } else {
    s -= step;
  }
  return s < 0 ? 0 : s > 126 ? 126 : s;
}

void SoftCab_SpeedStep(int faster, int step) {
  if (CS_Interface.online == 0 || !SoftCab_IsOpen) return;
  Command(1, kCabSlider, kDriveSpeed, faster ? step : -step);
}

int SoftCab_WheelSteps(int wheelDelta) {
  SoftCab_WheelRest = int16_t(SoftCab_WheelRest + wheelDelta);
  const int notches = SoftCab_WheelRest / 120;
  SoftCab_WheelRest = int16_t(SoftCab_WheelRest - 120 * notches);
  return -notches;
}

// The direction is the cab's control: the drive takes it from there.
// A direction given by key drives on: a stop is released, the loco goes at the speed shown.
void SoftCab_SetDirection(int direction) {
  if (gui::IsGadget(kCabDirection)) gui::SetGadgetState(kCabDirection, direction);
  Command(1, kCabDirection, kDriveDirection | (Cab_ButtonIsOn(kCabStop) ? kDriveSpeed : 0));
}

// From the direction the cab shows.
void SoftCab_ToggleDirection() {
  const int shown = gui::IsGadget(kCabDirection) ? gui::GetGadgetState(kCabDirection) : Loco_State.direction;
  SoftCab_SetDirection(shown == 1 ? 0 : 1);
}

void SoftCab_Stop() { SoftCab_Control(1, kCabStop); }

void SoftCab_ShowEmergencyStop() {
  if (!SoftCab_IsOpen) return;
  gui::SetGadgetState(kCabSlider, 0);
  gui::SetGadgetText(kCabSpeedDisplay, "0");
}

void SoftCab_ToggleF0() { SoftCab_Control(0, kCabF0); }

void SoftCab_FunctionKey(int item) {
  if (!SoftCab_IsOpen) return;
  for (int n = 1; n <= CS_Interface.functions && n < 32; n++)
    if (item == 11113 + n) SoftCab_Control(0, kCabF0 + n);
}
