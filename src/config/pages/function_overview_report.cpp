// The overview as report lines: one line per key and per output with items.

#include "config/pages/function_overview.h"
#include "config/pages/vehicle_info_data.h"

namespace {

// Lines for entries 0..count-1 that have items; an empty line after them when any was written.
void Group(const ReportLineSink& sink, int count, int (*itemCount)(int), FunctionOverviewItem (*item)(int, int),
           std::string (*label)(int)) {
  bool wrote = false;
  for (int n = 0; n < count; ++n) {
    const int items = itemCount(n);
    if (items == 0) continue;
    std::string value;
    for (int i = 0; i < items; ++i) value += (i ? ", " : "") + item(n, i).text;
    sink.line(label(n), value);
    wrote = true;
  }
  if (wrote) sink.emptyLine();
}

}  // namespace

void FunctionOverview_ReportText(const ReportLineSink& sink) {
  FunctionOverview_Rebuild(1);
  Group(sink, kOverviewKeys, FunctionOverview_KeyItemCount, FunctionOverview_KeyItem, VehicleInfo_KeyLabel);
  Group(sink, kOverviewOutputs, FunctionOverview_OutputItemCount, FunctionOverview_OutputItem,
        VehicleInfo_OutputLabel);
}
