#include "config/pages/scripts_data.h"

WPP_ScriptTable WPP_Scripts;

void WPP_Script_Clear() { WPP_Scripts = WPP_ScriptTable{}; }
