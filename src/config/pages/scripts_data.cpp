#include "config/pages/scripts_data.h"

WPP_ScriptTable& WPP_Scripts() {
  static WPP_ScriptTable table;
  return table;
}

void WPP_Script_Clear() { WPP_Scripts() = WPP_ScriptTable{}; }
