// The one active connection: connecting, closing, polling, user abort, the
// interface buttons, track power and emergency stop.

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "frame/panels.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"
#include "station/core/commlog.h"
#include "station/core/link_rules.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"
#include "station/core/system_protocol.h"
#include "station/transport/station_clock.h"

CSInterfaceRecord CS_Interface;
int CS_PoM = 0;
int CS_PumpEvents = 1;
int& System_AbortEnabled = CS_PumpEvents;
int System_UserAbort = 0;
std::string System_DeviceText;

namespace {

constexpr int kCabStopButton = 11929;
constexpr int kCabStopKey = 11107;        // Space in the cab
constexpr int kEStopButton[2] = {11931, 11934};
constexpr int kPowerButton[2] = {11932, 11935};
constexpr int kTextClosedByUser = 1533;

int UseKey(int type) {
  switch (type) {
    case 1: return Settings.com_use;
    case 2: return Settings.vk40_use;
    case 3: return Settings.z21_use;
    case 4: return Settings.mcs_use;
    default: return 0;
  }
}

int ConnectSystem(int type) {
  switch (type) {
    case 1: return System_WexabinOps.connect();
    case 2: return System_WexacanOps.connect();
    case 3: return System_Z21Ops.connect();
    case 4: return System_McsOps.connect();
    default: return 0;
  }
}

// What releasing the pressed interface button does. A link the station lost leaves the cab
// and the turnout panel showing offline: a dialog may stand above them, and the main loop
// closes them at its next turn.
void ReleaseConnection(bool lost) {
  if (CS_Interface.online == 1 && lost) {
    Station_Hooks.cab_offline();
  } else if (CS_Interface.online == 1) {
    Station_Hooks.cab_close();
    Station_Hooks.turnout_close();
  }
  System_Close();
  if (gui::IsGadget(11214)) gui::SetGadgetText(11214, Lang(404) + " " + Lang(406));
}

}  // namespace

void System_ResetRecord(CSInterfaceRecord& rec) {
  rec.system = 0;
  rec.name.clear();
  rec.online = 0;
  rec.functions = 12;
  rec.link_open = 0;
  rec.hw_id = 0;
  rec.firmware = 0;
  for (int t = 0; t < 2; t++) {
    rec.output_on[t] = 0;
    rec.status[t] = 0;
    rec.volts[t] = 0;
    rec.amps[t] = 0;
  }
  rec.status_dirty = 0;
  rec.cv_wait = 0;
  rec.cv_error = 0;
  rec.prog_track_active = 0;
  rec.prog_state = 0;
  rec.can_read_on_main = 1;
  rec.link_kind = 1;
  rec.start_tick = Station_NowMs();
  rec.status_tick = rec.start_tick;
  rec.keepalive_ms = 0;
  rec.heard_tick = rec.start_tick;
  rec.keepalive_unanswered_tick = 0;
  rec.keepalive_sent_tick = rec.start_tick;
  rec.restarted = 0;
  // The emergency-stop flags and the number of outputs survive a reset.
}

void System_SetTitle(int window, const std::string& p1, const std::string& p2, const std::string& p3,
                     const std::string& p4) {
  std::string t = p1;
  for (const std::string* p : {&p2, &p3, &p4})
    if (!p->empty()) t += " - " + *p;
  gui::SetWindowTitle(window, t);
}

void System_RenewMainTitle() { Station_Hooks.set_main_title(); }   // the title reads the connection text

int System_InterfaceButton(int type, InterfaceButtonInfo& out) {
  static const char* kCaptions[5] = {"", "DIDAZ", "VK40", "Z21", "CS2/3"};
  if (type < 1 || type > 4) return 0;
  out.system = type;
  out.gadget = kInterfaceButton[type];
  out.caption = kCaptions[type];
  out.tooltip = out.caption + " Online/Offline";
  return 1;
}

int System_OnlineImage(int width, int height, int type, int online) {
  InterfaceButtonInfo info;
  System_InterfaceButton(type, info);
  int img = gui::CreateImage(gui::Any, width, height, 24, online ? 0xB7FF88 : 0xF0F0F0);
  static int small = -1, large = -1;
  if (small < 0) small = gui::LoadFont(gui::Any, "Arial", 8, gui::FontBold);
  if (large < 0) large = gui::LoadFont(gui::Any, "Arial", 11, gui::FontBold);
  if (img < 0 || !gui::StartDrawing(gui::ImageOutput(img))) return img;
  gui::DrawingMode(gui::DrawTransparent);
  gui::DrawingFont(small);
  gui::DrawText((width - gui::TextWidth(info.caption)) / 2, 2, info.caption, 0x000000);
  gui::DrawingFont(large);
  std::string state = online ? "Online" : "Offline";
  gui::DrawText((width - gui::TextWidth(state)) / 2, height / 2, state, online ? 0x000000 : 0xFF0000);
  gui::StopDrawing();
  return img;
}

void System_EnableButtons(int type, int connecting) {
  if (App_State.viewer) return;
  for (int t = 1; t <= 4; t++) {
    int g = kInterfaceButton[t];
    if (!gui::IsGadget(g)) continue;
    if (connecting == 1) {
      gui::HideGadget(g, t != type);
      gui::SetGadgetState(g, t == type ? CS_Interface.online : 0);
    } else {
      gui::HideGadget(g, false);
      gui::SetGadgetState(g, 0);
    }
  }
  Panel_Show_Buttons(connecting);
}

void System_DisableForViewer() {
  if (!App_State.viewer) return;
  for (int t = 1; t <= 4; t++)
    if (gui::IsGadget(kInterfaceButton[t])) gui::HideGadget(kInterfaceButton[t], true);
  for (int g : {CommLog_List1, CommLog_List2})
    if (gui::IsGadget(g)) gui::HideGadget(g, true);
}

void System_UpdateButtons() {
  for (int t = 1; t <= 4; t++)
    if (gui::IsGadget(kInterfaceButton[t])) gui::HideGadget(kInterfaceButton[t], UseKey(t) != 1);
  Panel_Show_Buttons(CS_Interface.online);
  System_DisableForViewer();
}

int open_com(int type) {
  CS_PumpEvents = 1;
  // A connection starts knowing nothing of the decoder: neither its CVs nor its page,
  // nor the loco on the main its transfers reached.
  System_Decoder = DecoderMemory{};
  System_DecoderMayHaveChanged();
  if (CS_Interface.online == 1) {
    Log_Line("open_com again");
    return 0;
  }
  Loco_ForgetFunctions();
  Station_Hooks.turnout_forget();
  // What the user typed reaches the set (and only that: a value nobody typed stays
  // as the set holds it); the cab starts with the decoder's own address.
  Station_Hooks.page_get_cvs();
  Loco_FollowDecoder(CV_GetLocoAddress());
  System_EnableButtons(type, 1);
  if (!ConnectSystem(type)) {
    App_State.connection_text = "";
    // A connect the user ended (Esc, the main window's close box, Exit) says so in its own
    // line; only one the station let fail sends the user to check the address.
    if (System_UserAbort == 0) {
      CommLog_Line(1, 1, Lang(537));
      CommLog_Led(1, 0);
      Gui_MessageRequester(Lang(361), Lang(537) + "\r" + Lang(541), 0);
    }
    System_EnableButtons(type, 0);
    System_RenewMainTitle();
  }
  return 0;
}

void System_Close() {
  int type = CS_Interface.system;
  switch (type) {
    case 1: System_WexabinOps.close(); break;
    case 2: System_WexacanOps.close(); break;
    case 3: System_Z21Ops.close(); break;
    case 4: System_McsOps.close(); break;
    default:
      // A VK40 link left open without detection (the test window) is closed too.
      System_WexacanOps.close();
      break;
  }
  App_State.connection_text = "";
  System_RenewMainTitle();
  System_EnableButtons(type, 0);
  System_ResetRecord(CS_Interface);
  System_UpdateButtons();
  // A loco chosen from the station's list belongs to this connection: the cab returns to
  // the DCC address it drove before (the list's number is no DCC address).
  Loco_EndListLoco(Loco_State);
}

void System_SelectInterface(int gadget) {
  int type = 0;
  for (int t = 1; t <= 4; t++)
    if (kInterfaceButton[t] == gadget) type = t;
  if (type == 0) return;
  if (gui::GetGadgetState(gadget) == 1) {
    // A click given while a connect ran (the second of a double click, while the button still
    // showed offline) asks nothing and starts nothing once it has ended, neither a connect nor
    // the cab's read: its line in the log, and the button shows the link as it is.
    if (System_TransferRuns()) {
      const SystemTransfer refused("Connect");
      gui::SetGadgetState(gadget, CS_Interface.online == 1 && CS_Interface.system == type ? 1 : 0);
      return;
    }
    // The button shows "Online" only once the link is up, not during the warning or a failure.
    gui::SetGadgetState(gadget, 0);
    if (Gui_ConnectWarning() == 1) {
      // The connect, with the cab's first read of its loco, holds the station for the
      // user's command as a transfer does.
      const SystemTransfer connecting("Connect");
      if (!connecting.Refused()) open_com(type);
      if (CS_Interface.online == 1) {
        gui::SetGadgetState(gadget, 1);
        Station_Hooks.cab_create(gui::WindowX(kMainWindow), gui::WindowY(kMainWindow), gui::WindowWidth(kMainWindow),
                       gui::WindowHeight(kMainWindow));
        Station_Hooks.turnout_create();
        Station_Hooks.show_decoder_id();
      } else {
        gui::SetGadgetState(gadget, 0);
      }
    } else {
      gui::SetGadgetState(gadget, 0);
    }
  }
  if (gui::GetGadgetState(gadget) == 0) {
    // Said, so that a release nobody meant (the second click of a double click) is seen.
    if (CS_Interface.online == 1) CommLog_Line(1, 1, Lang(kTextClosedByUser));
    ReleaseConnection(false);
  }
  Station_Hooks.cvlist_update_hints();
  Station_Hooks.update_menus();
  Station_Hooks.prog_mode();
}

void System_Release() {
  ReleaseConnection(true);
  Station_Hooks.cvlist_update_hints();
  Station_Hooks.update_menus();
}

namespace {

constexpr int kMainMenuBar = 0;          // the main window's menu bar

bool IsAbort(const gui::Event& e) {
  const bool cancel = e.kind == gui::EventKind::Gadget && e.gadget == kGadgetCancel;
  const bool esc = e.kind == gui::EventKind::Menu && (e.gadget == kShortcutEscMain || e.gadget == kShortcutEscRange);
  // The close box of a transfer window (range dialog 7, progress window 26) aborts as Cancel does.
  const bool closeBox = e.kind == gui::EventKind::CloseWindow && (e.window == 7 || e.window == 26);
  return cancel || esc || closeBox;
}

// Stops that run once the transfer has ended: they stay queued meanwhile.
bool IsStopAfterwards(const gui::Event& e) {
  const bool mainClose = e.kind == gui::EventKind::CloseWindow && e.window == kMainWindow;
  const bool exit = e.kind == gui::EventKind::Menu && e.gadget == kMenuExit;
  const bool interface = e.kind == gui::EventKind::Gadget && e.type == gui::TypeLeftClick &&
                         e.gadget >= kInterfaceButton[1] && e.gadget <= kInterfaceButton[4];
  return mainClose || exit || interface || System_TransferWindowClose(e) || System_IsLocoStop(e);
}

// What the user sees of a command that is not carried out: the caption of its button or menu
// item, the name the cab gives its picture buttons, or the key of a shortcut.
std::string CommandName(const gui::Event& e) {
  std::string name;
  if (e.kind == gui::EventKind::Gadget && gui::IsGadget(e.gadget)) name = gui::GetGadgetText(e.gadget);
  if (e.kind == gui::EventKind::Menu) name = gui::GetMenuItemText(kMainMenuBar, e.gadget);
  if (name.empty() && Station_Hooks.command_name) name = Station_Hooks.command_name(e);
  if (name.empty() && e.kind == gui::EventKind::Menu && e.data != 0) name = gui::KeyText(int(e.data));
  std::erase(name, '&');
  return name;
}

}  // namespace

bool System_IsStopInput(const gui::Event& e) { return IsAbort(e) || IsStopAfterwards(e); }

bool System_IsLocoStop(const gui::Event& e) {
  if (CS_Interface.online != 1) return false;
  if (e.kind == gui::EventKind::Menu) return e.gadget == kCabStopKey && Loco_StopPressStops(Loco_State);
  if (e.kind != gui::EventKind::Gadget || e.type != gui::TypeLeftClick) return false;
  if (e.gadget == kCabStopButton) return Loco_StopPressStops(Loco_State);
  for (int t = 0; t < 2; t++) {
    if (e.gadget == kEStopButton[t]) return CS_Interface.estop[t] == 0;
    if (e.gadget == kPowerButton[t]) return CS_Interface.output_on[t] == 1;
  }
  return false;
}

bool System_InputHeld() { return System_TransferHolds() || gui::WaitWorkRuns(); }

void System_RefuseCommand(const gui::Event& e) {
  // A wheel turn or a key is a command where it has a name (it would have driven the cab);
  // keys typed into a field are none.
  const std::string name = CommandName(e);
  const bool shown = e.kind == gui::EventKind::Gadget || e.kind == gui::EventKind::Menu ||
                     e.kind == gui::EventKind::CloseWindow || e.type == gui::TypeContext || !name.empty();
  if (!shown) return;
  CommLog_Note(1, 1, System_RefusalText() + (name.empty() ? "" : ": " + name));
  if (Station_Hooks.command_dropped) Station_Hooks.command_dropped(e);
}

void System_DropCommandsGiven() {
  System_HoldWhenDue();
  // A wait that does not look at the window events (CS_PumpEvents 0) leaves them queued.
  if (CS_PumpEvents == 0) return;
  // The one look at the window system of a wait's step.
  gui::TakeInInput();
  if (!System_TransferHolds()) return;
  for (const gui::Event& e : gui::DropCommandsGiven()) System_RefuseCommand(e);
}

int System_CheckAbort() {
  if (CS_PumpEvents == 0) return 1;
  // The user's commands cannot run while a transfer waits for the station, and would run
  // late after it: they are dropped now, each with a line in the log (the keys of a field that
  // is typed into stay in it). Only a stop is acted on: an abort is taken here; the main
  // window's close box, Exit, the interface buttons, the close box of the transfer's own window
  // and a stop of the locos (the cab's STOP, an emergency stop, track power off) stop the
  // transfer as Cancel does and stay queued, so what they say follows once it has ended.
  System_DropCommandsGiven();
  if (gui::TakeMatchingEvent(IsAbort).kind == gui::EventKind::None && !gui::IsEventQueued(IsStopAfterwards)) return 1;
  System_UserAbort = 1;
  return 0;
}

int System_Poll(int window, int abortable) {
  if (CS_Interface.online == 0) return 0;
  int type = CS_Interface.system;
  int w = 0;
  if (window == 1) w = type == 2 ? (CS_PoM == 1 ? 100 : 1000) : (CS_PoM == 1 ? 50 : 200);
  int64_t start = Station_NowMs();
  do {
    switch (type) {
      case 1: System_WexabinOps.poll(); break;
      case 2: System_WexacanOps.poll(); break;
      case 3: System_Z21Ops.poll(); break;
      case 4: System_McsOps.poll(); break;
      default: break;
    }
    // The poll step found the link gone and let the connection go.
    if (CS_Interface.online == 0) return 0;
    if (abortable == 1 && !System_CheckAbort()) {
      // The pause after a CV: that CV's own line is finished, so the abort gets a line of
      // its own, naming the CV the transfer was at.
      const int cv = System_TransferCv();
      CommLog_Line(2, 2, (cv > 0 ? "After CV=" + Str_Format("%3l", {cv}) + ": " : "") + "user abort !");
      CommLog_Led(2, 0);
      return 0;
    }
    if (w == 0 || Station_NowMs() - start > w) break;
    Station_SleepMs(1);
  } while (true);
  System_DropLogFlush();
  if (!System_LinkCheck()) return 0;
  System_TakeStationRestart();
  if (Station_NowMs() - CS_Interface.status_tick > 20000) {
    Loco_State.railcom_shown = 0;
    CS_Interface.status_dirty = 1;
    CS_Interface.status_tick = Station_NowMs();
  }
  Station_Hooks.cab_update_status();
  return 1;
}

void System_ServeLink() { System_Poll(0, 0); }

void System_GetLoco() {
  const SystemCabCommand waiting;
  int32_t address = Loco_State.address, protocol = Loco_State.protocol, uid = Loco_State.cs_uid;
  // Another loco on the main is another decoder for the CV transfers there.
  DecoderMemory& known = System_Decoder;
  if (CS_PoM == 1 && (address != known.loco_address || protocol != known.loco_protocol || uid != known.loco_uid))
    System_DecoderMayHaveChanged();
  known.loco_address = address;
  known.loco_protocol = protocol;
  known.loco_uid = uid;
  Loco_KeepFunctions(Loco_State);
  Loco_InitState(Loco_State);
  Loco_State.address = address;
  Loco_State.protocol = protocol;
  Loco_State.cs_uid = uid;
  switch (CS_Interface.system) {
    case 1: System_WexabinOps.get_loco(Loco_State); break;
    case 2: System_WexacanOps.get_loco(Loco_State); break;
    case 3: System_Z21Ops.get_loco(Loco_State); break;
    case 4: System_McsOps.get_loco(Loco_State); break;
    default: break;
  }
  // What an answered read does not report stays as the cab last knew it of this loco; a read
  // the station did not answer (it told not even the drive) leaves everything unknown.
  Loco_RecallFunctions(Loco_State, Loco_State.drive_known == 1);
  CS_Interface.status_tick = Station_NowMs();
}

namespace {

SystemProtocolOps* ConnectedOps() {
  switch (CS_Interface.system) {
    case 1: return &System_WexabinOps;
    case 2: return &System_WexacanOps;
    case 3: return &System_Z21Ops;
    case 4: return &System_McsOps;
    default: return nullptr;
  }
}

}  // namespace

void System_AskLoco(LocoStateRecord& cab) {
  const SystemProtocolOps* ops = ConnectedOps();
  if (!ops || !ops->get_loco) return;
  LocoStateRecord asked = cab;
  asked.drive_known = 0;
  for (int f = 0; f < 32; f++) asked.fn_sent[f] = kLocoFnUnknown;
  ops->get_loco(asked);
  if (asked.drive_known && !cab.drive_known) Loco_TakeDrive(cab, asked);
  for (int f = 0; f < 32; f++)
    if (Loco_FunctionUnknown(cab, f) && !Loco_FunctionUnknown(asked, f)) Loco_FunctionKnown(cab, f, asked.fn[f]);
}

int System_DrivePartsAlone() {
  const SystemProtocolOps* ops = ConnectedOps();
  return ops ? ops->drive_parts_alone : 0;
}

void System_SetLoco() {
  const SystemCabCommand waiting;
  Station_Hooks.cab_store_steps(11923);
  switch (CS_Interface.system) {
    case 1: System_WexabinOps.set_loco(Loco_State); break;
    case 2: System_WexacanOps.set_loco(Loco_State); break;
    case 3: System_Z21Ops.set_loco(Loco_State); break;
    case 4: System_McsOps.set_loco(Loco_State); break;
    default: break;
  }
}

void System_ProgTrackOff() {
  switch (CS_Interface.system) {
    case 2: System_WexacanOps.prog_track(0); break;
    case 3: System_Z21Ops.prog_track(0); break;
    case 4: System_McsOps.prog_track(0); break;
    default: break;
  }
}

int System_HasProgOutput() { return CS_Interface.outputs == 1 ? 0 : 1; }

void System_PowerButtons(int track) {
  int t = track == 0 ? 0 : 1;
  Station_Hooks.button_state(kEStopButton[t], CS_Interface.estop[t] == 1 ? 1 : 0);
  int button = kPowerButton[t], flag = CS_Interface.output_on[t], type = CS_Interface.system;
  bool carriesProg = (t == 0 && (type == 1 || type == 3 || type == 4 || (type == 2 && CS_Interface.outputs == 1))) ||
                     (t == 1 && type == 2 && CS_Interface.outputs == 2);
  Station_Hooks.button_colors(button, 0xE0E0E0, 0xE0E0E0, 0x00FF00, 0x00FF00);
  if (flag != 1) {
    Station_Hooks.button_state(button, 0);
    Station_Hooks.button_text(button, Station_Hooks.power_state_text(flag), Station_Hooks.power_state_text(1));
    return;
  }
  Station_Hooks.button_state(button, 1);
  // The caption is set on every path: a button made while the track was off still
  // carries that caption when the first report finds it on.
  if (carriesProg && (CS_Interface.prog_state == 1 || CS_Interface.prog_track_active == 1)) {
    Station_Hooks.button_colors(button, 0xE0E0E0, 0xE0E0E0, 0xFF00FF, 0xFF00FF);
    Station_Hooks.button_text(button, Station_Hooks.power_state_text(flag), Lang(684));
  } else {
    Station_Hooks.button_text(button, Station_Hooks.power_state_text(flag), Station_Hooks.power_state_text(1));
  }
}

namespace {

// The log's line of a power or stop request; a request the station did not take says so.
void OutputLine(const std::string& what, int t, int on) {
  CommLog_Line(1, 2, what + (t == 0 ? " main" : " prog") + (on ? " on" : " off"));
}

void OutputNotTaken() {
  CommLog_Append(1, 2, " failed !");
  CommLog_Led(1, 0);
}

}  // namespace

// The buttons show what the station holds: a change is stored once the station took it (or,
// where the station answers only with its output reports, by those reports); a change it did
// not take is logged failed and the button shows the state as it was. Power switched either way
// ends the output's emergency stop on every station.
void System_TrackPwr(int track) {
  if (CS_Interface.online == 0 || System_RefusedLate()) return;
  const SystemCabCommand waiting;
  const int t = track == 0 ? 0 : 1;
  const int on = CS_Interface.output_on[t] == 1 ? 0 : 1;
  OutputLine("Power", t, on);
  int abort = 0, taken = kStationNotTaken;
  switch (CS_Interface.system) {
    case 1: taken = System_WexabinOps.track_pwr(t, on, abort); break;
    case 2: taken = System_WexacanOps.track_pwr(t, on, abort); break;
    case 3: taken = System_Z21Ops.track_pwr(t, on, abort); break;
    case 4: taken = System_McsOps.track_pwr(t, on, abort); break;
    default: break;
  }
  if (taken == kStationNotTaken) {
    OutputNotTaken();
  } else if (taken == kStationTook) {
    CS_Interface.output_on[t] = on;
    CS_Interface.estop[t] = 0;
  }
  System_PowerButtons(t);
}

void System_EStop(int track) {
  if (System_RefusedLate()) return;
  const SystemCabCommand waiting;
  const int t = track == 0 ? 0 : 1;
  const int before = CS_Interface.estop[t];
  // The stations build the request from the flag; it stays only where the station took it.
  CS_Interface.estop[t] = before == 1 ? 0 : 1;
  OutputLine("E-stop", t, CS_Interface.estop[t]);
  int abort = 0, taken = kStationTook;  // without a station the flag is the program's own
  switch (CS_Interface.system) {
    case 1: taken = System_WexabinOps.e_stop(t, abort); break;
    case 2: taken = System_WexacanOps.e_stop(t, abort); break;
    case 3: taken = System_Z21Ops.e_stop(t, abort); break;
    case 4: taken = System_McsOps.e_stop(t, abort); break;
    default: break;
  }
  if (taken == kStationNotTaken) {
    CS_Interface.estop[t] = before;
    OutputNotTaken();
  } else if (CS_Interface.estop[t] == 1 && Station_Hooks.cab_emergency_stop) {
    Station_Hooks.cab_emergency_stop();
  }
  Station_Hooks.button_state(kEStopButton[t], CS_Interface.estop[t]);
}

std::string System_StatusText(int word) {
  int c = word & 0x0F;
  std::string s = c == 0 ? "on" : (c & 2) ? "UNT" : (c & 4) ? "UEB" : (c & 8) ? "PWR" : "off";
  switch ((word >> 4) & 0x0F) {
    case 1: s += "/SSPo"; break;
    case 2: s += "/SSPe"; break;
    case 4: s += "/SMO"; break;
    case 5: s += "/DEC"; break;
    case 6: s += "/SND"; break;
    case 8: s += "/ERR"; break;
    case 9: s += "/SME"; break;
    default: break;
  }
  return s;
}
