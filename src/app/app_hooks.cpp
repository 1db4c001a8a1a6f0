#include "app/app_hooks.h"

#include "app/app_main.h"
#include "app/app_window.h"
#include "app/buttons.h"
#include "app/dispatch.h"
#include "app/family_switch.h"
#include "app/mainwin.h"
#include "app/menu.h"
#include "base/base_hooks.h"
#include "base/lang.h"
#include "config/binding/binding_hooks.h"
#include "config/model/neighbours.h"
#include "config/pages/cvlist.h"
#include "config/pages/effekt.h"
#include "config/pages/fahr.h"
#include "config/pages/identify_gui.h"
#include "config/pages/konfig.h"
#include "config/pages/pages.h"
#include "config/pages/pages_hooks.h"
#include "config/pages/vehicle_info_data.h"
#include "config/pages/vehicle_info_tab.h"
#include "config/pages/vehicle_names.h"
#include "config/binding/binding.h"
#include "documents/documents.h"
#include "documents/documents_hooks.h"
#include "frame/dialog_loop.h"
#include "frame/frame_hooks.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "stationdata/catalogues.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/wexabin/wexabin.h"
#include "station/wexacan/wexacan.h"
#include "station/z21/z21.h"

void App_SetHooks() {
  Base_Hooks.reset_documents = WPR_ResetDocuments;
  Base_Hooks.loco_address = []() -> int32_t& { return Loco_State.address; };
  Base_Hooks.pom = []() -> int& { return CS_PoM; };
  Base_Hooks.main_normal_rect = MainWin_GetNormalRect;
  Base_Hooks.tell_user = App_TellUser;

  Model_Hooks.vehicle_info_init = VehicleInfo_Init;
  Model_Hooks.clear_sample_info = WPR_ClearSampleInfo;
  Model_Hooks.wpp_sample_nr_to_fnr = Sound_WPP_Sample_Nr2FNr;
  Model_Hooks.wpp_abl_nr_to_cv = Sound_WPP_Abl_Nr2CV;
  Model_Hooks.reference_taken = CVList_Refresh;

  Frame_Hooks.poll_station = System_ServeLink;
  // The link is served while any loop waits for the user: the main loop's, a dialog's or
  // a requester's (file dialogs and the boxes they open themselves included).
  // What the user gives while the station is waited for runs at once or never.
  gui::SetWaitWork(System_ServeLink);
  gui::SetStopInput(System_IsStopInput);
  // Every dialog's loop handles the cab and the turnout panel as the main loop does; a stop of
  // the locos runs there at once unless the station is held.
  Frame_Hooks.beside_event = Dispatch_Beside;
  Frame_Hooks.lives_beside = Dispatch_LivesBeside;
  // A file requester or a box of the toolkit blocks only the window it belongs to: the cab and
  // the turnout panel beside it act as beside a dialog.
  gui::SetBesideRequester(Dialog_BesideRequester);
  Frame_Hooks.stop_runs_now = Dispatch_StopRunsNow;
  Frame_Hooks.pom = [] { return CS_PoM; };
  Frame_Hooks.can_read_on_main = [] { return CS_Interface.can_read_on_main; };

  Station_Hooks.prog_mode = MainWin_ProgMode;
  Station_Hooks.update_menus = MainWin_UpdateMenus;
  Station_Hooks.set_main_title = MainWin_SetTitle;
  Station_Hooks.button_colors = ImageButton_SetColors;
  Station_Hooks.button_state = ImageButton_SetState;
  Station_Hooks.button_text = ImageButton_SetText;
  Station_Hooks.page_get_cvs = Pages_CollectTyped;
  Station_Hooks.show_decoder_id = Decoder_Show_Id;
  Station_Hooks.cv_focus_gadget = [] { return CV_FocusGadget; };
  Station_Hooks.cvlist_update_hints = CVList_Update_Hints;
  Station_Hooks.cvlist_refresh_cv = CVList_Refresh_CV;
  Station_Hooks.cvlist_mark_changed = CVList_Mark_Changed;
  Station_Hooks.cvlist_color_field = CVList_Color_Field;
  Station_Hooks.button_create_small = ImageButton_CreateSmall;
  Station_Hooks.button_is_on = ImageButton_IsOn;
  Station_Hooks.menu_item_icon = Menu_ItemIcon;
  Station_Hooks.cab_create = SoftCab_Create;
  Station_Hooks.cab_close = SoftCab_Close;
  Station_Hooks.cab_offline = SoftCab_ShowOffline;
  Station_Hooks.cab_update_status = SoftCab_Update_Status;
  Station_Hooks.cab_emergency_stop = SoftCab_ShowEmergencyStop;
  Station_Hooks.cab_store_steps = SoftCab_StoreStepsSelector;
  Station_Hooks.power_state_text = SoftCab_PowerStateText;
  Station_Hooks.select_loco = SoftCab_SelectLoco;
  Station_Hooks.turnout_create = Weichen_Create;
  Station_Hooks.turnout_close = Weichen_Close;
  Station_Hooks.turnout_forget = Weichen_ForgetPositions;
  Station_Hooks.turnout_state = Weichen_Set_State;
  Station_Hooks.transfer_holds = SoftCab_TransferHolds;
  Station_Hooks.command_dropped = Dispatch_Dropped;
  Station_Hooks.command_name = MainWin_CommandName;
  Station_Hooks.loco_picture = [](int num) { return &VK40_GetLocoImage(num); };
  Station_Hooks.fx_symbol_picture = [](int symbol, int frame) -> const PixelImage* {
    const VK40_SymbolIndexEntry& s = VK40_FxIndex[size_t(VK40_FxIndex_Find(symbol))];
    return &s.frame_image[size_t(frame >= 0 && frame < s.frames ? frame : 0)].get();
  };
  WEXABIN_RegisterOps();
  WEXACAN_RegisterOps();
  RocoZ21_RegisterOps();
  MCS_RegisterOps();

  Binding_Hooks.konfig_set_family = Konfig_Set_Family;
  Binding_Hooks.fahr_set_family = Fahr_Set_Family;
  Binding_Hooks.mapping_set_family = Mapping_Set_Family;
  Binding_Hooks.effekt_set_family = Effekt_Set_FamilyVariant;
  Binding_Hooks.servo_set_family = Servo_Set_Family;
  Binding_Hooks.cvlist_set_family = CVList_Set_Family;
  Binding_Hooks.cvlist_refresh = CVList_Refresh;
  Binding_Hooks.servo_show_function = Servo_Show_Function;
  Binding_Hooks.show_decoder_id_on_page = Decoder_Show_IdOnPage;
  Binding_Hooks.vehicle_info_show = VehicleInfo_Show;
  Binding_Hooks.refill_name_combos = Gui_RefillNameCombos;
  Binding_Hooks.sample_grid_fill = Sound_SampleGrid_Fill;
  Binding_Hooks.vehicle_info_output_label = VehicleInfo_OutputLabel;
  Binding_Hooks.show_replacement_page = MainWin_ShowReplacementPage;

  Pages_Hooks.set_family = Decoder_Set_Family;
  Pages_Hooks.set_family_from_cvs = Decoder_SetFamily_FromCVs;
  Pages_Hooks.follow_set_address = [] {
    SoftCab_Update_AdrMenu();
    SoftCab_AddressColour();
  };
  Pages_Hooks.block_track_choice = SoftCab_BlockTrackChoice;

  Documents_Hooks.set_title = MainWin_SetTitle;
  Documents_Hooks.show_page = MainWin_ShowPage;
  Documents_Hooks.recent_wvt = Menu_Recent_WVT;
  Documents_Hooks.recent_wpr = Menu_Recent_WPR;
  Documents_Hooks.recent_wpp = Menu_Recent_WPP;

  // The captions of the buttons that cancel a dialog: its close box and Esc click them. A
  // "Close" button is not among them: some give a result of their own (the loco editor's), and
  // the dialogs that have one take their close request as it.
  gui::SetCancelCaptions([] { return std::vector<std::string>{Lang(558), Lang(618)}; });
}
