// Driving from the cab: every control change reads the whole cab into
// Loco_State, logs it and sends it through the connected system.

#include <cstdint>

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

int16_t SoftCab_WheelRest = 0;

// 0 when the command did not reach the station: the CS2/3 answers each of its frames,
// and one left unanswered ends the command before the rest went out. The other systems
// send without waiting for their answers.
int SendLoco() {
  switch (CS_Interface.system) {
    case 1: WEXABIN_LocoControl(Loco_State); break;
    case 2: WEXACAN_LocoControl(Loco_State); break;
    case 3: RocoZ21_LocoControl(Loco_State); break;
    case 4: return MCS_LocoControl(Loco_State);
    default: break;
  }
  return 1;
}

// The controls into the record. Functions live in the record itself (their
// buttons only show it); those beyond what the station offers are left alone.
void ReadCab() {
  Loco_State.speed = gui::GetGadgetState(kCabSlider);
  gui::SetGadgetText(kCabSpeedDisplay, std::to_string(Loco_State.speed / 8));
  Loco_State.stop = uint8_t(Cab_ButtonIsOn(kCabStop));
  Loco_State.man = uint8_t(Cab_ButtonIsOn(kCabMan));
  Loco_State.rg = uint8_t(Cab_ButtonIsOn(kCabRg));
  Loco_State.direction = gui::GetGadgetState(kCabDirection) == 1 ? 1 : 0;
  SoftCab_DirectionButton();
}

}  // namespace

void SoftCab_Control(int kind, int gadget) {
  if (CS_Interface.online == 0 || !SoftCab_IsOpen) return;
  int changed = -1;
  if (kind == 1) {
    if (gadget == kCabMan || gadget == kCabRg || gadget == kCabStop) Cab_ButtonToggle(gadget);
  } else {
    changed = gadget - kCabF0;
    if (changed < 0 || changed > 31) return;
    Loco_State.fn[changed] = Loco_State.fn[changed] ? 0 : 1;
    Cab_ShowFunction(changed);
  }
  if (gadget == kCabStop && Cab_ButtonIsOn(kCabStop)) gui::SetGadgetState(kCabSlider, 0);
  if (gadget == kCabSlider) Cab_ButtonSetState(kCabStop, 0);
  ReadCab();
  std::string line = "Loco Adr=" + std::to_string(Loco_State.address) + " s=" + std::to_string(Loco_State.speed / 8) +
                     (Loco_State.direction == 0 ? " ->" : " <-") + (Loco_State.stop == 1 ? " stop" : " go");
  if (changed >= 0) line += " F" + std::to_string(changed) + "=" + std::to_string(Loco_State.fn[changed]);
  CommLog_Line(1, 2, line);
  CommLog_Led(1, 1);
  if (SendLoco()) return;
  // Not done: the line says so, and the function's button shows what the station holds.
  CommLog_Append(1, 2, " failed !");
  CommLog_Led(1, 0);
  if (changed >= 0) {
    Loco_State.fn[changed] = Loco_State.fn_sent[changed];
    Cab_ShowFunction(changed);
  }
}

void SoftCab_Update_ManRg(int gadget) {
  Log_Line("SoftCab_Update_ManRg gad=" + std::to_string(gadget) + " man=" + std::to_string(Loco_State.man) +
           " rg=" + std::to_string(Loco_State.rg));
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

void SoftCab_SetDirection(int direction) {
  Loco_State.direction = direction;
  if (gui::IsGadget(kCabDirection)) gui::SetGadgetState(kCabDirection, direction);
  SoftCab_Control(1, kCabSlider);
}

void SoftCab_ToggleDirection() { SoftCab_SetDirection(Loco_State.direction == 1 ? 0 : 1); }

void SoftCab_Stop() { SoftCab_Control(1, kCabStop); }

void SoftCab_ToggleF0() { SoftCab_Control(0, kCabF0); }

void SoftCab_FunctionKey(int item) {
  if (!SoftCab_IsOpen) return;
  for (int n = 1; n <= CS_Interface.functions && n < 32; n++)
    if (item == 11113 + n) SoftCab_Control(0, kCabF0 + n);
}
