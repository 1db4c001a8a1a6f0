#pragma once
// The data report: everything configured for the decoder as one list of
// label/value lines (identification, open documents, picture and description,
// names, function overview, mapping, effects, sounds and the CV tables),
// written either as a ";"-separated UTF-8 text or as an A4 PDF. The list is
// walked once into the current form; the function overview adds its lines
// through PDF_Export_Line and PDF_Export_EmptyLine, which write nothing while
// no report runs. PDF_Export_Data is in documents.h.

#include <string>
#include <vector>

#include "platform/image_pixels.h"

class PdfDocument;

// One form of the report, current while a report is written.
class ReportForm {
 public:
  virtual ~ReportForm() = default;
  virtual void Line(const std::string& label, const std::string& value) = 0;
  // A value in the editor's stored form, its line breaks as "<NL>" (the description);
  // a form without lines of its own writes the stored form.
  virtual void StoredLine(const std::string& label, const std::string& stored) { Line(label, stored); }
  // Places the vehicle picture; false when the form has none (the CSV form).
  virtual bool Picture(const PixelImage&) { return false; }
  virtual void CVTable(int first, int last, int secondBank) = 0;
};

// A value as typed: a "<NL>" in it is text, not a line break.
void PDF_Export_Line(const std::string& label, const std::string& value);
void PDF_Export_EmptyLine();
void PDF_Export_CVTable(int first, int last, int secondBank);

// A CV table's title, and the value of one of its CVs (second bank: the number
// held for CV257..512, present or not).
std::string Report_CVTableTitle(int first, int last, int secondBank);
std::string Report_CVTableValue(int cv, int secondBank);

// Walks the whole line list into a form (made current for the walk). The page
// gadgets must have been read back before.
void Report_Write(ReportForm& form);

// The CSV form: lines as they are written to the file (CR LF each, umlauts as
// ae oe ue); the text so far.
class ReportCsvForm : public ReportForm {
 public:
  void Line(const std::string& label, const std::string& value) override;
  // The description on its line as typed, its line breaks as "<NL>".
  void StoredLine(const std::string& label, const std::string& stored) override;
  void CVTable(int first, int last, int secondBank) override;
  // The ending: an empty line and the export line with date and time.
  void Finish();
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The PDF form on a document: sets up fonts, header, footer and the first page
// when made, lays out lines, the picture and the CV tables.
class ReportPdfForm : public ReportForm {
 public:
  explicit ReportPdfForm(PdfDocument& doc);
  void Line(const std::string& label, const std::string& value) override;
  void StoredLine(const std::string& label, const std::string& stored) override;
  bool Picture(const PixelImage& image) override;
  void CVTable(int first, int last, int secondBank) override;

 private:
  void Block(const std::string& label, const std::vector<std::string>& parts, bool split);
  void BreakPageIfFull(double x);
  PdfDocument& doc_;
};

// The page header and footer procedures of the PDF form.
void PDF_Export_Header(PdfDocument& doc);
void PDF_Export_Footer(PdfDocument& doc);

// The CSV line of a label and value: ";" only before a value, a field holding
// ";" or a double quote in double quotes (its quotes doubled), umlauts ä ö ü
// Ä Ö Ü as ae oe ue Ae Oe Ue, CR LF at the end.
std::string Report_CsvLine(const std::string& label, const std::string& value);
