// The data report: the CSV form against expected files, the PDF layout on the
// fixed-width kit, and real PDF files read back with the poppler tools.

#include "support/test_paths.h"
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "base/app_state.h"
#include "config/model/sound_slots.h"
#include "config/pages/pages_fixture.h"
#include "documents/documents.h"
#include "documents/report.h"
#include "frame/messages.h"
#include "platform/image_pixels.h"
#include "platform/pdf_kit.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "support/text_match.h"

namespace {

bool HasTool(const std::string& tool) { return !Test_Shell("command -v " + tool + " 2>/dev/null").empty(); }

// Body cells of a page: neither the header (above 20 mm) nor the footer.
bool IsBody(const PdfItem& item) { return item.y >= 20 && item.y < 280; }

class ReportTest : public PagesTest {
 protected:
  void SetUp() override {}

  // Pages of a family with a user's configuration: open documents, names with
  // umlauts, a description of three lines, a key sound, a second-bank value.
  // The report's labels in the program's own texts when installTexts is set.
  void Configure(int family, bool installTexts = false) {
    Build(family);
    if (installTexts) {
      ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_BUILD_DIR) + "/"));
      VehicleInfo_Init();
    }
    Sound_Init_SampleNames();
    folder_ = Test_MakeTempFolder();
    App_State.cvset_open = 1;
    App_State.cvset_path = "/daten/Köf II.wvt";
    App_State.project_open = 1;
    App_State.project_path = "/daten/Köf II.wpr";
    App_State.page_shown = 0;
    WPR_SetDescription("Rangierlok für Übergaben<NL>zweite Zeile<NL>dritte Zeile<NL>", 0);
    VehicleInfo_SetOutputName(0, "Stirnlicht vorn", 0);
    VehicleInfo_SetOutputName(2, "Führerstand", 0);
    FunctionOverview_SetKeyName(1, "Pfiff", 0);
    FunctionOverview_SetKeyName(4, "Bremse lösen", 0);
    CV_Values[1] = "34";
    CV_Values[266] = "180";
    CV_Values[Sound_FuncSlotCV(1)] = "7";
    CV_Values[577] = "12";
    CV_Values[430] = "3";     // mapping block 1: key F2, outputs of CV432..435
    CV_Values[432] = "14";
    CV_Values[433] = "3";
    CV_Values[125] = "4";     // output 0: effect code 1
    CV_Bank2_Values[262 - kBank2First] = 77;
    Refresh();
  }

  // The report laid out on the fixed-width kit.
  void LayOut(PdfDocument& doc) {
    Page_GetCVs();
    ReportPdfForm form(doc);
    Report_Write(form);
    doc.Close();
  }

  // The first cell whose text is `text` (on page `page` when given).
  static const PdfItem* CellOf(const PdfDocument& doc, const std::string& text, int page = 0) {
    for (const PdfItem& item : doc.Items())
      if (item.kind == PdfItem::Cell && item.text == text && (page == 0 || item.page == page)) return &item;
    return nullptr;
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

// ------------------------------------------------------------------ CSV form

class ReportCsvTest : public ReportTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReportCsvTest, EqualsTheExpectedFile) {
  const int family = GetParam();
  Configure(family);
  const std::string path = Path("report.csv");
  ASSERT_EQ(PDF_Export_Data(0, path), 1);
  std::string text = Test_ReadFile(path);

  // The last line holds the date and time; the rest is compared whole.
  const size_t last = text.rfind("\r\n", text.size() - 3);
  ASSERT_NE(last, std::string::npos);
  const std::string ending = text.substr(last + 2);
  EXPECT_TRUE(Test_Matches(ending, R"(WVT Data CSV Export \d{4}\.\d\d\.\d\d \(\d\d:\d\d:\d\d\)\r\n)"))
      << ending;
  text.resize(last + 2);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");   // an empty line before it

  const std::string expected =
      std::string(WVT_TEST_FIXTURES) + "/documents/report_family" + std::to_string(family) + ".csv";
  if (std::getenv("WVT_UPDATE_EXPECTED")) Test_WriteFile(expected, text);
  EXPECT_EQ(text, Test_ReadFile(expected)) << "regenerate with WVT_UPDATE_EXPECTED=1 after a deliberate change";
  // UTF-8 throughout, the umlauts spelt out, the line breaks of the description kept.
  EXPECT_EQ(text.find("\xC3\xA4"), std::string::npos);
  EXPECT_EQ(text.find("\xC3\xBC"), std::string::npos);
  EXPECT_NE(text.find("Rangierlok fuer Uebergaben<NL>zweite Zeile<NL>dritte Zeile<NL>\r\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
}

INSTANTIATE_TEST_SUITE_P(Families, ReportCsvTest, ::testing::Values(1, 2, 3));

TEST_F(ReportTest, CsvLinesSpellUmlautsQuoteSeparatorsAndDropTheSeparatorOfAnEmptyValue) {
  const struct {
    std::string label, value, line;
  } cases[] = {
      {"Gesamtlautstärke", "180", "Gesamtlautstaerke;180\r\n"},
      {"ÄÖÜ äöü ß", "", "AeOeUe aeoeue ß\r\n"},
      {"", "", "\r\n"},
      {"Text", "a<NL>b", "Text;a<NL>b\r\n"},
      // A field holding the separator or a quote is quoted, its quotes doubled; the other field stays bare.
      {"Pfiff; lang", "7", "\"Pfiff; lang\";7\r\n"},
      {"Taste F4", "Bremse; lösen", "Taste F4;\"Bremse; loesen\"\r\n"},
      {"Name", "Lok \"Emma\"", "Name;\"Lok \"\"Emma\"\"\"\r\n"},
      {"a;b", "", "\"a;b\"\r\n"},
      {"Zoll 5\"", "x;<NL>y", "\"Zoll 5\"\"\";\"x;<NL>y\"\r\n"},
      {"Komma, Punkt.", "1,5", "Komma, Punkt.;1,5\r\n"},
      // A letter typed with its combining mark is the letter it shows, spelt out as well.
      {"La\u0308nge", "Gru\u0308n, O\u0308l", "Laenge;Gruen, Oel\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Report_CsvLine(c.label, c.value), c.line) << c.label;
}

// A name the user typed with the separator or quotes stays one field of the report.
TEST_F(ReportTest, CsvReportQuotesATypedNameThatHoldsTheSeparator) {
  Configure(1);
  FunctionOverview_SetKeyName(5, "Pfiff; lang \"laut\"", 0);
  WPR_SetDescription("a;b<NL>c", 0);
  Refresh();
  const std::string path = Path("quoted.csv");
  ASSERT_EQ(PDF_Export_Data(0, path), 1);
  const std::string text = Test_ReadFile(path);
  EXPECT_NE(text.find(";\"Pfiff; lang \"\"laut\"\"\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(";\"a;b<NL>c\"\r\n"), std::string::npos) << text;
}

// The description stands in the CSV as the user typed it: a "<NL>" typed as text is "<NL>"
// as its line breaks are (the editor's "<\NL>" is its own), and an umlaut typed as a letter
// with a combining mark is spelt out as the precomposed one is.
TEST_F(ReportTest, CsvShowsTheDescriptionAsTyped) {
  Configure(1);
  WPR_SetDescription("Ga\u0308rtner <\\NL> Lo\u0308k<NL>zwei", 0);
  Refresh();
  const std::string path = Path("typed.csv");
  ASSERT_EQ(PDF_Export_Data(0, path), 1);
  const std::string text = Test_ReadFile(path);
  EXPECT_NE(text.find(";Gaertner <NL> Loek<NL>zwei\r\n"), std::string::npos) << text;
}

// ---------------------------------------------------------------- PDF layout

TEST_F(ReportTest, CvTablesTakeEightSevenAndFiveColumnsOnPagesOfTheirOwn) {
  Configure(1);
  PdfDocument doc(Pdf_FixedMeasure());
  LayOut(doc);
  const struct {
    std::string title;
    size_t columns;
    std::string firstCV, lastCV;
  } tables[] = {{"CV1-480", 8, "CV1", "CV480"},
                {"CV481-889", 7, "CV481", "CV889"},
                {"T1203 CV257-512", 5, "CV257", "CV512"}};
  for (const auto& t : tables) {
    const PdfItem* title = CellOf(doc, t.title);
    ASSERT_NE(title, nullptr) << t.title;
    EXPECT_EQ(title->x, 25);
    EXPECT_EQ(title->y, 20);
    std::set<double> columns;
    double lowest = 0;
    int cells = 0;
    for (const PdfItem& item : doc.Items()) {
      if (item.page != title->page || !item.border) continue;
      ++cells;
      if (item.text.rfind("CV", 0) == 0) columns.insert(item.x);
      lowest = std::max(lowest, item.y + item.h);
      EXPECT_EQ(item.font.points, 8);
    }
    EXPECT_EQ(columns.size(), t.columns) << t.title;
    EXPECT_EQ(lowest, 270) << t.title;
    EXPECT_NE(CellOf(doc, t.firstCV, title->page), nullptr);
    EXPECT_NE(CellOf(doc, t.lastCV, title->page), nullptr);
    EXPECT_EQ(*columns.begin(), 25);
    EXPECT_EQ(*columns.rbegin(), 25 + 20 * double(t.columns - 1));
  }
  // The value beside its CV, right-aligned; the second bank shows its number.
  const int bank2Page = CellOf(doc, "T1203 CV257-512")->page;
  const PdfItem* cv262 = CellOf(doc, "CV262", bank2Page);
  ASSERT_NE(cv262, nullptr);
  const PdfItem& value = *(cv262 + 1);
  EXPECT_EQ(value.text, "77");
  EXPECT_EQ(value.align, 'R');
  EXPECT_EQ(value.x, cv262->x + 11);
  EXPECT_EQ(value.y, cv262->y);
  EXPECT_EQ(CellOf(doc, "Seite 1 / " + std::to_string(doc.PageCount()))->y, 282);
  EXPECT_EQ(CellOf(doc, "CV513", bank2Page), nullptr);   // the second bank ends at CV512
}

TEST_F(ReportTest, DescriptionRowsStandHalfAMillimetreCloserAndLongValuesBreakAtACharacter) {
  Configure(0);
  const std::string longName(130, 'x');
  FunctionOverview_SetKeyName(5, longName, 0);
  // A "<NL>" typed as text (stored "<\NL>") shows as typed, on its row.
  WPR_SetDescription("Rangierlok für Übergaben<NL>zweite <\\NL> Zeile<NL>dritte Zeile<NL>", 0);
  Refresh();
  PdfDocument doc(Pdf_FixedMeasure());
  LayOut(doc);

  const PdfItem* label = CellOf(doc, "T1227");
  const PdfItem* first = CellOf(doc, "Rangierlok für Übergaben");
  const PdfItem* second = CellOf(doc, "zweite <NL> Zeile");
  const PdfItem* third = CellOf(doc, "dritte Zeile");
  ASSERT_TRUE(label && first && second && third);
  EXPECT_EQ(first->y, label->y);
  EXPECT_EQ(first->x, 85);
  EXPECT_EQ(first->h, 4.5);
  EXPECT_DOUBLE_EQ(second->y - first->y, 4.5);
  EXPECT_DOUBLE_EQ(third->y - second->y, 4.5);
  EXPECT_EQ(second->x, 85);
  // The empty rest after the last "<NL>" writes no row; the block ends 0.5 mm lower.
  const PdfItem& after = *(third + 1);
  EXPECT_EQ(after.x, 25);
  EXPECT_DOUBLE_EQ(after.y, third->y + 4.5 + 0.5);

  // 110 mm less the margins hold 54 characters at 2 mm: 54, 54, 22.
  const PdfItem* keyLabel = CellOf(doc, "T1273" "5");
  ASSERT_NE(keyLabel, nullptr);
  const PdfItem* rows = keyLabel + 1;
  EXPECT_EQ(rows[0].text, std::string(54, 'x'));
  EXPECT_EQ(rows[1].text, std::string(54, 'x'));
  EXPECT_EQ(rows[2].text, std::string(22, 'x'));
  EXPECT_EQ(rows[1].y - rows[0].y, 5);
  EXPECT_EQ(rows[2].x, 85);
  EXPECT_EQ((rows + 3)->y, rows[2].y + 5);
}

// A name is text as typed: a "<NL>" in it stands in its one row, it breaks no line.
TEST_F(ReportTest, ANameShowsATypedLineBreakTokenAsTyped) {
  Configure(0);
  FunctionOverview_SetKeyName(4, "Pfiff<NL>kurz", 0);
  Refresh();
  PdfDocument doc(Pdf_FixedMeasure());
  LayOut(doc);
  const PdfItem* label = CellOf(doc, "T1273" "4");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ((label + 1)->text, "Pfiff<NL>kurz");
  EXPECT_EQ((label + 1)->y, label->y);
  EXPECT_EQ((label + 2)->y, label->y + 5);
}

TEST_F(ReportTest, APageBreaksBeforeARowThatWouldStartBelow272Millimetres) {
  Configure(1);
  std::string many;
  for (int i = 1; i <= 70; ++i) many += "Zeile " + std::to_string(i) + "<NL>";
  WPR_SetDescription(many, 0);
  Refresh();
  PdfDocument doc(Pdf_FixedMeasure());
  LayOut(doc);

  // Every body row starts at or above 272 mm (rounded) and ends above the footer.
  int pagesWithLines = 0;
  for (const PdfItem& item : doc.Items()) {
    if (item.kind != PdfItem::Cell || !IsBody(item)) continue;
    EXPECT_LE(std::round(item.y), 272) << item.text << " page " << item.page;
    EXPECT_LE(item.y + item.h, 277.5) << item.text;
    pagesWithLines = std::max(pagesWithLines, item.page);
  }
  // The description goes on at the top of the next page, in the value column.
  const PdfItem* before = nullptr;
  const PdfItem* next = nullptr;
  for (int i = 1; i < 70 && !next; ++i) {
    const PdfItem* a = CellOf(doc, "Zeile " + std::to_string(i));
    const PdfItem* b = CellOf(doc, "Zeile " + std::to_string(i + 1));
    ASSERT_TRUE(a && b);
    if (b->page != a->page) before = a, next = b;
  }
  ASSERT_NE(next, nullptr);
  EXPECT_GT(std::round(before->y + before->h), 272 - 4.5);
  EXPECT_EQ(next->page, before->page + 1);
  EXPECT_EQ(next->x, 85);
  EXPECT_EQ(next->y, 20);
  EXPECT_EQ(CellOf(doc, "T1227")->page, 1);   // the label is not repeated
  EXPECT_EQ(doc.PageCount(), pagesWithLines);
  // Every page has the header and a footer that knows the page count.
  for (int p = 1; p <= doc.PageCount(); ++p) {
    const PdfItem* footer = CellOf(doc, "Seite " + std::to_string(p) + " / " + std::to_string(doc.PageCount()));
    ASSERT_NE(footer, nullptr) << p;
    EXPECT_EQ(footer->page, p);
  }
}

TEST_F(ReportTest, AWrappedValueStaysOnThePageOfItsLabel) {
  Configure(0);
  FunctionOverview_SetKeyName(5, std::string(130, 'x'), 0);   // three rows
  // Descriptions of more and more lines move the key's rows across the page end.
  int nextPage = 0;   // layouts that start the key at the top of a page
  for (int n = 20; n <= 60; ++n) {
    std::string lines;
    for (int i = 1; i <= n; ++i) lines += "Zeile " + std::to_string(i) + "<NL>";
    WPR_SetDescription(lines, 0);
    Refresh();
    PdfDocument doc(Pdf_FixedMeasure());
    LayOut(doc);
    const PdfItem* label = CellOf(doc, "T1273" "5");
    ASSERT_NE(label, nullptr) << n;
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(label[r].page, label->page) << n << " row " << r;
      EXPECT_DOUBLE_EQ(label[r].y, label->y + 5 * (r - 1)) << n << " row " << r;
    }
    if (label->page > 1 && label->y == 20) ++nextPage;
  }
  EXPECT_GE(nextPage, 2);   // the label went to the next page with its rows
}

// The picture fits the box beside the labels, 110 mm wide and as tall as the
// picture frame's shape gives (27 mm), keeping its aspect; a narrower one stands
// in the box's middle.
TEST_F(ReportTest, ThePictureFitsItsBoxKeepingItsAspect) {
  const struct {
    int w, h;
    double x, width, height;
  } cases[] = {{385, 95, 85, 110, 27},         {1000, 100, 85, 110, 11}, {95, 4, 85, 110, 5},
               {4, 95, 140 - 0.5 * 4 * 27 / 95.0, 4 * 27 / 95.0, 27}, {200, 100, 140 - 27, 54, 27}};
  for (const auto& c : cases) {
    TearDown();
    Configure(0);
    VehicleInfo_SetPicture(Image_Filled(c.w, c.h, 0x2060A0));
    PdfDocument doc(Pdf_FixedMeasure());
    LayOut(doc);
    const PdfItem* picture = nullptr;
    for (const PdfItem& item : doc.Items())
      if (item.kind == PdfItem::Picture) picture = &item;
    ASSERT_NE(picture, nullptr) << c.w << "x" << c.h;
    EXPECT_NEAR(picture->x, c.x, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(picture->w, c.width, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(picture->h, c.height, 1e-9) << c.w << "x" << c.h;
  }
}

TEST_F(ReportTest, FamilySectionsFollowTheFamily) {
  const struct {
    int family;
    bool typeRow, mapping, sound, bank2;
  } cases[] = {{0, true, true, true, false},
               {1, true, true, true, true},
               {2, true, true, false, false},
               {3, false, false, false, false}};
  for (const auto& c : cases) {
    TearDown();
    Configure(c.family);
    PdfDocument doc(Pdf_FixedMeasure());
    LayOut(doc);
    EXPECT_EQ(CellOf(doc, "T835") != nullptr, c.typeRow) << c.family;
    EXPECT_EQ(CellOf(doc, "T416 T1221 1") != nullptr, c.mapping) << c.family;
    EXPECT_EQ(CellOf(doc, "T305") != nullptr, c.sound) << c.family;
    EXPECT_EQ(CellOf(doc, "T48 T13 1") != nullptr, c.sound) << c.family;
    EXPECT_EQ(CellOf(doc, "T1203 CV257-512") != nullptr, c.bank2) << c.family;
  }
}

// ------------------------------------------------------------- real PDF files

TEST_F(ReportTest, PdfOpensAsA4WithPageNumbersUmlautsValuesAndThePicture) {
  for (const char* tool : {"pdfinfo", "pdftotext", "pdfimages", "pdftoppm"})
    if (!HasTool(tool)) GTEST_SKIP() << tool << " missing (poppler-utils, tools/setup.sh)";
  Configure(1, true);
  PixelImage picture = Image_Filled(385, 95, 0x2060A0);
  Image_Blit(picture, Image_Filled(120, 40, 0xF0C020), 30, 25);
  VehicleInfo_SetPicture(picture);
  VehicleInfo.pictureModified = 1;
  const std::string path = Path("Bericht Köf.pdf");
  ASSERT_EQ(PDF_Export_Data(1, path), 1);
  Test_WriteFile(std::string(WVT_PICTURE_DIR) + "/report.pdf", Test_ReadFile(path));
  EXPECT_EQ(VehicleInfo_PictureModified(), 1) << "a report is no save: the picture still counts as changed";

  const std::string info = Test_Shell("pdfinfo '" + path + "' 2>&1");
  // Qt writes the media box in whole points.
  EXPECT_TRUE(Test_Finds(info, R"(Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\))")) << info;
  std::vector<std::string> m;
  ASSERT_TRUE(Test_Finds(info, R"(Pages:\s+(\d+))", &m)) << info;
  const std::string pages = m[1];
  EXPECT_GE(std::stoi(pages), 4);

  const std::string text = Test_Shell("pdftotext -layout '" + path + "' - 2>&1");
  for (int p = 1; p <= std::stoi(pages); ++p)
    EXPECT_NE(text.find("Seite " + std::to_string(p) + " / " + pages), std::string::npos) << p;
  for (const char* shown : {"Gesamtlautstärke", "Führerstand", "Rangierlok für Übergaben", "Lokadresse",
                            "2. CV-Bank CV257-512", "CV1-480", "CV481-889"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  EXPECT_TRUE(Test_Finds(text, R"(CV262\s+77)")) << "second-bank value";
  EXPECT_TRUE(Test_Finds(text, R"(CV266\s+180)")) << "first-bank value";
  EXPECT_EQ(text.find("<NL>"), std::string::npos);

  const std::string images = Test_Shell("pdfimages -list '" + path + "' 2>&1");
  EXPECT_TRUE(Test_Finds(images, R"(\n\s*1\s+\d+\s+image\s+385\s+95\s+rgb)")) << images;

  // Page 1 as a picture in the build folder.
  const std::string shot = std::string(WVT_PICTURE_DIR) + "/report_page1";
  Test_Shell("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + path + "' '" + shot + "'");
  EXPECT_TRUE(Test_PathExists(shot + ".png"));

  // A narrow picture stands in the middle of its box, above the next rows.
  VehicleInfo_SetPicture(Image_Filled(4, 95, 0x2060A0));
  const std::string narrow = Path("narrow.pdf");
  ASSERT_EQ(PDF_Export_Data(1, narrow), 1);
  Test_Shell("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + narrow + "' '" + shot + "_narrow'");
  EXPECT_TRUE(Test_PathExists(shot + "_narrow.png"));
}

TEST_F(ReportTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  Configure(0);
  for (int format : {0, 1}) {
    const std::string path = Path(format ? "old.pdf" : "old.csv");
    Test_WriteFile(path, "old");
    std::string shown;
    gui::test::StepWhenShown(kMessageWindow, [&shown] {
      shown = gui::GetGadgetText(kMessageText);
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
    {
      Test_FileSizeLimit limit(1000);
      EXPECT_EQ(PDF_Export_Data(format, path), 0) << format;
    }
    EXPECT_EQ(gui::test::PendingSteps(), 0);
    EXPECT_EQ(shown, "T1960\r" + path + "\rT1702");   // the reason: the size limit
    EXPECT_EQ(Test_ReadFile(path), "old");
    EXPECT_EQ(Test_ListFolder(folder_), format ? "old.csv old.pdf" : "old.csv") << "no temporary file left";
  }
}

}  // namespace
