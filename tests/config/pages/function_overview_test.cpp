// The function overview over the built pages: what each source adds to the key
// and output lists (texts in the fixture language "T<n>"), a few pixels of the
// two images and the report lines.

#include "support/test_paths.h"
#include <string>
#include <utility>
#include <vector>

#include "pages_fixture.h"
#include "base/app_state.h"
#include "config/model/sound_slots.h"
#include "config/pages/function_overview.h"
#include "config/pages/scripts_data.h"

namespace {

using Items = std::vector<std::pair<int, std::string>>;

Items KeyItems(int key) {
  Items out;
  for (int i = 0; i < FunctionOverview_KeyItemCount(key); ++i) {
    const FunctionOverviewItem item = FunctionOverview_KeyItem(key, i);
    out.push_back({item.kind, item.text});
  }
  return out;
}

Items OutputItems(int output) {
  Items out;
  for (int i = 0; i < FunctionOverview_OutputItemCount(output); ++i) {
    const FunctionOverviewItem item = FunctionOverview_OutputItem(output, i);
    out.push_back({item.kind, item.text});
  }
  return out;
}

int TotalItems() {
  int n = 0;
  for (int k = 0; k < kOverviewKeys; ++k) n += FunctionOverview_KeyItemCount(k);
  for (int o = 0; o < kOverviewOutputs; ++o) n += FunctionOverview_OutputItemCount(o);
  return n;
}

// The pixels of the image a gadget shows, as 0xRRGGBB.
class Shown {
 public:
  explicit Shown(int gadget) : image_(gui::GetGadgetState(gadget)) { gui::GetImagePixels(image_, &argb_); }
  int operator()(int x, int y) const {
    const size_t i = size_t(y * gui::ImageWidth(image_) + x);
    return i < argb_.size() ? int(argb_[i] & 0xFFFFFF) : -1;
  }

 private:
  int image_;
  std::vector<uint32_t> argb_;
};

// Row r's first item box starts one pixel above and left of its text.
constexpr int kKeyItemX = 89, kOutputItemX = 44;
int RowTop(int row) { return 24 + 19 * row - 1; }

class OverviewTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    Zero(0);
  }

  // Every CV 0, no scripts, no sample events: the lists stay empty.
  void Zero(int family) {
    Decoder_Typ = family;
    for (int cv = 1; cv <= kCvMax; ++cv) CV_Values[size_t(cv)] = "0";
    WPP_Script_Clear();
    Sound_Init_SampleNames();
    Refresh();
  }

  void Rebuild() { FunctionOverview_Rebuild(1); }

  // A script with steps {command, V1, V2}.
  static void AddScript(const std::string& name, const std::vector<std::vector<long>>& steps) {
    WPP_Script& s = WPP_Scripts().scripts[size_t(++WPP_Scripts().count)];
    s.name = name;
    s.stepCount = long(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      WPP_ScriptStep& step = s.steps[i + 1];
      step.command = steps[i][0];
      step.paramValues[1] = steps[i][1];
      step.paramValues[2] = steps[i][2];
    }
  }
};

TEST_F(OverviewTest, EmptySetGivesNothingAndMatrixTiesKeyZeroToTheLights) {
  Rebuild();
  EXPECT_EQ(TotalItems(), 0);
  Show(33, "1");
  Show(34, "2");
  Rebuild();
  EXPECT_EQ(KeyItems(0), (Items{{2, "T1224"}, {2, "T1225"}}));
  EXPECT_EQ(OutputItems(0), (Items{{2, "T12730T1289"}}));
  EXPECT_EQ(OutputItems(1), (Items{{2, "T12730T1290"}}));
  EXPECT_EQ(TotalItems(), 4);
}

TEST_F(OverviewTest, Cv61ShiftsTheLaterMatrixRows) {
  struct Case {
    const char* cv61;
    int family, f3Output, f7Output;
  } cases[] = {{"0", 0, 3, 6}, {"97", 0, 0, 0}, {"0", 1, 3, 6}, {"0", 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("CV61 ") + c.cv61 + ", family " + std::to_string(c.family));
    Zero(c.family);
    Show(61, c.cv61);
    Show(37, "1");
    Show(41, "1");
    Rebuild();
    EXPECT_EQ(KeyItems(3), (Items{{2, VehicleInfo_OutputLabel(c.f3Output)}}));
    EXPECT_EQ(KeyItems(7), (Items{{2, VehicleInfo_OutputLabel(c.f7Output)}}));
    if (c.f3Output == c.f7Output) {
      EXPECT_EQ(OutputItems(c.f3Output), (Items{{2, "T12733"}, {2, "T12737"}}));
    } else {
      EXPECT_EQ(OutputItems(c.f3Output), (Items{{2, "T12733"}}));
      EXPECT_EQ(OutputItems(c.f7Output), (Items{{2, "T12737"}}));
    }
  }
}

TEST_F(OverviewTest, ConsistAndAnalogBitsNameTheirKeys) {
  Show(22, "128");
  Rebuild();
  for (int key = 0; key <= 28; ++key)
    EXPECT_EQ(KeyItems(key), key >= 13 ? (Items{{3, "T1302"}}) : Items{}) << "F" << key;
  Zero(1);
  Show(21, "1");     // F1
  Show(14, "6");     // bits 1, 2: F0, F9
  Show(841, "128");  // F28
  Rebuild();
  EXPECT_EQ(KeyItems(1), (Items{{3, "T1302"}}));
  EXPECT_EQ(KeyItems(0), (Items{{4, "T1303"}}));
  EXPECT_EQ(KeyItems(9), (Items{{4, "T1303"}}));
  EXPECT_EQ(KeyItems(28), (Items{{4, "T1303"}}));
  EXPECT_EQ(TotalItems(), 4);
}

TEST_F(OverviewTest, MappingBlockKeysAndOutputs) {
  // Output codes: 14 is output 0, 15 output 1, 1 output 2, 2 output 3.
  struct Case {
    const char* base;
    const char* outputs[4];
    int key;
    const char* keyText;
    std::vector<int> chosen;
    const char* outputText;
  } cases[] = {
      {"29", {"14", "0", "0", "0"}, 0, "T13011 T20 [T1289:T1224]", {0}, "T13011 T12730"},
      {"61", {"14", "15", "2", "0"}, 0, "T13011 T20 [T1289:T1224/T1225,T1290:T12232]", {0, 1, 3},
       "T13011 T12730"},
      {"3", {"0", "0", "0", "1"}, 3, "T13011 T20 [T1290:T12231]", {2}, "T13011 T12733"},
      {"5", {"0", "0", "0", "0"}, 5, "T13011 T20", {}, ""},
      {"30", {"14", "0", "0", "0"}, -1, "", {0}, "T13011 "},   // MAN: no key, no key label
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("CV430 = ") + c.base);
    Zero(0);
    Show(430, c.base);
    for (int i = 0; i < 4; ++i) Show(432 + i, c.outputs[i]);
    Rebuild();
    for (int key = 0; key <= 28; ++key)
      EXPECT_EQ(KeyItems(key), key == c.key ? (Items{{5, c.keyText}}) : Items{}) << "F" << key;
    for (int o = 0; o < kOverviewOutputs; ++o) {
      const bool chosen = std::find(c.chosen.begin(), c.chosen.end(), o) != c.chosen.end();
      EXPECT_EQ(OutputItems(o), chosen ? (Items{{5, c.outputText}}) : Items{}) << "output " << o;
    }
  }
  Zero(0);
  Show(806, "7");    // block 15, second key F9
  Show(807, "9");
  Rebuild();
  EXPECT_EQ(KeyItems(7), (Items{{5, "T130115 T20"}}));
  EXPECT_EQ(KeyItems(9), (Items{{5, "T130115 T765"}}));
}

TEST_F(OverviewTest, MappingTextOfTheKeyRows) {
  struct Case {
    int cv;
    const char* value;
    const char* text;
  } cases[] = {{400, "0", "T12730"},  {401, "254", "T1287"},        {402, "255", "T1288"},
               {403, "103", "T12733i"}, {403, "132", "T12733iT1289"}, {400, "29", "T12730"},
               {405, "63", "T12735T1290"}, {405, "58", "T12730T1289"}};
  for (const Case& c : cases) {
    Show(c.cv, c.value);
    EXPECT_EQ(FunctionOverview_MappingText(c.cv - 400), c.text) << "CV" << c.cv << " = " << c.value;
  }
}

TEST_F(OverviewTest, ImagesShowTheKindColoursAndTheChangedMappingInRed) {
  Show(33, "1");       // F0: kind 2; output 0: kind 2
  Show(345, "2");      // F2: kind 8
  Show(21, "2");       // F2 again: kind 3 comes first
  Show(403, "103");    // the F3 row's mapping text in red
  AddScript("S", {{15, 4, 0}});
  Rebuild();
  const Shown keys(kOverviewKeyImage), outputs(kOverviewOutputImage);
  EXPECT_EQ(keys(kKeyItemX, RowTop(0)), 0x66CCFF);
  EXPECT_EQ(keys(kKeyItemX, RowTop(2)), 0x268500);
  EXPECT_EQ(keys(kKeyItemX, RowTop(1)), 0xF0F0F0) << "no item on F1";
  EXPECT_EQ(outputs(kOutputItemX, RowTop(0)), 0x66CCFF);
  EXPECT_EQ(outputs(kOutputItemX, RowTop(4)), 0xBE03FC);
  EXPECT_EQ(keys(kKeyItemX, 577), 0x707070) << "the legend starts with kind 0";
  EXPECT_EQ(outputs(kKeyItemX, 577), 0x707070);
  EXPECT_EQ(keys(1000, 300), 0xF0F0F0);
  // Red only where the mapping CV is not 0.
  auto reds = [&](int row) {
    int n = 0;
    for (int y = RowTop(row); y < RowTop(row) + 16; ++y)
      for (int x = 5; x < 44; ++x) {
        const int p = keys(x, y);
        if (((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 80 && (p & 255) < 80) ++n;
      }
    return n;
  };
  EXPECT_GT(reds(3), 0);
  EXPECT_EQ(reds(4), 0);
}

TEST_F(OverviewTest, AKeyHoldsAtMost29Items) {
  Show(33, "255");   // 8 outputs on F0
  Show(34, "255");   // 8 more
  Show(22, "3");     // 2 consist items
  Show(14, "3");     // 2 analog items
  for (int n = 1; n <= 17; ++n) Show(Mapping_BlockBaseCV(n), "29");   // 17 blocks
  Rebuild();
  EXPECT_EQ(FunctionOverview_KeyItemCount(0), 29);
  EXPECT_EQ(FunctionOverview_KeyItem(0, 28).kind, 5);
  EXPECT_EQ(FunctionOverview_KeyItem(0, 28).text, "T13019 T20") << "20 matrix, consist and analog items, then blocks 1..9";
  EXPECT_EQ(FunctionOverview_KeyItem(0, 29).text, "") << "nothing beyond the 29th";
  FunctionOverview_AddKeyItem(29, 1, "x");
  FunctionOverview_AddKeyItem(-1, 1, "x");
  FunctionOverview_AddOutputItem(15, 1, "x");
  EXPECT_EQ(FunctionOverview_KeyItemCount(29) + FunctionOverview_OutputItemCount(15), 0);
}

TEST_F(OverviewTest, GeneralPageAndDrivingPageKeys) {
  Show(124, "80");   // bits 4 and 6: both on F3
  Show(155, "61");   // code 29 (F0) + rate 1
  Show(156, "133");  // F5, bit 7
  Show(157, "30");   // MAN: the combo shows no entry, no key
  Show(158, "1");
  Show(309, "12");
  Rebuild();
  EXPECT_EQ(KeyItems(3), (Items{{0, "T1291"}, {0, "T1292"}}));
  EXPECT_EQ(KeyItems(0), (Items{{0, "T1291"}}));
  EXPECT_EQ(KeyItems(5), (Items{{0, "T229"}}));
  EXPECT_EQ(KeyItems(12), (Items{{1, "T754"}}));
  EXPECT_EQ(OutputItems(1), (Items{{0, "T1136"}}));
  EXPECT_EQ(TotalItems(), 6);
  Show(124, "12");   // bits 2 and 3: F4 and F7
  Rebuild();
  EXPECT_EQ(KeyItems(7), (Items{{0, "T1291"}}));
  EXPECT_EQ(KeyItems(4), (Items{{0, "T1292"}}));
  EXPECT_EQ(KeyItems(3), Items{});
  Zero(2);
  Show(309, "12");
  Rebuild();
  EXPECT_EQ(KeyItems(12), Items{}) << "no brake key for function decoders";
}

TEST_F(OverviewTest, EffectsOfOutputsAndKeys) {
  Show(125, "53");    // code 13, forward
  Show(126, "2");     // code 0, reverse only
  Show(127, "32");    // code 8: F2 (entry 0 of combo 645) gets the SUSI item
  Show(152, "1");     // output 8 is dimmed
  Show(118, "72");    // bit 3 (output 3) inverted by bit 6
  Show(119, "130");   // output 1 switched off by F6, inverted
  Show(107, "33");    // key F1, output 1 + 1
  Show(109, "2");
  Show(133, "2");
  Rebuild();
  EXPECT_EQ(OutputItems(0), (Items{{6, Effekt_OutputEffectText(125) + " T1289"}}));
  EXPECT_EQ(OutputItems(1), (Items{{6, "T25 T1290"}, {6, "T1307 T12736 T1306"}}));
  EXPECT_EQ(OutputItems(2), (Items{{6, Effekt_OutputEffectText(127)}, {6, "T1294 1"}}));
  EXPECT_EQ(OutputItems(3), (Items{{6, "T1305 T1306"}, {6, "T1294 1"}}));
  EXPECT_EQ(OutputItems(8), (Items{{6, "T1304"}})) << "CV152 bit 0 is output 8, after CV114's eight";
  EXPECT_EQ(OutputItems(12), (Items{{6, "T1309"}}));
  EXPECT_EQ(KeyItems(2), (Items{{6, "T828"}}));
  EXPECT_EQ(KeyItems(1), (Items{{6, "T1294 1"}}));
  EXPECT_EQ(KeyItems(6), (Items{{6, "T1307 T1306"}}));
}

TEST_F(OverviewTest, ServoKeysAndEntries) {
  const std::vector<std::pair<int, std::vector<int>>> entries = {
      {0, {}}, {1, {1}}, {28, {28}}, {29, {}}, {36, {}}, {37, {1, 2}}, {47, {11, 12}},
      {48, {3, 6}}, {50, {5, 8}}, {51, {}}, {-1, {}}};
  for (const auto& [entry, keys] : entries) EXPECT_EQ(FunctionOverview_ServoKeys(entry), keys) << entry;
  Zero(1);
  Show(181, "4");     // servo 1 on F4
  Rebuild();
  EXPECT_EQ(KeyItems(4), (Items{{7, "T47 1"}}));
}

TEST_F(OverviewTest, SoundKeysAndSamples) {
  Show(313, "105");   // F5, inverted
  Show(345, "40");    // no such key
  Show(339, "29");    // 29 is no key number here
  Show(308, "1");
  Rebuild();
  EXPECT_EQ(KeyItems(5), (Items{{8, "T310 T1306"}}));
  EXPECT_EQ(KeyItems(1), (Items{{8, "T915"}}));
  EXPECT_EQ(TotalItems(), 2);

  Zero(1);
  Sound_SampleCount = 3;
  Sound_SampleNames[2] = "Horn";
  Sound_SlotSample[1] = 2;
  Sound_SampleEvents[1] = {1, 0, 3, 0, 1, 0, 16, 0, 0};   // output 2; type 16 is none
  Sound_SlotSample[2] = -4;                              // from a file: outside the table
  Sound_SampleEvents[2] = {1, 0, 1, 0, 0, 0, 0, 0, 0};
  Sound_SampleEvents[3] = {0, 0, 5, 0, 0, 0, 0, 0, 0};   // event not present
  Rebuild();
  EXPECT_EQ(OutputItems(2), (Items{{10, "Horn"}}));
  EXPECT_EQ(TotalItems(), 1);
}

// The sound page's pair texts come from a double: the pair source takes them as a function.
TEST_F(OverviewTest, SamplePairsPutTheirSampleOnTheOutput) {
  Show(727, "3");     // pair 1: output 2
  Show(729, "0");     // pair 2: no output
  Show(731, "255");   // pair 3: no output
  Show(733, "200");   // pair 4: no such output
  Show(735, "5");     // pair 5: no sample
  Show(737, "1");     // pair 6: output 0
  FunctionOverview_Clear();
  const std::vector<std::string> texts = {"", "A", "B", "C", "D", "", "F"};
  FunctionOverview_SamplePairs([&](int n) { return texts[size_t(n)]; });
  EXPECT_EQ(OutputItems(2), (Items{{10, "A"}}));
  EXPECT_EQ(OutputItems(0), (Items{{10, "F"}}));
  EXPECT_EQ(TotalItems(), 2);
}

TEST_F(OverviewTest, ScriptStepsAddOneItemPerKeyOrOutput) {
  const std::string effect5 = gui::GetGadgetItemText(1271, 5);
  ASSERT_FALSE(effect5.empty());
  AddScript("Off", {{4, 2, 0}});               // switched off by CV837 bit 0
  AddScript("Horn", {{4, 2, 0}, {4, 2, 0},     // F3 twice: one item
                     {4, 28, 0}, {4, -1, 0}, {4, 29, 0},     // F0; negative and 29 add nothing
                     {13, 0, 7}, {13, 0, 21}, {13, 0, -7},   // F7 only
                     {15, 14, 0}, {15, -3, 0}, {15, 15, 0},  // output 14 only
                     {20, 14, 5}, {20, 3, 999}, {20, 4, -2}, {20, 4, 5}});
  Show(837, "1");
  Rebuild();
  EXPECT_EQ(KeyItems(3), (Items{{9, "Horn"}}));
  EXPECT_EQ(KeyItems(0), (Items{{9, "Horn"}}));
  EXPECT_EQ(KeyItems(7), (Items{{9, "Horn"}}));
  EXPECT_EQ(OutputItems(14), (Items{{9, "Horn"}, {9, "Horn-" + effect5}}));
  EXPECT_EQ(OutputItems(3), (Items{{9, "Horn-"}})) << "V2 outside the combo: empty effect text";
  EXPECT_EQ(OutputItems(4), (Items{{9, "Horn-"}})) << "the second step for output 4 adds nothing";
  EXPECT_EQ(TotalItems(), 7);
  Show(837, "2");     // now the second script is off
  Rebuild();
  EXPECT_EQ(KeyItems(3), (Items{{9, "Off"}}));
  EXPECT_EQ(TotalItems(), 1);
}

TEST_F(OverviewTest, FamilyThreeShowsOnlyScripts) {
  Zero(3);
  for (int cv : {33, 21, 22, 124, 313, 114, 430, 837}) CV_Values[size_t(cv)] = "1";
  CV_Values[837] = "0";
  AddScript("Bell", {{4, 0, 0}});
  Rebuild();
  EXPECT_EQ(KeyItems(1), (Items{{9, "Bell"}}));
  EXPECT_EQ(TotalItems(), 1);
}

TEST_F(OverviewTest, RebuildWithoutForceOnlyOnTheOverviewTabs) {
  App_State.page = 0;
  Show(33, "1");
  FunctionOverview_Clear();
  ShowPage(0, 0);
  FunctionOverview_Rebuild(0);
  EXPECT_EQ(TotalItems(), 0);
  for (int tab : {4, 5}) {
    FunctionOverview_Clear();
    ShowPage(0, tab);
    FunctionOverview_Rebuild(0);
    EXPECT_EQ(TotalItems(), 2) << "tab " << tab;
  }
  FunctionOverview_Clear();
  App_State.page = 2;
  FunctionOverview_Rebuild(0);
  EXPECT_EQ(TotalItems(), 0);
}

TEST_F(OverviewTest, ReportLinesJoinTheItems) {
  std::vector<std::string> lines;
  const ReportLineSink sink{[&](const std::string& label, const std::string& value) { lines.push_back(label + "=" + value); },
                            [&] { lines.push_back("-"); }};
  FunctionOverview_ReportText(sink);
  EXPECT_TRUE(lines.empty()) << "no items, no lines";
  Show(33, "3");
  Show(21, "4");
  Rebuild();
  FunctionOverview_Clear();   // the report rebuilds on its own
  FunctionOverview_ReportText(sink);
  EXPECT_EQ(lines, (std::vector<std::string>{"T12730=T1224, T1225", "T12733=T1302", "-", "T1224=T12730T1289",
                                             "T1225=T12730T1289", "-"}));
}

TEST_F(OverviewTest, ScreenshotsOfBothTabsWithEveryKind) {
  for (int language : {0, 1}) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    VehicleInfo_Init();
    Zero(1);
    Show(124, "16");    // 0: shunting on F3
    Show(158, "1");
    Show(309, "12");    // 1
    Show(33, "5");      // 2
    Show(34, "2");
    Show(35, "8");
    Show(21, "3");      // 3
    Show(13, "16");     // 4
    Show(430, "2");     // 5
    Show(432, "14");
    Show(434, "1");
    Show(125, "53");    // 6
    Show(114, "12");
    Show(181, "6");     // 7
    Show(345, "8");     // 8
    Show(313, "109");
    Show(403, "103");
    Show(405, "132");
    Show(401, "254");
    Sound_SampleCount = 1;
    Sound_SampleNames[1] = "Whistle";
    Sound_SampleEvents[1] = {1, 0, 5, 0, 0, 0, 0, 0, 0};   // 10
    AddScript("Bell", {{4, 9, 0}, {15, 6, 0}, {20, 2, 5}});   // 9
    gui::SetGadgetText(kVehicleKeyField + 1, "Light");   // the rebuild collects the names too
    gui::SetGadgetText(kVehicleOutputField + 0, "Head light");
    Rebuild();
    for (int tab : {4, 5}) {
      ShowPage(0, tab);
      const std::string path = std::string(WVT_PICTURE_DIR) + "/page0_tab" + std::to_string(tab) + "_overview" +
                               (language ? "_en" : "_de") + ".png";
      EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
    }
  }
}


// A row with more items than its area holds ends before the user's name of its output, which
// stays readable: no item box reaches into the name's column.
TEST_F(OverviewTest, ALongRowEndsBeforeTheOutputsName) {
  ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_BUILD_DIR) + "/"));
  VehicleInfo_Init();
  for (int cv = 33; cv <= 46; ++cv) Show(cv, "255");   // every output on F0..F12
  for (int n = 1; n <= 17; ++n) {                      // and the first in every mapping block
    Show(Mapping_BlockBaseCV(n), "29");
    Show(Mapping_BlockBaseCV(n) + 2, "14");
  }
  gui::SetGadgetText(kVehicleOutputField + 0, "Licht vorne");
  Rebuild();
  ShowPage(0, 5);
  const std::string path = std::string(WVT_PICTURE_DIR) + "/page0_tab5_overview_long_row.png";
  EXPECT_TRUE(gui::test::GrabWindow(kPagesWindow, path)) << path;
  // Right of x 820 only the name's grey and black and the background: no coloured item box.
  const Shown outputs(kOverviewOutputImage);
  for (int row = 0; row < kOverviewOutputs; ++row) {
    int boxes = 0;
    for (int y = RowTop(row); y < RowTop(row) + 16; ++y)
      for (int x = 820; x < 1025; ++x) {
        const int p = outputs(x, y), r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        boxes += std::max({r, g, b}) - std::min({r, g, b}) > 24;
      }
    EXPECT_EQ(boxes, 0) << "row " << row;
  }
}

}  // namespace
