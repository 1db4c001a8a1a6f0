#pragma once
// The function overview (tabs 4 and 5 of the general page): what uses each
// function key F0..F28 and each output 0..14, gathered from the pages' gadgets
// and the sound project's scripts, drawn as coloured boxes and written as
// report lines.
//
// A rebuild empties two item lists, collects the pages into the CV set, runs
// the sources in a fixed order (each appends items; none draws) and draws the
// key image (gadget 12071) and the output image (gadget 12073). The lists live
// for the whole run; the pages never include the report, which hands in a sink.

#include <functional>
#include <string>
#include <vector>

inline constexpr int kOverviewKeys = 29;       // F0..F28
inline constexpr int kOverviewOutputs = 15;    // outputs 0..14
inline constexpr int kOverviewMaxItems = 29;   // items per key or output; more are dropped
inline constexpr int kOverviewKeyImage = 12071;
inline constexpr int kOverviewOutputImage = 12073;

// Where an item came from; each kind has its colours and legend text.
enum FunctionOverviewKind {
  kOverviewKonfig = 0,      // special keys of the general page
  kOverviewBrakeKey = 1,    // the driving page's CV309 key
  kOverviewMapping = 2,     // function mapping CV33..46, CV69..82, CV97
  kOverviewConsist = 3,     // CV21, CV22
  kOverviewAnalog = 4,      // CV13, CV14, CV840, CV841
  kOverviewBlock = 5,       // output mapping blocks
  kOverviewEffect = 6,      // output effects
  kOverviewServo = 7,
  kOverviewSound = 8,       // sound keys and function sounds
  kOverviewScript = 9,      // sound-project scripts
  kOverviewSample = 10,     // sound samples on outputs
};

struct FunctionOverviewItem {
  int kind = 0;
  std::string text;
};

// Colours (0xRRGGBB) and legend text of a kind; a kind without a row has no
// legend text and black on grey.
struct FunctionOverviewStyle {
  int box = 0x707070;
  int text = 0x000000;
  int legendText = 0;
};
FunctionOverviewStyle FunctionOverview_Style(int kind);
// The kinds in the legend's order.
const std::vector<int>& FunctionOverview_LegendKinds();

// ---------------------------------------------------------------- item lists
// Empties keys 0..28 and outputs 0..14.
void FunctionOverview_Clear();
// Append one item; a key outside 0..28, an output outside 0..14 or a 30th item
// adds nothing.
void FunctionOverview_AddKeyItem(int key, int kind, const std::string& text);
void FunctionOverview_AddOutputItem(int output, int kind, const std::string& text);
int FunctionOverview_KeyItemCount(int key);
int FunctionOverview_OutputItemCount(int output);
// A copy of item `index`; an empty item (kind 0, no text) when there is none.
FunctionOverviewItem FunctionOverview_KeyItem(int key, int index);
FunctionOverviewItem FunctionOverview_OutputItem(int output, int index);

// ---------------------------------------------------------------- sources
// In the order the rebuild runs them. They read the CV set and the pages'
// gadgets and append items; for family 3 only the scripts add anything.
void FunctionOverview_KonfigItems();
void FunctionOverview_CV309Item();
void FunctionOverview_Mapping();
void FunctionOverview_Effects();
void FunctionOverview_Servos();
void FunctionOverview_SpecialCVs();
void FunctionOverview_Scripts();

// The sample/output pairs 1..6: slotText(n) is the sample the sound page shows
// for pair n; its output is CV727 + 2(n - 1) minus one (0 and 255: none).
void FunctionOverview_SamplePairs(const std::function<std::string(int)>& slotText);
// The keys an entry of a servo's control combo follows (none, one or two).
std::vector<int> FunctionOverview_ServoKeys(int entry);
// 1 when an output of the family uses an effect code 8..11.
int Effekt_UsesCodes8to11();

// ---------------------------------------------------------------- drawing
// The input-mapping text of key (CV400 + key) for the key image's first column.
std::string FunctionOverview_MappingText(int key);
// Draws one item box at (x, y); returns where the next item starts.
int FunctionOverview_DrawItem(int x, int y, const FunctionOverviewItem& item);
// The legend row at y (inside an open drawing).
void FunctionOverview_Legend(int y);
// Key image into gadget 12071, output image into gadget 12073.
void FunctionOverview_Draw();
void FunctionOverview_Image();

// Rebuilds the lists and both images. Without force only while the general
// page shows tab 4 or 5.
void FunctionOverview_Rebuild(int force);

// ---------------------------------------------------------------- report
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
