// The dispatcher of the main loop: every event goes to the procedure that owns it.
#include "app/family_switch.h"
#include "config/pages/identify_gui.h"
#include "app/dispatch.h"

#include "app/app_main.h"
#include "base/app_state.h"
#include "base/field_number.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "app/mainwin.h"
#include "app/menu.h"
#include "frame/panels.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "config/binding/binding.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "config/pages/cvlist.h"
#include "config/pages/pages.h"
#include "config/pages/vehicle_picture.h"
#include "documents/documents.h"
#include "station/cab/cab.h"
#include "station/core/system.h"

int Dispatch_ContextGadget = -1;
int Dispatch_ContextType = 0;
void (*Dispatch_PageGadgetEvent)(int force, int gadget, int type) = Page_GadgetEvent;

namespace {

using gui::Event;

struct GadgetRoute {
  int first, last;
  void (*handle)(const Event&);
};

void Nothing(const Event&) {}

// Programming track / on the main: mode, panel buttons and menus follow.
void ProgModeChanged() {
  MainWin_ProgMode();
  Panel_Show_Buttons(CS_Interface.online);
  MainWin_UpdateListMenu();
  MainWin_UpdateMenus();
}

constexpr int kCvInfoNumberField = 12371;
constexpr int kTurnoutOffItem = 11081;   // Windows > turnout panel > switch off

const char* const kVolumeInfo =
    "  0dB = 0 (=255)\r -3dB = 181 \r -6dB = 128 \r -9dB = 91 \r -12dB = 64 \r -15dB = 46 \r"
    " -18dB = 32 \r -21dB = 23 \r -24dB = 16 \r -27dB = 11";

// In this order; the first match wins.
const GadgetRoute kGadgetRoutes[] = {
    {11819, 11826, [](const Event& e) {
       App_State.page = e.gadget - kPageButtonFirst;
       MainWin_ShowPage(App_State.page);
     }},
    {11085, 11085, [](const Event&) { Decoder_Set_Family(1, 1, 0); }},
    // The mapping page's DEFAULT buttons: the CV set and the page only, no write.
    {11154, 11156, [](const Event& e) { Mapping_Default_Button(e.gadget); }},
    // Only the button's own click (by mouse or by a key on it) connects or releases.
    {11761, 11764, [](const Event& e) {
       if (e.type == gui::TypeLeftClick) System_SelectInterface(e.gadget);
     }},
    {11877, 11877, [](const Event& e) { SoftCab_Update_ManRg(e.gadget); }},
    {11919, 11919, [](const Event& e) { SoftCab_Update_ManRg(e.gadget); }},
    {11918, 11918, [](const Event& e) { SoftCab_Control(1, e.gadget); }},
    {11875, 11875, [](const Event& e) { SoftCab_Control(1, e.gadget); }},
    {11929, 11929, [](const Event& e) { SoftCab_Control(1, e.gadget); }},
    {11878, 11917, [](const Event& e) { SoftCab_Control(0, e.gadget); }},
    {11864, 11864, [](const Event&) { Decoder_Identify(1); gui::SetActiveWindow(kCabWindow); }},
    {11923, 11923, [](const Event&) { System_SetLoco(); }},
    {11931, 11931, [](const Event&) { System_EStop(0); }},
    {11934, 11934, [](const Event&) { System_EStop(1); }},
    {11932, 11932, [](const Event&) { System_TrackPwr(0); }},
    {11935, 11935, [](const Event&) { System_TrackPwr(1); }},
    {11876, 11876, [](const Event&) { SoftCab_AddressEntered(0); }},
    {11872, 11872, [](const Event&) { ProgModeChanged(); }},
    {11873, 11873, [](const Event&) { System_ProgTrackOff(); ProgModeChanged(); }},
    {11160, 11160, [](const Event&) { Decoder_Identify(0); }},
    {11161, 11161, [](const Event&) { System_WriteAddressCVs(); }},
    {11157, 11159, [](const Event& e) { SoftCab_TakeAddress(e.gadget); }},
    {11177, 11177, [](const Event&) { Fahr_Read_CV135_136(); }},
    {11162, 11162, [](const Event&) { WPR_FileTypes_Window(); }},
    {12372, 12372, [](const Event&) { CVList_Info_ScrollTo(Field_Int(kCvInfoNumberField)); }},
    {12394, 12394, [](const Event&) { Weichen_Defaults(); Weichen_Refresh(); }},
    // Turnout buttons: the field's address into the table, then the switch.
    {12395, 12496, [](const Event& e) { Weichen_ButtonClicked(e.gadget); }},
    {11945, 11945, [](const Event&) { Gui_MessageRequester(Lang(304) + " - INFO", kVolumeInfo, 0); }},
    {11147, 11147, [](const Event&) { Effekt_Show_EffectCodes(); }},
    {11148, 11149, [](const Event& e) { Fahr_Write_SpeedTable(e.gadget); }},
    {14025, 15049, [](const Event& e) { CVList_OnField(e.gadget); }},
    {15307, 15563, [](const Event& e) { CVList_OnBank2Field(e.gadget); }},
    {12371, 12371, [](const Event& e) {
       if (e.type == gui::TypeFocus)
         gui::SelectAllText(e.gadget);
       else if (e.type == gui::TypeReturn)
         CVList_Info_ScrollTo(Field_Int(e.gadget));
     }},
    {12581, 12592, [](const Event& e) { CV_GroupReadWrite(e.gadget); }},
    {11811, 11811, [](const Event& e) {
       if (e.type != gui::TypeChange) return;
       MainWin_Shortcuts();
       FunctionOverview_Rebuild(0);
     }},
    {11816, 11816, [](const Event& e) {
       if (e.type != gui::TypeChange) return;
       MainWin_Shortcuts();
       Sound_Leave_SampleTab();
     }},
    {-1, -1, Nothing},
    {11140, 11140, Nothing},
    {11356, 11356, [](const Event&) { WPR_Picture_Pick(); }},
};

void Dispatch_MouseWheel(const Event& e) {
  if (!MainWin_WheelDrives()) return;
  const int steps = SoftCab_WheelSteps(e.wheelDelta);
  // Only whole notches move the speed; a part of one waits in the accumulator.
  if (steps < 0)
    SoftCab_SpeedStep(1, Settings.speed_steps);
  else if (steps > 0)
    SoftCab_SpeedStep(0, Settings.speed_steps);
}

void Dispatch_Custom(const Event& e) {
  switch (e.custom) {
    case kEventContext:
      if (e.gadget == kCabAddressField) {
        if (gui::IsMenu(kCabAddressMenu)) gui::DisplayPopupMenu(kCabAddressMenu, kCabWindow);
        break;
      }
      Dispatch_ContextGadget = e.gadget;
      Dispatch_ContextType = e.type;
      if (CS_Interface.online == 1) gui::DisplayPopupMenu(kCvGadgetMenu, kMainWindow);
      break;
    case kEventListContext:
      CVList_OnContext(e.gadget);
      Menu_UpdateListItems();
      gui::DisplayPopupMenu(kCvListMenu, kMainWindow);
      break;
    case kEventKeyDown:
      App_KeyEvent();
      break;
    default:
      break;
  }
}

}  // namespace

void Dispatch_Gadget(const Event& event) {
  // A click on a button held while the station was: not carried out, and the log says so.
  if (event.type == gui::TypeHeldClick) {
    System_RefuseCommand(event);
    return;
  }
  for (const GadgetRoute& route : kGadgetRoutes) {
    if (event.gadget >= route.first && event.gadget <= route.last) {
      route.handle(event);
      return;
    }
  }
  Dispatch_PageGadgetEvent(0, event.gadget, event.type);
}

namespace {
// The loop stands inside work that holds the station or the dialog: nothing may begin there.
bool BesideHeld() { return System_InputHeld() || Dialog_WorkHolds(); }
}  // namespace

bool Dispatch_StopRunsNow(const Event& event) { return System_IsLocoStop(event) && !BesideHeld(); }

bool Dispatch_LivesBeside(const Event& event) {
  const bool mainPlace = event.window == kMainWindow &&
                         (event.kind == gui::EventKind::MoveWindow || event.kind == gui::EventKind::SizeWindow);
  return event.window == kCabWindow || event.window == kTurnoutWindow || mainPlace;
}

bool Dispatch_Beside(const Event& event) {
  if (!Dispatch_LivesBeside(event)) return false;
  const bool cabOrPanel = event.window == kCabWindow || event.window == kTurnoutWindow;
  if (cabOrPanel && BesideHeld()) {
    if (gui::IsCommand(event)) System_RefuseCommand(event);
    return true;
  }
  // Beside a dialog the cab drives and stops and the panel switches; what would change the
  // decoder's set, its family or the document under the dialog waits for it to close.
  if (SoftCab_TouchesTheDecoder(event)) {
    System_RefuseCommand(event);
    SoftCab_DecoderCommandRefused(event);
    return true;
  }
  Gui_TrackFocus(event);
  Dispatch_Event(event);
  return true;
}

void Dispatch_Event(const Event& event) {
  switch (event.kind) {
    case gui::EventKind::Gadget:
      Dispatch_Gadget(event);
      break;
    case gui::EventKind::RightClick:
      if (gui::GetActiveWindow() == kCabWindow && gui::IsMenu(kCabAddressMenu))
        gui::DisplayPopupMenu(kCabAddressMenu, kCabWindow);
      break;
    case gui::EventKind::Menu:
      Dispatch_Item(event.gadget);
      break;
    case gui::EventKind::Custom:
      Dispatch_Custom(event);
      break;
    case gui::EventKind::CloseWindow:
      // Only the main window's close box ends the program. Any other window closes by its own
      // handler (the help viewer binds one): the turnout panel's close box switches it off as
      // its menu item does, the cab's is the cab's own.
      if (event.window == kCabWindow) SoftCab_CloseBox();
      if (event.window == kTurnoutWindow) Dispatch_Item(kTurnoutOffItem);
      if (event.window != kMainWindow) break;
      if (WPR_SaveChanges(0, 0, 0) == 1) App_Quit = 1;
      break;
    case gui::EventKind::MouseWheel:
      Dispatch_MouseWheel(event);
      break;
    case gui::EventKind::MoveWindow:
      if (gui::GetActiveWindow() == kMainWindow) {
        SoftCab_SetDockMode(Settings.cab_mode, 1);
        Weichen_SetDockMode(Settings.weichen_mode, 1);
      }
      break;
    case gui::EventKind::SizeWindow:
      MainWin_Resize();
      // A window docked on the right follows the main window's new width.
      if (event.window == kMainWindow) {
        SoftCab_SetDockMode(Settings.cab_mode, 1);
        Weichen_SetDockMode(Settings.weichen_mode, 1);
      }
      break;
    case gui::EventKind::LeftButtonUp:
      MainWin_TrackBarRelease();
      break;
    case gui::EventKind::KeyUp:
      MainWin_KeyUp(event);
      break;
    default:
      break;
  }
}
