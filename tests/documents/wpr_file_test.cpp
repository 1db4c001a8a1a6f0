// Project files: reading a hand-made two-set project with the set dialog,
// saving it back line for line, the repairs of the reader, and the faults a
// read or save must not make.

#include "support/test_paths.h"
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <tuple>

#include "base/log.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/sound_slots.h"
#include "config/pages/scripts_data.h"
#include "config/pages/vehicle_info_data.h"
#include "doc_test_env.h"
#include "frame/messages.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "documents/documents.h"
#include "documents/doc_state.h"
#include "documents/project_file.h"
#include "wpr_fixture.h"

namespace {

constexpr int kSetWindow = 11, kSetList = 12580, kSetOk = 12897, kSetCancel = 12898;

using Lines = std::vector<std::string>;

class WprTest : public DocTest {
 protected:
  void TearDown() override {
    WPR_ResetProject();
    Log_ResetState();
    DocTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    Test_WriteFile(path, bytes);
    return path;
  }
  // Reads the file; with two sets or more the user picks `row` and clicks OK.
  int Read(const std::string& bytes, int row = 1, size_t maxBytes = kWprMaxBytes) {
    if (row >= 0) {
      gui::test::StepWhenShown(kSetWindow, [row] { return gui::test::ClickListLine(kSetList, row); });
      gui::test::ClickWhenShown(kSetOk);
    }
    return WPR_ReadFileUpTo(Write("in.wpr", bytes), maxBytes);
  }
  Lines Save(const std::string& name = "out.wpr") {
    EXPECT_EQ(WPR_WriteFile_WPR(Path(name)), 1);
    return WPR_SplitLines(Test_ReadFile(Path(name)));
  }
  static Lines Utf8(const Lines& raw) {
    Lines out;
    for (const std::string& l : raw) out.push_back(CodePage_ToUtf8(CodePage::Windows1252, l));
    return out;
  }
  // The next message window: its text is kept in message_, then OK is clicked.
  void AnswerMessage() {
    gui::test::StepWhenShown(kMessageWindow, [this] {
      message_ = gui::GetGadgetText(kMessageText);
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
  }
  std::string message_;
  void StartLog() { Log_Open("wpr test", Path("debug.log")); }
  std::string StopLog() {
    Log_Close();
    return Test_ReadFile(Path("debug.log"));
  }
};

long Find(const Lines& l, const std::string& line, long from = 0) {
  for (long i = from; i < long(l.size()); ++i)
    if (l[size_t(i)] == line) return i;
  return -1;
}

// Index of the tag line of the section of that word with the LOK and NUMMER lines given.
long FindSection(const Lines& l, const std::string& tag, long lok, long nummer) {
  for (long i = 0; i + 2 < long(l.size()); ++i)
    if (l[size_t(i)] == "\"" + tag + "\"" && l[size_t(i) + 1] == "\"LOK\"," + std::to_string(lok) &&
        l[size_t(i) + 2] == "\"NUMMER\"," + std::to_string(nummer))
      return i;
  return -1;
}

// The lines of `after` that are not in `before` when `count` lines were inserted at `at`.
Lines Inserted(const Lines& before, const Lines& after, long at, long count) {
  Lines rest = after;
  Lines block(rest.begin() + at, rest.begin() + at + count);
  rest.erase(rest.begin() + at, rest.begin() + at + count);
  EXPECT_EQ(rest, before) << "only the new section was added";
  return block;
}

// A CV's default for the family a project is read with.
std::string Default0(int n) {
  const int family = Decoder_Typ;
  Decoder_Typ = 0;
  const long v = CV_DefaultValue(n);
  Decoder_Typ = family;
  return std::to_string(v);
}

std::vector<long> Differing(const Lines& a, const Lines& b) {
  std::vector<long> d;
  EXPECT_EQ(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) d.push_back(long(i));
  return d;
}

// A project size limit for the reader and the writer: the rule is the same for
// every limit, and files near the real one take long to make and copy.
constexpr size_t kSmallLimit = 256 * 1024;

// The lines after padding lines that bring the file to `below` bytes under
// kSmallLimit; every line ended by `end`, the padding in `pad` lines.
std::string NearLimit(const Lines& lines, size_t below, const std::string& end = "\r\n", size_t pad = 1) {
  std::string tail;
  for (const std::string& l : lines) tail += CodePage_FromUtf8(CodePage::Windows1252, l) + end;
  const size_t frame = std::string("\"Padding\",\"\"").size() + end.size();
  size_t room = kSmallLimit - below - tail.size();
  std::string out;
  out.reserve(kSmallLimit);
  for (size_t i = pad; i > 0; --i) {
    const size_t size = i == 1 ? room : room / i;
    out += "\"Padding\",\"" + std::string(size - frame, 'x') + "\"" + end;
    room -= size;
  }
  return out + tail;
}

TEST_F(WprTest, ReadsTheChosenDiSetOfATwoSetProject) {
  WprFixture f;
  f.cvs[1] = 7;      // the address section gives 3
  f.cvs[724] = 0;    // the DiSet gives 22
  f.cvs[513] = 0;    // the DiSet's Func record gives 254
  std::string rows;
  gui::test::StepWhenShown(kSetWindow, [&] {
    rows = gui::GetGadgetItemText(kSetList, 0, 0) + "|" + gui::GetGadgetItemText(kSetList, 1, 0) + "|" +
           gui::GetGadgetItemText(kSetList, 1, 1) + "|" + gui::GetGadgetItemText(kSetList, 1, 2);
    gui::test::GrabWindow(kSetWindow, std::string(WVT_PICTURE_DIR) + "/wpr_sets_dialog.png");
    return true;
  });
  StartLog();
  ASSERT_EQ(Read(f.Bytes()), 1);
  const std::string log = StopLog();
  EXPECT_EQ(rows, "T673|T674|2|Diesel \xC3\x96" "lfeuerung");

  const WprProject& p = WPR_Project;
  ASSERT_EQ(p.sets.size(), 2u);
  EXPECT_EQ(p.setCurrent, 1);
  EXPECT_EQ(p.sets[1].lok, 34);
  EXPECT_EQ(WPR_CurrentSetName(), "Diesel \xC3\x96lfeuerung");
  // LOK 34 filters the records: the DSet's Func and Reed sections are not taken.
  ASSERT_EQ(p.funcs.size(), 1u);
  EXPECT_EQ(p.funcs[0].lok, 34);
  ASSERT_EQ(p.reed.size(), 1u);
  EXPECT_EQ(p.reed[0].dauer, 5);   // no DAUER line
  EXPECT_EQ(CV_Values[724], "22");
  EXPECT_EQ(Decoder_Typ, 1);
  EXPECT_EQ(CV_Values[1], "3");
  EXPECT_EQ(CV_GetBit(29, 5), 0);
  EXPECT_EQ(CV_Values[269], "2");   // the DiSet's LokspezCVs block
  EXPECT_EQ(WPR_Info_HasProjectInfo(), 1);

  // The ART 255 sample is dropped; Pfiff gets the first free number.
  ASSERT_EQ(p.samples.size(), 2u);
  EXPECT_EQ(Sound_SampleCount, 2);
  EXPECT_EQ(Sound_SampleNames[1], "Pfiff - Horn");
  EXPECT_EQ(Sound_SampleDisplayNr[1], 254);
  EXPECT_EQ(Sound_SlotSample[254], 1);
  EXPECT_EQ(Sound_SlotSample[5], 2);
  EXPECT_EQ(Sound_SampleNames[2], "Motor - START");
  EXPECT_EQ(p.samples[1].art, 3);                      // INFO "START" is no ART line
  EXPECT_EQ(p.samples[0].loop, 0);                     // LOOPCNT is no LOOP line
  EXPECT_EQ(p.samples[0].loopCnt, 4);
  EXPECT_EQ(Sound_SampleEvents[1], (std::array<long, 9>{1, 100, 2, 1, 0, 0, 0, 0, 3}));

  // Func NUMMER 0 is F1: CV513..515.
  EXPECT_EQ(CV_Values[513], "254");
  EXPECT_EQ(CV_Values[514], "128");
  EXPECT_EQ(CV_Values[515], "152");
  EXPECT_EQ(CV_Values[577], "5");    // Abl 1
  EXPECT_EQ(CV_Values[578], "91");
  EXPECT_EQ(CV_Values[747], "5");    // Zuf 1
  EXPECT_EQ(CV_Values[749], "8");
  EXPECT_EQ(CV_Values[318], "10");
  EXPECT_EQ(CV_Values[320], "3");
  EXPECT_EQ(CV_Values[742], "254");  // Reed 2
  EXPECT_EQ(CV_Values[743], "46");

  EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), "Licht vorn");
  EXPECT_EQ(FunctionOverview_GetOutputName(1, 1), "R\xC3\xBC" "cklicht");
  EXPECT_EQ(VehicleInfo_Description(1), "Baureihe 218<NL>Dieselhydraulisch");

  // The eleventh parameter is logged; the step's info and the next step are still read.
  ASSERT_EQ(WPP_Scripts().count, 1);
  const WPP_Script& s = WPP_Scripts().scripts[1];
  EXPECT_EQ(s.number, 7);
  EXPECT_EQ(s.name, "Anfahren");
  ASSERT_EQ(s.stepCount, 2);
  EXPECT_EQ(s.steps[1].paramCount, 10);
  EXPECT_EQ(s.steps[1].paramIds[10], 10);
  EXPECT_EQ(s.steps[1].paramValues[10], 100);
  EXPECT_EQ(s.steps[1].info, "Start");
  EXPECT_EQ(s.steps[2].command, 6);
  EXPECT_NE(log.find("parameter beyond 10 dropped"), std::string::npos);
}

// Return in the list, where the dialog puts the focus, presses OK on the row chosen; the close
// box ends a dialog that takes no Return (it then opens nothing).
TEST_F(WprTest, ReturnInTheSetListOpensTheChosenSet) {
  int ticks = 0;
  gui::test::StepWhenShown(kSetWindow, [&] {
    if (ticks++ == 0) return !(gui::test::ClickListLine(kSetList, 1) && gui::test::PressKey(kSetWindow, gui::KeyReturn));
    return ticks > 10 && gui::test::CloseBox(kSetWindow);
  });
  ASSERT_EQ(Read(WprFixture().Bytes(), -1), 1);
  EXPECT_EQ(WPR_Project.setCurrent, 1);
}

TEST_F(WprTest, CancelOrCloseBoxChangesNothing) {
  for (int way = 0; way < 2; ++way) {
    CV_Values[1] = "99";
    Decoder_Typ = 2;
    WPR_SetDescription("alt", 0);
    VehicleInfo_SetOutputName(0, "vorn", 0);
    WPP_Scripts().count = 1;
    Sound_SampleNames[1] = "Alt";
    WPR_Project.lines = {"\"alt\""};
    WPR_Project.info.versionFlag = 0;
    if (way == 0) gui::test::ClickWhenShown(kSetCancel);
    else gui::test::CloseBoxWhenShown(kSetWindow);
    ASSERT_EQ(Read(WprFixture().Bytes(), -1), 0) << way;
    EXPECT_EQ(CV_Values[1], "99");
    EXPECT_EQ(Decoder_Typ, 2);
    EXPECT_EQ(VehicleInfo_Description(1), "alt");
    EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), "vorn");
    EXPECT_EQ(WPP_Scripts().count, 1);
    EXPECT_EQ(Sound_SampleNames[1], "Alt");
    EXPECT_EQ(WPR_Project.lines, Lines{"\"alt\""});
    EXPECT_EQ(WPR_Info_HasProjectInfo(), 0);
  }
}

TEST_F(WprTest, OneSetOrNoSetShowsNoDialog) {
  Lines one = WprFixture().Lines();
  const long dset = Find(one, "\"DSet\"");
  one.erase(one.begin() + dset, one.begin() + dset + 5);
  ASSERT_EQ(Read(WprFixture::Bytes(one), -1), 1);
  ASSERT_EQ(WPR_Project.sets.size(), 1u);
  EXPECT_EQ(WPR_Project.funcs.size(), 1u);   // the DiSet's

  // Without sets: LOK 0 filters, CV724 and the LokspezCV lines stay as the file has them.
  Lines none = one;
  const long diset = Find(none, "\"DiSet\"");
  none.erase(none.begin() + diset, none.begin() + diset + 5);
  const long func = Find(none, "\"LOK\",1");   // the first Func record: LOK 1 becomes LOK 0
  none[size_t(func)] = "\"LOK\",0";
  ASSERT_EQ(Read(WprFixture::Bytes(none), -1), 1);
  EXPECT_TRUE(WPR_Project.sets.empty());
  EXPECT_EQ(WPR_CurrentSetName(), "");
  ASSERT_EQ(WPR_Project.funcs.size(), 1u);
  EXPECT_EQ(WPR_Project.funcs[0].lok, 0);
  EXPECT_EQ(CV_Values[724], "22");
  EXPECT_EQ(CV_Values[269], Default0(269));
  CV_Values[269] = "9";
  const Lines saved = Save();
  EXPECT_NE(Find(saved, "\"LokspezCV\",269,1"), -1);
  EXPECT_NE(Find(saved, "\"LokspezCV\",269,2"), -1);
}

TEST_F(WprTest, UnchangedSaveIsByteIdenticalAndASecondAddsNothing) {
  const WprFixture f;
  ASSERT_EQ(Read(f.Bytes()), 1);
  ASSERT_EQ(WPR_WriteFile_WPR(Path("a.wpr")), 1);
  EXPECT_EQ(Test_ReadFile(Path("a.wpr")), f.Bytes());
  ASSERT_EQ(WPR_WriteFile_WPR(Path("b.wpr")), 1);
  EXPECT_EQ(Test_ReadFile(Path("b.wpr")), f.Bytes());
}

// A save adds a record section only for a slot the user changed. The slot CVs
// the file gives without a record of the chosen set (the DSet has no Abl, Zuf
// or Reed 2 record; a project without sets, its CV list repaired, none at all)
// read back as they are, so an untouched save writes the project as it was
// read, repairs included.
TEST_F(WprTest, RecordsAreAddedOnlyForSlotsTheUserChanged) {
  const Lines noSet{"\"Version\"", "\"WSP\",\"01.21.40\"", "\"/Version\"", "\"CV\",\"577\",\"5\"",
                    "\"Sample\"", "\"NUMMER\",12", "\"ART\",3", "\"FNR\",5", "\"/Sample\""};
  const struct {
    const char* name;
    std::string bytes;
    int row;
  } cases[] = {{"DSet", WprFixture().Bytes(), 0}, {"no set, repaired CV list", WprFixture::Bytes(noSet), -1}};
  for (const auto& c : cases) {
    ASSERT_EQ(Read(c.bytes, c.row), 1) << c.name;
    const std::string held = WPR_JoinLines(WPR_Project.lines, "\r\n");
    if (c.row >= 0) { EXPECT_TRUE(held == c.bytes) << c.name; }
    ASSERT_EQ(WPR_WriteFile_WPR(Path("same.wpr")), 1) << c.name;
    EXPECT_TRUE(Test_ReadFile(Path("same.wpr")) == held) << c.name;
  }
  // The volume of the DSet's first schedule edited: exactly its record is added.
  const WprFixture f;
  ASSERT_EQ(Read(f.Bytes(), 0), 1);
  const std::string volume = std::to_string(Sound_LevelToVolume(7));
  CV_Values[578] = volume;
  const Lines out = Utf8(Save());
  Lines in = f.Lines();
  in[size_t(Find(in, "\"CV\",\"578\",\"91\""))] = "\"CV\",\"578\",\"" + volume + "\"";
  const long at = FindSection(out, "Abl", 1, 1);
  ASSERT_NE(at, -1);
  EXPECT_EQ(Inserted(in, out, at, 6),
            (Lines{"\"Abl\"", "\"LOK\",1", "\"NUMMER\",1", "\"SAMPLE\",12", "\"LAUTST\",7", "\"/Abl\""}));
}

TEST_F(WprTest, NewSlotSoundsGetTheirSectionsAtTheirPlace) {
  // F5 (NUMMER 4) follows the set's F1 section.
  const WprFixture f;
  ASSERT_EQ(Read(f.Bytes()), 1);
  CV_Values[size_t(Sound_FuncSlotCV(5))] = "5";
  Lines saved = Save();
  Lines before = f.Lines();
  before[size_t(Find(before, "\"CV\",\"525\",\"0\""))] = "\"CV\",\"525\",\"5\"";
  const long at = FindSection(Utf8(saved), "Func", 34, 4);
  EXPECT_EQ(at, Find(before, "\"/Func\"", FindSection(before, "Func", 34, 0)) + 1);
  EXPECT_EQ(Inserted(before, Utf8(saved), at, 11),
            (Lines{"\"Func\"", "\"LOK\",34", "\"NUMMER\",4", "\"SAMPLE\",12", "\"LAUTST\",0", "\"LOOP\",0",
                   "\"SHORT\",0", "\"VW\",0", "\"RW\",0", "\"FS\",0", "\"/Func\""}));
  // Saved again: the record is known now, nothing is added.
  EXPECT_EQ(Save("again.wpr"), saved);

  // Switch input 2 goes before input 3, or after input 0 when that is the only one.
  struct Case {
    std::vector<long> inputs;
    long neighbour;
    bool before;
  } cases[] = {{{0, 3}, 3, true}, {{0}, 0, false}};
  for (const Case& c : cases) {
    WprFixture g;
    g.reedInputs = c.inputs;
    g.cvs.erase(742);
    g.cvs.erase(743);
    for (long input : c.inputs) {
      g.cvs[Sound_ReedSlotCV(int(input))] = 254;
      g.cvs[Sound_ReedSlotCV(int(input)) + 1] = 46;
    }
    ASSERT_EQ(Read(g.Bytes()), 1);
    CV_Values[742] = "254";
    const Lines out = Utf8(Save());
    Lines in = g.Lines();
    in[size_t(Find(in, "\"CV\",\"742\",\"0\""))] = "\"CV\",\"742\",\"254\"";
    const long n = FindSection(in, "Reed", 34, c.neighbour);
    const long expected = c.before ? n : Find(in, "\"/Reed\"", n) + 1;
    EXPECT_EQ(FindSection(out, "Reed", 34, 2), expected) << c.neighbour;
    EXPECT_EQ(Inserted(in, out, expected, 7).size(), 7u);
  }
}

TEST_F(WprTest, EditsChangeOnlyTheirOwnLines) {
  const WprFixture f;
  const Lines in = f.Lines();
  const long cv513 = Find(in, "\"CV\",\"513\",\"254\"");
  const long funcSample = FindSection(in, "Func", 34, 0) + 3;
  const long hgDiSet = Find(in, "\"HG_SCHALTWERK\",22"), hgDSet = Find(in, "\"HG_SCHALTWERK\",11");

  // A sample taken from a slot leaves its section with SAMPLE 0.
  ASSERT_EQ(Read(f.Bytes()), 1);
  CV_Values[513] = "0";
  Lines out = Utf8(Save());
  EXPECT_EQ(Differing(in, out), (std::vector<long>{cv513, funcSample}));
  EXPECT_EQ(out[size_t(funcSample)], "\"SAMPLE\",0");

  // HG_SCHALTWERK follows CV724 for a DiSet only.
  ASSERT_EQ(Read(f.Bytes()), 1);
  CV_Values[724] = "99";
  out = Utf8(Save());
  EXPECT_EQ(out[size_t(hgDiSet)], "\"HG_SCHALTWERK\",99");
  EXPECT_EQ(out[size_t(hgDSet)], "\"HG_SCHALTWERK\",11");
  ASSERT_EQ(Read(f.Bytes(), 0), 1);   // the DSet
  CV_Values[724] = "99";
  out = Utf8(Save());
  EXPECT_EQ(out[size_t(hgDSet)], "\"HG_SCHALTWERK\",11");

  // Pantograph sections are never created; the NAME "SOUND 1" of one is no SOUND line.
  ASSERT_EQ(Read(f.Bytes()), 1);
  CV_Values[187] = "5";
  CV_Values[186] = "131";   // FUNCTION 3, DIRECTION 0, SOUND 1
  out = Utf8(Save());
  EXPECT_EQ(std::count(out.begin(), out.end(), "\"Panto\""), 1);
  EXPECT_NE(Find(out, "\"NAME\",\"SOUND 1\""), -1);
  EXPECT_NE(Find(out, "\"SOUND\",1"), -1);
  EXPECT_NE(Find(out, "\"DIRECTION\",0"), -1);

  // A new address patches the address line only, not a name holding "LOKADR".
  ASSERT_EQ(Read(f.Bytes()), 1);
  CV_Values[1] = "5";
  out = Utf8(Save());
  EXPECT_EQ(Differing(in, out), (std::vector<long>{Find(in, "\"LOKADR\",3"), Find(in, "\"CV\",\"1\",\"3\"")}));
}

// A save adds an output-name or description section only for a text to write:
// an empty one would read back as the empty text the project already gives.
TEST_F(WprTest, SectionsAreAddedOnlyForANameOrADescription) {
  struct Case {
    const char* name;
    std::vector<long> present;   // outputs with a section
    bool projektInfo;
    std::string outputName, description;   // typed for output 14, and the description
    Lines added;
  } cases[] = {
      {"untouched, no sections", {}, false, "", "", {}},
      {"untouched, one output section", {0}, true, "", "", {}},
      {"a name", {}, false, "Rauch", "", {"\"FA_Info\"", "\"NUMMER\",14", "\"INFO\",\"Rauch\"", "\"/FA_Info\""}},
      {"a description", {}, false, "", "Neu", {"\"Projekt-Info\"", "\"NUMMER\",0", "\"INFO\",\"Neu\"", "\"/Projekt-Info\""}},
  };
  for (const Case& c : cases) {
    WprFixture f;
    f.faInfo = c.present;
    f.projektInfo = c.projektInfo;
    ASSERT_EQ(Read(f.Bytes()), 1) << c.name;
    if (!c.outputName.empty()) VehicleInfo_SetOutputName(14, c.outputName, 1);
    if (!c.description.empty()) WPR_SetDescription(c.description, 1);
    const Lines out = Utf8(Save());
    ASSERT_EQ(out.size(), f.Lines().size() + c.added.size()) << c.name;
    EXPECT_EQ(Lines(out.end() - long(c.added.size()), out.end()), c.added) << c.name;
  }
  // A name or description the file gives from a section without its NUMMER
  // reads back as it is: an untouched save adds no section for it.
  const Lines version{"\"Version\"", "\"WSP\",\"01.21.40\"", "\"/Version\"", "\"CV\",\"1024\",\"0\""};
  for (const char* word : {"FA_Info", "Projekt-Info"}) {
    Lines in = version;
    WprFixture::Section(in, word, {"\"INFO\",\"aus der Datei\""});
    ASSERT_EQ(Read(WprFixture::Bytes(in), -1), 1) << word;
    EXPECT_EQ(Utf8(Save()), in) << word;
  }
}

// A name typed for an output that has no section of its own, in a project whose
// other outputs have sections, gets its own section instead of being dropped.
TEST_F(WprTest, TypedOutputNameWithoutSectionIsKept) {
  WprFixture f;
  f.faInfo = {0};
  ASSERT_EQ(Read(f.Bytes()), 1);
  VehicleInfo_SetOutputName(5, "Führerstand", 1);
  const Lines once = Utf8(Save("a.wpr"));
  ASSERT_EQ(once.size(), f.Lines().size() + 4);
  const std::string nummer = "\"NUMMER\"," + std::to_string(VehicleInfo_OutputNumber(5));
  EXPECT_EQ(Lines(once.end() - 4, once.end()), (Lines{"\"FA_Info\"", nummer, "\"INFO\",\"Führerstand\"", "\"/FA_Info\""}));
  // Read back, the name is there; a second save adds nothing.
  VehicleInfo_SetOutputName(5, "", 0);
  ASSERT_EQ(Read(Test_ReadFile(Path("a.wpr"))), 1);
  EXPECT_EQ(FunctionOverview_GetOutputName(5, 1), "Führerstand");
  const Lines twice = Utf8(Save("b.wpr"));
  EXPECT_EQ(twice, once);
}

TEST_F(WprTest, RepairsTheCVListAndTheLokspezBlocks) {
  // A CV list that stops early is replaced, at its place, by a full one.
  WprFixture shortList;
  shortList.cvListEnd = 500;
  ASSERT_EQ(Read(shortList.Bytes()), 1);
  const Lines& l = WPR_Project.lines;
  const long first = Find(l, "\"CV\",\"1\",\"3\"");
  EXPECT_EQ(first, Find(shortList.Lines(), "\"CV\",\"1\",\"3\""));
  EXPECT_EQ(l[size_t(first + 978)], "\"DSet\"");
  EXPECT_EQ(l[size_t(first + 977)], "\"CV\",\"1024\",\"" + Default0(1024) + "\"");
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("\"CV\",", 0) == 0; }), 978);

  // The chosen set's block of 10 lines, or empty, becomes 46 lines; the block
  // of a set not chosen stays as the file has it.
  struct Case {
    int lines;
    int row;
    bool incomplete, repaired;
  } cases[] = {{10, 0, true, true}, {0, 0, false, true}, {10, 1, false, false}, {0, 1, false, false}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.lines) + " lines, row " + std::to_string(c.row);
    WprFixture f;
    f.dsetBlockLines = c.lines;
    StartLog();
    ASSERT_EQ(Read(f.Bytes(), c.row), 1) << name;
    const std::string log = StopLog();
    EXPECT_EQ(log.find("LokspezCVs list of CVs not complete") != std::string::npos, c.incomplete) << name;
    EXPECT_EQ(log.find("LokspezCVs empty found") != std::string::npos, c.repaired) << name;
    const Lines& p = WPR_Project.lines;
    const long open = Find(p, "\"LOK\",0,1") - 1;
    EXPECT_EQ(Find(p, "\"/LokspezCVs\"", open) - open - 2, c.repaired ? 46 : c.lines) << name;
    // The DiSet's block keeps its place in the set table.
    EXPECT_EQ(WPR_Project.sets[1].blockOpen, Find(p, "\"LOK\",1,2") - 1) << name;
    if (!c.repaired) {
      EXPECT_TRUE(Utf8(p) == f.Lines()) << name;
      continue;
    }
    const std::string v278 = c.lines == 10 ? "1" : Default0(278);
    EXPECT_EQ(p[size_t(open + 11)], "\"LokspezCV\",278," + v278) << name;
    EXPECT_EQ(p[size_t(open + 12)], "\"LokspezCV\",279," + Default0(279)) << name;
    EXPECT_EQ(WPR_Project.sets[0].blockClose, Find(p, "\"/LokspezCVs\"", open)) << name;
  }

  // Many empty blocks of other sets cost their own lines: an untouched save
  // adds only the 46 lines of the chosen set's block.
  WprFixture f;
  f.dsetBlockLines = 0;
  Lines many = f.Lines();
  Lines blocks;
  for (int i = 0; i < 5000; ++i) WprFixture::Section(blocks, "LokspezCVs", {"\"LOK\",0," + std::to_string(100 + i)});
  many.insert(many.begin() + Find(many, "\"Sample\""), blocks.begin(), blocks.end());
  ASSERT_EQ(Read(WprFixture::Bytes(many), 0), 1);
  const Lines saved = Utf8(Save());
  EXPECT_EQ(saved.size(), many.size() + 46);
}

// Files the reader refuses change nothing: too large, no CV and no LokspezCVs
// line (empty, binary), missing.
TEST_F(WprTest, RefusedFilesChangeNothing) {
  const std::string big = Path("big.wpr");
  Test_WriteFile(big, "\"CV\",\"1\",\"5\"\r\n");
  std::filesystem::resize_file(big, (size_t(64) << 20) + 1);
  const std::string binary("\x00\x01\xFF\r\x89PNG\n\x1A\n", 11);
  CV_Values[1] = "99";
  WPR_Project.lines = {"x"};
  for (const std::string& path : {big, Write("empty.wpr", ""), Write("bin.wpr", binary), Path("none.wpr")}) {
    EXPECT_EQ(WPR_ReadFile(path), 0) << path;
    EXPECT_EQ(CV_Values[1], "99");
    EXPECT_EQ(WPR_Project.lines, Lines{"x"});
  }
  // Through the open command: text 668, the project stays closed.
  AnswerMessage();
  EXPECT_EQ(WPR_Open_Project(1, 0, Path("empty.wpr")), 0);
  EXPECT_EQ(message_, "T668\r" + Path("empty.wpr") + "\rT1703");
  EXPECT_EQ(App_State.project_open, 0);
}

// What a read takes in, a save must be able to give back: a project that an
// untouched save would write past the reader's limit is refused and changes
// nothing. The count takes the file's own line ends and only the repairs the
// read makes (the CV list, the chosen set's block); a project that fits comes
// back byte for byte. A save that would pass the limit writes nothing.
TEST_F(WprTest, NoReadOrSavePassesTheReadersLimit) {
  EXPECT_EQ(kWprMaxBytes, kReadFileMaxBytes) << "a project may be as large as any file the program reads";
  WprFixture shortList;
  shortList.cvListEnd = 500;
  WprFixture emptyBlock;
  emptyBlock.dsetBlockLines = 0;
  const struct {
    const char* name;
    std::function<std::string()> bytes;
    int row;   // the set chosen, -1 when the file is refused before the choice
    int read;
  } cases[] = {
      {"the repaired CV list passes it", [&] { return NearLimit(shortList.Lines(), 100); }, -1, 0},
      {"the chosen set's completed block passes it", [&] { return NearLimit(emptyBlock.Lines(), 100); }, 0, 0},
      {"another set's empty block stays as it is", [&] { return NearLimit(emptyBlock.Lines(), 100); }, 1, 1},
      {"LF line ends count as LF", [] { return NearLimit(WprFixture().Lines(), 100, "\n", 1000); }, 1, 1},
  };
  for (const auto& c : cases) {
    CV_Values[1] = "99";
    const std::string bytes = c.bytes();
    StartLog();
    EXPECT_EQ(Read(bytes, c.row, kSmallLimit), c.read) << c.name;
    const std::string log = StopLog();
    gui::test::ClearSteps();
    EXPECT_EQ(CV_Values[1], c.read ? "3" : "99") << c.name;
    EXPECT_EQ(log.find("would grow past " + std::to_string(kSmallLimit) + " bytes when saved") != std::string::npos,
              c.read == 0)
        << c.name;
    if (c.read == 0) continue;
    ASSERT_EQ(WPR_WriteFileUpTo(Path("same.wpr"), kSmallLimit), 1) << c.name;
    EXPECT_TRUE(Test_ReadFile(Path("same.wpr")) == bytes) << c.name;
  }
  // Through the open command, a file past the program's own limit (sparse, so
  // it costs no room): text 668, the project stays closed.
  const std::string big = Write("big.wpr", "");
  std::filesystem::resize_file(big, kWprMaxBytes + 1);
  App_State.project_open = 0;
  AnswerMessage();
  EXPECT_EQ(WPR_Open_Project(1, 0, big), 0);
  EXPECT_EQ(message_, "T668\r" + big + "\rT1702");
  EXPECT_EQ(App_State.project_open, 0);

  // A project just below the limit: a longer description would pass it.
  ASSERT_EQ(Read(NearLimit(WprFixture().Lines(), 20), 1, kSmallLimit), 1);
  EXPECT_EQ(WPR_WriteFileUpTo(Path("same.wpr"), kSmallLimit), 1) << "an untouched save fits";
  WPR_SetDescription(std::string(100, 'd'), 1);
  AnswerMessage();
  EXPECT_EQ(WPR_WriteFileUpTo(Path("longer.wpr"), kSmallLimit), 0);
  EXPECT_EQ(message_, "T1960\r" + Path("longer.wpr"));
  EXPECT_FALSE(Test_PathExists(Path("longer.wpr")));
}

TEST_F(WprTest, OpenCommandAsksSavesAndListsTheFile) {
  const std::string path = Write("menu.wpr", WprFixture().Bytes());
  // A path that no longer exists: the open requester with the project's texts.
  Settings.lastfile_WPR[0] = Path("gone.wpr");
  gui::test::QueueRequesterAnswer(0, "");
  EXPECT_EQ(WPR_Open_Project(0, 11048, ""), 0);
  EXPECT_EQ(gui::test::LastRequesterTitle(), "T357");

  Settings.lastfile_WPR[0] = path;
  gui::test::StepWhenShown(kSetWindow, [] { return gui::test::ClickListLine(kSetList, 1); });
  gui::test::ClickWhenShown(kSetOk);
  ASSERT_EQ(WPR_Open_Project(0, 11048, ""), 1);
  EXPECT_EQ(App_State.project_open, 1);
  EXPECT_EQ(App_State.project_path, path);
  EXPECT_EQ(App_State.cvset_open, 0);
  EXPECT_EQ(Settings.lastfile_WPR[0], path);
  EXPECT_EQ(CV_AllUnchanged(), 1);

  // The save step runs before the next open: Cancel in its dialog stops it.
  CV_Values[5] = "77";
  gui::test::ClickWhenShown(11774);
  EXPECT_EQ(WPR_Open_Project(0, 11048, ""), 0);
  EXPECT_EQ(CV_Values[5], "77");
  gui::ClearEvents();
}

// Cancel, OK without a chosen row and the close box of the set dialog are the
// user's own choice: no "could not be loaded" message follows.
TEST_F(WprTest, CancelledSetChoiceShowsNoFailureMessage) {
  const std::string path = Write("menu.wpr", WprFixture().Bytes());
  for (int way = 0; way < 3; ++way) {
    Settings.lastfile_WPR[0] = path;
    if (way == 0) {
      gui::test::ClickWhenShown(kSetCancel);
    } else if (way == 1) {
      // A click below the last row takes the selection away.
      gui::test::StepWhenShown(kSetWindow, [] { return gui::test::ClickAt(kSetList, 100, 150); });
      gui::test::ClickWhenShown(kSetOk);
    } else {
      gui::test::CloseBoxWhenShown(kSetWindow);
    }
    message_.clear();
    AnswerMessage();
    EXPECT_EQ(WPR_Open_Project(0, 11048, ""), 0) << way;
    EXPECT_EQ(message_, "") << way;
    EXPECT_EQ(App_State.project_open, 0) << way;
    gui::test::ClearSteps();
  }
  // A file that cannot be read still says so.
  Settings.lastfile_WPR[0] = Write("empty.wpr", "");
  AnswerMessage();
  EXPECT_EQ(WPR_Open_Project(0, 11048, ""), 0);
  EXPECT_EQ(message_, "T668\r" + Settings.lastfile_WPR[0] + "\rT1703");
}

TEST_F(WprTest, FailedWriteKeepsTheFileAndStopsExit) {
  ASSERT_EQ(Read(WprFixture().Bytes()), 1);
  const std::string path = Write("keep.wpr", WprFixture().Bytes());
  App_State.project_open = 1;
  App_State.project_path = path;
  CV_Values[5] = "77";
  VehicleInfo_SetOutputName(2, "Neu", 1);
  {
    Test_FileSizeLimit limit(1000);
    gui::test::ClickWhenShown(11772);                  // Save in the unsaved-changes dialog
    AnswerMessage();                                   // the failure message
    EXPECT_EQ(WPR_SaveChanges(0, 0, 0), 0);
  }
  EXPECT_EQ(message_, "T1960\r" + path + "\rT1702");   // the reason: the size limit
  EXPECT_EQ(Test_ReadFile(path), WprFixture().Bytes());
  EXPECT_EQ(VehicleInfo_OutputsModified(), 1);
  EXPECT_NE(CV_RefValues[5], "77");
  // Written: now the names count as saved.
  EXPECT_EQ(WPR_WriteFile_WPR(path), 1);
  EXPECT_EQ(VehicleInfo_OutputsModified(), 0);
  gui::ClearEvents();
}

// A save that writes nothing changes nothing, whether it is refused (the file
// would pass the reader's limit) or its write fails: empty CVs stay empty, the
// document keeps what it counts as unsaved, the project keeps its lines.
TEST_F(WprTest, ASaveThatWritesNothingChangesNothing) {
  const struct {
    const char* name;
    bool nearLimit;
    const char* file;
    const char* reason;   // shown after the path
  } cases[] = {{"refused", true, "big.wpr", ""}, {"write fails", false, "missing/out.wpr", "\rT1568"}};
  for (const auto& c : cases) {
    ASSERT_EQ(Read(c.nearLimit ? NearLimit(WprFixture().Lines(), 20) : WprFixture().Bytes(), 1, kSmallLimit), 1)
        << c.name;
    CV_Values[5] = "";
    CV_Values[1024] = "";
    CV_Set_Reference_Bank1();
    WPR_SetDescription(std::string(100, 'd'), 1);
    const DocChangeFlags before = Doc_ChangeFlags();
    const Lines lines = WPR_Project.lines;
    const std::string path = Path(c.file);
    AnswerMessage();
    EXPECT_EQ(WPR_WriteFileUpTo(path, kSmallLimit), 0) << c.name;
    EXPECT_EQ(message_, "T1960\r" + path + c.reason) << c.name;
    EXPECT_FALSE(Test_PathExists(path)) << c.name;
    EXPECT_EQ(CV_Values[5], "") << c.name;
    EXPECT_EQ(CV_Values[1024], "") << c.name;
    const DocChangeFlags after = Doc_ChangeFlags();
    EXPECT_EQ(std::tie(after.cvs, after.outputs, after.description),
              std::tie(before.cvs, before.outputs, before.description))
        << c.name;
    EXPECT_TRUE(WPR_Project.lines == lines) << c.name;
    gui::test::ClearSteps();
  }
  // Written, the file holds "0" and so does the set.
  ASSERT_EQ(WPR_WriteFile_WPR(Path("written.wpr")), 1);
  EXPECT_EQ(CV_Values[5], "0");
  EXPECT_EQ(CV_Values[1024], "0");
}

TEST_F(WprTest, ValuesAndTextsAreWrittenOnOneLine) {
  WprFixture f;
  ASSERT_EQ(Read(f.Bytes()), 1);
  CV_Values[5] = "";                               // empty: written and held as "0"
  VehicleInfo_SetOutputName(0, "Licht\r\nvorn", 1);
  WPR_SetDescription("Zeile 1\r\nZeile 2\nZeile 3", 1);
  const Lines out = Utf8(Save());
  EXPECT_EQ(out.size(), f.Lines().size());
  EXPECT_NE(Find(out, "\"CV\",\"5\",\"0\""), -1);
  EXPECT_EQ(CV_Values[5], "0");
  EXPECT_NE(Find(out, "\"INFO\",\"Licht vorn\""), -1);
  EXPECT_NE(Find(out, "\"INFO\",\"Zeile 1<NL>Zeile 2<NL>Zeile 3\""), -1);

  // CV values outside a byte are held as "0"; a sample CV outside a byte names no sample.
  Lines odd = f.Lines();
  odd[size_t(Find(odd, "\"CV\",\"2\",\"0\""))] = "\"CV\",\"2\",\"300\"";
  odd[size_t(Find(odd, "\"CV\",\"3\",\"0\""))] = "\"CV\",\"3\",\"-1\"";
  ASSERT_EQ(Read(WprFixture::Bytes(odd)), 1);
  EXPECT_EQ(CV_Values[2], "0");
  EXPECT_EQ(CV_Values[3], "0");
  CV_Values[513] = "300";
  const Lines saved = Utf8(Save());
  EXPECT_EQ(saved[size_t(FindSection(saved, "Func", 34, 0) + 3)], "\"SAMPLE\",0");
}

TEST_F(WprTest, LinesEndsAndLongFilesSurvive) {
  // CR LF, lone CR, lone LF; NUL bytes and long lines are kept; no line cap.
  EXPECT_EQ(WPR_SplitLines(std::string("a\r\nb\rc\nd", 8)), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(WPR_SplitLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
  Lines l = WprFixture().Lines();
  const long at = Find(l, "\"Ablauftasten\"");
  Lines extra(85000, "\"X\",1");
  extra[0] = std::string("\"N\",\"a\0b\"", 9);
  extra[1] = "\"L\",\"" + std::string(100000, 'y') + "\"";
  l.insert(l.begin() + at, extra.begin(), extra.end());
  const std::string bytes = WprFixture::Bytes(l);
  ASSERT_EQ(Read(bytes), 1);
  ASSERT_EQ(WPR_WriteFile_WPR(Path("long.wpr")), 1);
  EXPECT_TRUE(Test_ReadFile(Path("long.wpr")) == bytes);
  // A file with lone LF or lone CR line ends reads the same and is written with
  // its own line ends, the added lines too; lines that end otherwise take the
  // file's usual line end.
  for (const char* end : {"\n", "\r"}) {
    std::string own = WprFixture().Bytes();
    own.erase(std::remove(own.begin(), own.end(), '\r'), own.end());
    std::replace(own.begin(), own.end(), '\n', end[0]);
    ASSERT_EQ(Read(own), 1);
    EXPECT_EQ(WPR_Project.lineEnd, end);
    ASSERT_EQ(WPR_WriteFile_WPR(Path("own.wpr")), 1);
    EXPECT_TRUE(Test_ReadFile(Path("own.wpr")) == own) << int(end[0]);
    VehicleInfo_SetOutputName(14, "Rauch", 1);
    ASSERT_EQ(WPR_WriteFile_WPR(Path("named.wpr")), 1);
    const std::string named = Test_ReadFile(Path("named.wpr"));
    EXPECT_EQ(named.find("\r\n"), std::string::npos) << int(end[0]);
    EXPECT_NE(named.find(std::string(end) + "\"INFO\",\"Rauch\"" + end), std::string::npos) << int(end[0]);
    VehicleInfo_SetOutputName(14, "", 0);
  }
  EXPECT_EQ(WPR_LineEnd("a\r\nb\nc\nd\r\n"), "\r\n");
  EXPECT_EQ(WPR_LineEnd("a\nb\nc\r\nd"), "\n");
  EXPECT_EQ(WPR_LineEnd("abc"), "\r\n");
}

TEST_F(WprTest, VersionCheckBySignificance) {
  struct {
    const char* version;
    int info;
  } cases[] = {{"01.21.40", 1}, {"01.21.35", 1}, {"01.22.00", 1}, {"02.00.00", 1}, {"01.21.34", 0}, {"01.20.99", 0}};
  for (const auto& c : cases) {
    WprFixture f;
    f.version = c.version;
    WPR_SetDescription("vorher", 0);
    ASSERT_EQ(Read(f.Bytes()), 1);
    EXPECT_EQ(WPR_Info_HasProjectInfo(), c.info) << c.version;
    EXPECT_EQ(VehicleInfo_Description(1), c.info ? "Baureihe 218<NL>Dieselhydraulisch" : "") << c.version;
  }
}

TEST_F(WprTest, SampleNumbersCountDownPastTakenOnesAndStopAtOne) {
  Lines l = WprFixture().Lines();
  const long at = Find(l, "\"SampleFunc\"");
  Lines samples;
  // 254 and 252 are given; then 260 samples without a number.
  for (long fnr : {254L, 252L}) WprFixture::Section(samples, "Sample", {"\"NUMMER\",50", "\"FNR\"," + std::to_string(fnr)});
  for (int i = 0; i < 260; ++i) WprFixture::Section(samples, "Sample", {"\"NUMMER\"," + std::to_string(100 + i)});
  l.insert(l.begin() + at, samples.begin(), samples.end());
  StartLog();
  ASSERT_EQ(Read(WprFixture::Bytes(l)), 1);
  const std::string log = StopLog();
  const std::vector<WPR_Sample>& s = WPR_Project.samples;
  ASSERT_EQ(s.size(), 264u);
  EXPECT_EQ(s[0].fnr, 253);   // Pfiff: 254 is taken
  EXPECT_EQ(s[4].fnr, 251);   // 252 is taken
  long lowest = 255, without = 0;
  for (const WPR_Sample& x : s) {
    if (x.fnr == 0) ++without;
    else lowest = std::min(lowest, x.fnr);
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(without, 264 - 254);
  EXPECT_NE(log.find("no sample number left"), std::string::npos);
  EXPECT_EQ(Sound_SampleCount, 256);
  EXPECT_NE(log.find("samples beyond 256 not listed"), std::string::npos);
}

// A record of the chosen set whose NUMMER names no slot (F0 is 256, keys 0..27;
// schedules 0..15 but 7; random sounds 0..7; inputs 0..3) is logged and left
// out: it writes no CV of the kind's first slot, and a save keeps its lines.
TEST_F(WprTest, RecordsWithoutASlotAreIgnoredAndKeptByteForByte) {
  struct Case {
    const char* tag;
    long nummer;
    int firstSlotCV;      // the CV the record used to land on
    long firstSlotNummer;
  } cases[] = {
      {"Func", 99999, 570, 256}, {"Func", -5, 570, 256}, {"Func", 28, 570, 256}, {"Abl", 16, 573, 0},
      {"Abl", -1, 573, 0},       {"Abl", 7, 573, 0},     {"Zuf", 8, 744, 0},    {"Zuf", -5, 744, 0},
      {"Reed", 4, 738, 0},       {"Reed", 99999, 738, 0},
  };
  const WprFixture f;
  ASSERT_EQ(Read(f.Bytes()), 1);
  const std::vector<std::string> plainCVs = CV_Values;
  for (const Case& c : cases) {
    const std::string name = std::string(c.tag) + " " + std::to_string(c.nummer);
    Lines in = f.Lines();
    // Right after the set's own section of the kind, where a new section could go.
    long after = -1;
    for (long i = 0; i + 1 < long(in.size()) && after < 0; ++i)
      if (in[size_t(i)] == "\"" + std::string(c.tag) + "\"" && in[size_t(i) + 1] == "\"LOK\",34")
        after = Find(in, "\"/" + std::string(c.tag) + "\"", i) + 1;
    ASSERT_GT(after, 0) << name;
    const Lines foreign{"\"" + std::string(c.tag) + "\"", "\"LOK\",34", "\"NUMMER\"," + std::to_string(c.nummer),
                        "\"SAMPLE\",12", "\"LAUTST\",3", "\"LOOP\",1", "\"/" + std::string(c.tag) + "\""};
    in.insert(in.begin() + after, foreign.begin(), foreign.end());
    const std::string bytes = WprFixture::Bytes(in);

    StartLog();
    ASSERT_EQ(Read(bytes), 1) << name;
    const std::string log = StopLog();
    EXPECT_NE(log.find(std::string(c.tag) + " NUMMER " + std::to_string(c.nummer) + " has no slot, ignored"),
              std::string::npos)
        << name;
    EXPECT_EQ(CV_Values, plainCVs) << name << ": the set's other records still read, nothing else changed";
    EXPECT_EQ(WPR_Project.funcs.size() + WPR_Project.abl.size() + WPR_Project.zuf.size() + WPR_Project.reed.size(),
              4u)
        << name;

    // Unchanged, the file comes back byte for byte.
    ASSERT_EQ(WPR_WriteFile_WPR(Path("same.wpr")), 1);
    EXPECT_TRUE(Test_ReadFile(Path("same.wpr")) == bytes) << name;
    // A sound put on the kind's first slot gets a section of its own; the
    // foreign one stays as it was, where it was, after the set's section.
    CV_Values[size_t(c.firstSlotCV)] = "5";
    const Lines out = Utf8(Save());
    const long at = FindSection(out, c.tag, 34, c.firstSlotNummer);
    EXPECT_NE(at, -1) << name;
    const auto foreignAt = std::search(out.begin(), out.end(), foreign.begin(), foreign.end()) - out.begin();
    ASSERT_LT(size_t(foreignAt), out.size()) << name;
    EXPECT_EQ(out[size_t(foreignAt - 1)], "\"/" + std::string(c.tag) + "\"") << name;
    EXPECT_EQ(out.size(), in.size() + (std::string(c.tag) == "Reed" ? 7 : std::string(c.tag) == "Abl" ? 6 : 11))
        << name;
  }
}

TEST_F(WprTest, SetsOfTheLastProjectAreForgotten) {
  ASSERT_EQ(Read(WprFixture().Bytes()), 1);
  Lines l = WprFixture().Lines();
  for (const char* tag : {"\"DiSet\"", "\"DSet\""}) {
    const long i = Find(l, tag);
    l.erase(l.begin() + i, l.begin() + i + 5);
  }
  ASSERT_EQ(Read(WprFixture::Bytes(l), -1), 1);
  EXPECT_TRUE(WPR_Project.sets.empty());

  // A block without its LOK line does not take the next block's.
  Lines noLok = WprFixture().Lines();
  noLok.erase(noLok.begin() + Find(noLok, "\"LOK\",0,1"));
  ASSERT_EQ(Read(WprFixture::Bytes(noLok)), 1);
  const Lines& p = WPR_Project.lines;
  EXPECT_EQ(WPR_Project.sets[0].blockOpen, -1);
  EXPECT_EQ(WPR_Project.sets[1].blockOpen, Find(p, "\"LOK\",1,2") - 1);

  WPR_ResetProject();
  EXPECT_EQ(WPR_Project.lines.size(), 0u);
  EXPECT_EQ(WPR_Info_HasProjectInfo(), 0);
}

// What a project puts into the document: the CV set, output names and description.
struct Held {
  std::vector<std::string> cvs;
  WprSaveTexts texts;
  static Held Now() { return {CV_Values, WPR_SaveTextsNow()}; }
};

void ExpectSame(const Held& a, const Held& b, const std::string& name) {
  for (int n = 1; n <= kCvMax; ++n) EXPECT_EQ(a.cvs[size_t(n)], b.cvs[size_t(n)]) << name << ": CV" << n;
  EXPECT_EQ(a.texts.outputNames, b.texts.outputNames) << name;
  EXPECT_EQ(a.texts.description, b.texts.description) << name;
}

// A CV line's text as the file gives it, what the set holds, and whether the log names it.
struct OddText {
  const char* text;
  const char* held;
};
// Numbers beyond 32 bits are held, never wrapped to their low bits.
constexpr OddText kOddTexts[] = {{"300", "0"},         {"-3", "0"},         {"007", "7"},
                                 {" 42", "42"},        {"12abc", "12"},     {"$1F", "31"},
                                 {"", "0"},            {"4294967297", "0"}, {"4294967551", "0"},
                                 {"-4294967295", "0"}, {"$100000001", "0"}};

// A line of a CV the user did not change goes back as it came, whatever its
// text; the set holds what the number reader makes of it, and the log names the
// line. A changed CV's line gets the plain number.
TEST_F(WprTest, UntouchedCVLinesGoBackAsTheyCame) {
  const WprFixture f;
  Lines in = f.Lines();
  const int firstCV = 2, firstLokspez = 269;   // CV2.., and the DiSet's block from CV269 on
  for (size_t i = 0; i < std::size(kOddTexts); ++i) {
    const std::string cv = std::to_string(firstCV + int(i)), lokspez = std::to_string(firstLokspez + int(i));
    in[size_t(Find(in, "\"CV\",\"" + cv + "\",\"0\""))] = "\"CV\",\"" + cv + "\",\"" + kOddTexts[i].text + "\"";
    in[size_t(Find(in, "\"LokspezCV\"," + lokspez + ",2"))] = "\"LokspezCV\"," + lokspez + "," + kOddTexts[i].text;
  }
  const std::string bytes = WprFixture::Bytes(in);
  StartLog();
  ASSERT_EQ(Read(bytes), 1);
  const std::string log = StopLog();
  for (size_t i = 0; i < std::size(kOddTexts); ++i) {
    const OddText& t = kOddTexts[i];
    EXPECT_EQ(CV_Values[size_t(firstCV + int(i))], t.held) << t.text;
    EXPECT_EQ(CV_Values[size_t(firstLokspez + int(i))], t.held) << t.text;
    const std::string line = "\"CV\",\"" + std::to_string(firstCV + int(i)) + "\",\"" + t.text + "\"";
    EXPECT_NE(log.find("line " + line + " holds no plain number 0..255, taken as " + t.held), std::string::npos)
        << t.text;
  }
  EXPECT_EQ(log.find("\"CV\",\"1\",\"3\" holds"), std::string::npos) << "a plain line is not named";

  // Unchanged: byte for byte, twice.
  ASSERT_EQ(WPR_WriteFile_WPR(Path("same.wpr")), 1);
  EXPECT_TRUE(Test_ReadFile(Path("same.wpr")) == bytes);
  ASSERT_EQ(WPR_WriteFile_WPR(Path("same2.wpr")), 1);
  EXPECT_TRUE(Test_ReadFile(Path("same2.wpr")) == bytes);

  // One CV line and one LokspezCV line changed: only they are rewritten.
  CV_Values[size_t(firstCV + 2)] = "9";
  CV_Values[size_t(firstLokspez + 4)] = "8";
  const Lines out = Utf8(Save());
  const long cvLine = Find(in, "\"CV\",\"4\",\"007\""), lokspezLine = Find(in, "\"LokspezCV\",273,12abc");
  EXPECT_EQ(Differing(in, out), (std::vector<long>{cvLine, lokspezLine}));
  EXPECT_EQ(out[size_t(cvLine)], "\"CV\",\"4\",\"9\"");
  EXPECT_EQ(out[size_t(lokspezLine)], "\"LokspezCV\",273,8");
}

// A CV number beyond 32 bits names no CV: the line is kept, no CV takes its
// value (4294967301 is 5 in its low 32 bits, -4294967291 too).
TEST_F(WprTest, ACVNumberBeyond32BitsNamesNoCV) {
  const WprFixture f;
  Lines in = f.Lines();
  // After the last CV line, so that CV5's own line comes before them.
  const long last = Find(in, "\"CV\",\"1024\",\"0\"");
  ASSERT_GE(last, 0);
  const Lines odd = {"\"CV\",\"4294967301\",\"9\"", "\"CV\",\"-4294967291\",\"9\"",
                     "\"CV\",\"$100000005\",\"9\""};
  in.insert(in.begin() + last + 1, odd.begin(), odd.end());
  const std::string bytes = WprFixture::Bytes(in);
  ASSERT_EQ(Read(bytes), 1);
  EXPECT_EQ(CV_Values[5], "0");
  ASSERT_EQ(WPR_WriteFile_WPR(Path("same.wpr")), 1);
  EXPECT_TRUE(Test_ReadFile(Path("same.wpr")) == bytes);
}

// A save followed by a read gives back the document it saved: no section is
// added whose reading would change a CV, and damaged files change no value.
TEST_F(WprTest, SaveAndReadAgainGiveTheSameDocument) {
  const auto join = [](const Lines& l) {
    std::string s;
    for (const std::string& line : l) s += line + "\r\n";
    return s;
  };
  const Lines version{"\"Version\"", "\"WSP\",\"01.21.40\"", "\"/Version\""};
  const auto with = [&](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::string bytes;
    int row;   // the set chosen, -1 without a dialog
  } cases[] = {
      // CV577 names no sample: an Abl section with SAMPLE 0 would set it to 0.
      {"sample CV without a record", join({"\"CV\",\"577\",\"5\""}), -1},
      // A short CV list gives way to a full one; its loco-specific CV stays.
      {"short CV list", join({"\"CV\",\"5\",\"1\"", "\"CV\",\"271\",\"7\"", "\"CV\",\"6\",\"2\""}), -1},
      // Without a set, a short block's values are not the project's.
      {"no set, short block", join({"\"CV\",\"1024\",\"0\"", "\"LokspezCVs\"", "\"LOK\",0,1", "\"LokspezCV\",269,7",
                                    "\"/LokspezCVs\""}),
       -1},
      // A description section without its end tag does not take in the output name after it.
      {"open description section",
       join(with(version, {"\"CV\",\"1024\",\"0\"", "\"Projekt-Info\"", "\"NUMMER\",0", "\"INFO\",\"Beschreibung\"",
                           "\"FA_Info\"", "\"NUMMER\",3", "\"INFO\",\"Licht\"", "\"/FA_Info\""})),
       -1},
      // Sections without end tags: each keeps its own lines.
      {"open Func sections",
       join({"\"CV\",\"1024\",\"0\"", "\"Func\"", "\"LOK\",0", "\"NUMMER\",0", "\"LAUTST\",3", "\"Func\"", "\"LOK\",0",
             "\"NUMMER\",1", "\"LAUTST\",5", "\"Abl\"", "\"LOK\",0", "\"NUMMER\",2", "\"LAUTST\",7"}),
       -1},
      // Two sections of one slot: the reader takes the last.
      {"slot twice", join({"\"CV\",\"1024\",\"0\"", "\"Reed\"", "\"LOK\",0", "\"NUMMER\",1", "\"LAUTST\",2", "\"/Reed\"",
                           "\"Reed\"", "\"LOK\",0", "\"NUMMER\",1", "\"LAUTST\",4", "\"/Reed\""}),
       -1},
      // The new schedule section goes before the schedule keys, but not into the output name around them.
      {"schedule keys inside a section",
       join({"\"CV\",\"577\",\"5\"", "\"CV\",\"1024\",\"0\"", "\"Sample\"", "\"NUMMER\",12", "\"ART\",3",
             "\"FNR\",5", "\"/Sample\"", "\"FA_Info\"", "\"NUMMER\",3", "\"Ablauftasten\"", "\"INFO\",\"Licht\"",
             "\"/FA_Info\""}),
       -1},
      {"hand-made project", WprFixture().Bytes(), 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read(c.bytes, c.row), 1) << c.name;
    const Held read = Held::Now();
    const Lines saved = Save();
    VehicleInfo_Init();
    ASSERT_EQ(Read(Test_ReadFile(Path("out.wpr")), c.row), 1) << c.name;
    ExpectSame(read, Held::Now(), c.name);
    EXPECT_EQ(Save("again.wpr"), saved) << c.name;
  }
  // What the damaged files hold.
  ASSERT_EQ(Read(cases[0].bytes, -1), 1);
  EXPECT_EQ(CV_Values[577], "5");
  ASSERT_EQ(Read(cases[1].bytes, -1), 1);
  EXPECT_EQ(CV_Values[271], "7");
  EXPECT_EQ(Find(Save(), "\"Abl\""), -1);
  ASSERT_EQ(Read(cases[3].bytes, -1), 1);
  EXPECT_EQ(VehicleInfo_Description(1), "Beschreibung");
  EXPECT_EQ(FunctionOverview_GetOutputName(3, 1), "Licht");
  ASSERT_EQ(Read(cases[4].bytes, -1), 1);
  EXPECT_EQ(CV_Values[size_t(Sound_FuncSlotCV(1) + 1)], std::to_string(Sound_LevelToVolume(3)));
  EXPECT_EQ(CV_Values[size_t(Sound_FuncSlotCV(2) + 1)], std::to_string(Sound_LevelToVolume(5)));
  EXPECT_EQ(CV_Values[size_t(Sound_WPP_Abl_Nr2CV(2) + 1)], std::to_string(Sound_LevelToVolume(7)));

  ASSERT_EQ(Read(cases[6].bytes, -1), 1);
  CV_Values[578] = std::to_string(Sound_LevelToVolume(3));
  const Lines added = Save();
  EXPECT_EQ(FindSection(added, "Abl", 0, 1), Find(added, "\"/FA_Info\"") + 1);

  // Edited names and description reach every section the reader takes.
  WprFixture twice;
  twice.faInfo = {0, 1, 0};
  Lines twiceLines = twice.Lines();
  const long info = Find(twiceLines, "\"/Projekt-Info\"") + 1;
  twiceLines.insert(twiceLines.begin() + info, {"\"Projekt-Info\"", "\"NUMMER\",1", "\"INFO\",\"alt\"", "\"/Projekt-Info\""});
  ASSERT_EQ(Read(WprFixture::Bytes(twiceLines)), 1);
  EXPECT_EQ(VehicleInfo_Description(1), "alt");
  VehicleInfo_SetOutputName(0, "Spitzenlicht", 1);
  WPR_SetDescription("neu", 1);
  const Held named = Held::Now();
  Save();
  VehicleInfo_Init();
  ASSERT_EQ(Read(Test_ReadFile(Path("out.wpr"))), 1);
  ExpectSame(named, Held::Now(), "edited texts held twice");

  // An edit of a slot held twice reaches both sections, so it reads back.
  ASSERT_EQ(Read(cases[5].bytes, -1), 1);
  CV_Values[size_t(Sound_ReedSlotCV(1) + 1)] = std::to_string(Sound_LevelToVolume(6));
  const Held edited = Held::Now();
  Save();
  ASSERT_EQ(Read(Test_ReadFile(Path("out.wpr")), -1), 1);
  ExpectSame(edited, Held::Now(), "edited slot held twice");
}

}  // namespace

namespace {

// The project's texts go through the same question: the file holds Windows-1252,
// the user is told before the save what it holds of each text, and the document
// holds that afterwards; No leaves the file unwritten.
TEST_F(WprTest, TextsTheFileCannotHoldAreNamedBeforeTheSave) {
  WprFixture f;
  ASSERT_EQ(Read(f.Bytes()), 1);
  const std::string name = "\xC5\x81ok", nameHeld = "?ok";                                 // Łok
  const std::string text = "\xD0\x9B\xD0\xBE\xD0\xBA<NL>rot \xE2\x82\xAC";              // Лок<NL>rot €
  const std::string textHeld = std::string(3, '?') + "<NL>rot \xE2\x82\xAC";
  VehicleInfo_SetOutputName(0, name, 1);
  WPR_SetDescription(text, 1);
  AnswerMessage();
  const Lines out = Utf8(Save());
  EXPECT_EQ(gui::test::PendingSteps(), 0);
  const std::string arrow = "\" \xE2\x86\x92 \"";
  EXPECT_NE(message_.find("\r" + Lang(1586) + " " + VehicleInfo_OutputLabel(0) + ": \"" + name + arrow + nameHeld + "\""),
            std::string::npos) << message_;
  EXPECT_NE(message_.find("\r" + Lang(1588) + ": \"" + text + arrow + textHeld + "\""), std::string::npos) << message_;
  EXPECT_NE(Find(out, "\"INFO\",\"" + nameHeld + "\""), -1);
  EXPECT_NE(Find(out, "\"INFO\",\"" + textHeld + "\""), -1);
  EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), nameHeld);
  EXPECT_EQ(VehicleInfo_Description(1), textHeld);
  EXPECT_EQ(VehicleInfo_OutputsModified() + VehicleInfo_DescriptionModified(), 0);

  VehicleInfo_SetOutputName(1, name, 1);
  gui::test::ClickWhenShown(kMessageButton2);
  EXPECT_EQ(WPR_WriteFile_WPR(Path("no.wpr")), 0);
  EXPECT_EQ(gui::test::PendingSteps(), 0);
  EXPECT_FALSE(Test_PathExists(Path("no.wpr")));
  EXPECT_EQ(FunctionOverview_GetOutputName(1, 1), name);
}

}  // namespace
