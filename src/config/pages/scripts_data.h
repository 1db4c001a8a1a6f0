#pragma once
// The scripts of the loaded sound project: up to 20 scripts of up to 260 steps,
// filled by the document readers and shown on the configuration page.

#include <array>
#include <string>
#include <vector>

inline constexpr int kScriptMax = 20;
inline constexpr int kScriptStepMax = 260;
inline constexpr int kScriptParamMax = 10;

struct WPP_ScriptStep {
  long state = 0;
  long command = 0;
  long paramCount = 0;
  std::array<long, kScriptParamMax + 1> paramIds{};     // 1..10 used
  std::array<long, kScriptParamMax + 1> paramValues{};  // 1..10 used
  std::string info;
};

struct WPP_Script {
  long number = 0;
  std::string name;
  long stepCount = 0;
  std::vector<WPP_ScriptStep> steps = std::vector<WPP_ScriptStep>(kScriptStepMax + 1);  // 1..260 used
};

struct WPP_ScriptTable {
  long count = 0;
  std::vector<WPP_Script> scripts = std::vector<WPP_Script>(kScriptMax + 1);  // 1..20 used
};

// The table, made on first use: a start that never touches the scripts (a file reader's, a
// station's) then neither builds nor frees its five thousand steps.
WPP_ScriptTable& WPP_Scripts();

// Count 0, every script and step emptied.
void WPP_Script_Clear();

// The script list on tab 6 of the general configuration page: builds the grid,
// its caption and the 16 CV837/CV843 boxes at (x, y), then fills it.
void Konfig_Create_ScriptGrid(int x, int y);
// Refills the list from WPP_Scripts and renews the boxes' captions (families 0
// and 1; the others get an empty list).
void WPP_Script_FillList();
