// The CV list (page 6), its bit editor, the CV information (page 7) and the
// decoder reset dialog, driven as a user does.

#include "support/test_paths.h"
#include "config/pages/cvlist_fixture.h"

#include <functional>
#include <vector>

#include "base/log.h"

namespace {

// ------------------------------------------------------------ layout

TEST_F(CVListTest, FieldsStandInColumnsOfFortyAndTheSecondBankAtItsIndex) {
  EXPECT_EQ(gui::GadgetX(Field(29)), 35);
  EXPECT_EQ(gui::GadgetY(Field(29)), 405);
  EXPECT_EQ(gui::GadgetX(Label(41)), 80);
  EXPECT_EQ(gui::GadgetY(Label(41)), 2);
  EXPECT_EQ(gui::GadgetX(Label(511)), 5) << "tab 1 starts a column of its own";
  EXPECT_EQ(gui::GadgetY(Label(511)), 2);
  EXPECT_EQ(gui::GetGadgetText(Label(29)), "29:");
  EXPECT_EQ(gui::test::ToolTipText(Field(5)), CV_Label(5));

  int fields = 0;
  for (int k = 0; k < kBank2Count; ++k) fields += gui::IsGadget(kCVListBank2Field + k);
  EXPECT_EQ(fields, 24);
  // CV262 is the sixth place of the first column: one entry, a gap, four more.
  EXPECT_EQ(gui::GadgetX(Bank2Field(262)), 35);
  EXPECT_EQ(gui::GadgetY(Bank2Field(262)), 2 + 20 + 4 * 14 - 1);
  EXPECT_EQ(gui::GetGadgetItemText(kCVListPanel, 2), Lang(1203) + " - CV257..512");
}

TEST_F(CVListTest, SusiCVsShowOnlyWithTheirSettingAndTabTwoOnlyForSoundDecoders) {
  gui::SetGadgetState(kCVListPanel, 1);
  gui::test::Pump();
  EXPECT_FALSE(gui::IsGadgetVisible(Field(897)));
  EXPECT_TRUE(gui::IsGadgetVisible(Field(896)));
  Settings.susi_cv = 1;
  CVList_Enable_HighCVs();
  EXPECT_TRUE(gui::IsGadgetVisible(Field(897)));
  EXPECT_TRUE(gui::IsGadgetVisible(Field(1024)));

  for (int family : {0, 2, 3, 1}) {
    SCOPED_TRACE("family " + std::to_string(family));
    Decoder_Typ = family;
    CVList_Set_Family();
    EXPECT_EQ(gui::IsGadgetHidden(kCVListBank2Box), family != 1);
    EXPECT_EQ(gui::GetGadgetItemText(kCVListPanel, 2).empty(), family != 1);
  }
}

// ------------------------------------------------------------ values

// A field that holds no byte is refused once for all such fields, named by their CVs: its
// CV keeps its value and the field shows it again.
TEST_F(CVListTest, TypedValuesWaitInTheFieldsUntilTheyAreTaken) {
  CV_Values[5] = "9";
  CV_Values[6] = "4";
  CV_Bank2_Values[262 - kBank2First] = 5;
  CVList_Refresh();
  TypeInto(Field(5), "300");
  TypeInto(Field(6), "$1F");
  TypeInto(Field(8), "");
  TypeInto(Bank2Field(262), "999");
  EXPECT_EQ(CV_Values[5], "9") << "typing alone changes nothing";
  std::vector<std::string> told;
  Test_WhenShown(kMessageWindow, kMessageText, [&] { told.push_back(gui::GetGadgetText(kMessageText)); });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  CVList_Get_Values();
  EXPECT_EQ(told, std::vector<std::string>{"CV5, CV262: " + Lang(1937)});
  EXPECT_EQ(CV_Values[5], "9");
  EXPECT_EQ(gui::GetGadgetText(Field(5)), "9");
  EXPECT_EQ(CV_Values[6], "31");
  EXPECT_EQ(CV_Values[8], "0") << "an emptied field is 0";
  EXPECT_EQ(CV_Bank2_Values[262 - kBank2First], 5);
  EXPECT_EQ(gui::GetGadgetText(Bank2Field(262)), "5");
}

// A CV without a value shows an empty field and keeps holding none until its
// field is typed into; what is typed is stored, a 0 too. Showing a value never
// rewrites it.
TEST_F(CVListTest, ACVWithoutValueShowsEmptyAndTakesWhatIsTyped) {
  CV_Values[7] = "";
  CV_Values[8] = "";
  CV_Values[9] = "007";
  CVList_Refresh();
  EXPECT_EQ(gui::GetGadgetText(Field(7)), "");
  EXPECT_EQ(gui::GetGadgetText(Field(9)), "7");
  EXPECT_EQ(CV_Values[9], "007");
  CVList_Get_Values();
  EXPECT_EQ(CV_Values[7], "");
  EXPECT_EQ(CV_Values[9], "007");
  TypeInto(Field(7), "12");
  TypeInto(Field(8), "0");
  CVList_Get_Values();
  EXPECT_EQ(CV_Values[7], "12");
  EXPECT_EQ(CV_Values[8], "0");
}

// ------------------------------------------------------------ colours

TEST_F(CVListTest, FieldsTakeTheColourOfTheirLastTransferAndLabelsTurnRedWhenChanged) {
  const int expected[4] = {0xFFFFFF, 0xB2FFB5, 0xFFB2B2, 0x42D9F4};
  for (int state = 0; state < 4; ++state) {
    CV_State[10] = state;
    CVList_Color_Field(0, 10);
    EXPECT_EQ(gui::GetGadgetColor(Field(10), gui::ColorBack), expected[state]) << state;
    EXPECT_EQ(gui::GetGadgetColor(Field(10), gui::ColorFront), 0x000000);
  }
  CV_State[10] = 7;
  CVList_Color_Field(0, 10);
  EXPECT_EQ(gui::GetGadgetColor(Field(10), gui::ColorBack), expected[3]) << "an unknown state keeps the colour";

  CV_Values[10] = std::to_string(CV_Value(10) + 1);
  CVList_Refresh();
  EXPECT_EQ(gui::GetGadgetColor(Label(10), gui::ColorFront), 0xFF0000);
  EXPECT_EQ(gui::GetGadgetColor(Label(11), gui::ColorFront), 0x000000);
  CV_Values[10] = CV_RefValues[10];
  CVList_Refresh_CV(10);
  EXPECT_EQ(gui::GetGadgetColor(Label(10), gui::ColorFront), 0x000000);
}

// ------------------------------------------------------------ write

TEST_F(CVListTest, WriteSendsTheFocusedFieldAndTheAddressCVsMoveTheCab) {
  FakeStation& fake = Online();
  CV_Values[1] = "5";
  CVList_Refresh();
  TypeInto(Field(29), "6");
  CVList_Write_CV();
  ASSERT_EQ(fake.Writes().size(), 1u);
  EXPECT_EQ(fake.Writes()[0].cv, 29);
  EXPECT_EQ(fake.Writes()[0].value, 6);
  EXPECT_EQ(CV_Values[29], "6");
  EXPECT_EQ(Loco_State.address, 5);
  EXPECT_EQ(gui::GetGadgetColor(Field(29), gui::ColorBack), 0x42D9F4);

  fake.failWrite.insert(30);
  TypeInto(Field(30), "40");
  CVList_Write_CV();
  EXPECT_EQ(fake.Writes().back().value, 40);
  EXPECT_EQ(gui::GetGadgetColor(Field(30), gui::ColorBack), 0xFFB2B2);

  App_State.page_shown = 5;
  CVList_Write_CV();
  EXPECT_EQ(fake.Writes().size(), 2u) << "only while the list is shown";
}

// A value is read as every number is ("$" hexadecimal, "%" binary); one that is no byte is
// refused with a message that names the CV and nothing is sent: the field shows what the CV
// holds again, as the collection does.
TEST_F(CVListTest, WriteSendsTheTypedNumberOrRefusesIt) {
  FakeStation& fake = Online();
  const struct {
    int cv;
    const char* typed;
    int sent;   // -1: refused
  } cases[] = {{8, "$1F", 31}, {3, "%101", 5}, {4, "255", 255}, {5, "300", -1},
               {6, "99999999999", -1}, {8, "$", -1}, {9, "$100", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CV_Values[size_t(c.cv)] = "7";
    CVList_Refresh();
    const size_t before = fake.Writes().size();
    TypeInto(Field(c.cv), c.typed);
    EXPECT_EQ(gui::GetGadgetText(Field(c.cv)), c.typed) << "typed as it stands";
    std::string message;
    if (c.sent < 0) {
      Test_WhenShown(kMessageWindow, kMessageText, [&] { message = gui::GetGadgetText(kMessageText); });
      Test_ClickWhenShown(kMessageWindow, kMessageButton1);
    }
    CVList_Write_CV();
    gui::test::ClearSteps();
    if (c.sent < 0) {
      EXPECT_EQ(fake.Writes().size(), before);
      const bool emptyCV8 = c.cv == 8 && std::string(c.typed) == "$";
      EXPECT_EQ(message, emptyCV8 ? "T1524" : "CV" + std::to_string(c.cv) + ": T1937");
      EXPECT_EQ(gui::GetGadgetText(Field(c.cv)), emptyCV8 ? c.typed : "7");
      EXPECT_EQ(CV_Values[size_t(c.cv)], "7");
    } else {
      ASSERT_EQ(fake.Writes().size(), before + 1);
      EXPECT_EQ(fake.Writes().back().cv, c.cv);
      EXPECT_EQ(fake.Writes().back().value, c.sent);
      EXPECT_EQ(CV_Values[size_t(c.cv)], std::to_string(c.sent));
      EXPECT_EQ(gui::GetGadgetText(Field(c.cv)), std::to_string(c.sent));
    }
  }
}

// ------------------------------------------------------------ bit editor

TEST_F(CVListTest, BitEditorChangesTheSetAndTheFieldButWritesNothing) {
  FakeStation& fake = Online();
  CV_Values[29] = "6";
  CVList_Refresh();
  FocusField(Field(29));
  Test_ClickWhenShown(35, 11732 + 5);
  std::string shown;
  int colour = -1, title = 0;
  Test_WhenShown(35, 11751, [&] {
    shown = gui::GetGadgetText(11751);
    colour = gui::GetGadgetColor(11751, gui::ColorFront);
    title = gui::GetWindowTitle(35) == "CV29";
  });
  Test_ClickWhenShown(35, 11730);
  CVList_BitEditor();
  EXPECT_EQ(shown, "38");
  EXPECT_EQ(colour, 0xFF0000);
  EXPECT_TRUE(title);
  EXPECT_FALSE(gui::IsWindow(35));
  EXPECT_EQ(CV_Values[29], "38");
  EXPECT_EQ(gui::GetGadgetText(Field(29)), "38");
  EXPECT_EQ(gui::GetGadgetColor(Label(29), gui::ColorFront), 0xFF0000);
  EXPECT_TRUE(fake.Writes().empty());
  EXPECT_FALSE(gui::IsWindowDisabled(0));

  // Cancel keeps everything; so does the close box.
  Test_ClickWhenShown(35, 11732 + 0);
  Test_ClickWhenShown(35, 11731);
  CVList_BitEditor();
  EXPECT_EQ(CV_Values[29], "38");
}

// A field that holds no byte opens no editor: the editor would start from a value
// that was not typed, and OK would store it. It is refused as W refuses it.
TEST_F(CVListTest, BitEditorRefusesAFieldThatHoldsNoByte) {
  Online();
  CV_Values[29] = "6";
  CVList_Refresh();
  for (const char* typed : {"300", "99999999999", "$1FF"}) {
    SCOPED_TRACE(typed);
    TypeInto(Field(29), typed);
    FocusField(Field(29));
    std::string told;
    Test_WhenShown(kMessageWindow, kMessageText, [&] { told = gui::GetGadgetText(kMessageText); });
    Test_ClickWhenShown(kMessageWindow, kMessageButton1);
    Test_ClickWhenShown(35, 11730);
    CVList_BitEditor();
    const int untaken = gui::test::PendingSteps();
    gui::test::ClearSteps();
    EXPECT_EQ(untaken, 1) << "the editor's OK is never reached";
    EXPECT_EQ(told, "CV29: " + Lang(1937));
    EXPECT_EQ(CV_Values[29], "6");
    EXPECT_EQ(gui::GetGadgetText(Field(29)), "6");
  }
}

TEST_F(CVListTest, BitEditorOnTheSecondBankMarksTheLabelAndKeepsTheStateColour) {
  CV_Bank2_State[262 - kBank2First] = kCvStateRead;
  CV_Bank2_Values[262 - kBank2First] = 0;
  CV_Bank2_RefValues[262 - kBank2First] = 0;
  CVList_Refresh();
  FocusField(Bank2Field(262));
  std::string title;
  Test_WhenShown(35, 11730, [&] { title = gui::GetWindowTitle(35); });
  Test_ClickWhenShown(35, 11732 + 7);
  Test_ClickWhenShown(35, 11730);
  CVList_BitEditor();
  EXPECT_EQ(title, "CV262 (" + Lang(1203) + ")");
  EXPECT_EQ(CV_Bank2_Values[262 - kBank2First], 128);
  EXPECT_EQ(gui::GetGadgetColor(Bank2Label(262), gui::ColorFront), 0xFF0000);
  EXPECT_EQ(gui::GetGadgetColor(Bank2Field(262), gui::ColorBack), 0xB2FFB5);
}

TEST_F(CVListTest, WriteAndBitEditorNeedAFocusedField) {
  Online();
  CV_FocusGadget = -1;
  CVList_Write_CV();
  CVList_BitEditor();
  EXPECT_FALSE(gui::IsWindow(35));
  EXPECT_TRUE(FakeStation::Current()->Writes().empty());
}

// ------------------------------------------------------------ CV information

class CVInfoTest : public CVListTest {
 protected:
  void SetUp() override { Build(0, WVT_TEST_FIXTURES + "/cv_info/"); }
  static constexpr int kText = 12369;
  // The editor line that starts with a CV's caption.
  static int LineOf(int cv) {
    const std::string head = Str_Format("CV%3l", {cv});
    for (int i = 0; i < gui::CountGadgetItems(kText); ++i)
      if (gui::GetGadgetItemText(kText, i).rfind(head, 0) == 0) return i;
    return -1;
  }
};

TEST_F(CVInfoTest, OneLinePerCVAndOnePerDescribedBitInTheirColours) {
  const int line5 = LineOf(5);
  ASSERT_GE(line5, 0);
  EXPECT_EQ(gui::GetGadgetItemText(kText, line5), "CV  5");
  EXPECT_EQ(gui::test::EditorLineColor(kText, line5), 0x707070);
  EXPECT_EQ(gui::GetGadgetItemText(kText, line5 + 1), "CV  6") << "no bit lines";
  EXPECT_EQ(gui::test::EditorLineColor(kText, LineOf(1)), 0x0000FF);

  const int line29 = LineOf(29);
  EXPECT_EQ(LineOf(30) - line29, 3) << "bits 0 and 7: exactly two lines";
  EXPECT_NE(gui::GetGadgetItemText(kText, line29 + 1).find("Bit 0"), std::string::npos);
  EXPECT_NE(gui::GetGadgetItemText(kText, line29 + 2).find("Bit 7"), std::string::npos);
  EXPECT_EQ(gui::test::EditorLineColor(kText, line29 + 1), 0x3B771F);
  EXPECT_EQ(gui::GetGadgetItemText(kText, LineOf(30)), "CV 30: Gruesse der Strasse");
  EXPECT_NE(CV_Label(30).find("ß"), std::string::npos) << "the tool-tips keep the letter";
  EXPECT_EQ(gui::CountGadgetItems(kText), 1024 + 2);
}

TEST_F(CVInfoTest, ScrollingPutsTheCVOnTopAndIgnoresNumbersOutsideTheList) {
  gui::SetGadgetState(11818, 0);
  gui::HideGadget(kCVListPanel, true);
  gui::HideGadget(11818, false);
  gui::test::Pump();
  EXPECT_EQ(gui::EditorTopLine(kText), 0);
  CVList_Info_ScrollTo(500);
  EXPECT_EQ(gui::EditorTopLine(kText), LineOf(500));
  for (int outside : {0, 1025, -3}) {
    CVList_Info_ScrollTo(outside);
    EXPECT_EQ(gui::EditorTopLine(kText), LineOf(500)) << outside;
  }
  CVList_Info_ScrollTo(1);
  EXPECT_EQ(gui::EditorTopLine(kText), 0);
}

// ------------------------------------------------------------ decoder reset

class ResetDialogTest : public CVListTest {
 protected:
  static constexpr int kWindow = 12;
  // Opens the dialog, lets `steps` act in it, then closes it; returns its result.
  int Run(const std::function<void()>& steps) {
    steps();
    Test_ClickWhenShown(kWindow, 11780);
    return Decoder_CV8_Dialog();
  }
  void Confirm(bool yes) {
    Test_ClickWhenShown(kWindow, 11781);
    Test_ClickWhenShown(kMessageWindow, yes ? kMessageButton1 : kMessageButton2);
  }
  std::vector<int> CV8Writes() const {
    std::vector<int> out;
    for (const FakeTransfer& t : fake_->Writes())
      if (t.cv == 8) out.push_back(t.value);
    return out;
  }
};

TEST_F(ResetDialogTest, EachFamilyGetsItsOptions) {
  struct Case {
    int family;
    bool mtc, vk;
    int freeY;
  } cases[] = {{0, false, true, 140}, {1, true, false, 200}, {2, false, false, 80}, {3, false, false, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE("family " + std::to_string(c.family));
    Decoder_Typ = c.family;
    bool mtc = false, vk = false, chosen = false;
    int y = -1;
    Test_WhenShown(kWindow, 11790, [&] {
      mtc = gui::IsGadget(11782) && gui::IsGadget(11785);
      vk = gui::IsGadget(11788) && gui::IsGadget(11789);
      y = gui::GadgetY(11790);
      chosen = gui::GetGadgetState(11786) == 1;
    });
    EXPECT_EQ(Run([] {}), 0);
    EXPECT_EQ(mtc, c.mtc);
    EXPECT_EQ(vk, c.vk);
    EXPECT_EQ(y, c.freeY);
    EXPECT_TRUE(chosen);
  }
  EXPECT_FALSE(gui::IsWindowDisabled(0));
}

TEST_F(ResetDialogTest, YesWritesCV8EachTimeAndNoWritesNothing) {
  Online();
  EXPECT_EQ(Run([&] { Confirm(false); }), 0);
  EXPECT_TRUE(CV8Writes().empty());
  EXPECT_EQ(Run([&] {
              Confirm(true);
              Test_ClickWhenShown(kWindow, 11787);
              Confirm(true);
            }),
            1);
  EXPECT_EQ(CV8Writes(), (std::vector<int>{8, 0}));
}

TEST_F(ResetDialogTest, TheFreeValueIsChosenByTypingAndMustBeAByte) {
  Online();
  EXPECT_EQ(Run([&] {
              Test_WhenShown(kWindow, 11791, [] { gui::test::ReplaceText(11791, "300"); });
              Test_ClickWhenShown(kWindow, 11781);
              Test_ClickWhenShown(kMessageWindow, kMessageButton1);   // asks for 0..255, before any question
              Test_WhenShown(kWindow, 11791, [] { gui::test::ReplaceText(11791, "17"); });
              Confirm(true);
            }),
            1);
  EXPECT_EQ(CV8Writes(), (std::vector<int>{17})) << "300 is never sent, nor 0 in its place";
}

// A write that does not reach the decoder resets nothing.
TEST_F(ResetDialogTest, OfflineOrFailedWriteReportsAndGivesNoReset) {
  std::string message;
  EXPECT_EQ(Run([&] {
              Confirm(true);
              Test_WhenShown(kMessageWindow, kMessageText, [&] { message = gui::GetGadgetText(kMessageText); });
              Test_ClickWhenShown(kMessageWindow, kMessageButton1);
            }),
            0);
  EXPECT_EQ(message, Lang(1936));
  FakeStation& fake = Online();
  fake.failWrite.insert(8);
  EXPECT_EQ(Run([&] {
              Confirm(true);
              Test_ClickWhenShown(kMessageWindow, kMessageButton1);
            }),
            0);
  EXPECT_EQ(CV_State[8], kCvStateFailed);
}

}  // namespace

namespace {

std::string Shot(const std::string& name) { return std::string(WVT_PICTURE_DIR) + "/" + name + ".png"; }

// Pictures of the list's three tabs (sound decoder, mixed states, one changed CV),
// the bit editor, the CV information and the reset dialog of families 0, 1 and 2.
TEST_F(CVListTest, Screenshots) {
  Settings.susi_cv = 1;
  CVList_Enable_HighCVs();
  const int states[] = {1, 2, 3, 1, 0};
  for (int i = 0; i < 5; ++i) CV_State[size_t(1 + i)] = states[i];
  CV_State[600] = kCvStateWritten;
  CV_Bank2_State[262 - kBank2First] = kCvStateRead;
  CV_Bank2_State[263 - kBank2First] = kCvStateFailed;
  CV_Values[3] = "99";
  CV_Bank2_Values[264 - kBank2First] = 77;
  CVList_Refresh();
  for (int tab = 0; tab < 3; ++tab) {
    gui::SetGadgetState(kCVListPanel, tab);
    gui::test::Pump();
    EXPECT_TRUE(gui::test::GrabWindow(0, Shot("page6_tab" + std::to_string(tab) + "_family1")));
  }
  gui::SetGadgetState(kCVListPanel, 0);
  CV_Values[29] = "6";
  CVList_Refresh();
  FocusField(Field(29));
  Test_ClickWhenShown(35, 11732 + 5);
  Test_WhenShown(35, 11730, [] { gui::test::GrabWindow(35, Shot("cvlist_biteditor")); });
  Test_ClickWhenShown(35, 11731);
  CVList_BitEditor();

  gui::HideGadget(kCVListPanel, true);
  gui::HideGadget(11818, false);
  gui::test::Pump();
  EXPECT_TRUE(gui::test::GrabWindow(0, Shot("page7_cvinfo")));

  for (int family : {0, 1, 2}) {
    Decoder_Typ = family;
    Test_WhenShown(12, 11781, [family] { gui::test::GrabWindow(12, Shot("cv8_dialog_family" + std::to_string(family))); });
    Test_ClickWhenShown(12, 11780);
    Decoder_CV8_Dialog();
  }
}

}  // namespace
