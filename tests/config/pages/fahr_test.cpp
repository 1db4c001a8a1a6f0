// The driving page: converted displays, limits, the speed table presets, the
// 16-bit pairs, motor frequency and regulation, the family variants.

#include <functional>
#include <map>
#include <set>

#include "gui/layout_query.h"
#include "frame/messages.h"
#include "pages_fixture.h"
#include "support/when_shown.h"
#include "sim/vk40_sim.h"

namespace {

class FahrTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ShowPage(1, 0);
  }
};

// The station's waits between the CVs of a tab write pass on a fake clock.
struct QuickClock {
  QuickClock() { FakeClock::Install(); }
  ~QuickClock() { FakeClock::Remove(); }
};

TEST_F(FahrTest, ConvertedDisplays) {
  struct Case {
    int cv;
    std::string value;
    int display;
    std::string shown;
  };
  const Case cases[] = {
      {3, "10", 31, "9"},      {3, "255", 31, "230"},   {4, "10", 41, "9"},
      {57, "0", 571, "auto"},  {57, "140", 571, "14"},  {59, "25", 592, "2.50"},
      {49, "10", 492, "4"},    {50, "10", 502, "4"},    {134, "215", 1342, "1.50"},
      {141, "3", 1411, "6"},   {830, "0", 8301, "0"},
  };
  for (const Case& c : cases) {
    Show(c.cv, c.value);
    EXPECT_EQ(gui::GetGadgetText(c.display), c.shown) << "CV" << c.cv << " = " << c.value;
  }
  Show(134, "215");
  EXPECT_EQ(gui::GetGadgetState(1345), 1);
  EXPECT_EQ(gui::GetGadgetText(1341), "15");
  // Pair values 4 and 12: 0.5 and 1.5 metres go to the even neighbour.
  Show(831, "4");
  Show(830, "0");
  EXPECT_EQ(gui::GetGadgetText(8301), "0");
  Show(831, "12");
  Show(830, "0");
  EXPECT_EQ(gui::GetGadgetText(8301), "2");
}

TEST_F(FahrTest, FieldLimits) {
  ShowPage(1, 2);
  Enter(1411, "600");
  EXPECT_EQ(CV_Values[141], "255");
  EXPECT_EQ(gui::GetGadgetText(1411), "510");
  Enter(1411, "5");
  EXPECT_EQ(CV_Values[141], "2") << "2.5 goes to the even neighbour";
  EXPECT_EQ(gui::GetGadgetText(1411), "4") << "the metres field shows what CV141 holds";
  EXPECT_EQ(gui::GetGadgetText(1412), "2");
  EXPECT_EQ(gui::GetGadgetState(1410), 2);
  Enter(1412, "300");
  EXPECT_EQ(CV_Values[141], "255");
  EXPECT_EQ(gui::GetGadgetText(1412), "255") << "the value field shows what the set holds";

  Enter(8301, "10000");
  EXPECT_EQ(CV_Values[830], "255");
  EXPECT_EQ(CV_Values[831], "255");
  EXPECT_EQ(gui::GetGadgetText(8301), "8192");
  Enter(8322, "70000");
  EXPECT_EQ(gui::GetGadgetText(8322), "65535") << "the pair's value field holds 16 bits";
  EXPECT_EQ(CV_Values[832], "255");

  ShowPage(1, 0);
  Enter(680, "300");
  EXPECT_EQ(CV_Values[68], "252");
  EXPECT_EQ(gui::GetGadgetText(680), "252");
  Enter(1233, "12");
  EXPECT_EQ(gui::GetGadgetText(1233), "9");
  EXPECT_EQ(CV_Value(123) / 10, 9);
}

TEST_F(FahrTest, AccelerationBitSevenKeepsTheFieldValue) {
  Enter(231, "100");
  EXPECT_EQ(CV_Values[23], "100");
  EXPECT_EQ(gui::GetGadgetState(230), 64) << "the slider ends at 64";
  Click(233);
  EXPECT_EQ(CV_Values[23], "228") << "100 + 128, not the slider's 64";
  Page_GetCVs();
  EXPECT_EQ(CV_Values[23], "228");
  Enter(231, "200");
  EXPECT_EQ(gui::GetGadgetText(231), "127");
  EXPECT_EQ(CV_Values[23], "255");
}

TEST_F(FahrTest, CV134ModeAndValue) {
  ShowPage(1, 2);
  Show(134, "106");
  ASSERT_TRUE(gui::test::DragTrackBar(1340, 20));
  Dispatch();
  EXPECT_EQ(CV_Values[134], "120");
  Enter(1341, "99");
  EXPECT_EQ(CV_Values[134], "163") << "the value field holds 0..63";
  Click(1345);
  EXPECT_EQ(CV_Values[134], "255") << "mode 2 with 63 stays a byte";
}

TEST_F(FahrTest, CV135NinthBitOfCV136) {
  Show(135, "70");
  Show(136, "10");
  gui::SetGadgetText(1361, "266");
  Fahr_Enable_OnlineGadgets(1);
  EXPECT_EQ(gui::GetGadgetText(1351), "6");
  EXPECT_EQ(gui::GetGadgetText(1361), "266");
  ASSERT_TRUE(gui::test::DragTrackBar(1350, 4));
  Dispatch();
  EXPECT_EQ(CV_Values[135], "68");
  Show(136, "0");
  EXPECT_EQ(gui::GetGadgetText(1361), "256");
  Enter(1351, "5");
  EXPECT_EQ(CV_Values[135], "69") << "256 still needs bit 6";
  Enter(1351, "30");
  EXPECT_EQ(gui::GetGadgetText(1351), "20");
}

TEST_F(FahrTest, BrakingOptions) {
  ShowPage(1, 2);
  Show(27, "6");
  EXPECT_EQ(gui::GetGadgetState(272), 1);
  EXPECT_EQ(gui::GetGadgetText(11207), "T186 CV27=6");
  Page_GetCVs();
  EXPECT_EQ(CV_Values[27], "6") << "an unedited CV27 keeps its other bits";
  Click(271);
  EXPECT_EQ(CV_Values[27], "1");
  Show(140, "12");
  EXPECT_EQ(gui::GetGadgetState(1402), 1);
  EXPECT_EQ(gui::GetGadgetState(1404), 1);
  EXPECT_EQ(gui::GetGadgetText(11840), "T507 CV140 = 12");
  Click(1404);
  EXPECT_EQ(CV_Values[140], "2");
}

TEST_F(FahrTest, SpeedCurvePresets) {
  Click(11148);
  Fahr_Write_SpeedTable(11148);
  EXPECT_EQ(CV_Values[67], "4");
  EXPECT_EQ(CV_Values[80], "60");
  EXPECT_EQ(CV_Values[94], "252");
  EXPECT_EQ(gui::GetGadgetText(940), "252");
  Fahr_Write_SpeedTable(11149);
  EXPECT_EQ(CV_Values[80], "125");
  EXPECT_EQ(gui::GetGadgetState(801), 125);

  FakeStation& fake = Online();
  fake.failWrite.insert(75);
  const std::string cv29 = CV_Values[29];
  std::string told;
  Test_WhenShown(kMessageWindow, kMessageText, [&] { told = gui::GetGadgetText(kMessageText); });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  Fahr_Write_SpeedTable(11148);
  const Pairs writes = Writes();
  ASSERT_EQ(writes.size(), 29u) << "CV67..94, the one the decoder did not take tried twice";
  EXPECT_EQ(writes[8].first, 75);
  EXPECT_EQ(writes[9].first, 75);
  EXPECT_EQ(writes.back(), (Pairs::value_type{94, 252}));
  EXPECT_NE(told.find("T1444"), std::string::npos) << told;
  EXPECT_NE(told.find("CV75"), std::string::npos) << told;
  EXPECT_EQ(CV_Values[94], "252") << "the set holds all 28 presets";
  EXPECT_EQ(CV_Values[76], "36");
  EXPECT_EQ(gui::GetGadgetText(11943), "");
  EXPECT_EQ(CV_Values[29], cv29);
}

TEST_F(FahrTest, MotorFrequencyPerFamily) {
  ShowPage(1, 1);
  Show(9, "55");
  EXPECT_EQ(gui::GetGadgetState(90), 1);
  EXPECT_EQ(gui::GetGadgetState(94), 5);
  EXPECT_EQ(gui::GetGadgetState(92), 5);
  Show(9, "150");
  EXPECT_EQ(gui::GetGadgetState(91), 1);
  EXPECT_EQ(gui::GetGadgetState(96), 176);
  EXPECT_TRUE(gui::IsGadgetHidden(92));
  Page_GetCVs();
  EXPECT_EQ(CV_Values[9], "150") << "kept although the row shows 176";
  Click(90);
  EXPECT_EQ(CV_Values[9], "55");
  SetFamily(1);
  ShowPage(1, 1);
  EXPECT_EQ(gui::GetGadgetText(90), "T1194");
  Show(9, "155");
  EXPECT_EQ(gui::GetGadgetState(91), 1);
  EXPECT_EQ(gui::GetGadgetState(94), 5);
  EXPECT_EQ(gui::GetGadgetState(92), 5);
  EXPECT_TRUE(gui::IsGadgetHidden(96));
  ASSERT_TRUE(gui::test::SpinUp(93));
  Dispatch();
  EXPECT_EQ(CV_Values[9], "156");
}

// A field that holds one digit of its CV holds 9 at most, whatever was typed,
// and shows what it holds; the other digit stays.
TEST_F(FahrTest, ADigitFieldHoldsNineAtMost) {
  const struct Case {
    int page, tab, field, cv;
    const char* before;
    const char* after;
  } cases[] = {
      {1, 1, 93, 9, "52", "59"},       // CV9's units
      {1, 1, 95, 9, "52", "92"},       // CV9's tens
      {1, 1, 1511, 151, "52", "59"},   // the CV151 row's units
      {1, 0, 1233, 123, "52", "92"},   // CV123's tens
      {3, 0, 1166, 116, "152", "192"}, // CV116's tens beside its hundreds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.field));
    ShowPage(c.page, c.tab);
    Show(c.cv, c.before);
    Enter(c.field, "15");
    EXPECT_EQ(CV_Values[size_t(c.cv)], c.after);
    EXPECT_EQ(gui::GetGadgetText(c.field), "9");
  }
}

TEST_F(FahrTest, RegulationPerFamily) {
  ShowPage(1, 1);
  const long def = CV_DefaultValue(56);
  Show(56, "0");
  EXPECT_EQ(gui::GetGadgetState(564), 1);
  EXPECT_EQ(gui::GetGadgetState(560), def / 10);
  Show(56, "155");
  EXPECT_EQ(gui::GetGadgetState(565), 1);
  EXPECT_EQ(gui::GetGadgetState(560), 5);
  Show(56, "250");
  EXPECT_EQ(gui::GetGadgetState(562), 9);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[56], "250") << "kept although the row shows 199";
  Show(149, "1");
  EXPECT_EQ(gui::GetGadgetState(1496), 1);
  EXPECT_TRUE(gui::IsGadgetHidden(1490));
  Click(1497);
  EXPECT_EQ(CV_Values[149], "2");

  SetFamily(1);
  ShowPage(1, 1);
  EXPECT_FALSE(gui::IsGadget(564)) << "rebuilt for the sound decoders";
  EXPECT_TRUE(gui::IsGadget(567));
  EXPECT_FALSE(gui::IsGadget(1500));
  Show(56, "123");
  EXPECT_EQ(gui::GetGadgetState(560), 9);
  EXPECT_EQ(gui::GetGadgetState(562), 9);
  Enter(1471, "77");
  EXPECT_EQ(CV_Values[147], "77");

  for (int family : {2, 3}) {
    SetFamily(family);
    EXPECT_TRUE(gui::IsGadget(11227));
    EXPECT_FALSE(gui::IsGadget(11228));
    EXPECT_FALSE(gui::IsGadget(560));
  }
}

TEST_F(FahrTest, FamilyVisibilityOfPage1) {
  struct Row {
    int gadget;
    bool shown[4];
  };
  const Row rows[] = {
      {11463, {true, true, false, true}},  {11464, {true, true, false, false}},
      {11465, {true, true, false, false}}, {11466, {true, true, true, false}},
      {11467, {true, true, true, false}},  {11468, {true, true, false, false}},
      {11469, {true, true, false, false}}, {100, {true, false, false, false}},
      {102, {true, false, false, false}},  {1130, {true, false, false, false}},
      {11978, {true, false, true, true}},  {1780, {true, false, true, true}},
      {11205, {true, true, true, true}},   {11206, {true, true, true, true}},
  };
  for (int family = 0; family < 4; ++family) {
    SetFamily(family);
    for (const Row& r : rows) EXPECT_EQ(!gui::IsGadgetHidden(r.gadget), r.shown[family]) << r.gadget << " family " << family;
  }
}

}  // namespace

namespace {

TEST_F(FahrTest, TabWriteButtonWritesTheCVsOfTheTabShown) {
  Online();
  ShowPage(1, 2);
  CV_GroupReadWrite(12584);
  std::vector<int> cvs;
  for (const auto& [cv, value] : Writes()) cvs.push_back(cv);
  const std::vector<int> expected = {49, 50, 59, 51, 52, 53, 54, 55, 134, 27, 193, 142, 143, 140, 141, 830, 831, 832, 833};
  EXPECT_EQ(cvs, expected);
}

// Whatever a user types into a value field or a spin, the decoder gets a byte:
// spins take digits only, numbers past a byte (also past 32 bits) are sent as
// 255, and the set holds no negative number.
TEST_F(FahrTest, TypedNumbersReachTheDecoderAsBytes) {
  struct Case {
    int tab, field, cv;
    const char* typed;
    const char* stored;   // the CV's text afterwards
    int sent;
  } cases[] = {
      {1, 581, 58, "-5", "5", 5},
      {1, 581, 58, "300", "255", 255},
      {1, 100, 10, "4294967295", "255", 255},
      {1, 1131, 113, "99999999999999999999", "255", 255},
      {2, 1430, 143, "2147483648", "255", 255},
      {2, 1420, 142, "4294967041", "255", 255},
  };
  FakeStation& fake = Online();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("CV") + std::to_string(c.cv) + " typed " + c.typed);
    ShowPage(1, c.tab);
    fake.log.clear();
    Enter(c.field, c.typed);
    EXPECT_EQ(Writes(), (Pairs{{c.cv, c.sent}}));
    EXPECT_EQ(fake.cv[c.cv], c.sent);
    EXPECT_EQ(CV_Values[size_t(c.cv)], c.stored);
    Show(c.cv, "7");
  }
  // Metres of a 16-bit pair: the conversion of an overlong number stays at the pair's end.
  ShowPage(1, 2);
  fake.log.clear();
  Enter(8301, "99999999999999999999");
  EXPECT_EQ(Writes(), (Pairs{{830, 255}, {831, 255}}));
  EXPECT_EQ(gui::GetGadgetText(8302), "65535");
}

// A spin number of 256 or more is cut to 255, also when it was typed and not
// yet confirmed before the pages are collected.
TEST_F(FahrTest, SpinNumbersAboveAByteAreCutTo255) {
  ShowPage(1, 1);
  Enter(581, "300");
  EXPECT_EQ(CV_Values[58], "255");
  Show(58, "7");
  ASSERT_TRUE(gui::test::ReplaceText(1131, "300"));
  Page_GetCVs();
  EXPECT_EQ(CV_Values[113], "255");
}

// When the second of two reads fails, the first CV's new value is shown, so a
// later collection does not put the old gadget state back over it.
TEST_F(FahrTest, AReadThatFailsHalfwayShowsWhatWasRead) {
  struct Case {
    const char* what;
    int first, second, read;   // the CVs read, the decoder's value of the first
    int field;
    const char* shown;
  } cases[] = {
      {"CV135/136 button", 135, 136, 12, 1351, "12"},
      {"long address pop-up", 17, 18, 195, 180, "773"},   // (195 and 63) x 256 + 5
  };
  const QuickClock clock;
  FakeStation& fake = Online();
  CS_Interface.system = 1;   // the CV135/136 button reads only with a system chosen
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.first, c.first == 17 ? "192" : "5");
    Show(c.second, "5");
    fake.cv[c.first] = c.read;
    fake.failRead = {c.second};
    if (c.first == 135)
      Fahr_Read_CV135_136();
    else
      GadgetToCV_Read(180, gui::TypeContext);
    EXPECT_EQ(CV_Values[size_t(c.first)], std::to_string(c.read));
    EXPECT_EQ(gui::GetGadgetText(c.field), c.shown);
    Page_GetCVs();
    EXPECT_EQ(CV_Values[size_t(c.first)], std::to_string(c.read));
    EXPECT_EQ(CV_Values[size_t(c.second)], "5");
  }
  CS_Interface.system = 0;
}

// The regulation rows are rebuilt on a family switch; they belong to tab 1's
// read and write whichever family the program started with.
TEST_F(FahrTest, RebuiltRegulationRowsBelongToTheirTab) {
  const QuickClock clock;
  auto tab1Writes = [this](int startFamily) {
    if (fake_) FakeStation::Remove();
    fake_ = nullptr;
    gui::test::Reset();
    Build(startFamily);
    SetFamily(0);
    Online();
    ShowPage(1, 1);
    CV_GroupReadWrite(12584);
    std::set<int> cvs;
    for (const auto& [cv, value] : Writes()) cvs.insert(cv);
    return cvs;
  };
  const std::set<int> expected = tab1Writes(0);
  for (int cv : {56, 145, 146, 147, 148, 150}) EXPECT_EQ(expected.count(cv), 1u) << "CV" << cv;
  for (int family : {1, 2, 3}) EXPECT_EQ(tab1Writes(family), expected) << "started as family " << family;
}

TEST_F(FahrTest, TabWriteLeavesOutCVsWithoutAValue) {
  const QuickClock clock;
  FakeStation& fake = Online();
  for (int cv : {51, 140, 830}) Show(cv, "");
  fake.cv[51] = 200;
  ShowPage(1, 2);
  CV_GroupReadWrite(12584);
  std::vector<int> cvs;
  for (const auto& [cv, value] : Writes()) cvs.push_back(cv);
  const std::vector<int> expected = {49, 50, 59, 52, 53, 54, 55, 134, 27, 193, 142, 143, 141, 831, 832, 833};
  EXPECT_EQ(cvs, expected);
  EXPECT_EQ(fake.cv[51], 200);
  for (int cv : {51, 140, 830}) EXPECT_EQ(CV_Values[size_t(cv)], "") << "CV" << cv;
}

}  // namespace

namespace {

// Each speed-table column carries its CV number centred over its slider ("CV67" over the
// first), however wide the digits of the face are.
TEST_F(FahrTest, SpeedTableHeadsStandOverTheirColumns) {
  ShowPage(1, 0);
  std::map<std::string, int> heads;   // text -> gadget
  for (int g : gui::test::GadgetsOfWindow(kPagesWindow))
    if (gui::GadgetKind(g) == gui::KindText && gui::IsGadgetVisible(g)) heads[gui::GetGadgetText(g)] = g;
  for (int n = 67; n <= 94; ++n) {
    const std::string digits = std::to_string(n);
    const auto head = heads.find(n == 67 ? "CV67" : digits);
    ASSERT_NE(head, heads.end()) << "no head for CV" << n;
    gui::test::Area text, slider, seen;
    ASSERT_TRUE(gui::test::GadgetArea(head->second, &text, &seen));
    ASSERT_TRUE(gui::test::GadgetArea(n * 10 + 1, &slider, &seen));
    // "CV67" is right-aligned: its digits end at the label's right edge.
    const double centre = n == 67 ? text.x + text.width - gui::MeasureTextWidth(-1, digits) / 2.0
                                  : text.x + text.width / 2.0;
    EXPECT_NEAR(centre, slider.x + slider.width / 2.0, 2.0) << "CV" << n;
  }
}

}  // namespace

namespace {

// The progress window takes Cancel, Esc and its close box while the main window is blocked.
TEST_F(FahrTest, TabTransferStopsAtCancelEscOrTheCloseBox) {
  struct Case {
    const char* how;
    std::function<void()> act;
  } cases[] = {
      {"Cancel", [] { gui::test::Click(11719); }},
      {"Esc", [] { gui::test::PressKey(26, gui::KeyEscape); }},
      {"close box", [] { gui::test::CloseBox(26); }},
  };
  // The progress window belongs to the main window 0, which the transfer blocks.
  gui::OpenWindow(0, 0, 0, 1045, 630, "main", gui::WindowSystemMenu);
  for (const Case& c : cases) {
    FakeStation& fake = Online();
    int transfers = 0;
    fake.during = [&](const FakeTransfer& t) {
      if (t.op == 'W' && t.cv != 31 && t.cv != 32 && ++transfers == 2) c.act();
    };
    ShowPage(1, 2);
    EXPECT_EQ(CV_GroupReadWrite(12584), 0) << c.how;
    EXPECT_EQ(Writes().size(), 2u) << c.how;
    EXPECT_EQ(gui::WindowOwner(26), -1) << c.how << ": closed";
    EXPECT_FALSE(gui::IsWindowDisabled(0)) << c.how;
  }
}

}  // namespace

namespace {

// What a full refresh shows in the regulation section depends only on the CVs,
// not on what the section showed before: a CV145 of neither 0 nor 1 shows the
// first option (and a collection keeps its value), and the hidden CV149 row
// starts empty, so choosing its option gives 2.
TEST_F(FahrTest, FullRefreshShowsTheRegulationFromTheCVsAlone) {
  struct Case {
    const char* cv145;
    int ticked1450, ticked1451;
  } cases[] = {
      {"0", 1, 0}, {"1", 0, 1}, {"2", 1, 0}, {"255", 1, 0}, {"", 1, 0},
  };
  ShowPage(1, 1);
  for (const char* before : {"0", "1", "2"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("CV145 ") + before + " then '" + c.cv145 + "'");
      CV_Values[145] = before;
      CV_Values[149] = "37";
      Set_Gadgetes(0);
      ASSERT_EQ(gui::GetGadgetText(1491), "37");
      CV_Values[145] = c.cv145;
      CV_Values[149] = "1";
      Set_Gadgetes(0);
      EXPECT_EQ(gui::GetGadgetState(1450), c.ticked1450);
      EXPECT_EQ(gui::GetGadgetState(1451), c.ticked1451);
      EXPECT_EQ(gui::GetGadgetState(1496), 1);
      EXPECT_TRUE(gui::IsGadgetHidden(1491));
      EXPECT_EQ(gui::GetGadgetText(1491), "");
      Page_GetCVs();
      EXPECT_EQ(CV_Values[145], c.cv145);
      Click(1497);
      EXPECT_EQ(CV_Values[149], "2");
      EXPECT_EQ(gui::GetGadgetText(1491), "2");
    }
  }
}

}  // namespace
