// Building the effects page: three tabs, each with its own CV register.

#include "base/lang.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "config/model/cv_info.h"
#include "config/pages/effekt.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "config/pages/vehicle_names.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

constexpr int kCheckH = 15;

// Short names for the language text and the bit caption of a CV.
string L(int n) { return Lang(n); }
string Bit(int cv, int b) { return CV_BitCaption(cv, b); }

// Tab 0 begins before the panel's gadget list is opened; tabs 1 and 2 begin while it is still
// open.
void BeginTab(int tab, const string& title) {
  Panel_Create_Tab(tab);
  gui::AddGadgetItem(kEffektPanel, -1, title);
}

// Every check box made here has the height kCheckH (15).
void Box(int gadget, int x, int y, int w, const string& text, const string& tip) {
  Gui_CheckBoxGadget(gadget, x, y, w, kCheckH, text, tip);
}

// A slider row of width 160 at x 10 of the left frames (no tick marks on two-digit rows).
void Row(int cv, int variant, int y, int hi, const string& caption, const string& left,
         const string& right, const string& extra, int ticks = 0) {
  // The "" is the row's middle text and the last 0 its bank flag: first-bank rows only.
  Page_Create_SliderRow(cv, variant, 10, y, 160, 0, hi, caption, left, "", right, extra, ticks, 0);
}

// ------------------------------------------------------------ tab 0

void BuildTimingFrame() {
  gui::FrameGadget(11191, 5, 5, 230, 340, L(410));
  // Rows stand 41 apart (33, 74, 115, 156). CV63 and CV117 each get two rows, variant 1 and
  // variant 0, both with the range 0..9.
  Row(60, 0, 33, 255, L(36), "0%", "100%", "");
  Row(62, 0, 74, 255, L(37), "0%", "100%", "");
  Row(63, 1, 115, 9, L(39), "0s", "0.9s", L(413));
  Row(63, 0, 156, 9, L(38), "", "", L(414));
  Row(64, 0, 202, 15, L(41), "0s", "15s", "Bit 0-3");
  Page_Text(646, 10, 229, 75, 15, L(20));
  // Combo 645 lists "2" first and then 0..14, 16 entries in all: entry 0 shows "2", and entry k +
  // 1 shows k.
  Gui_ComboBoxGadget(645, 90, 226, 42, 20, CV_Label(64) + " - Bit 4-7", 0);
  gui::AddGadgetItem(645, -1, "2");
  for (int k = 0; k <= 14; ++k) gui::AddGadgetItem(645, -1, to_string(k));
  gui::SetGadgetState(645, 0);
  Row(117, 1, 272, 9, L(43), "0.1s", "1s", L(413) + " - " + L(970));
  Row(117, 0, 313, 9, L(42), "0.1s", "1s", L(414) + " - " + L(970));
}

void BuildCouplerFrame() {
  gui::FrameGadget(11200, 5, 350, 230, 242, L(411));
  // The variant-1 rows of CV115 and CV116 carry this whole scale as their left text, with no right
  // text.
  const string scale115 = "0   .1   .3   .4  .8    1   2    3    4   5";
  Row(115, 1, 380, 9, L(65), scale115, "", L(413) + " " + L(66));
  Row(115, 0, 421, 9, L(64), "0%", "100%", L(414));
  // The CV116 rows have no right end text: 1164 and 1169 are its options.
  Row(116, 1, 472, 9, L(69), scale115, "", L(413) + " " + L(66));
  Row(116, 0, 513, 9, L(68), "0   4   8   12  16  20  24  28  32  36", "", L(414));
  Page_EndOptionGroup();
  Gui_OptionGadget(1164, 15, 554, 210, 15, L(70), "CV116 - " + L(748) + "=0");
  Gui_OptionGadget(1169, 15, 574, 210, 15, L(71), "CV116 - " + L(748) + "=1");
  // Option 1164 starts selected. Its tooltip ties it to CV116 with value 0, and 1169 to value 1.
  gui::SetGadgetState(1164, 1);
  Page_EndOptionGroup();
}

// The row of output i with its effect CV.
void BuildOutputRow(int i) {
  // The effect CV c gives every gadget of the row: c*10 is the binary field, +1 the combo, +2/+3
  // the boxes, +4 the decimal field, +9 the name. Output 0 (CV125) thus uses 1250..1254 and 1259.
  // Rows stand 21 apart, from y 41 to 335 for output 14.
  const int c = Effekt_OutputEffectCV(i), y = 41 + 21 * i;
  VehicleInfo_OutputNameGadget(c * 10 + 9, 250, y + 2, 50, 15, i);
  const string tip = CV_Label(c);
  Page_ValueField(c * 10 + 4, 305, y + 1, 30, 17, tip);
  gui::SetGadgetText(c * 10 + 4, "0");
  // Wide enough for all eight digits in the dialog font (the combo starts at 410).
  Page_ValueField(c * 10, 345, y + 1, 60, 17, tip);
  gui::SetGadgetText(c * 10, "00000000");
  Gui_ComboBoxGadget(c * 10 + 1, 410, y, 250, 20, tip, 0);
  // Only codes that have an entry for c are listed, so an entry's index can differ from its code.
  // Effekt_CodeToIndex and Effekt_IndexToCode translate between the two.
  for (int code = 0; code <= 26; ++code)
    if (Effekt_CodeToIndex(c, code) >= 0) gui::AddGadgetItem(c * 10 + 1, -1, Effekt_CodeText(code));
  Gui_SetComboDropWidth(c * 10 + 1, 300);
  Gui_ComboKeyHook(c * 10 + 1);
  gui::SetGadgetState(c * 10 + 1, 0);
  // Box +2 shows bit 1 under the RV heading (668), box +3 shows bit 0 under FW (698).
  Box(c * 10 + 2, 674, y + 3, 16, "", Bit(c, 1) + "\r" + L(33));
  Box(c * 10 + 3, 704, y + 3, 16, "", Bit(c, 0) + "\r" + L(34));
  // The function decoders' output mode sits at the row's end.
  const int cv = 850 + i;
  Gui_ComboBoxGadget(cv * 10, 740, y, 250, 20, "CV" + to_string(cv) + " (>40.19)\n" + L(1326), 0);
  gui::AddGadgetItem(cv * 10, -1, L(25));
  for (int t = 1313; t <= 1325; ++t) gui::AddGadgetItem(cv * 10, -1, L(t));
  Gui_SetComboDropWidth(cv * 10, 280);
  Gui_ComboKeyHook(cv * 10);
  gui::SetGadgetState(cv * 10, 0);
}

void BuildEffectFrame() {
  gui::FrameGadget(11192, 240, 5, 765, 360, L(24));
  Page_Text(11568, 250, 22, 50, 15, L(23));
  Page_Text(11569, 300, 22, 40, 15, L(12), gui::TextCenter);
  Page_Text(11571, 345, 22, 55, 15, "BIN", gui::TextCenter);
  Page_Text(11570, 410, 22, 150, 15, L(24));
  gui::ButtonGadget(11147, 600, 18, 60, 20, "INFO");
  gui::GadgetToolTip(11147, L(35));
  Page_Text(11572, 668, 22, 28, 15, "RV", gui::TextCenter);
  Page_Text(11573, 698, 22, 28, 15, "FW", gui::TextCenter);
  Page_Text(8509, 740, 22, 250, 15, L(1312));
  for (int i = 0; i < kEffectOutputs; ++i) BuildOutputRow(i);
}

// x of the column of output k (13 .. 0 from the left).
int OutputColumn(int k) { return 365 + 35 * (13 - k); }

void BuildBitGrid() {
  gui::FrameGadget(11199, 240, 370, 765, 120, L(500));
  for (int k = 13; k >= 0; --k) VehicleInfo_OutputNameGadget(11655 + k, OutputColumn(k) - 4, 387, 30, 15, k);
  Page_Text(11589, OutputColumn(-1), 387, 70, 15, L(12), gui::TextCenter);
  const int fieldA = OutputColumn(-1), fieldB = fieldA + 35;
  int y = 406;
  Page_Text(1529, 250, y, 110, 15, L(44));
  // CV152 bits 5..0 sit under outputs 13..8 (column 8 + b), and CV114 bits 7..0 under outputs
  // 7..0, so the two CVs cover the fourteen columns.
  for (int b = 5; b >= 0; --b) Box(1520 + b, OutputColumn(8 + b), y, 16, "", Bit(152, b) + "\n" + L(45));
  for (int b = 7; b >= 0; --b) Box(1140 + b, OutputColumn(b), y, 16, "", Bit(114, b) + "\n" + L(45));
  Page_ValueField(1528, fieldA, y, 30, 15, CV_Label(152));
  Page_ValueField(1148, fieldB, y, 30, 15, CV_Label(114));

  y += 20;
  Page_Text(1189, 250, y, 110, 15, L(52));
  // Bits 7 and 6 of CV118 are 68-wide labelled boxes starting at columns 13 and 11, and bits 5..0
  // sit under outputs 5..0. Only the second value column (1188) is used.
  Box(1187, OutputColumn(13), y, 68, L(1958), Bit(118, 7) + "\n" + L(53) + " - " + L(971));
  Box(1186, OutputColumn(11), y, 68, L(1959), Bit(118, 6) + "\n" + L(54) + " - " + L(971));
  for (int b = 5; b >= 0; --b) Box(1180 + b, OutputColumn(b), y, 16, "", Bit(118, b) + "\n" + L(55) + " - " + L(971));
  Page_ValueField(1188, fieldB, y, 30, 15, CV_Label(118) + "\n" + L(971));

  // CV119 and CV120 take the next two rows (y 446 and 466). Bit 7 is a 100-wide box from column
  // 13, bits 6..0 are boxes cv*10 + b, and the value field is cv*10 + 8.
  for (int cv : {119, 120}) {
    y += 20;
    Page_Text(cv == 119 ? 1199 : 1209, 250, y, 110, 15, L(cv == 119 ? 56 : 60));
    Box(cv * 10 + 7, OutputColumn(13), y, 100, L(58), Bit(cv, 7) + "\n" + L(59));
    for (int b = 6; b >= 0; --b) Box(cv * 10 + b, OutputColumn(b), y, 16, "", Bit(cv, b) + "\n" + L(57));
    Page_ValueField(cv * 10 + 8, fieldB, y, 30, 15, CV_Label(cv));
  }
}

void BuildKeySpins() {
  gui::FrameGadget(11976, 240, 495, 379, 46, L(608));
  Page_Text(1909, 250, 515, 110, 15, L(606));
  // Spins 1900, 1910 and 1920 take 0..255.
  Gui_SpinGadgetNumeric(1900, 360, 512, 50, 20, 0, 255, "");
  Page_Text(1919, 425, 515, 125, 15, L(607));
  Gui_SpinGadgetNumeric(1910, 555, 512, 50, 20, 0, 255, "");
  gui::FrameGadget(11975, 626, 495, 379, 46, L(1200));
  Page_Text(1929, 636, 515, 200, 15, L(1201));
  Gui_SpinGadgetNumeric(1920, 840, 512, 50, 20, 0, 255, CV_LabelVS(192));
}

// ------------------------------------------------------------ tab 1

void BuildKeyOutputs() {
  gui::FrameGadget(11198, 5, 5, 765, 108, L(381));
  // The partner's gadgets carry the partner CV's own numbers: for a = 107, a*10 + 22 = 1092 =
  // 109*10 + 2, and +23, +27, +28, +29 likewise give 1093, 1097, 1098, 1099.
  for (int a : {107, 108}) {
    const int y = a == 107 ? 28 : 73, partner = a + 2;
    Page_Text(a * 10 + 8, 15, y + 3, 120, 15, L(a == 107 ? 382 : 383));
    Gui_ComboBoxGadget(a * 10 + 1, 140, y, 50, 20, CV_Label(a) + " - Bit 0-4\r" + L(a == 107 ? 386 : 387), 0);
    Gui_FillKeyCombo(a * 10 + 1, 29, 0, 0);
    Page_Text(a * 10 + 9, 200, y + 3, 100, 15, L(a == 107 ? 384 : 385));
    Gui_ComboBoxGadget(a * 10 + 2, 305, y, 100, 20, CV_Label(a) + " - Bit 5-7", 0);
    Gui_FillOutputCombo(a * 10 + 2, 7, 1, 0, 0, 0);
    Page_Text(a * 10 + 28, 415, y + 3, 60, 15, L(725));
    Gui_ComboBoxGadget(a * 10 + 22, 480, y, 100, 20, CV_Label(partner) + " - Bit 0-2", 0);
    Gui_FillOutputCombo(a * 10 + 22, 7, 1, 0, 0, 0);
    Page_Text(a * 10 + 29, 590, y + 3, 60, 15, L(725));
    Gui_ComboBoxGadget(a * 10 + 23, 655, y, 100, 20, CV_Label(partner) + " - Bit 3-5 (>= 39.2)", 0);
    Gui_FillOutputCombo(a * 10 + 23, 7, 1, 0, 0, 0);
    Box(a * 10 + 27, 15, y + 24, 400, L(929), CV_Label(partner) + " - Bit 7");
    // The four combos of the row start at entry 0.
    for (int g : {a * 10 + 1, a * 10 + 2, a * 10 + 22, a * 10 + 23}) gui::SetGadgetState(g, 0);
  }
}

void BuildOutputKeys() {
  gui::FrameGadget(11947, 5, 118, 765, 50, L(583));
  Box(3940, 15, 140, 210, L(584), Bit(394, 0) + "\r" + L(585));
  // Check box 3940 holds bit 0 of CV394; spins 3780 and 3790 hold CV378 and CV379.
  Gui_SpinGadgetNumeric(3780, 235, 137, 50, 20, 0, 255, CV_Label(378) + "\r" + L(586));
  Page_Text(3789, 290, 140, 180, 15, L(588));
  Gui_SpinGadgetNumeric(3790, 480, 137, 50, 20, 0, 255, CV_Label(379) + "\r" + L(587));
  Page_Text(3799, 535, 140, 180, 15, L(589));
}

// ------------------------------------------------------------ tab 2

void WideRow(int cv, int y, int caption, const string& left, const string& right, const string& extra = "",
             int bank2 = 0) {
  // A 300-wide row at x 20 with the range 0..255; bank2 is handed on as the row's bank flag.
  Page_Create_SliderRow(cv, 0, 20, y, 300, 0, 255, L(caption), left, "", right, extra, 0, bank2);
}

void BuildTimers() {
  gui::FrameGadget(11324, 10, 10, 500, 215, L(72));
  WideRow(137, 45, 73, "0%", "100%");
  WideRow(138, 86, 74, "0%", "100%");
  WideRow(139, 127, 75, "0%", "100%");
  // The minutes text takes the row's right end number: the end label is a plain text.
  WideRow(353, 168, 80, "0min", "", "0=" + L(139));
  // The 106min end text is a separate text at (315, 182), and gadget 3534 starts as "0 min" to the
  // right of the row.
  Gui_TextGadgetAligned(gui::Any, 315, 182, "106min", 2);
  Page_Text(3534, 375, 166, 120, 15, "0 min");
  Box(1120, 20, 200, 400, L(499), Bit(112, 0));

  gui::FrameGadget(11325, 10, 230, 500, 200, L(76) + " 1");
  WideRow(355, 265, 77, "0%", "100%");
  WideRow(351, 306, 78, "0%", "100%");
  WideRow(352, 347, 79, "0%", "100%");
  Box(1330, 20, 380, 400, L(749), Bit(133, 0));
  Box(1331, 20, 400, 400, L(750), Bit(133, 1));

  // The rows of CV307, 505, 501 and 502 are second-bank rows (last argument 1), each group made in
  // its own container. Each container is closed by its own CloseGadgetList, so the gadgets that
  // follow are made outside it.
  gui::ContainerGadget(11473, 10, 435, 500, 60);
  gui::FrameGadget(gui::Any, 0, 0, 500, 60, "");
  Page_Create_SliderRow(307, 0, 10, 30, 300, 0, 255, L(1204), "0s", "", "25.5s", "", 0, 1);
  gui::CloseGadgetList();

  gui::ContainerGadget(11472, 520, 230, 500, 200);
  gui::FrameGadget(11326, 0, 0, 500, 200, L(76) + " 2");
  Page_Create_SliderRow(505, 0, 10, 35, 300, 0, 255, L(77), "0%", "", "100%", "", 0, 1);
  Page_Create_SliderRow(501, 0, 10, 76, 300, 0, 255, L(78), "0%", "", "100%", "", 0, 1);
  Page_Create_SliderRow(502, 0, 10, 117, 300, 0, 255, L(79), "0%", "", "100%", "", 0, 1);
  gui::CloseGadgetList();
}

}  // namespace

void Effekt_Create() {
  Panel_Create_Panel(kEffektPanel, 12596, 12587, 12588);
  // Z_Reg_New follows the gadgets of each of the three tabs. The cases are registered last, once
  // every gadget of the page exists.
  BeginTab(0, L(11) + " 1");
  gui::OpenGadgetList(kEffektPanel);
  BuildTimingFrame();
  BuildCouplerFrame();
  BuildEffectFrame();
  BuildBitGrid();
  BuildKeySpins();
  Z_Reg_New();

  BeginTab(1, L(11) + " 2");
  BuildKeyOutputs();
  BuildOutputKeys();
  Z_Reg_New();

  BeginTab(2, L(747));
  BuildTimers();
  Z_Reg_New();
  gui::CloseGadgetList();
  Effekt_RegisterCases();
}
