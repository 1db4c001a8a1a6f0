// Stand-ins for frame functions that are not built yet (each is deleted when
// its real function arrives).
#include "app/help.h"
#include "app/settings_dialog.h"
#include "base/stub_log.h"
#include "app/update_check.h"

using std::to_string;

// Update check: no result until it is built.
int App_UpdateCheckFailed = 0;
int App_CheckUpdate(int mode) {
  Stub_NotBuilt("App_CheckUpdate", to_string(mode));
  App_UpdateCheckFailed = 1;
  return 0;
}

// Help, about, support.
void App_OpenHelp(const std::string& page) { Stub_NotBuilt("App_OpenHelp", page); }
void App_CloseHelp() {}
void App_About() { Stub_NotBuilt("App_About"); }
void Support_SendMessage() { Stub_NotBuilt("Support_SendMessage"); }

// Settings dialog: nothing confirmed.
int Settings_Dialog() {
  Stub_NotBuilt("Settings_Dialog");
  return 0;
}
