#pragma once
// What the binding engine calls in the pages above it and in the main window:
// the program sets these at start-up (App_SetHooks).

#include <functional>
#include <string>

struct BindingHooksRecord {
  // The family variants of the pages, in the order the engine runs them.
  std::function<void()> konfig_set_family;
  std::function<void()> fahr_set_family;
  std::function<void()> mapping_set_family;
  std::function<void()> effekt_set_family;
  std::function<void()> servo_set_family;
  std::function<void()> cvlist_set_family;
  // Refreshes of page parts after the CV set changed.
  std::function<void(int cv, int bank)> servo_show_function;
  std::function<void()> show_decoder_id_on_page;
  std::function<void()> vehicle_info_show;
  std::function<void()> refill_name_combos;
  std::function<void()> sample_grid_fill;
  // Every field of the CV-list page shows the CV set again (CVList_Refresh).
  std::function<void()> cvlist_refresh;
  // The label of function output n of the vehicle information.
  std::function<std::string(int n)> vehicle_info_output_label;
  // Shows page n of the main window in place of a page the family lacks
  // (MainWin_ShowReplacementPage).
  std::function<void(int n)> show_replacement_page;
};

extern BindingHooksRecord Binding_Hooks;
