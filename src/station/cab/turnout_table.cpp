// The 50 turnouts: their addresses, the file weichen.ini and the tooltip text.

#include <cctype>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "platform/ini.h"
#include "station/cab/cab.h"
#include "station/core/system.h"

TurnoutEntry Weichen_Table[kTurnoutCount + 1];
int Weichen_PanelOpen = 0;

namespace {

constexpr const char* kFileName = "weichen.ini";
constexpr const char* kGroup = "wvt_weichen";

std::string Key(int i) { return "we_adr" + std::to_string(i); }

// A stored address: decimal digits only (blanks around them allowed) and an
// address the panel accepts; anything else is -1.
long StoredAddress(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') a++;
  while (b > a && text[b - 1] == ' ') b--;
  if (a == b || b - a > 6) return -1;
  long v = 0;
  for (size_t k = a; k < b; k++) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return -1;
    v = v * 10 + (text[k] - '0');
  }
  return Weichen_ValidAddress(v) ? v : -1;
}

}  // namespace

int Weichen_ValidAddress(long address) { return address >= 1 && address <= kTurnoutAddressMax ? 1 : 0; }

void Weichen_Defaults() {
  for (int i = 1; i <= kTurnoutCount; i++) Weichen_Table[i] = {i, 0};
}

void Weichen_ForgetPositions() {
  for (int i = 1; i <= kTurnoutCount; i++) Weichen_Table[i].state = 0;
}

int Weichen_LoadFile(const std::string& path) {
  IniData data;
  const int read = Settings_ReadFile(path, kGroup, data);
  for (int i = 1; i <= kTurnoutCount; i++) {
    Weichen_Table[i].state = 0;
    const std::string* text = Ini_Find(data, Key(i));
    long a = text ? StoredAddress(*text) : -1;
    if (text && a < 0) Log_Line("Weichen_Load " + Key(i) + "='" + *text + "' refused, default " + std::to_string(i));
    Weichen_Table[i].address = int32_t(a < 0 ? i : a);
  }
  return read;
}

int Weichen_SaveFile(const std::string& path) {
  IniData data;
  for (int i = 1; i <= kTurnoutCount; i++) Ini_Set(data, Key(i), std::to_string(Weichen_Table[i].address));
  return Settings_WriteFile(path, kGroup, data, 0666);
}

void Weichen_Load() {
  const std::string path = App_State.program_folder + kFileName;
  if (!Weichen_LoadFile(path)) {
    Weichen_Defaults();
    // A missing file is made with the defaults; a viewer keeps nothing, and a file that
    // could not be read is kept as it is (Settings_WriteFile refuses it).
    if (!App_State.viewer) Weichen_Save();
  }
  Settings_ReportIfNotKept(path);   // not read, or read but perhaps not to be written at the exit
}

void Weichen_Save() { Weichen_SaveFile(App_State.program_folder + kFileName); }

std::string Weichen_TooltipText(int a) {
  std::string t = Lang(886) + "\nDCC=" + std::to_string(a);
  if (CS_Interface.system == 3) t += " Z21=" + std::to_string(a + 4);
  t += "\nCV1=" + std::to_string((a - 1) / 4 + 1) + " CV33=" + std::to_string((a - 1) % 4);
  return t;
}
