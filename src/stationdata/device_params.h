#pragma once
// Configuration parameters of the VK40 and of the CAN devices on its bus (VK52
// cabs, Kolvi modules): the device list of a class, the parameter walk that
// fills the group and parameter tables (and writes a text dump), and the two
// windows (window 17): the device chooser and the parameter window.
//
// The walk is a step function over the station's answers, so tests feed it
// entries directly; VK40_ReadParameters runs it against the station.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "station/wexacan/wexacan_data.h"
#include "stationdata/station_reading.h"

struct VK40_Device {
  int32_t nid = 0;       // object id on the bus (class + device number)
  uint64_t version = 0;  // software version (tag 2), 0 when it did not answer
  std::string version_text;
};
extern std::vector<VK40_Device> VK40_Devices;

struct VK40_ParaGroup {
  int32_t id = 0;  // the group header's tag
  std::string name;
  int32_t flags = 0;
};
extern std::vector<VK40_ParaGroup> VK40_ParaGroups;

struct VK40_Param {
  int32_t group = -1;  // index of the group read last before it (-1: none)
  int32_t tag = 0;
  // What the device holds (read, or written and acknowledged); none while it could
  // not be read, so an unanswered read never shows as a value.
  std::optional<int32_t> value;
  std::optional<int32_t> edited;  // what the user entered and has not written yet
  int32_t min = 0;
  int32_t max = 0;
  std::string unit;
  std::string name;
  int inactive = 0;   // flags bit 15: no value; shown grey, neither read nor written
  int read_only = 0;  // flags bit 13
  int32_t flags = 0;
  std::vector<std::string> options;  // option i is the text of value i
};
extern std::vector<VK40_Param> VK40_Params;

// Flag bits of a walk entry.
inline constexpr int kParamInactive = 1 << 15;
inline constexpr int kParamGroupHeader = 1 << 14;
inline constexpr int kParamReadOnly = 1 << 13;
inline constexpr int kParamOption = 1 << 12;
// A walk never takes more entries than this (a station repeating itself forever).
inline constexpr int kParamWalkMaxEntries = 65536;
// An entry that came before (a late or repeated answer) is skipped and the same entry asked
// again; this many in a row, and the station is taken as not giving the rest.
inline constexpr int kParamWalkMaxRepeats = 3;

// State of one walk. dump collects the dump file's lines (UTF-8, CR LF).
struct VK40_ParamWalk {
  uint32_t ask = 0;  // the tag the next request asks after
  int entries = 0;
  int repeats = 0;  // entries that came again since the last new one
  std::unordered_set<uint32_t> seen;
  std::string dump;
  // An answer that did not come is no end of the table: what follows is not known.
  ReadEnd end = ReadEnd::Complete;
};
// Starts a walk: empty tables, the dump's first line.
void VK40_ParamWalk_Begin(VK40_ParamWalk& walk, int nid);
// Takes the answer to the request after walk.ask (nullptr: none came; the walk ends cut
// short). An entry taken before is skipped and walk.ask stays, so that the walk goes on
// where it was. readValue gives the value of an active parameter's tag, none when it could
// not be read. 1 when the walk asks again; a walk that ends before the table's end says so
// in walk.end.
using VK40_ParamReader = std::function<std::optional<int>(uint32_t tag)>;
int VK40_ParamWalk_Step(VK40_ParamWalk& walk, const WEXACAN_ParamEntry* answer, const VK40_ParamReader& readValue);

// The dump file's name for a device ("VK40_para_0x0000.txt" for the station).
std::string VK40_ParamDumpName(int nid);
// Reads every parameter of the device (nid 0: the station) and writes the dump
// file into the program folder. A stop of the user, or a station that stopped answering,
// ends the walk: the tables hold what was read, the dump's last line says that it is
// incomplete and why; the result says how the walk ended.
ReadEnd VK40_ReadParameters(int nid);

// Texts and the windows.
std::string VK40_Para_RowText(int index);
int VK40_Device_Chooser(int deviceClass);
void VK40_ParameterWindow(int nid, int deviceIndex);
// Lists the devices of a class with their versions, lets the user choose one and
// opens its parameters when its version is at least minimum. -1 when none was chosen.
int VK40_Device_Choose(int deviceClass, uint64_t minimum);

// Window and gadget numbers.
inline constexpr int kParamWindow = 17;
inline constexpr int kParamClose = 12549, kParamGroupFrame = 12552, kParamGroupList = 12553,
                     kParamListFrame = 12554, kParamList = 12555, kParamDetailFrame = 12556;
inline constexpr int kParamNameLabel = 12557, kParamName = 12558, kParamValueLabel = 12559,
                     kParamValue = 12560, kParamUnitLabel = 12561, kParamUnit = 12562;
inline constexpr int kParamWrite = 12563, kParamRead = 12564, kParamNote = 12565;
inline constexpr int kParamCutShortNote = 12548;  // the table was not read to its end
inline constexpr int kChooserList = 12553, kChooserOk = 12550, kChooserCancel = 12551;
