// The PDF form of the data report on an A4 page: label cells 60 mm wide at
// 25 mm, value blocks 110 mm wide beside them, a new page before a row that
// would start below 272 mm (before the label of a value whose wrapped rows would
// run past it), the vehicle picture, and CV tables of 60 rows a
// column on pages of their own.

#include <cmath>
#include <string>
#include <vector>

#include "base/version.h"
#include "config/pages/vehicle_picture.h"
#include "documents/doc_text.h"
#include "editor/canvasedit.h"
#include "documents/report.h"
#include "platform/pdf_kit.h"

namespace {

constexpr double kLeft = 25, kTop = 20;
constexpr double kLabelWidth = 60, kValueWidth = 110, kRowHeight = 5, kSplitRowHeight = 4.5;
constexpr double kLastRowY = 272;   // a row may start here, not lower
constexpr int kTableRows = 60;
constexpr double kTableTop = 30, kTableRowHeight = 4, kTableColumn = 20;

// The value's lines as typed (its "<NL>" tokens break it); an empty rest after
// the last line break is dropped.
std::vector<std::string> SplitParts(const std::string& value) {
  std::vector<std::string> parts = CanvasEdit_StoredLines(value);
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  return parts;
}

}  // namespace

void PDF_Export_Header(PdfDocument& doc) {
  doc.SetTextColor(140, 140, 140);
  doc.SetFont("Arial", "B", 18);
  doc.SetXY(135, 5);
  doc.Cell("WVT", 60, 15, false, 0, 'R');
}

void PDF_Export_Footer(PdfDocument& doc) {
  doc.SetFont("Arial", "", 9);
  doc.SetXY(25, -15);
  doc.Cell("WVT " + App_VersionText(kAppVersion, kAppBuild, kAppBuildDate), 60, 10, false, 0, 'L');
  doc.SetXY(80, -15);
  doc.Cell("Seite " + std::to_string(doc.PageNo()) + " / {tp}", 50, 10, false, 0, 'C');
  doc.SetXY(135, -15);
  doc.Cell(Doc_DayFirstDateTimeText(), 60, 10, false, 0, 'R');
}

ReportPdfForm::ReportPdfForm(PdfDocument& doc) : doc_(doc) {
  doc_.SetHeader([this] { PDF_Export_Header(doc_); });
  doc_.SetFooter([this] { PDF_Export_Footer(doc_); });
  doc_.SetTotalPagesAlias("{tp}");
  // The page layout "/SinglePage" is what a viewer shows when a document names none.
  doc_.SetFont("Arial", "", 10);
  doc_.AddPage();
  doc_.SetXY(kLeft, kTop);
}

void ReportPdfForm::BreakPageIfFull(double x) {
  if (std::round(doc_.GetY()) <= kLastRowY) {
    doc_.SetX(x);
    return;
  }
  doc_.AddPage();
  doc_.SetXY(x, kTop);
}

void ReportPdfForm::Line(const std::string& label, const std::string& value) { Block(label, {value}, false); }

void ReportPdfForm::StoredLine(const std::string& label, const std::string& stored) {
  Block(label, SplitParts(stored), CanvasEdit_StoredLines(stored).size() > 1);
}

void ReportPdfForm::Block(const std::string& label, const std::vector<std::string>& parts, bool split) {
  // The value's rows are laid out first: rows of a value break at a character,
  // a line of its own (split) starts a row of its own, closer to the one before.
  const double height = split ? kSplitRowHeight : kRowHeight;
  std::vector<std::string> rows;
  for (std::string text : parts) {
    do {
      const size_t cut = doc_.FitLength(text, kValueWidth);
      rows.push_back(text.substr(0, cut));
      text.erase(0, cut);
    } while (!text.empty());
  }
  // A label and its rows stay on one page: a block that would run past the
  // page's last row starts on the next page, unless it is taller than a page.
  const double lastRowTop = rows.empty() ? 0 : double(rows.size() - 1) * height;
  if (std::round(doc_.GetY() + lastRowTop) > kLastRowY && std::round(kTop + lastRowTop) <= kLastRowY) {
    doc_.AddPage();
    doc_.SetXY(kLeft, kTop);
  }
  BreakPageIfFull(kLeft);
  // What does not fit beside the value is not written.
  doc_.FitCell(label, kLabelWidth, kRowHeight, false, 0, 'L');
  const double valueX = doc_.GetX();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) BreakPageIfFull(valueX);
    doc_.Cell(rows[i], kValueWidth, height, false, 2, 'L');
  }
  if (split) doc_.SetXY(valueX, doc_.GetY() + 0.5);
  doc_.SetX(kLeft);
}

bool ReportPdfForm::Picture(const PixelImage& image) {
  const std::string png = Image_EncodePng24(image);
  if (png.empty()) return false;
  BreakPageIfFull(kLeft);
  // The picture fits a box as wide as the values and of the picture frame's
  // shape, keeping its aspect: a wide one spans the box, a narrower one stands
  // in its middle at the box's height.
  const double boxHeight = std::round(kValueWidth * kPictureHeight / kPictureWidth);
  double width = kValueWidth, height = std::round(image.height * kValueWidth / image.width);
  if (height > boxHeight) {
    height = boxHeight;
    width = image.width * boxHeight / image.height;
  }
  doc_.Picture("Pic", png, kLeft + kLabelWidth + (kValueWidth - width) / 2, doc_.GetY(), width, height);
  doc_.SetXY(kLeft, doc_.GetY() + height);
  return true;
}

void ReportPdfForm::CVTable(int first, int last, int secondBank) {
  doc_.AddPage();
  doc_.SetXY(kLeft, kTop);
  doc_.SetFont("Arial", "", 10);
  doc_.Cell(Report_CVTableTitle(first, last, secondBank), 120, 5, false, 0, 'L');
  doc_.SetFont("Arial", "", 8);
  // 60 rows end at 270 mm: a table never needs a second page.
  for (int cv = first; cv <= last; ++cv) {
    const int i = cv - first;
    doc_.SetXY(kLeft + (i / kTableRows) * kTableColumn, kTableTop + (i % kTableRows) * kTableRowHeight);
    doc_.Cell("CV" + std::to_string(cv), 11, kTableRowHeight, true, 0, 'L');
    doc_.Cell(Report_CVTableValue(cv, secondBank), 9, kTableRowHeight, true, 0, 'R');
  }
}
