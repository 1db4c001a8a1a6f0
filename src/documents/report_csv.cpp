// The CSV form of the data report: one ";"-separated UTF-8 line per report
// line, CR LF, umlauts spelt out so that any program reads them.

#include <string>

#include "documents/doc_text.h"
#include "documents/report.h"
#include "platform/codepage.h"

namespace {

// ä ö ü Ä Ö Ü in UTF-8 (0xC3 and one byte) and their spellings; ß stays.
struct Umlaut {
  char second;
  const char* spelt;
};
constexpr Umlaut kUmlauts[] = {{'\xA4', "ae"}, {'\xB6', "oe"}, {'\xBC', "ue"},
                               {'\x84', "Ae"}, {'\x96', "Oe"}, {'\x9C', "Ue"}};

std::string SpellUmlauts(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char* spelt = nullptr;
    if (text[i] == '\xC3' && i + 1 < text.size())
      for (const Umlaut& u : kUmlauts)
        if (text[i + 1] == u.second) spelt = u.spelt;
    if (spelt) {
      out += spelt;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A field holding the separator or a quote goes in quotes, its quotes doubled;
// every other field is written as it stands.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(";\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

}  // namespace

std::string Report_CsvLine(const std::string& label, const std::string& value) {
  const std::string line = value.empty() ? CsvField(label) : CsvField(label) + ";" + CsvField(value);
  // Composed first: a letter typed with a combining mark is the letter it shows.
  return SpellUmlauts(Text_Composed(line)) + "\r\n";
}

void ReportCsvForm::Line(const std::string& label, const std::string& value) {
  text_ += Report_CsvLine(label, value);
}

void ReportCsvForm::StoredLine(const std::string& label, const std::string& stored) {
  Line(label, Doc_StoredAsTyped(stored));
}

void ReportCsvForm::CVTable(int first, int last, int secondBank) {
  Line(Report_CVTableTitle(first, last, secondBank), "");
  for (int cv = first; cv <= last; ++cv) Line("CV" + std::to_string(cv), Report_CVTableValue(cv, secondBank));
}

void ReportCsvForm::Finish() {
  Line("", "");
  Line("WVT Data CSV Export " + Doc_DateTimeText(), "");
}
