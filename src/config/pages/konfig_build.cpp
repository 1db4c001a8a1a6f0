// Building the general configuration page: seven tabs, each with its own CV register.

#include "base/lang.h"
#include "frame/makers.h"
#include "frame/messages.h"
#include "frame/panels.h"
#include "config/model/cv_info.h"
#include "config/pages/konfig.h"
#include "config/pages/scripts_data.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "config/pages/vehicle_info_tab.h"
#include "config/pages/vehicle_names.h"
#include "gui/gui.h"

namespace {

using std::string;

constexpr int kCheckH = 15;

string L(int n) { return Lang(n); }
string Bit(int cv, int b) { return CV_BitCaption(cv, b); }

void Frame(int gadget, int x, int y, int w, int h, const string& text) {
  gui::FrameGadget(gadget, x, y, w, h, text);
}

void Box(int gadget, int x, int y, int w, const string& text, const string& tip) {
  Gui_CheckBoxGadget(gadget, x, y, w, kCheckH, text, tip);
}

void Swatch(int gadget, int x, int y, int colour, const string& tip) {
  gui::ButtonImageGadget(gadget, x, y, 16, 16, Gui_ColorSwatch(colour));
  gui::GadgetToolTip(gadget, tip);
  gui::HideGadget(gadget, true);
}

void Container(int gadget, int x, int y, int w, int h) { gui::ContainerGadget(gadget, x, y, w, h); }

void BeginTab(int tab, const string& title) {
  Panel_Create_Tab(tab);
  gui::AddGadgetItem(kKonfigPanel, -1, title);
}

// Loco address, consist address, function-decoder address and CV29 bits 0..2.
void BuildAddresses() {
  Frame(11311, 5, 5, 405, 105, L(696));
  Gui_OptionGadget(42950, 28, 20, 15, 15, "", "CV29.5=0\r" + Bit(29, 5));
  Gui_OptionGadget(42951, 28, 45, 15, 15, "", "CV29.5=1\r" + Bit(29, 5));
  Page_ValueField(10, 45, 20, 40, 15, CV_Label(1));
  Page_Text(29502, 95, 21, 200, 15, L(701));
  Swatch(11157, 10, 20, 0xB7FF88, L(1157));
  Page_ValueField(180, 45, 43, 40, 15, "CV17+18\r" + CV_Label(17) + "\r" + CV_Label(18));
  Page_Text(29503, 95, 44, 200, 15, L(706));
  gui::ButtonGadget(11160, 45, 63, 60, 18, L(837));
  gui::ButtonGadget(11161, 110, 63, 60, 18, L(838));
  gui::GadgetToolTip(11161, L(858));
  gui::HideGadget(11160, true);
  gui::HideGadget(11161, true);

  Container(11453, 7, 88, 401, 18);
  Page_ValueField(190, 38, 0, 40, 15,
                  "CV19+20 : " + L(703) + "\r" + CV_Label(19) + "\r" + CV_Label(20));
  Swatch(11158, 3, 0, 0x66CCFF, "");
  Page_Text(191, 88, 1, 115, 15, L(702));
  Box(197, 208, 0, 180, L(790), "CV19.7 : " + L(791) + "\r" + Bit(19, 7));
  gui::CloseGadgetList();

  Gui_OptionGadget(21120, 228, 20, 15, 15, "", "CV112.5=0");
  Gui_OptionGadget(21121, 228, 40, 15, 15, "", "CV112.5=1");
  const string function = L(120) + "\r" + L(892);
  Page_ValueField(20640, 245, 20, 40, 15, "CV64 - " + function);
  Page_Text(20641, 295, 21, 110, 15, L(788));
  Swatch(11159, 210, 20, 0xFFFF99, "");
  Page_ValueField(20670, 245, 40, 40, 15, "CV67+68 - " + function);
  Page_Text(20671, 295, 41, 110, 15, L(789));

  Frame(11202, 5, 115, 405, 78, L(204) + " CV29 = 0");
  const int texts29[3] = {205, 206, 207};
  for (int b = 0; b < 3; ++b) Box(290 + b, 15, 130 + 20 * b, 390, L(texts29[b]), Bit(29, b));
}

// CV124, CV158 bit 0, CV154 and CV153 (left column below the addresses).
void BuildLeftColumn() {
  Container(11451, 0, 198, 409, 377);
  Frame(12069, 5, 0, 405, 58, L(210));
  Box(1244, 15, 17, 150, L(1279), Bit(124, 4) + "\r" + L(216));
  Box(1243, 15, 35, 150, L(1280), Bit(124, 3) + "\r" + L(215));
  Frame(12070, 5, 63, 405, 94, L(1281));
  Box(1246, 15, 82, 175, L(213), Bit(124, 6) + "\r" + L(214));
  Box(1242, 15, 100, 175, L(211), Bit(124, 2) + "\r" + L(212));
  Page_EndOptionGroup();
  const int options[4] = {1240, 1241, 1248, 1249};
  for (int i = 0; i < 4; ++i)
    Gui_OptionGadget(options[i], 195, 80 + 18 * i, 200, 15, L(217 + 2 * i),
                     "CV124.0-1 : " + L(218 + 2 * i));
  Frame(11189, 5, 162, 405, 59, "");
  Box(1580, 15, 177, 250, L(449), Bit(158, 0) + "\r" + L(442));
  Box(1245, 15, 197, 250, L(501), Bit(124, 5));
  Frame(11203, 5, 226, 405, 98, L(225) + " = 2");
  const int bits154[4] = {0, 3, 5, 6};
  const int texts154[4] = {227, 371, 375, 377};
  for (int i = 0; i < 4; ++i)
    Box(1540 + bits154[i], 15, 243 + 19 * i, 190, L(texts154[i]),
        Bit(154, bits154[i]) + "\r" + L(texts154[i] + 1));
  Frame(11210, 5, 329, 405, 43, L(405));
  Gui_TrackBarGadget(1530, 15, 349, 350, 15, 0, 255, CV_Label(153) + "\r" + L(202), 0);
  Page_ValueField(1531, 370, 349, 25, 15, CV_Label(153), gui::StringNumeric | gui::StringRight);
  gui::CloseGadgetList();
}

// CV144 or CV15/CV16 (same place, by family), CV112 bits, key codes, CV29 bit 3 and CV28.
void BuildRightColumn() {
  Container(11454, 415, 0, 409, 120);
  Frame(11313, 0, 5, 405, 115, L(737) + " CV144 = 0");
  const int bits144[5] = {4, 5, 6, 3, 7};
  const int texts144[5] = {738, 739, 740, 870, 741};
  for (int i = 0; i < 5; ++i) {
    string tip = Bit(144, bits144[i]);
    if (bits144[i] == 3) tip += " (>=38.00)";
    Box(1440 + bits144[i], 10, 22 + 18 * i, 370, L(texts144[i]), tip);
  }
  gui::CloseGadgetList();

  Container(11455, 415, 0, 409, 120);
  Frame(11314, 0, 5, 405, 115, L(1138));
  Page_ValueField(150, 10, 25, 50, 15, CV_Label(15) + "\r" + L(1138) + " 1");
  Page_ValueField(160, 10, 45, 50, 15, CV_Label(16) + "\r" + L(1138) + " 2");
  Page_Text(151, 65, 26, 330, 15, L(1138) + " 1 (CV15)");
  Page_Text(161, 65, 46, 330, 15, L(1138) + " 2 (CV16)");
  Page_Text(162, 10, 70, 385, 40, L(1139));
  gui::CloseGadgetList();

  Container(11452, 415, 125, 409, 476);
  Frame(11209, 0, 0, 405, 97, "CV112 = 0");
  const int left[4][3] = {{1121, 1, 197}, {1122, 2, 198}, {1123, 4, 199}, {1126, 3, 495}};
  for (int i = 0; i < 4; ++i) Box(left[i][0], 10, 18 + 18 * i, 190, L(left[i][2]), Bit(112, left[i][1]));
  Box(1127, 210, 18, 190, L(496), Bit(112, 6));
  Box(1128, 210, 36, 190, L(497), Bit(112, 7));

  Frame(11204, 0, 102, 405, 150, L(210) + " / " + L(1281));
  int y = Konfig_Create_Row155(10, 122);
  y = Konfig_Create_Row156(10, y);
  Konfig_Create_Row157(10, y);

  Frame(11312, 0, 257, 405, 195, L(697));
  Box(293, 10, 275, 390, L(208), Bit(29, 3) + "\r" + L(698));
  Box(1582, 10, 293, 390, L(451), Bit(158, 2) + "\r" + L(444));
  const int bits28[5] = {0, 1, 2, 3, 6};
  const int texts28[5] = {699, 700, 1071, 1072, 822};
  for (int i = 0; i < 5; ++i) {
    string tip = Bit(28, bits28[i]);
    if (bits28[i] == 6) tip += " (>= 39.2)\r" + L(930);
    Box(280 + bits28[i], 10, 311 + 18 * i, 390, L(texts28[i]), tip);
  }
  Box(287, 10, 401, 390, L(1185) + " (RCN-218)", "CV28.7");
  Box(207, 10, 419, 390, L(1311), "CV20.7 (>=40.12)");
  gui::CloseGadgetList();
}

// One column of pin options: count options from gadget first at (x, y0), 14 apart.
void PinColumn(int first, int x, int y0, const string& prefix, const int* texts, int count,
               const string& tipBase, const char* const* tipEnds) {
  Page_EndOptionGroup();
  for (int i = 0; i < count; ++i)
    Gui_OptionGadget(first + i, x, y0 + 14 * i, 182, 15, prefix + L(texts[i]), tipBase + tipEnds[i]);
}

void BuildTab1() {
  Container(11456, 0, 0, 1040, 625);
  Frame(11222, 5, 0, 405, 88, "SUSI");
  Box(3942, 15, 20, 300, L(729), Bit(394, 2));
  Box(3935, 15, 35, 300, L(832), Bit(393, 5) + "\r" + L(833));
  Box(1247, 15, 50, 300, L(727), Bit(124, 7));
  Box(1616, 15, 65, 300, L(723), "CV161.3");
  gui::CloseGadgetList();

  Container(11457, 0, 0, 1040, 625);
  static const int kSusiTexts[5] = {1188, 1189, 1190, 1191, 1192};
  static const char* const kSusiTips[5] = {" [1]", " [2]", " [3]", " [0,4]", " [5]"};
  static const int kInTexts[4] = {1188, 1189, 1190, 1193};
  static const char* const kInTips[4] = {" [1]", " [0,2]", " [3]", " [4]"};
  const int susiTop[2] = {0, 115};
  for (int k = 0; k < 2; ++k) {
    const int cv = 201 + k, y = susiTop[k];
    Frame(11223 + k, 5, y, 405, 100, "SUSI " + std::to_string(k + 1) + " " + L(1187) + " [>=4.104]");
    const int row0 = k == 0 ? 20 : 130;
    PinColumn(cv * 10, 15, row0, "Clock: ", kSusiTexts, 5, CV_LabelVS(cv), kSusiTips);
    PinColumn(cv * 10 + 5, 217, row0, "Data: ", kSusiTexts, 5, CV_LabelVS(cv), kSusiTips);
  }
  const int inTop[2] = {230, 345};
  for (int k = 0; k < 2; ++k) {
    const int cv = 203 + k, y = inTop[k];
    const string first = "IN" + std::to_string(2 * k + 1), second = "IN" + std::to_string(2 * k + 2);
    Frame(11225 + k, 5, y, 405, 100, first + "/" + std::to_string(2 * k + 2) + " " + L(1187) + " [>=4.215]");
    PinColumn(cv * 10, 15, y + 15, first + ": ", kInTexts, 4, CV_LabelVS(cv), kInTips);
    PinColumn(cv * 10 + 5, 217, y + 15, second + ": ", kInTexts, 4, CV_LabelVS(cv), kInTips);
  }
  gui::CloseGadgetList();
}

void BuildTab2() {
  Container(11828, 0, 0, 1040, 601);
  Frame(11340, 5, 5, 405, 150, L(1004));
  const int bits12[5] = {0, 2, 4, 5, 6};
  const string texts12[5] = {L(1005), L(1006) + " - " + L(1147), L(1007), L(1008), L(1009)};
  for (int i = 0; i < 5; ++i)
    Box(120 + bits12[i], 15, 25 + 20 * i, 390, texts12[i], Bit(12, bits12[i]) + " - " + L(1010));
  Box(128, 15, 125, 390, L(1140) + " - CV12=255", CV_Label(12) + " - " + L(1140) + " - CV12=255");
  Frame(11341, 5, 160, 405, 150, L(1252));
  Page_EndOptionGroup();
  for (int k = 0; k < 4; ++k)
    Gui_OptionGadget(20100 + k, 15, 180 + 20 * k, 300, 15, L(1253 + k),
                     "CV10 Bit0-1 = " + std::to_string(k));
  gui::CloseGadgetList();
}

void BuildOverviewTabs() {
  BeginTab(4, L(914));
  gui::ImageGadget(12071, 5, 5, 1025, 592, -1);
  Z_Reg_New();
  BeginTab(5, L(1226));
  gui::ImageGadget(12073, 5, 5, 1025, 592, -1);
  Z_Reg_New();
  BeginTab(6, L(918));
  Konfig_Create_ScriptGrid(5, 5);
  Z_Reg_New();
}

}  // namespace

void Konfig_KeyCombo(int gadget, int x, int y, const string& tooltip, int withMan) {
  Gui_ComboBoxGadget(gadget, x, y, 110, 20, tooltip, 0);
  Gui_FillKeyCombo(gadget, 29, 1, withMan);
  gui::SetGadgetState(gadget, 0);
}

int Konfig_Create_Row155(int x, int y) {
  Konfig_KeyCombo(1550, x, y, CV_Label(155), 1);
  Page_Text(1559, x + 115, y + 3, 270, 15, L(230));
  Gui_ComboBoxGadget(1555, x, y + 25, 110, 20, L(1283) + " CV155 Bit5..7", 0);
  static const char* const kEntries[8] = {"0.625 = 000 (0)", "0.125 = 001 (1)", "0.250 = 010 (2)",
                                          "0.375 = 011 (3)", "0.500 = 100 (4)", "0.625 = 101 (5)",
                                          "0.750 = 110 (6)", "0.875 = 111 (7)"};
  for (const char* e : kEntries) gui::AddGadgetItem(1555, -1, e);
  gui::SetGadgetState(1555, 0);
  Page_Text(1558, x + 115, y + 28, 270, 15, L(1282));
  return y + 50;
}

int Konfig_Create_Row156(int x, int y) {
  Konfig_KeyCombo(1560, x, y, CV_Label(156), 1);
  Page_Text(1569, x + 115, y + 3, 270, 15, L(232));
  Box(1567, x, y + 25, 380, L(753), Bit(156, 7));
  return y + 52;
}

int Konfig_Create_Row157(int x, int y) {
  Konfig_KeyCombo(1570, x, y, CV_Label(157), 0);
  Page_Text(11612, x + 115, y + 3, 270, 15, L(233));
  return y + 25;
}

void Konfig_Create() {
  // The panel takes gadgets once it has a tab: the buttons' container goes
  // first, into the list that is open now.
  Panel_Create_Panel(kKonfigPanel, 12593, 12581, 12582);

  BeginTab(0, L(22) + " 1");
  gui::OpenGadgetList(kKonfigPanel);
  BuildAddresses();
  BuildLeftColumn();
  BuildRightColumn();
  Z_Reg_New();

  BeginTab(1, L(22) + " 2");
  BuildTab1();
  Z_Reg_New();

  BeginTab(2, "");
  BuildTab2();
  Z_Reg_New();

  BeginTab(3, L(1001));
  VehicleInfo_CreateTab();
  Z_Reg_New();

  BuildOverviewTabs();
  gui::CloseGadgetList();
  Konfig_RegisterCases();
  VehicleInfo_RegisterCases();
}
