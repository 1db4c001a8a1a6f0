// Stand-ins until the configuration pages are built (each is deleted when its
// real function arrives).
#include "base/stub_log.h"
#include "config/pages/function_overview.h"
#include "config/pages/pages.h"
#include "config/pages/sound.h"

using std::to_string;


void FunctionOverview_Clear() { Stub_NotBuilt("FunctionOverview_Clear"); }

void FunctionOverview_Rebuild(int force) { Stub_NotBuilt("FunctionOverview_Rebuild", to_string(force)); }
void Sound_Leave_SampleTab() { Stub_NotBuilt("Sound_Leave_SampleTab"); }

void Sound_SampleGrid_Fill() { Stub_NotBuilt("Sound_SampleGrid_Fill"); }

std::string Sound_GetSlotText(int n, int mode) {
  Stub_NotBuilt("Sound_GetSlotText", to_string(n) + "," + to_string(mode));
  return {};
}
void FunctionOverview_ReportText(const ReportLineSink&) { Stub_NotBuilt("FunctionOverview_ReportText"); }
