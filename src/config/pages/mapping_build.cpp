// Building the function-mapping page: three tabs, each with its own CV register.

#include <algorithm>
#include <string>
#include <vector>

#include "base/lang.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "config/model/cv_info.h"
#include "config/pages/mapping.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "config/pages/vehicle_info_data.h"
#include "config/pages/vehicle_names.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

// Shorthand for the language text n.
string L(int n) { return Lang(n); }
// For example, CVn(112) gives "CV112".
string CVn(int cv) { return "CV" + to_string(cv); }

// Every box is 15 pixels high.
void Box(int gadget, int x, int y, int w, const string& text, const string& tip) {
  Gui_CheckBoxGadget(gadget, x, y, w, 15, text, tip);
}

void Header(int gadget, int x, int y, int w, const string& text) {
  Page_Text(gadget, x, y, w, 15, text);
}

// The column of output k in both matrices.
int OutputColumn(int k) { return 827 - 30 * k; }

// A column head over a 30-pixel column: the output's or key's short name whole
// ("A12", "Front"), centred; its tooltip is the whole caption (renewed with the
// user's names).
void ColumnHead(int gadget, int x, int y, const string& text, std::vector<NameGadget>& list, int index,
                const string& tip) {
  // The 28-pixel text starts 6 pixels left of the column's x. If creation fails, no tooltip and no
  // name gadget are added.
  const int made = Page_Text(gadget, x - 6, y, 28, 15, text, gui::TextCenter);
  if (made < 0) return;
  gui::GadgetToolTip(made, tip);
  // The index ties the gadget to output or key k in the list, so the user's names can renew its
  // text.
  VehicleInfo_AddNameGadget(list, NameGadget{made, 0, 0, 0, 0, 0, 0, index});
}

// Output labels 13..0 from left to right, numbered from first.
void OutputHeader(int first, int y) {
  for (int i = 0; i < 14; ++i) {
    // i = 0 places output 13 at x 437; i = 13 places output 0 at x 827.
    const int k = 13 - i;
    ColumnHead(first + i, OutputColumn(k), y, VehicleInfo_OutputLabel(k), VehicleInfo_OutputGadgets, k,
               VehicleInfo_OutputCaption(k));
  }
}

// Key label over a bit column; the two F0 columns carry the direction as an arrow.
void KeyHead(int gadget, int x, int y, int key, const string& arrow = "") {
  // The arrow, if any, is appended to the key's short label.
  ColumnHead(gadget, x, y, VehicleInfo_KeyLabel(key) + arrow, VehicleInfo_KeyGadgets, key, VehicleInfo_KeyCaption(key));
}

// Row labels: F0 twice (texts 130 and 131), then F1..F12.
void KeyColumn(int first, int x) {
  // The F0 rows sit at y 34 and 52, F1 at 70, and F12 at 268, on the 18-pixel pitch of
  // MatrixFrame's rows.
  VehicleInfo_KeyNameGadget(first, x, 34, 110, 15, 0, " " + L(130));
  VehicleInfo_KeyNameGadget(first + 1, x, 52, 110, 15, 0, " " + L(131));
  for (int i = 1; i <= 12; ++i) VehicleInfo_KeyNameGadget(first + 1 + i, x, 70 + 18 * (i - 1), 110, 15, i, "");
}

// ------------------------------------------------------------ tab 0

void BuildKeyRows() {
  gui::ContainerGadget(11458, 6, 2, 300, 588);
  gui::FrameGadget(11193, 0, 0, 300, 588, L(19));
  Header(11475, 4, 16, 48, L(13));
  Header(11476, 54, 16, 150, L(20));
  Header(11477, 207, 16, 93, "<>  FW  RV   INV");
  // Rows for CV400..CV428 start at y 34, 19 pixels apart; i = 28 sits at y 566 inside the
  // 588-pixel container.
  for (int i = 0; i <= 28; ++i) {
    const int cv = 400 + i;
    const int y = 34 + 19 * i;
    const string tip = CVn(cv) + ": ";
    VehicleInfo_KeyNameGadget(11671 + i, 4, y + 2, 48, 15, i, "");
    // Combo entries: 0 is "1:1", 1..28 are the keys F1..F28, 29 is the F0 key, and 30 and 31 are
    // texts 713 and 714.
    Gui_ComboBoxGadget(cv * 10, 54, y, 150, 20, CV_Label(cv) + "\r" + L(712) + " " + to_string(i), 0);
    gui::AddGadgetItem(cv * 10, -1, "1:1");
    for (int k = 1; k <= 28; ++k) gui::AddGadgetItem(cv * 10, -1, VehicleInfo_KeyLabel(k));
    gui::AddGadgetItem(cv * 10, -1, VehicleInfo_KeyLabel(0));
    gui::AddGadgetItem(cv * 10, -1, L(713));
    gui::AddGadgetItem(cv * 10, -1, L(714));
    Gui_SetComboDropWidth(cv * 10, 200);
    // The three direction options are cv*10+1..+3, with +1 ticked at start; box +4 is last. For
    // example, CV405 uses 4051..4054.
    Gui_OptionGadget(cv * 10 + 1, 209, y + 2, 15, 15, "", tip + L(708));
    Gui_OptionGadget(cv * 10 + 2, 229, y + 2, 15, 15, "", tip + L(709));
    Gui_OptionGadget(cv * 10 + 3, 249, y + 2, 15, 15, "", tip + L(710));
    gui::SetGadgetState(cv * 10 + 1, 1);
    Box(cv * 10 + 4, 269, y + 2, 15, "", tip + L(711));
  }
  gui::CloseGadgetList();
  // The key-row container is built hidden.
  gui::HideGadget(11458, true);
}

// A matrix frame: headers, key column and 14 rows of eight boxes and a value
// field. Row CVs from firstCV; their gadgets from rowBase + CV*10 (0 or 20000);
// fixed gadgets from frame (frame, key header, output labels, value header, key labels).
void MatrixFrame(int frame, const string& title, int firstCV, int rowBase) {
  // Fixed gadgets are frame, frame+1, frame+3..+16 (output labels), frame+17 (value header) and
  // frame+18..+31 (key labels).
  gui::FrameGadget(frame, 310, 2, 615, 338, title);
  Header(frame + 1, 320, 16, 110, L(107));
  OutputHeader(frame + 3, 16);
  Header(frame + 17, 857, 16, 40, L(12));
  KeyColumn(frame + 18, 320);
  for (int r = 0; r < 14; ++r) {
    const int cv = firstCV + r;
    const int g = rowBase + cv * 10;
    const int y = 34 + 18 * r;
    // Bit j of a row sits under output column j, so bit 0 is at x 827. For example, row CV33 uses
    // boxes 330..337 and value field 338.
    for (int j = 0; j < 8; ++j) Box(g + j, OutputColumn(j), y, 15, "", CV_Label(cv) + "\r Bit: " + to_string(j));
    Page_ValueField(g + 8, 857, y, 30, 15, CV_Label(cv));
  }
}

void BuildMatrix() {
  // The first matrix holds CV33..CV46 with gadgets from 330; its fixed gadgets are 11229..11260.
  MatrixFrame(11229, L(786), 33, 0);
  Box(1526, 677, 292, 120, L(117), "CV152.6 - " + L(16));
  Box(1527, 527, 292, 120, L(117), "CV152.7 - " + L(15));
  gui::ButtonGadget(11154, 830, 308, 80, 22, "DEFAULT");
  gui::GadgetToolTip(11154, L(17));
  // Closing the option group before and after keeps options 610 and 611 a group of their own, with
  // 610 (CV61 = 0) ticked at start.
  Page_EndOptionGroup();
  Gui_OptionGadget(610, 320, 314, 140, 15, "14 " + L(786), "CV61 = 0");
  Gui_OptionGadget(611, 470, 314, 140, 15, "8 " + L(786), "CV61 = 97");
  gui::SetGadgetState(610, 1);
  Page_EndOptionGroup();
}

// The key header of the consist and analog rows: F12..F1, F0 (131), F0 (130), value.
void BitHeader(int y) {
  // F12..F1 take x 127..457, the two F0 columns 487 and 517, and the value header 547, matching
  // BitRow's boxes.
  for (int k = 0; k < 12; ++k) KeyHead(gui::Any, 127 + 30 * k, y, 12 - k);
  KeyHead(gui::Any, 487, y, 0, "\u2190");   // reverse (text 131)
  KeyHead(gui::Any, 517, y, 0, "\u2192");   // forward (text 130)
  Page_Text(gui::Any, 547, y, 60, 15, L(12));
}

// Boxes of F12..F9 (bits 5..2 of high), F8..F1 (bits 7..0 of low), the two F0 columns.
void BitRow(int high, int low, int y) {
  // Bits 5..2 of high go to F12..F9, and bits 7..0 of low to F8..F1 at x 247..457. For example,
  // BitRow(22, 21) puts box 225 under F12 and box 217 under F8.
  for (int k = 0; k < 4; ++k) Box(high * 10 + 5 - k, 127 + 30 * k, y, 15, "", CV_BitCaption(high, 5 - k));
  for (int k = 0; k < 8; ++k) Box(low * 10 + 7 - k, 247 + 30 * k, y, 15, "", CV_BitCaption(low, 7 - k));
  Box(high * 10 + 1, 487, y, 15, "", CV_BitCaption(high, 1));
  Box(high * 10, 517, y, 15, "", CV_BitCaption(high, 0));
}

void BuildConsist() {
  gui::ContainerGadget(11459, 310, 344, 619, 129);
  gui::FrameGadget(11195, 0, 0, 619, 129, L(170));
  Page_Text(gui::Any, 62, 30, 64, 15, L(1957));
  BitHeader(30);
  // Box 227 is bit 7 of CV22 and sits left of the key columns; box 226 below it is bit 6.
  Box(227, 67, 50, 15, "", CV_BitCaption(22, 7) + "\r" + L(891));
  BitRow(22, 21, 50);
  Page_ValueField(229, 547, 50, 28, 15, CV_Label(22));
  Page_ValueField(219, 577, 50, 28, 15, CV_Label(21));
  Box(226, 10, 75, 400, L(808), CV_BitCaption(22, 6));
  // Key combo row for CV97.
  Page_Create_KeyComboRow(97, 10, 95);
  Page_Text(979, 75, 98, 530, 15, L(827));
  gui::CloseGadgetList();
}

void BuildAnalog() {
  gui::ContainerGadget(11460, 310, 473, 619, 128);
  gui::FrameGadget(11194, 0, 0, 619, 128, L(171));
  Page_Text(gui::Any, 15, 20, 50, 15, L(1956));
  Page_Text(gui::Any, 67, 20, 50, 15, "CV3/4 ");
  BitHeader(20);
  // Boxes 147 and 146 are bits 7 and 6 of CV14, left of the key columns.
  Box(147, 15, 37, 15, "", CV_BitCaption(14, 7));
  Box(146, 67, 37, 15, "", CV_BitCaption(14, 6));
  BitRow(14, 13, 37);
  Page_ValueField(139, 547, 37, 28, 15, CV_Label(13));
  Page_ValueField(149, 577, 37, 28, 15, CV_Label(14));
  // Keys F13..F28 right to left from x 517.
  for (int j = 0; j < 16; ++j) KeyHead(12378 + j, 517 - 30 * j, 62, 13 + j);
  for (int j = 0; j < 8; ++j) {
    // Bit j of CV840 sits under F13+j and bit j of CV841 under F21+j. For example, box 8410 is at
    // x 277 under F21.
    Box(8400 + j, 517 - 30 * j, 79, 15, "", CV_BitCaption(840, j) + "\r(>=38.00)");
    Box(8410 + j, 517 - 30 * (8 + j), 79, 15, "", CV_BitCaption(841, j) + "\r(>=38.00)");
  }
  Page_ValueField(8409, 547, 79, 28, 15, CV_Label(840) + " (>=38.00)");
  Page_ValueField(8419, 577, 79, 28, 15, CV_Label(841) + " (>=38.00)");
  gui::CloseGadgetList();
}

// ------------------------------------------------------------ tab 2: the block pictures

constexpr int kBack = 0xF0F0F0;
constexpr int kLine = 0x404040;

// A label on a filled box, centred on (cx, cy).
void LineLabel(int cx, int cy, const string& text) {
  // The box is 6 pixels wider and 2 higher than the text. For example, a 40-pixel text at cx 50
  // fills x 27..72.
  const int w = gui::TextWidth(text) + 6;
  const int h = gui::TextHeight(text) + 2;
  // White fill, then outline, then text without background; the mode is reset afterwards so later
  // drawing is unaffected.
  gui::DrawingMode(gui::DrawDefault);
  gui::Box(cx - w / 2, cy - h / 2, w, h, 0xFFFFFF);
  gui::DrawingMode(gui::DrawOutlined);
  gui::Box(cx - w / 2, cy - h / 2, w, h, kLine);
  gui::DrawingMode(gui::DrawTransparent);
  gui::DrawText(cx - w / 2 + 3, cy - h / 2 + 1, text, 0x000000);
  gui::DrawingMode(gui::DrawDefault);
}

// Both keys meet in one line: lines at 9 and 49 joined at x 10.
int KeysPicture() {
  const int image = gui::CreateImage(gui::Any, 87, 80, 24, kBack);
  // A failed creation returns the negative value. If drawing cannot start, the image is returned
  // undrawn.
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return image;
  gui::DrawingFont(-1);
  gui::Box(0, 0, 87, 80, kBack);
  gui::Line(0, 9, 87, 1, kLine);
  gui::Line(0, 49, 87, 1, kLine);
  // A 41-pixel vertical at x 10 runs from y 9 to 49. The 5×5 squares mark both joins.
  gui::Line(10, 9, 1, 41, kLine);
  gui::Box(8, 7, 5, 5, kLine);
  gui::Box(8, 47, 5, 5, kLine);
  LineLabel(50, 9, L(768));
  LineLabel(50, 49, L(769));
  gui::StopDrawing();
  return image;
}

// Each line splits into two: 9 into 9 and 29, 49 into 49 and 69.
int ForkPicture() {
  // The fork image is 26 pixels wide, the same height as the key picture.
  const int image = gui::CreateImage(gui::Any, 26, 80, 24, kBack);
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return image;
  gui::Box(0, 0, 26, 80, kBack);
  for (int top : {9, 49}) {
    gui::Line(0, top, 26, 1, kLine);
    // Each line drops 21 pixels at x 8 and runs right at top + 20. Arrow heads at x 25 end both
    // the straight and the branched line.
    gui::Line(8, top, 1, 21, kLine);
    gui::Line(8, top + 20, 18, 1, kLine);
    gui::Box(6, top - 2, 5, 5, kLine);
    gui::LineXY(21, top - 3, 25, top, kLine);
    gui::LineXY(21, top + 3, 25, top, kLine);
    gui::LineXY(21, top + 17, 25, top + 20, kLine);
    gui::LineXY(21, top + 23, 25, top + 20, kLine);
  }
  gui::StopDrawing();
  return image;
}

void FillBrightness(int gadget) {
  // Eight entries: text 778, then 1..5, then off and on.
  gui::AddGadgetItem(gadget, -1, L(778));
  for (int k = 1; k <= 5; ++k) gui::AddGadgetItem(gadget, -1, to_string(k));
  gui::AddGadgetItem(gadget, -1, L(764) + " (PWM=0%)");
  gui::AddGadgetItem(gadget, -1, L(763) + " (PWM=100%)");
}

// A narrow combo of two texts; its list opens wide enough for both.
void TwoEntries(int gadget, int first, int second) {
  gui::AddGadgetItem(gadget, -1, L(first));
  gui::AddGadgetItem(gadget, -1, L(second));
  // The list is the wider text plus 30, and never narrower than the combo itself.
  const int wide = std::max(gui::MeasureTextWidth(-1, L(first)), gui::MeasureTextWidth(-1, L(second))) + 30;
  Gui_SetComboDropWidth(gadget, std::max(wide, gui::GadgetWidth(gadget)));
}

void BuildBlock(int n, int keys, int fork) {
  const int b = Mapping_BlockBaseCV(n);
  const int x = 10;
  // Blocks are 132 pixels apart. Block 17 starts at y 2117 and its frame ends at 2245, inside the
  // 2254-pixel scroll area.
  const int y = 5 + 132 * (n - 1);
  gui::FrameGadget(12598 + n, x, y, 610, 128, L(421) + " " + to_string(n));
  Page_Text(12616 + n, x + 10, y + 30, 55, 15, L(759));
  // The key combo for CV b bits 0..4 is b*10; bit 7 of CV b is b*10+7.
  Gui_ComboBoxGadget(b * 10, x + 10, y + 44, 50, 20, CVn(b) + ".0-4 (" + L(784) + ")", 0);
  Gui_FillKeyCombo(b * 10, 29, 1, 0);
  Page_Text(12633 + n, x + 70, y + 16, 58, 15, L(762));
  Page_Text(12650 + n, x + 70, y + 30, 58, 15, L(759));
  Gui_ComboBoxGadget(b * 10 + 7, x + 70, y + 44, 55, 20, CVn(b) + ".7 (" + L(781) + ")", 0);
  TwoEntries(b * 10 + 7, 763, 764);
  Page_Text(12667 + n, x + 130, y + 16, 58, 15, L(1019) + " (M)");
  Page_Text(12684 + n, x + 130, y + 30, 58, 15, L(1020));
  Gui_ComboBoxGadget((b + 1) * 10, x + 130, y + 44, 50, 20, CVn(b + 1) + ".0-4 (" + L(785) + ")", 0);
  Gui_FillKeyCombo((b + 1) * 10, 29, 1, 0);
  Page_Text(12701 + n, x + 193, y + 16, 103, 15, L(766));
  Page_Text(12718 + n, x + 193, y + 30, 103, 15, L(767));
  // CV b+1 uses (b+1)*10 for the key, +7 as a box, and +1 and +5 for bits 6 and 5.
  Box((b + 1) * 10 + 7, x + 190, y + 46, 15, "", CVn(b + 1) + ".7 (" + L(782) + ")");
  gui::ImageGadget(12769 + n, x + 210, y + 44, 87, 80, keys);
  Page_Text(12803 + n, x + 300, y + 30, 50, 15, L(770));
  Gui_ComboBoxGadget((b + 1) * 10 + 1, x + 300, y + 44, 50, 20, CVn(b + 1) + ".6 (" + L(783) + ")", 0);
  TwoEntries((b + 1) * 10 + 1, 764, 763);
  Page_Text(12820 + n, x + 300, y + 68, 50, 15, L(771));
  Gui_ComboBoxGadget((b + 1) * 10 + 5, x + 300, y + 84, 50, 20, CVn(b + 1) + ".5 (" + L(783) + ")", 0);
  TwoEntries((b + 1) * 10 + 5, 764, 763);
  gui::ImageGadget(12786 + n, x + 352, y + 44, 26, 80, fork);
  Page_Text(12837 + n, x + 380, y + 28, 100, 15, L(772));
  Page_Text(12854 + n, x + 486, y + 28, 120, 15, L(773));
  // The four output CVs b+2..b+5 are labelled A1, A2, A1, A2, each with an output combo cv*10 and
  // a brightness combo cv*10+7.
  static const char* const kNames[4] = {"A1", "A2", "A1", "A2"};
  for (int i = 0; i < 4; ++i) {
    const int cv = b + 2 + i;
    Gui_ComboBoxGadget(cv * 10, x + 380, y + 44 + 20 * i, 100, 20,
                       string(kNames[i]) + " " + CVn(cv) + ".0-3", 0);
    Gui_FillOutputCombo(cv * 10, 13, 1, 1, 1, 0);
    Gui_ComboBoxGadget(cv * 10 + 7, x + 486, y + 44 + 20 * i, 120, 20, CVn(cv) + ".5-7", 0);
    FillBrightness(cv * 10 + 7);
  }
  Box(b * 10 + 6, x + 10, y + 87, 110, L(116), CVn(b) + ".6");
  // Box b*10+6 is built hidden.
  gui::HideGadget(b * 10 + 6, true);
  // b*10+18 equals (b+1)*10+8, the box about CV b+1 = 255.
  Box(b * 10 + 18, x + 10, y + 108, 160, L(775), CVn(b + 1) + " = 255 : " + L(776));
}

}  // namespace

void Mapping_Create_Tab0() {
  // Key rows, matrix, consist and analog, in that order, all in tab 0.
  BuildKeyRows();
  BuildMatrix();
  BuildConsist();
  BuildAnalog();
}

void Mapping_Create_Tab1() {
  gui::ContainerGadget(11461, 0, 0, 1040, 625);
  // The second matrix holds CV69..CV82. With row base 20000, CV69 uses gadgets 20690..20698; the
  // fixed gadgets are 11270..11301.
  MatrixFrame(11270, L(493) + " " + L(116), 69, 20000);
  gui::ButtonGadget(11155, 830, 308, 80, 22, "DEFAULT");
  gui::GadgetToolTip(11155, L(17));
  gui::CloseGadgetList();
}

void Mapping_Create_Tab2() {
  gui::ContainerGadget(11462, 0, 0, 1040, 601);
  // An inner area 2254 pixels high holds all 17 blocks.
  gui::ScrollAreaGadget(11953, 5, 5, 645, 590, 625, 2254, 10);
  // Both pictures are drawn once and shared by every block.
  const int keys = KeysPicture();
  const int fork = ForkPicture();
  for (int n = 1; n <= 17; ++n) BuildBlock(n, keys, fork);
  gui::CloseGadgetList();

  gui::FrameGadget(12872, 665, 5, 260, 500, L(777));
  for (int l = 1; l <= 5; ++l) {
    const int cv = 507 + l;
    // CV508..CV512 sit 97 pixels apart from y 35. The slider of 0..31 is bits 3..7, and boxes
    // cv*10+5..+7 are bits 0..2; for example, CV510 uses 5105..5107.
    const int y = 35 + 97 * (l - 1);
    Page_Create_SliderRow(cv, 0, 670, y, 180, 0, 31, L(773) + " " + to_string(l), "0%", "", "100%",
                          CVn(cv) + ".3-7", 1, 0);
    Box(cv * 10 + 5, 678, y + 28, 240, L(802), CVn(cv) + ".0");
    Box(cv * 10 + 6, 678, y + 45, 240, L(803), CVn(cv) + ".1 - " + L(148));
    Box(cv * 10 + 7, 678, y + 62, 240, L(804), CVn(cv) + ".2 - " + L(148));
  }
  gui::FrameGadget(12873, 665, 512, 260, 48, L(757));
  Page_Text(3999, 675, 532, 185, 15, L(604));
  // CV399 is value field 3990.
  Page_ValueField(3990, 865, 531, 25, 15, CV_Label(399) + "\n" + L(758));
  gui::ButtonGadget(11156, 965, 535, 60, 22, "DEFAULT");
  gui::GadgetToolTip(11156, L(17));
  Page_Text(12874, 665, 565, 370, 15, L(780));
  Page_Text(12875, 665, 582, 370, 15, L(1069));
  gui::CloseGadgetList();
}

void Mapping_Create() {
  // The panel takes gadgets once it has a tab: the buttons' container goes
  // first, into the list that is open now.
  Panel_Create_Panel(kMappingPanel, 12595, 12585, 12586);
  Panel_Create_Tab(0);
  gui::AddGadgetItem(kMappingPanel, -1, L(707));
  gui::OpenGadgetList(kMappingPanel);
  Mapping_Create_Tab0();
  Panel_Reg_New();
  Panel_Create_Tab(1);
  // Tab 1's item carries no text.
  gui::AddGadgetItem(kMappingPanel, -1, "");
  Mapping_Create_Tab1();
  Panel_Reg_New();
  Panel_Create_Tab(2);
  gui::AddGadgetItem(kMappingPanel, -1, L(416));
  Mapping_Create_Tab2();
  Panel_Reg_New();
  gui::CloseGadgetList();
  // The cases are registered only after every tab's gadgets exist.
  Mapping_RegisterMatrixCases();
  Mapping_RegisterRowCases();
}
