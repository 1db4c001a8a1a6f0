// The PDF kit's layout: fitting cells, positions, page procedures and the
// total-pages alias, on fixed-width metrics; and the measuring of real fonts.

#include <gtest/gtest.h>

#include "platform/pdf_kit.h"

namespace {

TEST(PdfKit, FittingCellWritesTheLongestFittingBeginningAndAtLeastOneCharacter) {
  PdfDocument doc(Pdf_FixedMeasure());
  doc.AddPage();
  doc.SetFont("Arial", "", 10);   // 2 mm a character
  const struct {
    std::string text;
    double width;
    std::string written, rest;
  } cases[] = {
      {"abcdefgh", 12, "abcde", "fgh"},     // 10 mm of room: five characters
      {"abcde", 12, "abcde", ""},           // exactly fits
      {"", 12, "", ""},                     // an empty cell
      {"äöüßxyz", 10, "äöüß", "xyz"},       // characters, not bytes
      {"abc", 2.5, "a", "bc"},              // no room: still one character
      {"€uro", 1, "€", "uro"},
  };
  for (const auto& c : cases) {
    const size_t before = doc.Items().size();
    EXPECT_EQ(doc.FitCell(c.text, c.width, 5, false, 2, 'L'), c.rest) << c.text;
    ASSERT_EQ(doc.Items().size(), before + 1);
    EXPECT_EQ(doc.Items().back().text, c.written) << c.text;
  }
  // Bold or larger type measures wider.
  doc.SetFont("Arial", "B", 20);
  EXPECT_EQ(doc.FitCell("abcdefgh", 12, 5, false, 2, 'L'), "cdefgh");
  EXPECT_TRUE(doc.Items().back().font.bold);
}

TEST(PdfKit, CellsMoveThePositionAndNegativeYCountsFromTheBottom) {
  PdfDocument doc(Pdf_FixedMeasure());
  doc.AddPage();
  doc.SetXY(25, 20);
  doc.Cell("a", 60, 5, false, 0, 'L');
  EXPECT_EQ(doc.GetX(), 85);
  EXPECT_EQ(doc.GetY(), 20);
  doc.Cell("b", 110, 4.5, true, 2, 'R');
  EXPECT_EQ(doc.GetX(), 85);
  EXPECT_EQ(doc.GetY(), 24.5);
  doc.Cell("c", 10, 5, false, 1, 'C');
  EXPECT_EQ(doc.GetX(), PdfDocument::kLeftMargin);
  EXPECT_EQ(doc.GetY(), 29.5);
  doc.SetXY(80, -15);
  EXPECT_EQ(doc.GetY(), 282);
  const PdfItem& b = doc.Items()[1];
  EXPECT_EQ(b.x, 85);
  EXPECT_TRUE(b.border);
  EXPECT_EQ(b.align, 'R');
}

TEST(PdfKit, PageProceduresRunForEveryPageAndTheAliasBecomesThePageCount) {
  PdfDocument doc(Pdf_FixedMeasure());
  std::vector<std::string> calls;
  doc.SetHeader([&] {
    calls.push_back("header " + std::to_string(doc.PageNo()));
    doc.SetTextColor(140, 140, 140);
    doc.SetFont("Arial", "B", 18);
    doc.SetXY(135, 5);
    doc.Cell("WVT", 60, 15, false, 0, 'R');
  });
  doc.SetFooter([&] {
    calls.push_back("footer " + std::to_string(doc.PageNo()));
    doc.SetFont("Arial", "", 9);
    doc.SetXY(80, -15);
    doc.Cell("Seite " + std::to_string(doc.PageNo()) + " / {tp}", 50, 10, false, 0, 'C');
  });
  doc.SetTotalPagesAlias("{tp}");
  doc.SetFont("Arial", "", 10);
  doc.AddPage();
  doc.SetXY(25, 20);
  doc.Cell("body", 60, 5, false, 0, 'L');
  doc.AddPage();
  doc.Close();
  doc.Close();   // a second close changes nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"header 1", "footer 1", "header 2", "footer 2"}));
  EXPECT_EQ(doc.PageCount(), 2);

  std::vector<std::string> texts;
  for (const PdfItem& item : doc.Items()) texts.push_back(item.text + "@" + std::to_string(item.page));
  EXPECT_EQ(texts, (std::vector<std::string>{"WVT@1", "body@1", "Seite 1 / 2@1", "WVT@2", "Seite 2 / 2@2"}));
  // The header's colour and type stay in the header: the body keeps its own.
  const PdfItem& header = doc.Items()[0];
  const PdfItem& body = doc.Items()[1];
  EXPECT_EQ(header.color, 0x8C8C8Cu);
  EXPECT_TRUE(header.font.bold);
  EXPECT_EQ(body.color, 0u);
  EXPECT_FALSE(body.font.bold);
  EXPECT_EQ(body.font.points, 10);
  EXPECT_EQ(doc.Items()[2].y, 282);
  EXPECT_EQ(doc.Items()[2].color, 0u);
  // Nothing is added to a closed document.
  doc.Cell("late", 10, 5, false, 0, 'L');
  EXPECT_EQ(doc.Items().size(), 5u);
}

TEST(PdfKit, RealFontsMeasureArialWidthsAndRenderingRefusesAnOpenDocumentOrABrokenPicture) {
  const PdfMeasure measure = Pdf_FontMeasure();
  const PdfFont regular{"Arial", false, 10};
  const PdfFont bold{"Arial", true, 10};
  // Arial's (and Liberation Sans') advance of "0" is 556/1000 em: 10 pt = 1.961 mm.
  EXPECT_NEAR(measure(regular, "0000000000"), 19.61, 0.1);
  EXPECT_GT(measure(bold, "Wagen"), measure(regular, "Wagen"));
  EXPECT_DOUBLE_EQ(measure(regular, ""), 0);

  PdfDocument doc(measure);
  std::string bytes, error;
  EXPECT_FALSE(Pdf_Render(doc, "t", &bytes, &error));   // not closed
  doc.AddPage();
  doc.SetXY(25, 20);
  doc.Cell("Ä", 20, 5, true, 0, 'L');
  doc.Picture("Pic", "no png", 85, 20, 110, 27);
  doc.Close();
  EXPECT_FALSE(Pdf_Render(doc, "t", &bytes, &error));
  EXPECT_NE(error.find("Pic"), std::string::npos);
}

}  // namespace
