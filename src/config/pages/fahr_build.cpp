// Building the driving page: three tabs, each with its own CV register.

#include "base/lang.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/fahr.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "config/pages/vehicle_names.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

// Short form of Lang(n), so the builders below can pass text numbers straight into gadget calls.
string L(int n) { return Lang(n); }
// Builds a tooltip from the CV's label followed by extra. For example, Tip(6, " *** " + L(805))
// gives CV6's label, then " *** ", then text 805.
string Tip(int cv, const string& extra = "") { return CV_Label(cv) + extra; }

// Handle of the bold 12-point font for text 11943. The value -1 means it has not been loaded yet,
// so the font is loaded once and reused whenever the speed table is built again.
int g_progressFont = -1;

void Frame(int gadget, int x, int y, int w, int h, const string& text) {
  gui::FrameGadget(gadget, x, y, w, h, text);
}

// Every horizontal slider is 15 high. Flags such as gui::TrackBarTicks pass straight through, and
// the default 0 draws a plain slider.
void Slider(int gadget, int x, int y, int w, int lo, int hi, const string& tip, int flags = 0) {
  Gui_TrackBarGadget(gadget, x, y, w, 15, lo, hi, tip, flags);
}

// Vertical sliders take their height from the caller: 110 for CV2/5/6/57 and 199 for the speed
// table.
void VSlider(int gadget, int x, int y, int w, int h, int lo, int hi, const string& tip) {
  Gui_TrackBarGadget(gadget, x, y, w, h, lo, hi, tip, gui::TrackBarVertical);
}

// Every value field built with this is 40 wide and 15 high. The speed table and the distance rows
// call Page_ValueField themselves for other widths.
void Field(int gadget, int x, int y, const string& tip) { Page_ValueField(gadget, x, y, 40, 15, tip); }

// The tab is created first, then its title is added as an item of kFahrPanel.
void BeginTab(int tab, const string& title) {
  Panel_Create_Tab(tab);
  gui::AddGadgetItem(kFahrPanel, -1, title);
}

// A caption, a horizontal slider and a value field in one line.
void CaptionSliderField(int caption, int textNr, int slider, int field, int x, int y, int hi,
                        const string& tip) {
  // The caption sits 16 above the slider line. The 200-wide slider is followed by the field at x +
  // 205, just past its end.
  Page_Text(caption, x, y - 16, 240, 15, L(textNr));
  Slider(slider, x, y, 200, 0, hi, tip);
  Field(field, x + 205, y, tip);
}

// Builds the speed rows. Most of them follow the numbering the binding expects: slider cv*10 and
// field cv*10+1, for example CV6 gives slider 60 and field 61.
void BuildSpeeds() {
  Frame(11205, 5, 5, 250, 175, L(173));
  const int heads[3] = {577, 573, 574};
  const int headTexts[3] = {1092, 1091, 1090};
  const int cvs[3] = {2, 6, 5};
  const string tips[3] = {Tip(2), Tip(6, " *** " + L(805)), Tip(5, " *** " + L(1182))};
  for (int i = 0; i < 3; ++i) {
    // Columns fall at x = 20, 100 and 180 for CV2, CV6 and CV5.
    const int x = 20 + 80 * i, cv = cvs[i];
    Page_Text(heads[i], x - 10, 20, 70, 15, L(headTexts[i]), gui::TextCenter);
    Field(cv * 10 + 1, x, 38, tips[i]);
    // CV2's and CV6's sliders start at 1, CV5's at 0. CollectSliderField relies on this difference
    // when it ignores an unmoved slider.
    VSlider(cv * 10, x + 10, 58, 20, 110, cv == 5 ? 0 : 1, 255, tips[i]);
  }

  // CV57's slider, field and converted display sit in their own container, which Fahr_Set_Family
  // hides for family 3.
  gui::ContainerGadget(11467, 260, 5, 110, 175);
  const string tip57 = Tip(57, " *** " + L(675));
  Page_Text(575, 0, 15, 110, 15, L(175), gui::TextCenter);
  Field(572, 35, 33, tip57);
  VSlider(570, 45, 53, 20, 100, 0, 255, tip57);
  // Display 571 is filled by ShowDisplay57: "auto" for 0, otherwise a tenth of CV57, for example
  // 123 shows 12, followed by "Volt".
  Page_Display(571, 15, 156, 45, 15, L(176));
  Page_Text(576, 62, 156, 40, 15, "Volt");
  gui::CloseGadgetList();

  // The CV3 and CV4 rows use slider 30/40, field 32/42 and display 31/41. ShowDisplay3 and
  // ShowDisplay4 fill the displays with 0.9 times the CV, for example 100 becomes 90.
  Frame(11206, 5, 185, 365, 80, L(177));
  Page_Text(36, 60, 199, 150, 15, L(179), gui::TextCenter);
  Page_Text(37, 260, 199, 50, 15, L(12), gui::TextCenter);
  Page_Text(38, 310, 199, 50, 15, L(180), gui::TextCenter);
  Slider(30, 60, 217, 195, 0, 255, Tip(3));
  Field(32, 265, 217, Tip(3));
  Page_Display(31, 315, 217, 40, 15, Tip(3));
  Page_Text(46, 8, 242, 50, 15, L(182));
  Slider(40, 60, 242, 195, 0, 255, Tip(4));
  Field(42, 265, 242, Tip(4));
  Page_Display(41, 315, 242, 40, 15, Tip(4));

  // CV123 is split into two digits. Its tens use slider 1230 and field 1233, its units slider 1232
  // and field 1231, so the field numbers are crossed against the sliders. For example, CV123 = 47
  // puts 4 on 1230/1233 and 7 on 1232/1231.
  gui::ContainerGadget(11466, 5, 270, 365, 130);
  CaptionSliderField(1118, 872, 1110, 1111, 10, 18, 255, Tip(111, " (>=38.00)"));
  const string tipTens = Tip(123, " *** " + L(136) + ", " + L(138));
  const string tipUnits = Tip(123, " *** " + L(137) + ", " + L(138));
  Page_Text(1238, 10, 44, 240, 15, L(184));
  Slider(1230, 10, 60, 200, 0, 9, tipTens, gui::TrackBarTicks);
  Field(1233, 215, 60, tipTens);
  Page_Text(1236, 10, 84, 240, 15, L(185));
  Slider(1232, 10, 100, 200, 0, 9, tipUnits, gui::TrackBarTicks);
  Field(1231, 215, 100, tipUnits);
  gui::CloseGadgetList();
}

void BuildAccelerations() {
  gui::ContainerGadget(11464, 5, 403, 365, 198);
  Frame(11212, 0, 0, 365, 196, L(257));
  Page_Text(239, 10, 16, 200, 15, L(258));
  const int cvs[2] = {23, 24};
  const int tipTexts[2] = {259, 263};
  for (int i = 0; i < 2; ++i) {
    const int cv = cvs[i], y = 34 + 48 * i;
    if (i == 1) Page_Text(249, 10, y - 16, 200, 15, L(262));
    const string tip = Tip(cv, " *** " + L(tipTexts[i]));
    Slider(cv * 10, 10, y, 200, 0, 64, tip);
    Field(cv * 10 + 1, 215, y, tip);
    // The option group is closed before each pair, so the bit-7 options of CV23 and CV24 form
    // separate groups.
    Page_EndOptionGroup();
    Gui_OptionGadget(cv * 10 + 2, 265, y - 8, 95, 15, L(260), CV_BitCaption(cv, 7) + "\nBit7=0");
    Gui_OptionGadget(cv * 10 + 3, 265, y + 8, 95, 15, L(261), CV_BitCaption(cv, 7) + "\nBit7=1");
    // Bit7 = 0 is ticked until ShowAccel sets the options from the CV.
    gui::SetGadgetState(cv * 10 + 2, 1);
  }
  // CV121 and CV122 rows end at 99, matching the limit of 99 in their binding.
  CaptionSliderField(1219, 264, 1210, 1211, 10, 128, 99, Tip(121));
  CaptionSliderField(1229, 265, 1220, 1221, 10, 170, 99, Tip(122));
  gui::CloseGadgetList();
}

// Builds 28 columns for CV67..94 at x = 15 + 20*(n-67), so CV67 sits at 15 and CV94 at 555. Here
// the field is n*10 and the slider n*10+1, the reverse of the speed rows, and RegisterSpeedTable's
// SliderField follows this.
void BuildSpeedTable() {
  gui::ContainerGadget(11463, 375, 5, 660, 315);
  Frame(11214, 0, 0, 655, 313, L(705));
  for (int n = 67; n <= 94; ++n) {
    const int x = 15 + 20 * (n - 67);
    // Each column's head centred over its slider: "CV67" over the first, then the numbers.
    const int centre = x + 7;
    // The head for CV67 is right-aligned from x = 0 to centre + 7 = 29. Every other head is a
    // 21-wide number centred over its slider.
    if (n == 67) Page_Text(679, 0, 16, centre + 7, 15, "CV67", gui::TextRight);
    else Page_Text(gui::Any, centre - 10, 16, 21, 15, to_string(n), gui::TextCenter);
    // Fields are 28 wide but columns only 20 apart, so odd CVs sit at y = 52 and even ones at 34
    // to keep neighbours from overlapping. For example, CV67 is at 52 and CV68 at 34.
    Page_ValueField(n * 10, x - 6, n % 2 ? 52 : 34, 28, 15, Tip(n));
    // The slider range 0..252 matches kSpeedStepMax, the limit the binding puts on the fields.
    VSlider(n * 10 + 1, x, 72, 15, 199, 0, 252, Tip(n));
  }
  gui::ButtonGadget(11149, 585, 40, 65, 20, "LINEAR");
  gui::ButtonGadget(11148, 585, 65, 65, 20, "DEFAULT");
  Page_EndOptionGroup();
  // Options 42940 and 42941 stand for bit 4 of CV29 being 0 and 1; 42940 starts ticked.
  Gui_OptionGadget(42940, 10, 285, 250, 15, L(704), CV_BitCaption(29, 4) + "\nBit4=0");
  Gui_OptionGadget(42941, 270, 285, 250, 15, L(705), CV_BitCaption(29, 4) + "\nBit4=1");
  gui::SetGadgetState(42940, 1);
  if (g_progressFont < 0) g_progressFont = gui::LoadFont(gui::Any, "Arial", 12, gui::FontBold);
  // Text 11943 starts empty and carries the bold font loaded above.
  Page_Text(11943, 585, 150, 65, 40, "");
  gui::SetGadgetFont(11943, g_progressFont);
  gui::CloseGadgetList();
}

// Builds CV66 and CV95 (0..127), CV135 (0..20), the CV136 display with its button, and the CV349,
// CV309, CV394-bit and CV178/179 rows.
void BuildFurtherRows() {
  gui::ContainerGadget(11465, 375, 325, 660, 278);
  Frame(11834, 0, 0, 320, 95, L(502));
  CaptionSliderField(669, 503, 660, 661, 10, 34, 127, Tip(66));
  CaptionSliderField(959, 504, 950, 951, 10, 72, 127, Tip(95));

  Frame(11835, 0, 100, 320, 45, L(505));
  Page_Text(1359, 10, 120, 60, 15, L(506));
  Slider(1350, 70, 120, 180, 0, 20, Tip(135, " *** Bit0-4"));
  Field(1351, 255, 120, Tip(135, " *** Bit0-4"));

  Frame(11867, 0, 150, 320, 45, L(556));
  // Display 1361 shows CV136 with bit 6 of CV135 as 256. Its frame, the display and button 11177
  // stay hidden unless Fahr_Enable_OnlineGadgets(1) is called.
  const string tip136 = Tip(136, " + CV135.6 (read only) (>=38.00)");
  Page_Display(1361, 10, 170, 50, 15, tip136);
  gui::ButtonGadget(11177, 70, 167, 70, 20, L(837));

  Frame(11315, 330, 0, 325, 125, L(754));
  // Checkbox 3946 stands for bit 6 of CV394 and checkbox 3944 for bit 4.
  Gui_CheckBoxGadget(3946, 340, 18, 300, 15, L(732), CV_BitCaption(394, 6));
  // CV349's row uses slider 3490 and spin 3491, the gadgets AddSliderRow binds.
  Page_Create_SliderRow(349, 0, 340, 55, 200, 0, 255, L(755), "", "", "", "", 0, 0);
  Page_Text(11316, 340, 90, 140, 15, L(756));
  Page_Create_KeyComboRow(309, 490, 88);

  Frame(11977, 330, 130, 325, 40, L(730));
  Gui_CheckBoxGadget(3944, 340, 148, 300, 15, L(731), CV_BitCaption(394, 4));

  Frame(11978, 330, 175, 325, 75, L(1150));
  // The CV178 and CV179 rows, their frame and texts 1789 and 1799 are hidden for family 1 by
  // Fahr_Show_CV178_179.
  Page_Create_SliderRow(178, 0, 340, 198, 180, 0, 255, "", "", "", "", "(VK >=40.4)", 0, 0);
  Page_Text(1789, 575, 198, 75, 15, L(1151));
  Page_Create_SliderRow(179, 0, 340, 228, 180, 0, 255, "", "", "", "", "(VK >=40.4)", 0, 0);
  Page_Text(1799, 575, 228, 75, 15, L(1152));
  gui::CloseGadgetList();
}

// Fills tab 1 inside kFahrRegulationContainer. The CV9 area and the regulation frame come from
// Fahr_Create_CV9 and Fahr_Create_Regulation, which Fahr_Set_Family rebuilds later.
void BuildTab1() {
  gui::ContainerGadget(kFahrRegulationContainer, 0, 0, 1040, 625);
  Frame(11211, 5, 5, 290, 130, L(235));
  Fahr_Create_CV9(15, 22);
  Fahr_Create_Regulation(5, 140, 290, 145, 220, 10);

  Frame(11208, 300, 5, 400, 200, L(191));
  // The CV58 row, then caption 102 and spin 100 for CV10. Fahr_Set_Family shows the caption and
  // spin only for family 0.
  Page_Create_SliderRow(58, 0, 310, 35, 250, 0, 255, "", "0%", "", "100%", L(415), 0, 0);
  Page_Text(102, 430, 75, 150, 15, L(192), gui::TextRight);
  Gui_SpinGadgetNumeric(100, 585, 71, 60, 22, 0, 255, Tip(10, "\n" + L(193)));
  Page_Create_SliderRow(113, 0, 310, 120, 250, 0, 255, L(194), "0%", "", "100%", L(195), 0, 0);
  // CV151 gets two rows, told apart by the second argument: 1 here and 0 in the frame below. The
  // binding and the show case use row 1.
  Page_Create_SliderRow(151, 1, 310, 170, 250, 0, 9, L(967), "0%", "", "100%", L(969), 1, 0);
  // Rows 58 and 113 show their CV values as soon as they are built.
  Page_Show_SliderRow(58, 0, 0);
  Page_Show_SliderRow(113, 0, 0);

  Frame(11852, 300, 210, 400, 95, L(196));
  Page_EndOptionGroup();
  Gui_OptionGadget(1124, 310, 228, 380, 15, L(200), CV_BitCaption(112, 5) + "\nBit5=0");
  Gui_OptionGadget(1125, 310, 246, 380, 15, L(201), CV_BitCaption(112, 5) + "\nBit5=1");
  gui::SetGadgetState(1124, 1);
  // Gives CV146 label 250, slider 1460 from 0 to 255 without ticks, and spin 1461.
  Fahr_Create_LabelSliderSpin(146, 310, 275, 250, Tip(146), 0, 0, 255);

  Frame(11853, 300, 310, 400, 65, L(966));
  Page_Create_SliderRow(151, 0, 310, 340, 250, 0, 9, L(900), "1s", "", "9s", L(968), 1, 0);
  Page_Show_SliderRow(151, 1, 0);
  gui::CloseGadgetList();
}

// Builds the rows for CV49, CV50 and CV59 (labels 267..269) and for CV51..55. For example, j = 2
// gives CV53 at y = 165 with label text 276 and tooltip text 275.
void BuildTab2Left() {
  Frame(11213, 5, 5, 500, 330, L(266));
  Fahr_Create_SliderFieldRow(49, 15, 25, 267, 255);
  Fahr_Create_SliderFieldRow(50, 15, 50, 268, 255);
  Fahr_Create_SliderFieldRow(59, 15, 75, 269, 255);
  Page_Text(11626, 15, 105, 300, 15, L(270));
  for (int j = 0; j < 5; ++j) Fahr_Create_LabelFieldRow(51 + j, 15, 125 + 20 * j, 272 + 2 * j, 271 + 2 * j);
  Page_Text(1348, 15, 232, 300, 15, L(281));
  Page_EndOptionGroup();
  // Options 1343..1345 choose the hundreds of CV134 (0, 100 or 200), which Fahr_Show_CV134 reads
  // back as CV134 / 100.
  const char* const tips[3] = {"CV134 - 0..14", "CV134 - 100..114", "CV134 - 200..214"};
  for (int k = 0; k < 3; ++k) Gui_OptionGadget(1343 + k, 15 + 160 * k, 250, 155, 15, L(282 + k), tips[k]);
  gui::SetGadgetState(1344, 1);
  // CV134's row has slider 1340 (0..63), display 1342 and field 1341. Both the change case and
  // Fahr_Get_CV134 cap the value at 63.
  Fahr_Create_SliderFieldRow(134, 15, 285, 285, 63);
}

// Builds the CV27 options 270..273, where option k stands for CV27 = k, the CV193 row, the
// CV142/143 fields, the CV140 options and the distance rows.
void BuildTab2Right() {
  Frame(11207, 510, 5, 260, 110, L(186) + " CV27=0");
  Page_EndOptionGroup();
  for (int k = 0; k < 4; ++k)
    Gui_OptionGadget(270 + k, 520, 25 + 20 * k, 240, 15, L(187 + k), "CV27=" + to_string(k));
  gui::SetGadgetState(270, 1);

  Frame(11844, 510, 120, 260, 60, L(867));
  Page_Text(1939, 520, 137, 240, 15, L(869));
  // CV193 uses slider 1930 with spin 1931, both 0..255.
  Slider(1930, 520, 155, 180, 0, 255, Tip(193, " (>=38.00)"));
  Gui_SpinGadgetNumeric(1931, 705, 151, 50, 22, 0, 255, Tip(193, " (>=38.00)"));

  Frame(11842, 780, 5, 250, 50, L(518));
  Page_Text(1429, 790, 25, 150, 15, L(519));
  // Fields 1420 and 1430 follow the cv*10 numbering RegisterBraking binds for CV142 and CV143.
  Field(1420, 950, 25, Tip(142));
  Frame(11843, 780, 60, 250, 50, L(520));
  Page_Text(1439, 790, 80, 150, 15, L(519));
  Field(1430, 950, 80, Tip(143));

  Frame(11839, 5, 340, 765, 160, L(509));
  // Options 1400..1403 give the units digit of CV140 and checkbox 1404 adds 10.
  Frame(11840, 15, 358, 300, 135, L(507) + " CV140 = 0");
  Page_EndOptionGroup();
  const int texts140[4] = {187, 508, 511, 512};
  for (int k = 0; k < 4; ++k)
    Gui_OptionGadget(1400 + k, 25, 376 + 20 * k, 280, 15, L(texts140[k]), "CV140=" + to_string(k));
  gui::SetGadgetState(1400, 1);
  Gui_CheckBoxGadget(1404, 25, 458, 280, 15, L(514), "CV140=1x");

  Frame(11841, 325, 358, 435, 135, L(516));
  // One distance row: caption gadget and its text number, slider, value field, metres field, "m"
  // text, the slider's upper end and the two tooltips.
  struct Row {
    int caption, text, slider, value, metres, unit, hi;
    string tip, metresTip;
  };
  const string m = " - " + L(517);
  // CV141 is a byte. CV830/831 and CV832/833 are 16-bit pairs up to 65535, numbered from high*10:
  // slider 8300, metres field 8301 and value field 8302, matching ShowPair.
  const Row rows[3] = {
      {1418, 510, 1410, 1412, 1411, 1419, 255, Tip(141), "CV141" + m},
      {8308, 513, 8300, 8302, 8301, 8309, 65535, "CV830+831 : CV141=0", "CV830+831 : CV141=0" + m},
      {8328, 515, 8320, 8322, 8321, 8329, 65535, "CV832+833 : CV141=0", "CV832+833 : CV141=0" + m},
  };
  for (int i = 0; i < 3; ++i) {
    const Row& r = rows[i];
    // Rows at y = 380, 418 and 456.
    const int y = 380 + 38 * i;
    Page_Text(r.caption, 335, y - 2, 110, 15, L(r.text));
    Slider(r.slider, 445, y, 180, 0, r.hi, r.tip);
    Page_ValueField(r.value, 630, y, 50, 15, r.tip);
    Page_ValueField(r.metres, 685, y, 50, 15, r.metresTip);
    Page_Text(r.unit, 740, y, 15, 15, "m");
  }
}

}  // namespace

// Uses label cv*10+9, slider cv*10 and spin cv*10+1. A labelText of 9999 leaves the caption empty,
// and ticks == 1 turns on tick marks.
void Fahr_Create_LabelSliderSpin(int cv, int x, int y, int labelText, const string& tooltip, int ticks,
                                 int minimum, int maximum) {
  Page_Text(cv * 10 + 9, x, y + 1, 80, 15, labelText == 9999 ? "" : L(labelText));
  Slider(cv * 10, x + 85, y, 135, minimum, maximum, tooltip, ticks == 1 ? gui::TrackBarTicks : 0);
  Gui_SpinGadgetNumeric(cv * 10 + 1, x + 225, y - 4, 42, 22, minimum, maximum, tooltip);
}

// Uses label cv*10+9, slider cv*10, field cv*10+1 and display cv*10+2. The slider and field take
// the CV's current number and text at once; the display is left to ShowDisplay.
void Fahr_Create_SliderFieldRow(int cv, int x, int y, int labelText, int maximum) {
  Page_Text(cv * 10 + 9, x, y + 1, 120, 15, L(labelText));
  Slider(cv * 10, x + 125, y, 220, 0, maximum, Tip(cv));
  Page_Display(cv * 10 + 2, x + 350, y, 50, 15, Tip(cv));
  Field(cv * 10 + 1, x + 405, y, Tip(cv));
  gui::SetGadgetState(cv * 10, int(CV_Value(cv)));
  gui::SetGadgetText(cv * 10 + 1, CV_Values[size_t(cv)]);
}

// The field is cv*10 and its tooltip reads like "CV53 - " followed by text tooltipText.
void Fahr_Create_LabelFieldRow(int cv, int x, int y, int labelText, int tooltipText) {
  Page_Text(cv * 10 + 9, x, y + 1, 300, 15, L(labelText));
  Field(cv * 10, x + 305, y, "CV" + to_string(cv) + " - " + L(tooltipText));
}

void Fahr_Create() {
  // The panel takes gadgets once it has a tab: the buttons' container goes
  // first, into the list that is open now.
  Panel_Create_Panel(kFahrPanel, 12594, 12583, 12584);
  // Opening the panel's list after tab 0 exists puts the four speed containers into that tab.
  BeginTab(0, L(172));
  gui::OpenGadgetList(kFahrPanel);
  BuildSpeeds();
  BuildAccelerations();
  BuildSpeedTable();
  BuildFurtherRows();
  // The CV136 frame, display and button start hidden.
  Fahr_Enable_OnlineGadgets(0);

  Panel_Reg_New();
  BeginTab(1, L(234));
  BuildTab1();

  Panel_Reg_New();
  BeginTab(2, L(266));
  // Tab 2's content lives in container 11469 so that Fahr_Set_Family can hide it for families 2
  // and 3.
  gui::ContainerGadget(11469, 0, 0, 1040, 625);
  BuildTab2Left();
  BuildTab2Right();
  gui::CloseGadgetList();
  // CV134's options, slider and display are filled once tab 2 exists.
  Fahr_Show_CV134();

  Panel_Reg_New();
  // Closes the panel's list opened above. The cases registered next name the gadget numbers built
  // here.
  gui::CloseGadgetList();
  Fahr_RegisterCases();
  Fahr_RegisterMotorCases();
}
