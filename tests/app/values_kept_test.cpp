// The CV set changes only where the user changes it: every document the tests
// know, opened in every family, comes back from showing every page and tab and
// from the collection exactly as its reader gave it (values and empty CVs), and
// counts as unchanged (beyond what choosing another family clears); then one
// edit changes only its own CVs. There are no
// exceptions: a row that cannot show a value shows what it can and keeps it.
// Project files are opened in the families a user can switch them to; what the
// save writes back into them is the project writer's concern and tested there.

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app_fixture.h"
#include "base/app_state.h"
#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/cvlist.h"
#include "documents/doc_state.h"
#include "documents/project_file.h"
#include "documents/wpp_bytes.h"
#include "documents/wpp_file.h"
#include "documents/wpr_fixture.h"
#include "documents/wvt_file.h"
#include "frame/frame_numbers.h"
#include "sim/vk40_fixture.h"

namespace {

constexpr int kOpenCVSet = 11034, kOpenProject = 11006, kOpenSoundProject = 11015;
constexpr int kUnsavedWindow = 28, kDontSave = 11773;
constexpr int kSetWindow = 11, kSetList = 12580, kSetOk = 12897;

enum class Kind { Wvt, Wpp, Wpr };

struct Document {
  std::string name;
  Kind kind;
  std::string bytes;
  // Values the set gets after the open, as a set may hold them that no reader
  // gives (a reader holds values beyond a byte as 0).
  std::map<int, std::string> after = {};
};

// What the CV set holds: both banks, empty texts included.
struct CVSet {
  std::vector<std::string> values;
  std::vector<int> bank2, present;
  static CVSet Take() { return {CV_Values, CV_Bank2_Values, CV_Bank2_Present}; }
};

// The CVs whose values differ, as "CV3 '5' -> '9'" lines.
std::string Differences(const CVSet& want, const CVSet& got, std::set<int>* cvs = nullptr) {
  std::string out;
  for (int cv = 1; cv <= kCvMax; ++cv)
    if (want.values[size_t(cv)] != got.values[size_t(cv)]) {
      out += "\n  CV" + std::to_string(cv) + " '" + want.values[size_t(cv)] + "' -> '" + got.values[size_t(cv)] + "'";
      if (cvs) cvs->insert(cv);
    }
  for (int i = 0; i < kBank2Count; ++i)
    if (want.present[size_t(i)] && want.bank2[size_t(i)] != got.bank2[size_t(i)]) {
      const int cv = kBank2First + i;
      out += "\n  bank 2 CV" + std::to_string(cv) + " " + std::to_string(want.bank2[size_t(i)]) + " -> " +
             std::to_string(got.bank2[size_t(i)]);
      if (cvs) cvs->insert(10000 + cv);
    }
  return out;
}

// A CV-set file with the given CVs (the others have no line) and family.
std::string WvtText(const std::map<int, std::string>& cvs, int family) {
  const std::string sep = "//********************\r\n";
  std::string t = "// *** VK52 CV Set ***\r\n[FileInfo]\r\nContent=Config.CV\r\n[/FileInfo]\r\n" + sep +
                  "[Config]\r\nId=13\r\n" + sep;
  for (const auto& [cv, value] : cvs) t += "CV=" + std::to_string(cv) + ":" + value + "\r\n";
  return t + "[/Config]\r\n" + sep + "[WVT]\r\nTyp=" + std::to_string(family) + "\r\n[/WVT]\r\n" + sep;
}

// The same CV-set file with another family.
std::string WithFamily(std::string text, int family) {
  const size_t at = text.find("Typ=");
  if (at != std::string::npos) text[at + 4] = char('0' + family);
  return text;
}

// Each test runs once per family (the parameter), so the families run side by side.
class ValuesKeptTest : public AppTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
    Test_AnswerMessages(true);
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    gui::test::ClearSteps();
    AppTest::TearDown();
  }

  void Item(int item) {
    gui::PostMenuEvent(0, item);
    Turns(40);
  }

  // A project with two sound sets asks which one: the user takes the first.
  static void ChooseFirstSet() {
    gui::test::StepWhenShown(kSetWindow, [] { return gui::test::ClickListLine(kSetList, 0); });
    gui::test::ClickWhenShown(kSetOk);
  }

  // The set the document's own reader gives, without any page in between.
  CVSet ReadDirectly(const Document& d, const std::string& path) {
    if (d.kind == Kind::Wvt) {
      WPR_CVSetParts all;
      all.All = 1;
      WvtContent content;
      EXPECT_TRUE(WvtFile_Parse(path, all, &content));
      WvtFile_Apply(content, all);
    } else if (d.kind == Kind::Wpp) {
      EXPECT_EQ(Import_WPP(path), 1);
    } else {
      WprContent content;
      EXPECT_TRUE(WprFile_Load(path, kWprMaxBytes, [](const std::vector<WPR_Set>&, long* chosen) {
        *chosen = 0;
        return true;
      }, &content));
      WprFile_Apply(std::move(content));
    }
    return CVSet::Take();
  }

  // Opens the document from the File menu; a question about the document
  // before is answered "Don't save".
  void Open(const Document& d, const std::string& path) {
    Test_ClickWhenShown(kUnsavedWindow, kDontSave);
    gui::test::QueueRequesterAnswer(gui::ResultOk, path);
    if (d.kind == Kind::Wpr) ChooseFirstSet();
    Item(d.kind == Kind::Wvt ? kOpenCVSet : (d.kind == Kind::Wpp ? kOpenSoundProject : kOpenProject));
    gui::test::ClearSteps();
  }

  void ShowPage(int page) {
    ASSERT_TRUE(gui::test::Click(kPageButtonFirst + page));
    for (int turn = 0; turn < 200 && App_State.page != page; ++turn) Turns(1);
    Turns();
    ASSERT_EQ(App_State.page, page);
  }

  // Every page the family has, every tab of it that shows a title; the CV list
  // (which collects the pages when it is entered) comes twice, last on the way
  // back to the general page.
  void ShowEverything() {
    for (int page : {0, 1, 2, 3, 4, 5, 6, 7, 6, 0}) {
      if (gui::IsGadgetHidden(kPageButtonFirst + page)) continue;
      ShowPage(page);
      const int panel = kPagePanelFirst + page;
      for (int tab = 0; tab < gui::CountGadgetItems(panel); ++tab) {
        if (gui::GetGadgetItemText(panel, tab).empty()) continue;
        ASSERT_TRUE(gui::test::ChooseTab(panel, tab)) << "page " << page << " tab " << tab;
        Turns(2);
      }
      if (gui::CountGadgetItems(panel) > 0) {
        ASSERT_TRUE(gui::test::ChooseTab(panel, 0));
      }
    }
  }

  // Opens d in `family`, shows everything and collects: the set must be what
  // the reader gave, and the document unchanged.
  void CheckKept(const Document& d, int family) {
    const std::string path = folder + "/" + d.name;
    Test_WriteFile(path, d.bytes);
    CVSet read = ReadDirectly(d, path);
    Open(d, path);
    CVSet kept = read;
    bool changed = false;
    if (Decoder_Typ != family) {
      ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, family));
      Turns(40);
      // Choosing the family is the user's change: it clears only what the family
      // lacks (CV22 bits 6 and 7, a sound decoder's pin functions CV201..204).
      std::set<int> cleared;
      Differences(read, CVSet::Take(), &cleared);
      for (int cv : cleared) EXPECT_TRUE(cv == 22 || (cv >= 201 && cv <= 204)) << "CV" << cv;
      kept = CVSet::Take();
      changed = Doc_ChangeFlags().Any();
    }
    ASSERT_EQ(Decoder_Typ, family);
    if (!d.after.empty()) {
      for (const auto& [cv, value] : d.after) CV_Values[size_t(cv)] = value;
      Set_Gadgetes(1);
      Turns(2);
      CV_Set_Reference();
      kept = CVSet::Take();
    }
    ShowEverything();
    Page_GetCVs();
    EXPECT_EQ(Differences(kept, CVSet::Take()), "");
    EXPECT_EQ(Doc_ChangeFlags().Any(), changed);
  }
};

// Every CV some page shows, with a value that many rows cannot show (beyond a
// slider's end, no combo entry, bits without a box), or all empty, or all 0 or 255,
// or all beyond a byte either way (put into the set after the open).
std::vector<Document> GeneratedSets(int family) {
  const std::map<int, std::string> outside = {
      {9, "150"},   {10, "7"},    {12, "130"},  {17, "5"},    {18, "9"},
      {19, "120"},  {20, "200"},  {27, "6"},    {28, "48"},   {29, "192"},  {56, "250"},  {61, "220"},
      {66, "200"},  {95, "200"},  {97, "40"},   {121, "136"}, {122, "173"}, {123, "210"}, {124, "247"},
      {134, "99"},  {135, "190"}, {140, "25"},  {144, "7"},   {145, "5"},   {151, "123"}, {155, "31"},
      {156, "100"}, {157, "40"},  {158, "128"}, {161, "240"}, {201, "99"},  {202, "66"},  {203, "55"},
      {204, "9"},   {309, "40"},  {340, "47"},  {375, "62"},  {393, "255"}, {394, "10"},  {724, "175"},
  };
  std::vector<Document> docs;
  for (const char* uniform : {"table", "", "0", "255", "300", "-3"}) {
    std::map<int, std::string> cvs;
    for (int cv = 1; cv <= kCvMax; ++cv) {
      if (!Binding_ShowCase(cv, 0)) continue;
      if (std::string(uniform) != "table") cvs[cv] = uniform;
      else if (outside.count(cv)) cvs[cv] = outside.at(cv);
      else cvs[cv] = cv >= 67 && cv <= 94 ? "253" : std::to_string(cv % 256);
    }
    // An empty CV is a CV without a line: all of them, or CV2 and CV6 (whose
    // sliders cannot stand at 0) among values.
    if (*uniform == '\0') cvs.clear();
    if (std::string(uniform) == "table") cvs.erase(2), cvs.erase(6);
    // Values beyond a byte reach the set after the open: the reader gives 0.
    const bool beyondAByte = std::string(uniform) == "300" || std::string(uniform) == "-3";
    docs.push_back({std::string("generated_") + (*uniform ? uniform : "empty") + ".wvt", Kind::Wvt,
                    WvtText(cvs, family), beyondAByte ? cvs : std::map<int, std::string>{}});
  }
  return docs;
}

TEST_P(ValuesKeptTest, GeneratedSets) {
  const int family = GetParam();
  for (const Document& d : GeneratedSets(family)) {
    SCOPED_TRACE(d.name + " family " + std::to_string(family));
    CheckKept(d, family);
  }
}

// The fixtures: the hand-made CV set in each family by its own file; the sound
// project and the project in the families a user can switch them to without
// discarding them (another maker's decoder starts a new set).
TEST_P(ValuesKeptTest, FixtureDocuments) {
  const int family = GetParam();
  const std::string handmade = Test_ReadFile(std::string(WVT_TEST_FIXTURES) + "/documents/handmade.wvt");
  {
    SCOPED_TRACE("handmade.wvt family " + std::to_string(family));
    CheckKept({"handmade.wvt", Kind::Wvt, WithFamily(handmade, family)}, family);
  }
  if (family > 2) return;
  for (const Document& d : {Document{"fixture.wpp", Kind::Wpp, WppFixture().bytes},
                            Document{"fixture.wpr", Kind::Wpr, WprFixture().Bytes()}}) {
    SCOPED_TRACE(d.name + " family " + std::to_string(family));
    CheckKept(d, family);
  }
}

// One edit of each kind of gadget changes the CVs of its own row and nothing
// else, also in a set of empty CVs (which stay empty) and of values rows cannot
// show (which stay as they are).
TEST_P(ValuesKeptTest, OneEditChangesOnlyItsOwnCVs) {
  struct Edit {
    const char* what;
    int page, tab;
    std::function<bool()> act;
    std::set<int> cvs;
  };
  auto type = [](int field, const char* text) {
    return [field, text] { return gui::test::ReplaceText(field, text) && gui::test::Leave(field); };
  };
  const Edit edits[] = {
      {"CV3 field", 1, 0, type(32, "9"), {3}},
      {"CV2 slider", 1, 0, [] { return gui::test::DragTrackBar(20, 5); }, {2}},
      {"CV29 bit 1 box", 0, 0, [] { return gui::test::Click(291); }, {29}},
      {"CV33 matrix field", 2, 0, type(338, "1"), {33}},
      {"CV7 in the CV list", 6, 0, type(kCVListField + 7, "0"), {7}},
  };
  const int family = GetParam();
  const std::vector<Document> docs = GeneratedSets(family);
  for (const Document& d : {docs[0], docs[1]})
    for (const Edit& e : edits) {
      if (family == 3 && e.page == 2) continue;   // another maker's decoder: no matrix
      SCOPED_TRACE(d.name + " family " + std::to_string(family) + ": " + e.what);
      const std::string path = folder + "/" + d.name;
      Test_WriteFile(path, d.bytes);
      const CVSet read = ReadDirectly(d, path);
      ShowPage(6);   // opened while the CV list is shown
      Open(d, path);
      ShowPage(e.page);
      ASSERT_TRUE(e.act());
      Turns(10);
      ShowPage(e.page == 0 ? 1 : 0);   // leaving the page takes what it shows
      Page_GetCVs();
      std::set<int> changed;
      const std::string diff = Differences(read, CVSet::Take(), &changed);
      EXPECT_EQ(changed, e.cvs) << diff;
    }
}

// Shown whole and saved twice without an edit: both files are the same, every
// CV line of the opened file stands in them as it came (the decoder's CVs: lines
// of CV0, CV1025 or of a second bank the decoder lacks are no CVs of it), they read back as the set,
// and the set is the one the reader gave (an empty CV is written, and held, as 0).
TEST_P(ValuesKeptTest, ShownAndSavedTwiceComesBackUnchanged) {
  constexpr int kExit = 11012, kCancelSave = 11774;
  const std::string handmade = Test_ReadFile(std::string(WVT_TEST_FIXTURES) + "/documents/handmade.wvt");
  const int family = GetParam();
  const std::vector<Document> generated = GeneratedSets(family);
  for (const Document& d : {Document{"handmade.wvt", Kind::Wvt, WithFamily(handmade, family)}, generated[0],
                            generated[1]}) {
    SCOPED_TRACE(d.name + " family " + std::to_string(family));
    const std::string path = folder + "/" + d.name;
    Test_WriteFile(path, d.bytes);
    const CVSet read = ReadDirectly(d, path);
    Open(d, path);
    ASSERT_EQ(Decoder_Typ, family);
    ShowEverything();
    const std::vector<std::string> saved[2] = {SaveCVSetAs("saved0.wvt"), SaveCVSetAs("saved1.wvt")};
    ASSERT_FALSE(saved[0].empty());
    EXPECT_EQ(saved[0], saved[1]);
    // Every line of a CV the decoder has: CV1..1024, and a sound decoder's second bank.
    bool bank2 = false;
    for (const std::string& line : App_FileLines(path)) {
      if (line.rfind("[P", 0) == 0 || line.rfind("[/P", 0) == 0) bank2 = line[1] == 'P';
      if (line.rfind("CV=", 0) != 0) continue;
      const int cv = std::atoi(line.c_str() + 3);
      const bool has = bank2 ? family == 1 && cv >= kBank2First && cv < kBank2First + kBank2Count &&
                                   CV_Bank2_Present[size_t(cv - kBank2First)] == 1
                             : cv >= 1 && cv <= kCvMax;
      if (has) {
        EXPECT_NE(std::find(saved[0].begin(), saved[0].end(), line), saved[0].end()) << line;
      }
    }
    const CVSet now = CVSet::Take();
    EXPECT_EQ(Differences(ReadDirectly(d, folder + "/saved0.wvt"), now), "");
    std::set<int> changed;
    Differences(read, now, &changed);
    for (int cv : changed) EXPECT_TRUE(cv < 10000 && read.values[size_t(cv)].empty() && now.values[size_t(cv)] == "0") << "CV" << cv;
  }
  Test_ClickWhenShown(kUnsavedWindow, kCancelSave);
  Item(kExit);
  EXPECT_EQ(App_Quit, 1) << "nothing to save, nothing asked";
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ValuesKeptTest, ::testing::Range(0, 4),
                         [](const auto& info) { return "Family" + std::to_string(info.param); });

}  // namespace
