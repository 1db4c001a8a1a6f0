#pragma once
// The texts of the script list: one step as its command and up to four
// parameter texts, and the formatters of the parameter codes. Plain functions
// of their arguments (and of the language texts, the sample list, the output
// labels and the effect names). Every formatter takes any long, as a project
// file may hold negative or huge values: a code outside its table gives the
// formatter's "other" text, never a table lookup.
//
// binary = 1 while a binary sound project is the loaded document: a few codes
// (loops, switches, volumes) are then numbered differently.

#include <string>

#include "config/pages/scripts_data.h"

std::string WPP_Script_OnOffText(long n);
std::string WPP_Script_Choice2Text(long n);
std::string WPP_Script_Choice2AltText(long n);
std::string WPP_Script_Choice3Text(long n);
std::string WPP_Script_Choice4Text(long n);
std::string WPP_Script_Choice6Text(long n);
std::string WPP_Script_Choice7Text(long n);
std::string WPP_Script_CmdText(long n);        // the condition sources
std::string WPP_Script_OperatorText(long n);
std::string WPP_Script_KeyText(long n);
std::string WPP_Script_Key20Text(long n);
std::string WPP_Script_Item8Text(long n);
std::string WPP_Script_Number4Text(long n);
std::string WPP_Script_Item4Text(long n, long cvFlag);
std::string WPP_Script_CVOrNumberText(long n, long cvFlag);
std::string WPP_Script_CVText(long n);         // the script CVs CV980..1019
std::string WPP_Script_OutputText(long n);     // label of function output n
std::string WPP_Script_TargetText(long n, long kind);
std::string WPP_Script_EffectText(long n);
std::string WPP_Script_SampleText(long n);
std::string WPP_Script_SecondsText(long n);
std::string WPP_Script_StepText(long n);
std::string WPP_Script_Value3Text(long n);
std::string WPP_Script_LabeledChoice4Text(long n);
std::string WPP_Script_LabeledItemText(long n);
std::string WPP_Script_CV828Text(long n);
std::string WPP_Script_PairText(long n);
std::string WPP_Script_PercentText(long n);
std::string WPP_Script_LevelText(long n);
std::string WPP_Script_GearText(long n);
std::string WPP_Script_VolumeText(long n, long cvFlag, int binary);
std::string WPP_Script_ParamText(long source, long op, long n);
std::string WPP_Script_LoopText(long n, int binary);
std::string WPP_Script_Switch2Text(long n, int binary);

// The command text, then "\n" + each parameter text up to the first empty one.
std::string WPP_Script_LineText(const WPP_ScriptStep& step, int binary);
