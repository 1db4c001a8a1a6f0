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

// The controls, as the user set them, into the command. Functions live in the cab's
// record (their buttons only show it), which the command is copied from.
void ReadCab(LocoStateRecord& command) {
  command.speed = gui::GetGadgetState(kCabSlider);
  gui::SetGadgetText(kCabSpeedDisplay, std::to_string(command.speed / 8));
  command.stop = uint8_t(Cab_ButtonIsOn(kCabStop));
  command.man = uint8_t(Cab_ButtonIsOn(kCabMan));
  command.rg = uint8_t(Cab_ButtonIsOn(kCabRg));
  command.direction = gui::GetGadgetState(kCabDirection) == 1 ? 1 : 0;
  SoftCab_DirectionButton();
}

// The drive controls show the cab's record: what went out, or after a command the station
// did not take, what it holds as far as known. A control already showing it is left alone.
void ShowDrive() {
  const LocoStateRecord& l = Loco_State;
  if (gui::GetGadgetState(kCabSlider) != l.speed) gui::SetGadgetState(kCabSlider, l.speed);
  gui::SetGadgetText(kCabSpeedDisplay, std::to_string(l.speed / 8));
  const struct {
    int gadget, on;
  } buttons[] = {{kCabStop, l.stop}, {kCabMan, l.man}, {kCabRg, l.rg}};
  for (const auto& b : buttons)
    if (Cab_ButtonIsOn(b.gadget) != (b.on ? 1 : 0)) Cab_ButtonSetState(b.gadget, b.on ? 1 : 0);
  const int direction = l.direction == 1 ? 1 : 0;
  if (gui::GetGadgetState(kCabDirection) != direction) gui::SetGadgetState(kCabDirection, direction);
  SoftCab_DirectionButton();
}

// The DIDAZ's drive request carries the drive and F0..F12 with every press (and F13..F28
// all together for a press on one of them), so a press sends states the user did not touch.
// Those the cab does not know are asked from the device first; a press whose request would
// still carry a state nobody knows is refused with a line, and nothing goes out.
bool StatesSentAlongKnown(int pressed, bool driveSet) {
  if (CS_Interface.system != 1 || WEXABIN_UnknownCarried(Loco_State, pressed, driveSet) == 0) return true;
  const int left = WEXABIN_AskLoco(Loco_State, pressed, driveSet);
  for (int f = 0; f < 32; f++) Cab_ShowFunction(f);
  if (!driveSet) ShowDrive();
  if (left == 0) return true;
  CommLog_Line(1, 1, Lang(kTextStateNotKnown));
  ShowDrive();
  return false;
}

// An input that waited while the station was held (a key or a wheel turn given while the cab
// was) does not drive late: it is refused with a line, and the controls show the record again.
bool RefusedLate() {
  if (!System_RefusedLate()) return false;
  ShowDrive();
  return true;
}

}  // namespace

void SoftCab_Control(int kind, int gadget) {
  if (CS_Interface.online == 0 || !SoftCab_IsOpen) return;
  if (RefusedLate()) return;
  const SystemCabCommand waiting;
  int changed = -1;
  if (kind == 1) {
    if (!StatesSentAlongKnown(-1, true)) return;
    if (gadget == kCabMan || gadget == kCabRg || gadget == kCabStop) Cab_ButtonToggle(gadget);
  } else {
    changed = gadget - kCabF0;
    if (changed < 0 || changed > 31) return;
    if (!StatesSentAlongKnown(changed, false)) return;
    Loco_State.fn[changed] = Loco_State.fn[changed] ? 0 : 1;
    Cab_ShowFunction(changed);
  }
  if (gadget == kCabStop && Cab_ButtonIsOn(kCabStop)) gui::SetGadgetState(kCabSlider, 0);
  if (gadget == kCabSlider) Cab_ButtonSetState(kCabStop, 0);
  // The command is taken here, once: whatever the station reports while the system waits
  // before sending (leaving the programming track, restoring the power) changes the cab's
  // record, not what the user gave.
  LocoStateRecord command = Loco_State;
  command.pressed = changed;
  // A drive control sets the drive; a function press leaves it as known, and a drive nobody
  // knows (a read the station did not answer) does not go out with it.
  if (kind == 1) command.drive_known = 1;
  if (command.drive_known) ReadCab(command);
  std::string line = "Loco Adr=" + std::to_string(command.address);
  if (command.drive_known)
    line += " s=" + std::to_string(command.speed / 8) + (command.direction == 0 ? " ->" : " <-") +
            (command.stop == 1 ? " stop" : " go");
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
  ShowDrive();
  if (changed >= 0) Cab_ShowFunction(changed);
}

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
  const int s = SoftCab_NextSpeedStep(gui::GetGadgetState(kCabSlider) / 8, faster, step);
  gui::SetGadgetState(kCabSlider, s * 8);
  gui::SetGadgetText(kCabSpeedDisplay, std::to_string(s));
  SoftCab_Control(1, kCabSlider);
}

int SoftCab_WheelSteps(int wheelDelta) {
  SoftCab_WheelRest = int16_t(SoftCab_WheelRest + wheelDelta);
  const int notches = SoftCab_WheelRest / 120;
  SoftCab_WheelRest = int16_t(SoftCab_WheelRest - 120 * notches);
  return -notches;
}

// The direction is the cab's control: the drive takes it from there.
void SoftCab_SetDirection(int direction) {
  if (gui::IsGadget(kCabDirection)) gui::SetGadgetState(kCabDirection, direction);
  SoftCab_Control(1, kCabSlider);
}

// From the direction the cab shows.
void SoftCab_ToggleDirection() {
  const int shown = gui::IsGadget(kCabDirection) ? gui::GetGadgetState(kCabDirection) : Loco_State.direction;
  SoftCab_SetDirection(shown == 1 ? 0 : 1);
}

void SoftCab_Stop() { SoftCab_Control(1, kCabStop); }

void SoftCab_ToggleF0() { SoftCab_Control(0, kCabF0); }

void SoftCab_FunctionKey(int item) {
  if (!SoftCab_IsOpen) return;
  for (int n = 1; n <= CS_Interface.functions && n < 32; n++)
    if (item == 11113 + n) SoftCab_Control(0, kCabF0 + n);
}
