// Documents through the whole program: opening, replacing and collecting a CV
// set with the real pages built, as a user does it from the menus.

#include <map>

#include "base/app_state.h"
#include "app_fixture.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/cvlist.h"
#include "documents/doc_state.h"
#include "config/pages/konfig.h"
#include "config/pages/vehicle_info_data.h"
#include "config/pages/vehicle_info_tab.h"
#include "editor/canvasedit.h"
#include "frame/messages.h"
#include "documents/wpp_bytes.h"
#include "frame/frame_numbers.h"
#include "sim/vk40_fixture.h"

namespace {

constexpr int kOpenCVSet = 11034, kOpenSoundProject = 11015, kExit = 11012;
constexpr int kUnsavedWindow = 28, kDontSave = 11773, kCancelSave = 11774;
constexpr int kPartsWindow = 29, kPartsOk = 11770;
constexpr int kPartCVs = 11172, kPartOutputNames = 11173, kPartKeyNames = 11174, kPartDescription = 11175,
              kPartPicture = 11176;

class DocumentFlowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
    Test_AnswerMessages(true);
  }
  void TearDown() override {
    gui::UnbindEvent(gui::EventKind::Timer, -1);
    Test_AnswerMessages(false);
    AppTest::TearDown();
  }

  // The unsaved-changes question, should it come, is answered with `button`
  // (clicks still pending from before are dropped).
  void AnswerSaveQuestion(int button) {
    Test_AnswerMessages(true);
    Test_ClickWhenShown(kUnsavedWindow, button);
  }

  // When the parts dialog comes up, the user unticks the given parts and presses OK.
  void AnswerPartsDialog(std::vector<int> untick) {
    gui::BindEvent(gui::EventKind::Timer, -1, [untick](const gui::Event&) {
      if (!gui::IsWindow(kPartsWindow)) return;
      gui::UnbindEvent(gui::EventKind::Timer, -1);
      for (int box : untick) gui::test::Click(box);
      gui::test::Click(kPartsOk);
    });
  }

  void OpenSoundProject() {
    const std::string path = folder + "/s.wpp";
    Test_WriteFile(path, WppFixture().bytes);
    gui::test::QueueRequesterAnswer(gui::ResultOk, path);
    Item(kOpenSoundProject);
    ASSERT_EQ(App_State.soundproject_open, 1);
  }

  void Type(int field, const std::string& text) {
    ASSERT_TRUE(gui::test::ReplaceText(field, text));
    ASSERT_TRUE(gui::test::Leave(field));
    Turns(40);
  }

  std::string WriteWvt(const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    Test_WriteFile(path, text);
    return path;
  }

  // File - open CV set, answering the open requester with the path; a save
  // question on the way is answered with the given button.
  void OpenFromMenu(const std::string& path, int saveAnswer = kDontSave) {
    AnswerSaveQuestion(saveAnswer);
    gui::test::QueueRequesterAnswer(gui::ResultOk, path);
    Item(kOpenCVSet);
  }

  // A menu item; the loop turns until the queue is worked off (the menu event
  // may wait behind others).
  void Item(int item) {
    gui::PostMenuEvent(0, item);
    Turns(40);
  }

  void ShowPage(int page) {
    ASSERT_TRUE(gui::test::Click(11819 + page));
    for (int turn = 0; turn < 200 && App_State.page != page; ++turn) Turns(1);
    Turns();
    ASSERT_EQ(App_State.page, page);
  }
};

// A family without the page on screen replaces it (family 3 by the CV list,
// family 2 the sound page by the mapping page); the switch must not collect
// the gadgets, which still show the document before.
TEST_F(DocumentFlowTest, FamilySwitchAwayFromAHiddenPageKeepsTheNewDocument) {
  struct Case {
    int viaCombo;   // 1: family box, 0: opening a file of that family
    int family, hiddenPage, replacement;
  } cases[] = {{0, 3, 4, 6}, {0, 3, 7, 6}, {1, 3, 3, 6}, {0, 2, 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("family " + std::to_string(c.family) + (c.viaCombo ? " chosen" : " opened") + " on page " +
                 std::to_string(c.hiddenPage));
    OpenFromMenu(WriteWvt("a.wvt", App_WvtText({{1, "77"}, {3, "9"}}, 0, {{2, "Horn"}})));
    ASSERT_EQ(CV_Values[1], "77");
    ShowPage(c.hiddenPage);
    if (c.viaCombo) {
      AnswerSaveQuestion(kDontSave);
      ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, c.family));
      Turns(40);
      EXPECT_EQ(CV_Values[1], std::to_string(CV_DefaultValue(1)));
      EXPECT_EQ(VehicleInfo_KeyName(2, 1), "");
    } else {
      OpenFromMenu(WriteWvt("b.wvt", App_WvtText({{1, "5"}, {3, "40"}}, c.family, {{2, "Bell"}})));
      EXPECT_EQ(CV_Values[1], "5");
      EXPECT_EQ(CV_Values[3], "40");
      EXPECT_EQ(VehicleInfo_KeyName(2, 1), "Bell");
    }
    EXPECT_EQ(Decoder_Typ, c.family);
    EXPECT_EQ(App_State.page, c.replacement);
    EXPECT_EQ(App_State.page_shown, c.replacement);
    EXPECT_FALSE(gui::IsGadgetHidden(11811 + c.replacement));
    EXPECT_TRUE(gui::IsGadgetHidden(11811 + c.hiddenPage));
    // Back to a family that has every page for the next case.
    AnswerSaveQuestion(kDontSave);
    ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, 0));
    Turns(40);
  }
}

// Parts of a CV set laid over a sound project: names alone keep the edits made
// before (and their unsaved state); parts with CVs ask the save question first.
TEST_F(DocumentFlowTest, PartsLoadKeepsEditsOrAsksFirst) {
  const std::string b = WriteWvt("b.wvt", App_WvtText({{1, "5"}, {3, "40"}}, 1, {{2, "Bell"}}));
  OpenSoundProject();
  ShowPage(0);
  Type(10, "77");   // the address field reaches the set when the pages are collected

  AnswerPartsDialog({kPartCVs, kPartOutputNames, kPartDescription, kPartPicture});
  OpenFromMenu(b);
  EXPECT_EQ(VehicleInfo_KeyName(2, 1), "Bell");
  EXPECT_EQ(CV_Values[1], "77");
  EXPECT_EQ(gui::GetGadgetText(10), "77");
  EXPECT_EQ(CV_IsChanged(1), 1);
  AnswerSaveQuestion(kCancelSave);
  Item(kExit);
  EXPECT_EQ(App_Quit, 0) << "Exit asks about the edit";

  AnswerPartsDialog({kPartOutputNames, kPartKeyNames, kPartDescription, kPartPicture});
  OpenFromMenu(b, kCancelSave);
  EXPECT_EQ(CV_Values[1], "77") << "cancelled at the save question: nothing loaded";
  EXPECT_EQ(gui::test::PendingRequesterAnswers(), 1);
}

// A value typed on a page or into the CV list, not yet taken, survives a switch
// of the family: the switch takes what the page on screen shows first.
TEST_F(DocumentFlowTest, FamilySwitchKeepsWhatWasTypedOnThePageShown) {
  struct Case {
    const char* where;
    int page, field;
  } cases[] = {{"CV list", 6, kCVListField + 3}, {"driving page", 1, 32}};
  for (const Case& c : cases)
    for (int family : {1, 2, 0}) {
      SCOPED_TRACE(std::string(c.where) + " to family " + std::to_string(family));
      OpenFromMenu(WriteWvt("a.wvt", App_WvtText({{1, "3"}, {3, "2"}}, family == 0 ? 1 : 0)));
      ShowPage(c.page);
      ASSERT_TRUE(gui::test::ReplaceText(c.field, "3"));
      ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, family));
      Turns(40);
      ASSERT_EQ(Decoder_Typ, family);
      EXPECT_EQ(CV_Values[3], "3");
      EXPECT_EQ(gui::GetGadgetText(c.field), "3");
    }
}

// A family that lacks a tab moves a page shown on it to a tab it has: after
// family 2's second matrix, family 3 opens the mapping page on its first tab.
TEST_F(DocumentFlowTest, APageOpensOnATabItShows) {
  struct Case {
    int page, tab, from, to;
  } cases[] = {{2, 1, 2, 3}, {2, 1, 2, 0}, {0, 2, 1, 0}, {0, 2, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " tab " + std::to_string(c.tab) + ", family " +
                 std::to_string(c.from) + " to " + std::to_string(c.to));
    OpenFromMenu(WriteWvt("a.wvt", App_WvtText({{1, "3"}}, c.from)));
    ShowPage(c.page);
    const int panel = 11811 + c.page;
    ASSERT_TRUE(gui::test::ChooseTab(panel, c.tab));
    AnswerSaveQuestion(kDontSave);
    ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, c.to));
    Turns(40);
    ASSERT_EQ(Decoder_Typ, c.to);
    ShowPage(c.page == 0 ? 1 : 0);
    ShowPage(c.page);
    EXPECT_NE(gui::GetGadgetItemText(panel, gui::GetGadgetState(panel)), "");
    gui::test::GrabWindow(0, std::string(WVT_PICTURE_DIR) + "/document_flow_page" + std::to_string(c.page) +
                                 "_family" + std::to_string(c.to) + ".png");
  }
}

// The CV list's red "changed" labels follow the document at once: a document
// opened while the list is shown starts with none, as after a save.
TEST_F(DocumentFlowTest, CVListLabelsFollowTheOpenedDocument) {
  const std::string a = WriteWvt("a.wvt", App_WvtText({{1, "3"}, {3, "2"}}, 0));
  OpenFromMenu(a);
  ShowPage(1);
  Type(32, "9");
  ShowPage(6);
  EXPECT_EQ(gui::GetGadgetColor(kCVListLabel + 3, gui::ColorFront), kCVListChangedColour);
  OpenFromMenu(WriteWvt("b.wvt", App_WvtText({{1, "4"}, {3, "5"}}, 0)));
  ASSERT_EQ(CV_Values[3], "5");
  EXPECT_EQ(gui::GetGadgetColor(kCVListLabel + 3, gui::ColorFront), 0);
  EXPECT_EQ(gui::GetGadgetText(kCVListField + 3), "5");
  gui::test::GrabWindow(0, std::string(WVT_PICTURE_DIR) + "/document_flow_cvlist_opened.png");
}

// Passing through fields without typing is no edit: the empty CV2 and CV6
// (whose sliders cannot show 0) and a held value stay as they are, and the
// document stays unchanged.
TEST_F(DocumentFlowTest, LeavingAFieldWithoutTypingChangesNothing) {
  OpenFromMenu(WriteWvt("sparse.wvt", App_WvtText({{1, "3"}, {5, "200"}}, 0)));
  ShowPage(1);
  for (int field : {21, 61, 51}) {
    ASSERT_TRUE(gui::test::Focus(field));
    ASSERT_TRUE(gui::test::Leave(field));
    Turns(10);
  }
  ShowPage(0);
  Page_GetCVs();
  EXPECT_EQ(CV_Values[2], "");
  EXPECT_EQ(CV_Values[6], "");
  EXPECT_EQ(CV_Values[5], "200");
  EXPECT_FALSE(Doc_ChangeFlags().Any());
}

int ChangedCVs() {
  int n = 0;
  for (int cv = 1; cv <= kCvMax; ++cv) n += CV_IsChanged(cv);
  return n;
}

// A file that names few CVs opens unchanged: the CVs it leaves out hold no value
// and keep none through the refresh and every collection, until the user edits
// one; a value the refresh settles (CV124's exclusive bits) is no edit either.
TEST_F(DocumentFlowTest, SparseFileOpensUnchangedAndKeepsItsEmptyCVs) {
  for (int family = 0; family <= 3; ++family) {
    SCOPED_TRACE("family " + std::to_string(family));
    OpenFromMenu(WriteWvt("sparse.wvt", App_WvtText({{1, "3"}, {124, "24"}}, family)));
    ASSERT_EQ(Decoder_Typ, family);
    EXPECT_EQ(ChangedCVs(), 0);
    for (int page : {1, 6, 0}) ShowPage(page);   // showing the CV list collects the pages
    Page_GetCVs();
    EXPECT_EQ(ChangedCVs(), 0);
    int empty = 0;
    std::string filled;
    for (int cv = 1; cv <= kCvMax; ++cv) {
      empty += CV_Values[size_t(cv)].empty();
      if (cv != 1 && cv != 124 && !CV_Values[size_t(cv)].empty()) filled += " CV" + std::to_string(cv);
    }
    EXPECT_EQ(empty, kCvMax - 2) << "filled:" << filled;
    EXPECT_EQ(CV_Values[1], "3");
  }
  ShowPage(1);
  Type(32, "9");
  EXPECT_EQ(CV_Values[3], "9");
  EXPECT_EQ(ChangedCVs(), 1);
  CV_Values[3] = "";   // back to untouched
  Page_SetCV(3, 0);
  AnswerSaveQuestion(kCancelSave);
  Item(kExit);
  EXPECT_EQ(App_Quit, 1) << "nothing to save, nothing asked";
}

// Every CV the pages show, opened with values its row cannot show, comes back
// unchanged from a collection: what a row cannot show is kept, not cut.
TEST_F(DocumentFlowTest, OpenThenCollectKeepsValuesRowsCannotShow) {
  const std::map<int, std::string> outside = {
      {2, "0"},     {6, "0"},     {9, "150"},   {10, "7"},    {12, "130"},  {17, "5"},    {18, "9"},
      {19, "120"},  {20, "200"},  {27, "6"},    {28, "48"},   {29, "192"},  {56, "250"},  {66, "200"},
      {95, "200"},  {121, "136"}, {122, "173"}, {123, "210"}, {124, "24"},  {134, "99"},  {135, "190"},
      {140, "25"},  {144, "7"},   {145, "5"},   {151, "123"}, {155, "31"},  {156, "100"}, {157, "40"},
      {158, "128"}, {161, "240"}, {201, "99"},  {202, "66"},  {203, "55"},  {204, "9"},   {309, "40"},
      {393, "255"}, {394, "10"},
  };
  for (int family = 0; family <= 3; ++family) {
    for (const char* uniform : {"", "0", "255"}) {
      SCOPED_TRACE("family " + std::to_string(family) + (*uniform ? std::string(" all ") + uniform : " table"));
      std::map<int, std::string> cvs;
      for (int cv = 1; cv <= kCvMax; ++cv) {
        if (!Binding_ShowCase(cv, 0)) continue;
        if (*uniform) cvs[cv] = uniform;
        else cvs[cv] = outside.count(cv) ? outside.at(cv) : std::to_string(cv % 256);
        if (cv >= 67 && cv <= 94 && !*uniform) cvs[cv] = "253";
      }
      ASSERT_GT(cvs.size(), 100u);
      OpenFromMenu(WriteWvt("outside.wvt", App_WvtText(cvs, family)));
      ASSERT_EQ(Decoder_Typ, family);
      Page_GetCVs();
      Page_GetCVs();   // a second collection finds the same
      for (const auto& [cv, value] : cvs) EXPECT_EQ(CV_Values[size_t(cv)], value) << "CV" << cv;
    }
  }
}

// A save writes an empty CV as 0 and keeps that 0 in the set: the rows count it
// as shown, so a second save writes the same file and nothing is left to save,
// also for rows that cannot show 0 (the CV2 and CV6 sliders start at 1).
TEST_F(DocumentFlowTest, ASecondSaveWritesWhatTheFirstWrote) {
  for (int family : {0, 2}) {
    SCOPED_TRACE("family " + std::to_string(family));
    OpenFromMenu(WriteWvt("sparse.wvt", App_WvtText({{1, "3"}}, family)));
    ASSERT_EQ(Decoder_Typ, family);
    ShowPage(1);
    const std::vector<std::string> saved[2] = {SaveCVSetAs("saved0.wvt"), SaveCVSetAs("saved1.wvt")};
    ASSERT_FALSE(saved[0].empty());
    EXPECT_TRUE(App_HasLineWith(saved[0], "CV=2:0"));
    EXPECT_TRUE(App_HasLineWith(saved[0], "CV=6:0"));
    EXPECT_EQ(saved[0], saved[1]);
  }
  AnswerSaveQuestion(kCancelSave);
  Item(kExit);
  EXPECT_EQ(App_Quit, 1) << "nothing to save, nothing asked";
}

// Choosing another family is the user's own change of the set: what the new
// family lacks goes (CV22 bits 6 and 7 for function decoders, a sound decoder's
// pin functions CV201..204 when it is left), so a later write sends no value of
// the family before. An empty CV stays empty.
TEST_F(DocumentFlowTest, ChoosingAFamilyClearsWhatItLacks) {
  constexpr int kMappingPage = 2, kCV22Bit7Box = 227, kCV22Field = 229;
  struct Case {
    int from, to;
    const char *cv22, *cv201, *cv203;
  } cases[] = {{1, 2, "63", "0", "0"}, {1, 0, "255", "0", "0"}, {0, 2, "63", "24", "12"}, {2, 1, "255", "24", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("family " + std::to_string(c.from) + " to " + std::to_string(c.to));
    OpenFromMenu(WriteWvt("pins.wvt", App_WvtText({{22, "255"}, {201, "24"}, {203, "12"}}, c.from)));
    ASSERT_EQ(Decoder_Typ, c.from);
    ShowPage(kMappingPage);
    ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, c.to));
    Turns(40);
    ASSERT_EQ(Decoder_Typ, c.to);
    EXPECT_EQ(CV_Values[22], c.cv22);
    EXPECT_EQ(CV_Values[201], c.cv201);
    EXPECT_EQ(CV_Values[203], c.cv203);
    EXPECT_EQ(CV_Values[202], "");
    EXPECT_EQ(CV_Values[204], "");
    // The box of bit 7 stays on the page, showing the bit the set holds now.
    EXPECT_FALSE(gui::IsGadgetHidden(kCV22Bit7Box));
    EXPECT_EQ(gui::GetGadgetState(kCV22Bit7Box), c.to == 2 ? 0 : 1);
    EXPECT_EQ(gui::GetGadgetText(kCV22Field), c.cv22);
    if (c.cv22 == std::string("255")) continue;
    // A cleared CV22 bit is a change to save (CV201..204 are no CVs of families 0 and 2).
    AnswerSaveQuestion(kCancelSave);
    Item(kExit);
    ASSERT_EQ(App_Quit, 0) << "Exit asks about the cleared bits";
  }
}

}  // namespace

namespace {

// Typed on the vehicle tab: a name the CV-set file cannot hold is named in a
// question before the save. Yes saves, and the field shows what the file holds;
// No writes nothing and the field keeps what was typed. A "<NL>" typed into the
// description is text, not a line break, before and after the file.
TEST_F(DocumentFlowTest, TextsTheFileCannotHoldAreAskedForAndShownAsSaved) {
  Test_AnswerMessages(false);
  ShowPage(0);
  ASSERT_TRUE(gui::test::ChooseTab(kKonfigPanel, 3));
  Turns(20);
  const std::string typed = "\xC5\x81ok 1", held = "?ok 1";   // Łok 1
  Type(kVehicleOutputField, typed);
  ASSERT_TRUE(gui::test::Focus(kVehicleDescription));
  ASSERT_TRUE(gui::test::TypeText(kVehicleDescription, "A<NL>B"));
  ASSERT_TRUE(gui::test::Leave(kVehicleDescription));
  Turns(20);

  std::string message;
  Test_WhenShown(kMessageWindow, kMessageText, [&] {
    message = gui::GetGadgetText(kMessageText);
    EXPECT_TRUE(gui::test::GrabWindow(kMessageWindow, std::string(WVT_PICTURE_DIR) + "/document_flow_not_held.png"));
  });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  const std::vector<std::string> saved = SaveCVSetAs("held.wvt");
  EXPECT_EQ(gui::test::PendingSteps(), 0) << "the question was shown and answered";
  EXPECT_NE(message.find(": \"" + typed + "\" \xE2\x86\x92 \"" + held + "\""), std::string::npos) << message;
  EXPECT_TRUE(App_HasLineWith(saved, "NR=0:" + held));
  EXPECT_TRUE(App_HasLineWith(saved, "INFO=0:A<\\NL>B"));
  EXPECT_EQ(gui::GetGadgetText(kVehicleOutputField), held);
  EXPECT_EQ(CanvasEdit_Find(kVehicleDescription)->text, U"A<NL>B");
  EXPECT_EQ(Doc_ChangeFlags().Any(), 0);

  // No: the file stays as it was and the field keeps the typed name.
  Type(kVehicleOutputField + 1, typed);
  Test_ClickWhenShown(kMessageWindow, kMessageButton2);
  EXPECT_EQ(SaveCVSetAs("held.wvt"), saved);
  EXPECT_EQ(gui::test::PendingSteps(), 0);
  EXPECT_EQ(gui::GetGadgetText(kVehicleOutputField + 1), typed);

  // Opened again, the fields show what the file holds.
  OpenFromMenu(folder + "/held.wvt");
  EXPECT_EQ(gui::GetGadgetText(kVehicleOutputField), held);
  EXPECT_EQ(gui::GetGadgetText(kVehicleOutputField + 1), "");
  EXPECT_EQ(CanvasEdit_Find(kVehicleDescription)->text, U"A<NL>B");
  AnswerSaveQuestion(kCancelSave);
}

}  // namespace
