#pragma once
// What the base services need from the layers above them: the program sets these
// at start-up (App_SetHooks), so the base calls nothing above it directly.

#include <cstdint>
#include <functional>
#include <string>

struct AppStateRecord;

struct BaseHooksRecord {
  // The documents' share of a fresh application state (App_InitState).
  std::function<void(AppStateRecord&)> reset_documents;
  // wvt.ini's keys "address" and "PoM" live in the station's records.
  std::function<int32_t&()> loco_address;
  std::function<int&()> pom;
  // The main window's normal rectangle; 0 when there is no main window.
  std::function<int(int&, int&, int&, int&)> main_normal_rect;
  // Shows the user a message window with one OK button (settings that could not be kept).
  std::function<void(const std::string&)> tell_user;
};

extern BaseHooksRecord Base_Hooks;
