#pragma once
// The function overview (tabs 4 and 5 of the general page): what uses each
// function key F0..F28 and each output 0..14, gathered from the pages' gadgets
// and the sound project's scripts, drawn as coloured boxes and written as
// report lines.

#include <functional>
#include <string>

// Where report lines go: a label/value line and an empty line. The data report
// passes its own writers, tests a capture, so the pages never include the report.
struct ReportLineSink {
  std::function<void(const std::string& label, const std::string& value)> line;
  std::function<void()> emptyLine;
};

// Rebuilds the overview (forced), then one line per key and per output that
// has items, their texts joined by ", ", each group followed by an empty line
// when it wrote one.
void FunctionOverview_ReportText(const ReportLineSink& sink);
