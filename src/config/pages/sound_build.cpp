// Building the sound page's first three tabs: the volumes and general sound
// settings (tab 0), the reed inputs and related options (tab 1) and the
// further settings with the "Diesel" section (tab 2).

#include <string>

#include "base/lang.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "config/pages/sound.h"
#include "config/pages/vehicle_names.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

string L(int n) { return Lang(n); }

void BeginTab(int tab, int title) {
  Panel_Create_Tab(tab);
  gui::AddGadgetItem(kSoundPanel, -1, L(title));
}

void Box(int gadget, int x, int y, int w, const string& text, const string& tooltip) {
  Gui_CheckBoxGadget(gadget, x, y, w, 15, text, tooltip);
}

// A box for bit b of CV cv whose tooltip is the bit's caption.
void BitBox(int cv, int b, int x, int y, int w, const string& text) {
  Box(cv * 10 + b, x, y, w, text, CV_BitCaption(cv, b));
}

void KeyRow(int cv, int x, int y, int label, int lx, int ly, int lw, int text) {
  Page_Create_KeyComboRow(cv, x, y);
  Page_Text(label, lx, ly, lw, 15, L(text));
}

// Green, yellow and red bars under the master volume; each bar's underscores
// fill its width without being cut.
void Bars(int x, int y) {
  struct Bar {
    int gadget, dx, width, colour;
    const char* text;
  };
  static const Bar kBars[] = {
      {11631, 0, 110, 0x00FF00, "_________________"},
      {11632, 100, 50, 0xFFEE00, "_______"},
      {11633, 145, 183, 0xFF0000, "_____________________________"},
  };
  for (const Bar& b : kBars) {
    Page_Text(b.gadget, x + b.dx, y + 25, b.width, 15, b.text);
    gui::SetGadgetColor(b.gadget, gui::ColorFront, b.colour);
  }
}

// ------------------------------------------------------------ tab 0

void BuildTab0() {
  gui::FrameGadget(11215, 5, 5, 325, 590, L(287));
  gui::FrameGadget(11217, 340, 5, 410, 280, L(304));
  gui::FrameGadget(11190, 340, 290, 410, 305, L(431));
  // Its lower edge stays 10 pixels above the tab's end: lower, the main window
  // grows to take it when it starts at a kept placement.
  gui::ButtonGadget(kSoundInfoButton, 925, 565, 100, 25, L(304) + " - INFO");

  const int values[][2] = {{273, 288}, {278, 289}, {279, 291}, {281, 293}, {282, 294},
                           {284, 296}, {285, 297}, {287, 299}, {288, 300}, {344, 301}};
  int y = 25;
  for (const auto& [cv, text] : values) {
    Sound_ValueRow_Create(cv, text, 15, y, "");
    y += 26;
  }

  Page_EndOptionGroup();
  for (int k = 0; k < 3; ++k)
    Gui_OptionGadget(3460 + k, 15, 295 + 16 * k, 300, 15, L(580 + k), "CV346.0-1=" + to_string(k));
  gui::SetGadgetState(3460, 1);
  Box(3463, 15, 343, 300, L(799), "CV346.2");

  KeyRow(345, 260, 359, 3459, 15, 361, 240, 302);

  Gui_ComboBoxGadget(8350, 260, 383, 60, 20, "CV835 : " + L(801), 0);
  for (int i = 0; i <= 32; ++i) gui::AddGadgetItem(8350, -1, to_string(i));
  Page_ShowCVEntry(8350, 835, 32);
  Page_Text(8359, 15, 385, 240, 15, L(800));

  Sound_ValueRow_Create(314, 313, 15, 419, "");

  Page_Create_KeyComboRow(313, 130, 442);
  Page_Text(3133, 66, 445, 60, 15, L(310) + ":");
  Box(3138, 215, 445, 100, L(711), "CV313 > 100 : " + L(711));

  Sound_ValueRow_Create(395, 613, 15, 471, "");
  Sound_KeyComboRow_Create(396, 130, 495);
  Page_Text(3969, 65, 498, 60, 15, L(614));
  Sound_KeyComboRow_Create(397, 245, 495);
  Page_Text(3979, 205, 498, 38, 15, L(615));
  KeyRow(356, 260, 525, 3569, 15, 527, 240, 821);

  const string dB = " 0/255=0dB";
  Sound_VolumeRow_Create(266, 305, 350, 23, " - 64 = 100%", 1);
  Sound_VolumeRow_Create(376, 388, 350, 68, dB, 0);
  Sound_VolumeRow_Create(275, 306, 350, 103, dB, 0);
  Sound_VolumeRow_Create(276, 307, 350, 138, dB, 0);
  Sound_VolumeRow_Create(277, 118, 350, 173, " " + L(119), 0);
  Sound_VolumeRow_Create(283, 308, 350, 208, dB, 0);
  Sound_VolumeRow_Create(286, 309, 350, 243, dB, 0);

  KeyRow(380, 665, 308, 3809, 350, 308, 310, 432);
  for (int k = 0; k < 5; ++k) Sound_VolumeRow_Create(381 + k, 434 + k, 350, 328 + 35 * k, "", 0);
  Page_Text(3859, 350, 503, 395, 15,
            " 0%                     25%                    50%                    75%                   100%");
  Sound_VolumeRow_Create(386, 439, 350, 518, "", 0);
  gui::SetGadgetAttribute(3860, gui::AttrMaximum, 7);
  Page_Text(3869, 350, 553, 395, 15,
            " 0             1              2             3             4              5             6"
            "             7");
  BitBox(386, 3, 350, 571, 300, L(440));
}

// ------------------------------------------------------------ tab 1

void BuildTab1() {
  gui::FrameGadget(11317, 5, 5, 500, 80, L(743));
  gui::FrameGadget(11318, 5, 90, 500, 100, L(752));
  gui::FrameGadget(11830, 5, 195, 500, 100, L(441) + " = 0");
  gui::FrameGadget(11319, 5, 300, 500, 40, L(921));
  gui::FrameGadget(11829, 5, 345, 500, 92, L(225) + " = 2");
  gui::FrameGadget(11320, 520, 5, 500, 80, L(745));

  Page_Text(11630, 20, 25, 50, 15, L(390));
  Page_Create_KeyComboRow(374, 75, 23);
  Sound_ValueRow_Create(375, 389, 165, 23, "");
  Sound_ValueRow_Create(398, 680, 15, 49, "CV398 - " + L(744));

  // The reed inputs in the order the decoder numbers them on its board.
  const int reeds[][2] = {{2, 3}, {3, 2}, {4, 1}, {5, 4}};
  for (int i = 0; i < 4; ++i) {
    const auto [bit, reed] = reeds[i];
    Box(1330 + bit, 15, 108 + 20 * i, 480, "Reed " + to_string(reed) + " " + L(751),
        "CV133." + to_string(bit));
  }

  struct Bit {
    int cv, bit, x, y, w, text, tip;
  };
  static const Bit kBits[] = {
      {158, 1, 15, 213, 190, 450, 443}, {158, 4, 15, 230, 190, 453, 446},
      {158, 6, 15, 247, 190, 455, 448}, {158, 3, 210, 210, 110, 452, 445},
      {158, 5, 210, 227, 110, 454, 447}, {154, 1, 15, 363, 190, 226, 369},
      {154, 2, 15, 380, 185, 368, 370}, {154, 4, 15, 397, 165, 373, 374},
      {154, 7, 15, 414, 190, 379, 380},
  };
  for (const Bit& b : kBits) {
    const string head = (b.cv == 154 ? "CV154." : "158.") + to_string(b.bit) + ": ";
    Box(b.cv * 10 + b.bit, b.x, b.y, b.w, L(b.text), head + L(b.tip));
  }
  gui::SetGadgetState(1541, 1);
  BitBox(836, 0, 15, 318, 300, L(825));

  KeyRow(339, 620, 23, 11321, 535, 25, 80, 893);
  Sound_ValueRow_Create(340, 746, 690, 23, "");
  Sound_ValueRow_Create(829, 894, 530, 49, "");
}

// ------------------------------------------------------------ tab 2

void ValueColumn(std::initializer_list<std::pair<int, int>> rows, int x, int y) {
  for (const auto& [cv, text] : rows) {
    Sound_ValueRow_Create(cv, text, x, y, "");
    y += 26;
  }
}

void BuildTab2() {
  gui::FrameGadget(11218, 5, 5, 325, 345, L(315));
  gui::FrameGadget(11216, 5, 355, 325, 230, "Diesel");
  gui::FrameGadget(11219, 340, 5, 325, 330, L(328));
  gui::FrameGadget(11220, 340, 340, 325, 195, L(809));
  gui::FrameGadget(11221, 680, 5, 350, 448, L(340));
  gui::FrameGadget(11322, 680, 458, 350, 60, L(828));
  gui::FrameGadget(11323, 680, 523, 350, 73, L(905));

  Sound_ValueRow_Create(267, 316, 15, 25, CV_Label(267) + "\n" + L(908));
  Sound_ValueRow_Create(268, 317, 15, 51,
                        CV_Label(268) + " - Bit 0-5\n" + L(909) + "\n" + L(910));
  BitBox(268, 6, 20, 77, 300, L(860));
  BitBox(268, 7, 20, 97, 300, "CV268.0-5=0: " + L(861));
  Page_Text(2688, 38, 113, 290, 15, "CV268.0-5>0: " + L(862));
  ValueColumn({{269, 318}, {270, 319}, {271, 320}, {272, 321}, {274, 322}, {354, 324}, {828, 823}},
              15, 129);
  BitBox(394, 5, 15, 314, 300, L(733));
  BitBox(393, 6, 15, 331, 300, L(934) + " (>=39.10)");

  ValueColumn({{280, 327}, {366, 393}, {367, 394}, {368, 395}, {369, 396}, {370, 397}, {371, 398}},
              15, 375);
  Sound_ValueRow_Create(834, 871, 15, 557, "");

  ValueColumn({{289, 330}, {290, 332}, {291, 334}, {292, 336}, {293, 337}, {294, 338}, {295, 339},
               {357, 610}, {358, 611}, {362, 612}},
              350, 25);
  Box(3947, 350, 287, 300, L(734), "CV394.7 - " + L(735));
  Box(3934, 350, 302, 300, L(831), "CV393.4");
  ValueColumn({{350, 810}, {359, 811}, {360, 812}, {361, 813}, {363, 814}}, 350, 360);
  Box(3932, 350, 492, 300, L(815), "CV393.2 - " + L(816));
  Box(3933, 350, 507, 300, L(817), "CV393.3 - " + L(818));

  ValueColumn({{296, 341}, {297, 343}, {298, 345}, {299, 347}, {372, 391}, {373, 392}}, 690, 25);
  Sound_ValueRow_Create(389, 522, 690, 181, L(521));
  Page_Create_KeyComboRow(347, 690, 212);
  Page_Text(11845, 760, 214, 180, 15, L(523));
  const int texts348[] = {595, 597, 599, 598, 600};
  for (int b = 0; b < 5; ++b)
    Box(3480 + b, 693, 238 + 15 * b, 330, L(texts348[b]),
        b == 0 ? "CV348.0 : " + L(596) : "CV348." + to_string(b));
  // Bits 5..7 have no meaning to show; their hidden boxes carry them through a
  // refresh and a read-back.
  for (int b = 5; b < 8; ++b) {
    Box(3480 + b, 693, 313, 330, L(600), "CV348." + to_string(b));
    gui::HideGadget(3480 + b, true);
  }
  ValueColumn({{390, 590}, {391, 591}, {387, 524}, {388, 525}}, 690, 323);
  Box(3937, 690, 429, 300, L(819), "CV393.7 - " + L(820));
  Box(3930, 690, 478, 300, L(829), "CV393.0");
  Box(3931, 690, 493, 300, L(830), "CV393.1");
  ValueColumn({{364, 906}, {365, 907}}, 690, 543);
}

}  // namespace

void Sound_ValueRow_Create(int cv, int text, int x, int y, const string& tooltip) {
  Gui_SpinGadgetNumeric(cv * 10, x, y, 45, 23, 0, 255, tooltip.empty() ? CV_Label(cv) : tooltip);
  Page_ShowNumber(cv * 10, CV_Value(cv));
  Page_Text(cv * 10 + 1, x + 50, y + 4, 263, 15, L(text));
}

void Sound_VolumeRow_Create(int cv, int text, int x, int y, const string& legend, int bars) {
  const int g = cv * 10;
  Page_Text(g + 2, x, y, 340, 14, L(text));
  Gui_TrackBarGadget(g, x - 5, y + 15, 340, 20, 0, 255, CV_Label(cv), 0);
  Gui_SpinGadgetNumeric(g + 1, x + 343, y + 10, 45, 24, 0, 255,
                        legend.empty() ? CV_Label(cv) : CV_Label(cv) + "\r" + legend);
  gui::SetGadgetState(g, int(CV_Value(cv)));
  Page_ShowNumber(g + 1, CV_Value(cv));
  if (bars) Bars(x, y);
}

void Sound_KeyComboRow_Create(int cv, int x, int y) {
  const int combo = cv * 10;
  Gui_ComboBoxGadget(combo, x, y, 60, 20, CV_Label(cv), 0);
  Gui_FillKeyCombo(combo, 29, 1, 0);
  Page_ShowCVChoice(combo, cv, Sound_F0KeyItem(CV_Value(cv)));
}

void Sound_CreateGadgets() {
  Panel_Create_Panel(kSoundPanel, 12598, 12591, 12592);
  BeginTab(0, 491);
  gui::OpenGadgetList(kSoundPanel);
  BuildTab0();
  Panel_Reg_New();
  BeginTab(1, 742);
  BuildTab1();
  Panel_Reg_New();
  BeginTab(2, 492);
  BuildTab2();
  Panel_Reg_New();
  gui::CloseGadgetList();
  Sound_RegisterCases();
}
