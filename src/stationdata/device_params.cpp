// The parameter walk and the device list.
#include "stationdata/device_params.h"

#include <cstdio>

#include "base/app_state.h"
#include "base/log.h"
#include "frame/messages.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "station/core/system.h"

std::vector<VK40_Device> VK40_Devices;
std::vector<VK40_ParaGroup> VK40_ParaGroups;
std::vector<VK40_Param> VK40_Params;

namespace {
std::string Hex4(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%.4X", unsigned(v) & 0xFFFFu);
  return text;
}
}  // namespace

std::string VK40_ParamDumpName(int nid) { return "VK40_para_0x" + Hex4(nid) + ".txt"; }

void VK40_ParamWalk_Begin(VK40_ParamWalk& walk, int nid) {
  walk = VK40_ParamWalk{};
  VK40_ParaGroups.clear();
  VK40_Params.clear();
  walk.dump = "VK40 Parameter nid=0x" + Hex4(nid) + "\r\n";
}

int VK40_ParamWalk_Step(VK40_ParamWalk& walk, const WEXACAN_ParamEntry* answer, const VK40_ParamReader& readValue) {
  if (!answer) {
    Log_Line("tout");
    if (walk.end == ReadEnd::Complete) walk.end = ReadEnd::NoAnswer;
    return 0;
  }
  const WEXACAN_ParamEntry& e = *answer;
  if (e.tag == 0xFFFFFFFFu) return 0;
  // An entry that came before is a late or repeated answer, not the next one: asked again.
  // A station that keeps repeating itself would lead the walk round in circles.
  if (e.tag == walk.ask || walk.seen.count(e.tag)) {
    const std::string tag = "VK40_ReadParameters tag 0x" + Hex4(int(e.tag >> 16)) + Hex4(int(e.tag));
    if (++walk.repeats <= kParamWalkMaxRepeats) {
      Log_Line(tag + " came twice, skipped");
      return 1;
    }
    Log_Line(tag + " came twice again, walk cut short");
    walk.end = ReadEnd::NoAnswer;
    return 0;
  }
  if (++walk.entries > kParamWalkMaxEntries) {
    Log_Line("VK40_ReadParameters more than " + std::to_string(kParamWalkMaxEntries) + " entries, walk cut short");
    walk.end = ReadEnd::NoAnswer;
    return 0;
  }
  walk.seen.insert(e.tag);
  walk.repeats = 0;
  walk.ask = e.tag;
  if (e.flags & kParamGroupHeader) {
    VK40_ParaGroups.push_back({int32_t(e.tag), e.name, int32_t(e.flags)});
    walk.dump += e.name + "\r\n";
  } else if (e.flags & kParamOption) {
    if (VK40_Params.empty()) {
      Log_Line("VK40_ReadParameters option '" + e.name + "' before any parameter dropped");
    } else {
      VK40_Params.back().options.push_back(e.name);
    }
  } else {
    VK40_Param p;
    p.group = int32_t(VK40_ParaGroups.size()) - 1;
    p.tag = int32_t(e.tag);
    p.flags = e.flags;
    p.min = e.minimum;
    p.max = e.maximum;
    p.unit = e.unit;
    p.name = e.name;
    p.inactive = (e.flags & kParamInactive) ? 1 : 0;
    p.read_only = (e.flags & kParamReadOnly) ? 1 : 0;
    if (p.inactive) p.value = 0;
    else p.value = readValue(e.tag);
    // A value that could not be read leaves its place in the line empty.
    walk.dump += "  " + p.name + ";" + (p.value ? std::to_string(*p.value) : std::string()) + ";" + p.unit + "\r\n";
    VK40_Params.push_back(std::move(p));
  }
  return 1;
}

ReadEnd VK40_ReadParameters(int nid) {
  Gui_BusyCursor(1);
  VK40_ParamWalk walk;
  VK40_ParamWalk_Begin(walk, nid);
  const auto readValue = [nid](uint32_t tag) { return WEXACAN_ReadParameter(nid, tag, 0); };
  StationReading reading;
  // After a stop, or with the station gone, nothing more is asked.
  while ((walk.end = reading.Now()) == ReadEnd::Complete) {
    WEXACAN_ParamEntry e;
    const int got = WEXACAN_ParameterWalk(nid, walk.ask, e);
    if (!got) walk.end = reading.Missing();
    if (!VK40_ParamWalk_Step(walk, got ? &e : nullptr, readValue)) break;
  }
  System_UserAbort = 0;
  if (walk.end != ReadEnd::Complete) walk.dump += ReadEndWord(walk.end) + "\r\n";
  const std::string path = App_State.program_folder + VK40_ParamDumpName(nid);
  std::string error;
  if (!WriteFileAtomic(path, CodePage_FromUtf8(CodePage::Windows1252, walk.dump), &error))
    Log_Line("VK40_ReadParameters : " + path + " not written (" + error + ")");
  Gui_BusyCursor(0);
  return walk.end;
}
