#pragma once
// What the command-station core calls in the layers above it (the frame's
// interface buttons and menus, the binding, the pages): the program sets these at
// start-up (App_SetHooks), so the core includes nothing above it.

#include <functional>
#include <string>

#include "gui/gui.h"
#include "platform/image_pixels.h"

struct StationHooksRecord {
  // Menus and title of the main window.
  std::function<void()> prog_mode;       // MainWin_ProgMode
  std::function<void()> update_menus;    // MainWin_UpdateMenus
  std::function<void()> set_main_title;  // MainWin_SetTitle
  // The interface and power buttons (image buttons of the main window).
  std::function<void(int gadget, int releasedTop, int releasedBottom, int pressedTop, int pressedBottom)>
      button_colors;
  std::function<void(int gadget, int pressed)> button_state;
  std::function<int(int gadget, const std::string& text, const std::string& pressedText)> button_text;
  std::function<int(int gadget, int x, int y, int width, int height, const std::string& text, int releasedColour,
                    int pressedColour)>
      button_create_small;
  std::function<int(int gadget)> button_is_on;
  // A pop-up menu item with an icon of the menu icon table.
  std::function<void(int item, const std::string& text, int icon)> menu_item_icon;
  // Pages: takes what the user typed into the CV set (Pages_CollectTyped), the
  // decoder's identity, the focused CV-list field (-1: none).
  std::function<void()> page_get_cvs;
  std::function<void()> show_decoder_id;
  std::function<int()> cv_focus_gadget;
  // The CV-list page: its hint lines, one field (number and colour) and its label.
  std::function<void()> cvlist_update_hints;
  std::function<void(int cv)> cvlist_refresh_cv;
  std::function<void(int bank, int cv)> cvlist_mark_changed;
  std::function<void(int bank, int cv)> cvlist_color_field;
  // The software cab and the turnout panel (station/cab lies above the protocols).
  std::function<void(int mainX, int mainY, int mainWidth, int mainHeight)> cab_create;
  std::function<void()> cab_close;
  // The station's link was lost: the cab and the turnout panel show offline and take nothing,
  // until the main loop closes them at its next turn (a dialog may stand above them now).
  std::function<void()> cab_offline;
  std::function<void()> cab_update_status;
  std::function<void()> cab_emergency_stop;   // SoftCab_ShowEmergencyStop
  std::function<void(int gadget)> cab_store_steps;
  std::function<std::string(int state)> power_state_text;
  std::function<void(int select, int address)> select_loco;
  std::function<void()> turnout_create;
  std::function<void()> turnout_forget;  // a new connection: positions unknown again
  std::function<void()> turnout_close;
  std::function<void(int address, int position)> turnout_state;
  // A CV transfer begins to hold the station (true) or lets it go (false): the cab and the
  // panel show what would reach the station unavailable meanwhile.
  std::function<void(bool holds)> transfer_holds;
  // A command the user gave while a transfer waited, dropped with its line in the log: what it
  // would have acted on shows again what the program holds (Dispatch_Dropped).
  std::function<void(const gui::Event& e)> command_dropped;
  // The name of a button without a caption the event clicked (the cab's function keys, the
  // turnout buttons, a button drawn as a picture), of a wheel turn or key that drives the cab;
  // "" for others (MainWin_CommandName).
  std::function<std::string(const gui::Event& e)> command_name;
  // The command station's catalogues: the small picture of a loco-image number, and
  // frame `frame` of a function symbol (nullptr when the catalogues are not there).
  std::function<const PixelImage*(int num)> loco_picture;
  std::function<const PixelImage*(int symbol, int frame)> fx_symbol_picture;
};

extern StationHooksRecord Station_Hooks;
