#include "base/app_state.h"

#include "documents/documents.h"

AppStateRecord App_State;
int App_Quit = 0;

void App_InitState() {
  App_State = AppStateRecord{};
  WPR_ResetDocuments(App_State);
}
