/*
 * Defines the shared state record and quit flag; App_InitState resets the record, then calls the
 * documents hook.
 */
#include "base/app_state.h"

#include "base/base_hooks.h"

AppStateRecord App_State;
int App_Quit = 0;

void App_InitState() {
  App_State = AppStateRecord{};
  Base_Hooks.reset_documents(App_State);
}
