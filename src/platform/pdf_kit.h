#pragma once
// The PDF kit of the data report. A document is laid out first, in millimetres
// from the top-left corner of an A4 page (a negative y counts from the bottom
// edge): cells of text, bordered or not, and pictures, with a header and a
// footer procedure run for every page. Only when every page is laid out is the
// page count known; closing the document puts it in for the total-pages alias,
// and then the finished layout is painted into PDF bytes in memory.
//
// Texts are measured by a function the document is given: Pdf_FontMeasure
// measures with the very fonts that paint (Arial is drawn as its metric twin
// Liberation Sans), Pdf_FixedMeasure gives every character one width so that
// layout tests know where each cell goes. The laid-out items are the record a
// test reads. No toolkit types appear here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PdfFont {
  std::string family = "Arial";
  bool bold = false;
  double points = 10;
};

// The width of a text in a font, in millimetres.
using PdfMeasure = std::function<double(const PdfFont& font, const std::string& text)>;

// One laid-out thing on a page.
struct PdfItem {
  enum Kind { Cell, Picture } kind = Cell;
  int page = 1;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;          // Cell: the text (the alias already replaced once closed)
  PdfFont font;
  uint32_t color = 0;        // Cell: text colour 0xRRGGBB
  bool border = false;       // Cell: a frame around the cell
  char align = 'L';          // Cell: 'L', 'C' or 'R'
  std::string name, png;     // Picture: its name and PNG bytes
};

class PdfDocument {
 public:
  static constexpr double kPageWidth = 210.0;    // A4 portrait, 595.28 x 841.89 points
  static constexpr double kPageHeight = 297.0;
  static constexpr double kCellMargin = 1.0;     // text inside a cell keeps this off its sides
  static constexpr double kLeftMargin = 10.0;    // where a new line starts
  static constexpr double kTopMargin = 10.0;

  explicit PdfDocument(PdfMeasure measure);

  void SetHeader(std::function<void()> header) { header_ = std::move(header); }
  void SetFooter(std::function<void()> footer) { footer_ = std::move(footer); }
  // Every occurrence of alias in a cell's text becomes the page count on Close.
  void SetTotalPagesAlias(const std::string& alias) { alias_ = alias; }

  // style "" regular, "B" bold.
  void SetFont(const std::string& family, const std::string& style, double points);
  void SetTextColor(int red, int green, int blue);

  // Ends the current page (its footer) and begins the next one (its header).
  // Header and footer keep the font and colour of the page body as they were.
  void AddPage();
  int PageNo() const { return page_; }

  void SetXY(double x, double y);
  void SetX(double x) { x_ = x; }
  double GetX() const { return x_; }
  double GetY() const { return y_; }

  // A one-line cell. next: 0 the position moves right of the cell, 1 to the
  // left margin below it, 2 below it at the same x.
  void Cell(const std::string& text, double w, double h, bool border, int next, char align);
  // Writes the longest beginning of text (whole characters) that fits w less
  // the margins, measured in the current font, as one cell; at least one
  // character, so a narrow cell never stalls a caller that writes the rest.
  // Returns what did not fit ("" when all of it did).
  std::string FitCell(const std::string& text, double w, double h, bool border, int next, char align);
  // The length in bytes of the beginning FitCell would write into a cell w wide.
  size_t FitLength(const std::string& text, double w) const;
  void Picture(const std::string& name, const std::string& png, double x, double y, double w, double h);

  double TextWidth(const std::string& text) const { return measure_(font_, text); }

  // Ends the last page and puts the page count in for the alias; nothing may be
  // added afterwards.
  void Close();
  bool Closed() const { return closed_; }
  int PageCount() const { return page_; }
  const std::vector<PdfItem>& Items() const { return items_; }

 private:
  void RunPageProcedure(const std::function<void()>& procedure);
  // A new item on the current page; none once closed or before the first page.
  PdfItem* NewItem(PdfItem::Kind kind, double x, double y, double w, double h);

  PdfMeasure measure_;
  std::function<void()> header_, footer_;
  std::string alias_;
  PdfFont font_;
  uint32_t color_ = 0;
  int page_ = 0;
  double x_ = kLeftMargin, y_ = kTopMargin;
  bool closed_ = false;
  std::vector<PdfItem> items_;
};

// Measures with the fonts the painter uses, on the same kind of device.
PdfMeasure Pdf_FontMeasure();
// Every character (UTF-8 code point) is points / 5 mm wide: 2 mm at 10 points.
PdfMeasure Pdf_FixedMeasure();

// Paints a closed document as an A4 PDF into bytes. False (and why) on failure.
bool Pdf_Render(const PdfDocument& doc, const std::string& title, std::string* bytes, std::string* error);
