// The CV list and CV information pages in the started program: the R, W and B keys
// and the fields' pop-up menu through the main loop, the address question when the
// list is left, the SUSI menu item, Return in the CV number field, and a write
// through the simulated VK40.

#include <gtest/gtest.h>

#include <memory>

#include "app_fixture.h"
#include "app_stations.h"
#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/pages.h"
#include "frame/messages.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "support/fake_station.h"

namespace {

class CVListPageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
  }
  void TearDown() override {
    if (FakeStation::Current()) FakeStation::Remove();
    AppTest::TearDown();
  }
  // Loop turns until every queued event is handled (typing queues several).
  void Settle() {
    for (int i = 0; i < 200 && (i < 5 || gui::PendingEvents() > 0); ++i) App_LoopTurn();
  }
  void ShowPage(int page) {
    ASSERT_TRUE(gui::test::Click(11819 + page)) << page;
    Settle();
  }
  static int Field(int cv) { return kCVListField + cv; }
  void TypeInto(int cv, const std::string& text) {
    ASSERT_TRUE(gui::test::Focus(Field(cv)));
    ASSERT_TRUE(gui::test::ReplaceText(Field(cv), text));
    Settle();
  }
  void Key(int cv, char key) {
    ASSERT_TRUE(gui::test::PressKeyInGadget(Field(cv), gui::KeyLetter(key)));
    Settle();
  }
  std::vector<FakeTransfer> Writes() { return FakeStation::Current()->Writes(); }
};

TEST_F(CVListPageTest, KeysInAFieldReadWriteAndOpenTheBitEditor) {
  FakeStation& fake = FakeStation::Install();
  ShowPage(6);
  TypeInto(29, "6");
  EXPECT_EQ(gui::GetGadgetText(Field(29)), "6") << "W, R and B are no digits: the field takes none";
  Key(29, 'W');
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0].cv, 29);
  EXPECT_EQ(Writes()[0].value, 6);
  EXPECT_EQ(gui::GetGadgetText(Field(29)), "6");

  // A number in hexadecimal takes its letters: B types there, and the cab's keys (D, L, Space)
  // type nothing and drive nothing.
  TypeInto(29, "$1");
  bool bitEditor = false;
  gui::test::StepWhenShown(35, [&] {
    bitEditor = true;
    return true;
  });
  for (char key : {'B', 'D', 'L', ' '}) Key(29, key);
  EXPECT_FALSE(bitEditor);
  gui::test::ClearSteps();
  EXPECT_EQ(gui::GetGadgetText(Field(29)), "$1bd");
  TypeInto(29, "6");

  fake.cv[29] = 34;
  Key(29, 'R');
  EXPECT_EQ(gui::GetGadgetText(Field(29)), "34");
  EXPECT_EQ(gui::GetGadgetColor(Field(29), gui::ColorBack), 0xB2FFB5);

  gui::test::ClickWhenShown(11732 + 0);
  gui::test::ClickWhenShown(11730);
  Key(29, 'B');
  EXPECT_EQ(CV_Values[29], "35");
  EXPECT_EQ(Writes().size(), 1u) << "the bit editor writes nothing";
}

// W takes the field's number the way every value field does: what is sent is
// what the set holds, and the field shows it.
TEST_F(CVListPageTest, WSendsWhatTheSetHoldsAndTheFieldShowsIt) {
  FakeStation::Install();
  ShowPage(6);
  const struct Case {
    int cv;
    const char* typed;
    int held;
  } cases[] = {{3, "300", -1}, {4, "", 0}, {5, "007", 7}, {6, "$1F", 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE("CV" + std::to_string(c.cv) + " \"" + c.typed + "\"");
    TypeInto(c.cv, c.typed);
    if (c.held < 0) {
      // No byte: refused with a message naming the CV, nothing sent, the field shows the CV.
      const size_t before = Writes().size();
      std::string message;
      gui::test::StepWhenShown(kMessageWindow, [&] {
        message = gui::GetGadgetText(kMessageText);
        return true;
      });
      gui::test::ClickWhenShown(kMessageButton1);
      Key(c.cv, 'W');
      EXPECT_EQ(message, "CV" + std::to_string(c.cv) + ": T1937");
      EXPECT_EQ(Writes().size(), before);
      EXPECT_EQ(gui::GetGadgetText(Field(c.cv)), CV_NormalizeText(c.cv));
      continue;
    }
    Key(c.cv, 'W');
    ASSERT_FALSE(Writes().empty());
    EXPECT_EQ(Writes().back().cv, c.cv);
    EXPECT_EQ(Writes().back().value, c.held);
    EXPECT_EQ(CV_Values[size_t(c.cv)], std::to_string(c.held));
    EXPECT_EQ(gui::GetGadgetText(Field(c.cv)), std::to_string(c.held));
  }
}

TEST_F(CVListPageTest, EscAndTheCloseBoxLeaveTheBitEditorAsCancelDoes) {
  FakeStation::Install();
  ShowPage(6);
  TypeInto(29, "6");
  for (bool esc : {true, false}) {
    gui::test::ClickWhenShown(11732 + 0);   // a bit ticked, then left by Esc or the close box
    if (esc) gui::test::PressKeyWhenShown(35, gui::KeyEscape);
    else gui::test::CloseBoxWhenShown(35);
    Key(29, 'B');
    EXPECT_FALSE(gui::IsWindow(35)) << (esc ? "Esc" : "close box");
    EXPECT_EQ(gui::GetGadgetText(Field(29)), "6") << (esc ? "Esc" : "close box");
    EXPECT_EQ(gui::test::PendingSteps(), 0);
  }
}

TEST_F(CVListPageTest, ThePopUpOfAFieldActsOnThatField) {
  FakeStation::Install();
  ShowPage(6);
  TypeInto(30, "77");
  ASSERT_TRUE(gui::test::Focus(Field(29)));
  Settle();
  ASSERT_TRUE(gui::test::RightClick(Field(30)));
  Settle();
  gui::test::Pump();
  ASSERT_TRUE(gui::test::ChoosePopupItem(kCVListMenu, kCVListMenuWrite));
  Settle();
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0].cv, 30);
  EXPECT_EQ(Writes()[0].value, 77);
  EXPECT_EQ(gui::GetGadgetColor(Field(30), gui::ColorBack), 0x42D9F4);

  FakeStation::Remove();
  ASSERT_TRUE(gui::test::RightClick(Field(30)));
  Settle();
  gui::test::Pump();
  EXPECT_FALSE(gui::test::ChoosePopupItem(kCVListMenu, kCVListMenuWrite)) << "offline: no write";
}

// Leaving the list with a new address asks whether the cab takes it; No keeps the
// cab's loco, the set keeps the typed value.
TEST_F(CVListPageTest, LeavingWithANewAddressAsksAboutTheCab) {
  FakeStation::Install();
  const int before = Loco_State.address;
  ShowPage(6);
  TypeInto(1, "5");
  std::string question;
  Test_WhenShown(kMessageWindow, kMessageText, [&] { question = gui::GetGadgetText(kMessageText); });
  Test_ClickWhenShown(kMessageWindow, kMessageButton2);
  ShowPage(0);
  EXPECT_NE(question.find(Lang(874)), std::string::npos);
  EXPECT_NE(question.find(Lang(876) + ": 5"), std::string::npos);
  EXPECT_EQ(Loco_State.address, before);
  EXPECT_EQ(CV_Values[1], "5");

  ShowPage(6);
  TypeInto(1, "300");
  std::string refusal;
  Test_WhenShown(kMessageWindow, kMessageText, [&] { refusal = gui::GetGadgetText(kMessageText); });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  ShowPage(0);
  EXPECT_EQ(refusal, "CV1: T1937") << "no byte: refused, not asked about as address 255";
  EXPECT_EQ(CV_Values[1], "5");
  EXPECT_EQ(Loco_State.address, before);
  EXPECT_TRUE(Writes().empty()) << "leaving writes nothing";
}

// Exit collects the list's fields as every collection does: a field that holds no byte is
// named in the message, shows what its CV holds, and the program ends with the set unchanged.
TEST_F(CVListPageTest, AFieldThatHoldsNoByteAtExitIsNamedAndShowsItsCV) {
  ShowPage(6);
  const std::string held = CV_Values[5];
  TypeInto(5, "300");
  std::string message, shown;
  Test_WhenShown(kMessageWindow, kMessageText, [&] {
    message = gui::GetGadgetText(kMessageText);
    shown = gui::GetGadgetText(Field(5));
  });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  ASSERT_TRUE(gui::test::ChooseMenuItem(0, 11012));
  Settle();
  EXPECT_EQ(gui::test::PendingSteps(), 0);
  EXPECT_EQ(message, "CV5: T1937");
  EXPECT_EQ(shown, held);
  EXPECT_EQ(CV_Values[5], held);
  EXPECT_EQ(App_Quit, 1);
}

TEST_F(CVListPageTest, SavingOrExportingWhileTheListIsShownTakesTypedValues) {
  ShowPage(6);
  TypeInto(5, "$C8");
  gui::test::QueueRequesterAnswer(gui::ResultOk, folder + "/cvs");
  gui::PostMenuEvent(0, 11025);
  Settle();
  EXPECT_EQ(CV_Values[5], "200");
  EXPECT_NE(Test_ReadFile(folder + "/cvs.csv").find("5;200"), std::string::npos);
}

TEST_F(CVListPageTest, SusiItemShowsTheHighCVsAtOnce) {
  Settings.susi_cv = 0;
  ShowPage(6);
  CVList_Enable_HighCVs();
  EXPECT_TRUE(gui::IsGadgetHidden(14922));
  gui::PostMenuEvent(0, 11023);
  Settle();
  EXPECT_EQ(Settings.susi_cv, 1);
  EXPECT_FALSE(gui::IsGadgetHidden(14922));
}

TEST_F(CVListPageTest, ReturnInTheCVNumberFieldScrollsTheInformation) {
  ShowPage(7);
  ASSERT_TRUE(gui::test::ReplaceText(12371, "500"));
  ASSERT_TRUE(gui::test::PressReturn(12371));
  Settle();
  const int top = gui::EditorTopLine(12369);
  EXPECT_EQ(gui::GetGadgetItemText(12369, top).rfind("CV500", 0), 0u) << gui::GetGadgetItemText(12369, top);
  ASSERT_TRUE(gui::test::ReplaceText(12371, "2"));
  ASSERT_TRUE(gui::test::Click(12372));
  Settle();
  EXPECT_EQ(gui::GetGadgetItemText(12369, gui::EditorTopLine(12369)).rfind("CV  2", 0), 0u);
}

// ------------------------------------------------------------ through the VK40

class CVListVk40Test : public CVListPageTest {
 protected:
  void SetUp() override {
    CVListPageTest::SetUp();
    station_ = std::make_unique<AppVk40>();
  }
  void TearDown() override {
    CVListPageTest::TearDown();
    station_.reset();
  }
  // Decoder > Write CVs from one CV to the same, through the range dialog; true when
  // the menu item could be chosen.
  bool WriteRange(int cv) {
    constexpr int kRangeFrom = 11721, kRangeTo = 11722, kRangeStart = 11718, kRangeClose = 11720;
    const std::string text = std::to_string(cv);
    gui::test::InputWhenShown(kRangeFrom, [text] { gui::test::ReplaceText(kRangeFrom, text); });
    gui::test::InputWhenShown(kRangeTo, [text] { gui::test::ReplaceText(kRangeTo, text); });
    gui::test::ClickWhenShown(kRangeStart);
    gui::test::ClickWhenShown(kRangeClose);
    if (!gui::test::ChooseMenuItem(0, 11832)) return false;
    for (int i = 0; i < 400 && gui::test::PendingSteps() > 0; ++i) Turns(1);
    return true;
  }
  std::unique_ptr<AppVk40> station_;
};

TEST_F(CVListVk40Test, WInTheCV29FieldWritesItAndTurnsItBlue) {
  ASSERT_TRUE(gui::test::Click(11762));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  ShowPage(6);
  const size_t from = station_->sim.writes.size();
  TypeInto(29, "38");
  Key(29, 'W');
  ASSERT_GT(station_->sim.writes.size(), from);
  EXPECT_EQ(station_->sim.writes.back(), std::make_pair(29, 38));
  EXPECT_EQ(CV_State[29], kCvStateWritten);
  EXPECT_EQ(gui::GetGadgetColor(Field(29), gui::ColorBack), 0x42D9F4);
}

// A typed value that is no byte is never cut to one: however the list's fields are
// collected (leaving the field and then the page, a save, a range write), the field's
// message says so, the CV keeps its value, the field shows it, and that is what is
// saved and what the station receives.
TEST_F(CVListVk40Test, ATypedValueThatIsNoByteIsRefusedWhereverTheFieldsAreCollected) {
  ASSERT_TRUE(gui::test::Click(11762));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  enum Path { kLeave, kSave, kRangeWrite };
  const char* const typedTexts[] = {"300", "99999999999", "$1FF"};
  for (Path path : {kLeave, kSave, kRangeWrite}) {
    for (const char* const& typed : typedTexts) {
      SCOPED_TRACE(std::to_string(int(path)) + " \"" + typed + "\"");
      ShowPage(6);
      TypeInto(5, "7");
      ShowPage(0);
      ShowPage(6);
      ASSERT_EQ(CV_Values[5], "7");
      TypeInto(5, typed);
      std::string message;
      Test_WhenShown(kMessageWindow, kMessageText, [&] { message = gui::GetGadgetText(kMessageText); });
      Test_ClickWhenShown(kMessageWindow, kMessageButton1);
      const size_t from = station_->sim.writes.size();
      if (path == kLeave) {
        ASSERT_TRUE(gui::test::Leave(Field(5)));
        Settle();
        EXPECT_EQ(CV_Values[5], "7");
        ShowPage(0);
        ShowPage(6);
      } else if (path == kSave) {
        const std::string name = "saved" + std::to_string(&typed - &typedTexts[0]) + ".wvt";
        EXPECT_TRUE(App_HasLineWith(SaveCVSetAs(name), "CV=5:7"));
      } else {
        ASSERT_TRUE(WriteRange(5));
        ASSERT_EQ(station_->sim.writes.size(), from + 1);
        EXPECT_EQ(station_->sim.writes.back(), std::make_pair(5, 7));
      }
      Settle();
      const int untaken = gui::test::PendingSteps();
      gui::test::ClearSteps();
      ASSERT_EQ(untaken, 0) << "the field's message was not shown";
      EXPECT_EQ(message, "CV5: T1937");
      EXPECT_EQ(CV_Values[5], "7");
      EXPECT_EQ(gui::GetGadgetText(Field(5)), "7");
      if (path != kRangeWrite) { EXPECT_EQ(station_->sim.writes.size(), from) << "nothing is sent"; }
      ShowPage(0);
    }
  }
}

// Write CVs takes what the user typed on the page shown: a driving-page edit made
// after the list was last shown goes to the decoder, not the list's older field.
TEST_F(CVListVk40Test, WriteCVsSendsTheEditOfThePageShownNotTheListsOldField) {
  constexpr int kCV3Field = 32;
  ASSERT_TRUE(gui::test::Click(11762));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  ShowPage(1);
  ASSERT_TRUE(gui::test::ReplaceText(kCV3Field, "2"));
  ASSERT_TRUE(gui::test::Leave(kCV3Field));
  Settle();
  ShowPage(6);
  ASSERT_EQ(gui::GetGadgetText(Field(3)), "2");
  ShowPage(1);
  ASSERT_TRUE(gui::test::ReplaceText(kCV3Field, "9"));
  ASSERT_TRUE(gui::test::Leave(kCV3Field));
  Settle();
  const size_t from = station_->sim.writes.size();
  ASSERT_TRUE(WriteRange(3));
  ASSERT_EQ(station_->sim.writes.size(), from + 1);
  EXPECT_EQ(station_->sim.writes.back(), std::make_pair(3, 9));
  EXPECT_EQ(CV_Values[3], "9");
}

}  // namespace
