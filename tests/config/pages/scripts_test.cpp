// The script list's step texts and parameter formatters, also for values a
// project file may hold out of any table.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <climits>

#include "base/lang.h"
#include "config/model/sound_slots.h"
#include "config/pages/scripts_text.h"
#include "config/pages/vehicle_info_data.h"
#include "config/pages/scripts_data.h"
#include "gui/gui.h"

namespace {

// Expected texts go through Lang, so they follow the language SetUp loaded instead of fixed words.
std::string T(int n) { return Lang(n); }

// Fills parameters 1 to 4 and leaves element 0 of paramValues unwritten. paramCount is always 4,
// so each formatter has all of its parameters present.
WPP_ScriptStep Step(long command, long v1 = 0, long v2 = 0, long v3 = 0, long v4 = 0) {
  WPP_ScriptStep s;
  s.command = command;
  s.paramCount = 4;
  s.paramValues[1] = v1, s.paramValues[2] = v2, s.paramValues[3] = v3, s.paramValues[4] = v4;
  return s;
}

class ScriptTextTest : public ::testing::Test {
 protected:
  // The language, sample names and vehicle output labels are loaded first because the step texts
  // read all three. A failed language load stops the test before any text is compared.
  void SetUp() override {
    ASSERT_TRUE(Tools_LoadLanguage(0, WVT_TEST_FIXTURES + "/lang/"));
    Sound_Init_SampleNames();
    VehicleInfo_Init();
  }
};

TEST_F(ScriptTextTest, StepsAsTheyAreShown) {
  struct Case {
    WPP_ScriptStep step;
    int binary;
    std::string text;
  };
  // Each expected text is the step's lines joined by newlines. binary is 1 for a binary project,
  // which changes how a sample step shows its volume and loop count, as the two otherwise equal
  // sample cases show.
  const Case cases[] = {
      // A condition on the gear: the operator, then the value as a gear, or a CV with a CV operator.
      {Step(5, 5, 0, 9, 3), 0, T(1333) + "\n" + T(1362) + "\n=\nF2\nState=3"},
      {Step(5, 5, 4, 9, 3), 0, T(1333) + "\n" + T(1362) + "\n= (CV)\nCV989\nState=3"},
      // A sample played: the volume as attenuation, as a binary project's number, or a CV.
      {Step(1, 2, 3, 9, 0), 0, T(1329) + "\nSample  2 [2]\n-9 db\n" + T(877) + " 8x\n" + T(1383) + ": " + T(1975)},
      {Step(1, 2, 3, 9, 0), 1, T(1329) + "\nSample  2 [2]\n" + T(304) + " 3\n" + T(877) + " 2x\n" + T(1383) + ": " + T(1975)},
      {Step(1, 2, 3, 9, 1), 0, T(1329) + "\nSample  2 [2]\nCV983\n" + T(877) + " 8x\n" + T(1383) + ": " + T(1976)},
      // No sample: the first parameter is empty and ends the row.
      {Step(1, 0, 3, 9, 1), 0, T(1329)},
      {Step(0, 1, 2, 3, 4), 0, "--"},
      {Step(29, 1), 0, "??"},
      {Step(-1), 0, "??"},
      {Step(LONG_MAX), 0, "??"},
      {Step(6, 12), 0, T(1334) + "\nState=12"},
      {Step(12, 25, 41), 0, T(1340) + "\n2.5s\nCV ? (41)"},
      {Step(20, 2, 14), 0, T(1348) + "\n" + VehicleInfo_OutputLabel(2) + "\n" + T(29) + " [56]"},
      {Step(20, 15, 27), 0, T(1348) + "\n?? (15)\n?? (27)"},
      {Step(26, 1, 9, 0), 0, T(1354) + "\nMin= 1\nMax= 9\n" + T(1429) + "= " + T(1428)},
      {Step(28, 5, 31, 2, 0), 0, T(1356) + "\n" + T(1436) + " 3 " + T(594) + "\n" + T(1407) + "100%\n" + T(1439) + "\n" + T(1441) + ": " + T(1975)},
  };
  // The command is streamed so a failing case can be told apart from its neighbours.
  for (const Case& c : cases)
    EXPECT_EQ(WPP_Script_LineText(c.step, c.binary), c.text) << "type " << c.step.command;
}

TEST_F(ScriptTextTest, FormattersAnswerEveryValue) {
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {WPP_Script_LoopText(9, 0), T(877) + " 8x"},
      {WPP_Script_LoopText(9, 1), T(877) + " 2x"},
      {WPP_Script_LoopText(1, 0), T(877) + " & Short"},
      {WPP_Script_LoopText(64, 1), T(877) + " 1x & Short"},
      {WPP_Script_LoopText(79, 1), T(877) + " 8x & Short"},
      {WPP_Script_LoopText(18, 0), T(878) + " ? (18)"},
      {WPP_Script_PercentText(5), T(1407) + "16%"},
      {WPP_Script_PercentText(0), T(1407) + " 0%"},
      {WPP_Script_PercentText(32), "?? (32)"},
      {WPP_Script_LevelText(5), T(1407) + "19%"},
      {WPP_Script_LevelText(0), T(1406)},
      {WPP_Script_LevelText(1), T(1407) + " 6%"},
      {WPP_Script_LevelText(34), T(1407) + " " + T(1408) + " 4 (0-255)"},
      {WPP_Script_LevelText(-1), "?? (-1)"},
      {WPP_Script_KeyText(28), T(1273) + "0"},
      {WPP_Script_KeyText(29), "MAN"},
      {WPP_Script_KeyText(40), "CV988"},
      {WPP_Script_KeyText(64), "?? (64)"},
      {WPP_Script_KeyText(-1), "?? (-1)"},
      {WPP_Script_GearText(61), "F20-F19"},
      {WPP_Script_GearText(62), "F19-F20"},
      {WPP_Script_GearText(63), "F20"},
      {WPP_Script_GearText(64), "?? (64)"},
      {WPP_Script_Item8Text(LONG_MAX), T(1413) + " ? (9223372036854775808)"},
      {WPP_Script_Number4Text(-5), T(1408) + " ? (-4)"},
      {WPP_Script_CVText(-1), "CV ? (-1)"},
      {WPP_Script_CVText(39), "CV1019"},
      {WPP_Script_PairText(14), T(1436) + " ? (14)"},
      {WPP_Script_PairText(0), T(1436) + " 1 " + T(1448)},
      {WPP_Script_SampleText(0), ""},
      {WPP_Script_SampleText(256), "?? (256)"},
      {WPP_Script_SampleText(-3), "?? (-3)"},
      {WPP_Script_SampleText(LONG_MIN), "?? (" + std::to_string(LONG_MIN) + ")"},
      {WPP_Script_Switch2Text(8, 1), T(1397)},
      {WPP_Script_Switch2Text(8, 0), T(1399) + " ? (8)"},
      {WPP_Script_VolumeText(10, 0, 0), T(304) + " ? (10)"},
      {WPP_Script_VolumeText(0, 0, 1), T(304) + " 100%"},
      {WPP_Script_ParamText(13, 0, 2), T(1375) + " (KSL,ABC,DC)"},
      {WPP_Script_ParamText(17, 0, 2), "?? (2)"},
      {WPP_Script_LabeledChoice4Text(4), T(1424) + "? (4)"},
      {WPP_Script_LabeledItemText(-1), T(1429) + " ? (-1)"},
      {WPP_Script_Choice6Text(6), T(117) + " ? (6)"},
      {WPP_Script_Choice3Text(3), T(1440) + " ? (3)"},
      {WPP_Script_Value3Text(7), "7"},
      {WPP_Script_StepText(2), "?? (2)"},
      {WPP_Script_CV828Text(1), T(1431) + " CV828"},
      {WPP_Script_Key20Text(21), T(1405) + " ? (21)"},
      {WPP_Script_OperatorText(8), "?? (8)"},
      {WPP_Script_EffectText(-1), "?? (-1)"},
  };
  // Cases are reported by index because got is already formatted and does not name its call. Two
  // of them show the number plus one: LONG_MAX appears as 9223372036854775808 without wrapping to
  // a negative value, and -5 appears as -4.
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

}  // namespace
