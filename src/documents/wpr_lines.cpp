// The line forms of the project file and the slot CVs its record numbers name.
// Lines stay raw bytes; only the texts taken out or put in are converted.

#include <algorithm>

#include "base/log.h"
#include "base/tools.h"
#include "documents/doc_text.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "platform/codepage.h"
#include "platform/number_text.h"

// Splits on CR, LF or CRLF and drops the ends. A final end adds no empty line, but an empty line
// between two ends is kept. For example, "a\r\nb\n\nc" gives "a", "b", "", "c".
std::vector<std::string> WPR_SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = bytes.size();
  while (start < n) {
    size_t end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.emplace_back(bytes, start, end - start);
    // A CR directly followed by LF is one line end, so CRLF does not produce an extra empty line.
    if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// Picks the file's most frequent line end. A CRLF pair counts once and not as a CR too. CRLF wins
// ties, and LF beats CR on a tie. For example, "a\nb\r\nc\n" has lf 2 and crlf 1, so it gives
// "\n"; empty bytes give "\r\n".
std::string WPR_LineEnd(const std::string& bytes) {
  size_t crlf = 0, cr = 0, lf = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') ++lf;
    else if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++crlf, ++i;
    else if (bytes[i] == '\r') ++cr;
  }
  if (crlf >= lf && crlf >= cr) return "\r\n";
  return lf >= cr ? "\n" : "\r";
}

// Every line, the last one included, gets a line end, so this equals the size of WPR_JoinLines
// exactly.
size_t WPR_JoinedSize(const std::vector<std::string>& lines, const std::string& lineEnd) {
  size_t size = 0;
  for (const std::string& l : lines) size += l.size() + lineEnd.size();
  return size;
}

std::string WPR_JoinLines(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string out;
  out.reserve(WPR_JoinedSize(lines, lineEnd));
  for (const std::string& l : lines) {
    out += l;
    out += lineEnd;
  }
  return out;
}

// Holds for a line two characters longer than the word that contains it, as "\"DSet\"" is for
// DSet.
bool WPR_IsTagLine(const std::string& line, const std::string& word) {
  return line.size() == word.size() + 2 && line.find(word) != std::string::npos;
}

namespace {

// A quoted word alone on its line: the tag or end tag of some section.
bool IsAnyTagLine(const std::string& line) {
  // The first comma or quote after the opening quote must be the closing one: "\"Sample\"" passes,
  // "\"A\",1" does not.
  return line.size() >= 3 && line.front() == '"' && line.back() == '"' &&
         line.find_first_of(",\"", 1) == line.size() - 1;
}

}  // namespace

// A pass over the lines for the word's tags (and one more for every tag line
// only when a section lost its end tag): every search below is a binary search
// in a list of line indexes, so the time stays linear in the lines however
// damaged they are, and a word the file lacks costs no list.
std::vector<WprSection> WPR_Sections(const std::vector<std::string>& lines, const std::string& word) {
  // The indexes are pushed in line order, so each list is ascending, as upper_bound needs.
  std::vector<long> tags, ends, anyTags;
  const std::string endWord = "/" + word;
  for (long i = 0; i < long(lines.size()); ++i) {
    const std::string& line = lines[size_t(i)];
    if (WPR_IsTagLine(line, word)) tags.push_back(i);
    else if (WPR_IsTagLine(line, endWord)) ends.push_back(i);
  }
  // The first index strictly after `after`, or `none` when no later index exists.
  const auto next = [](const std::vector<long>& in, long after, long none) {
    const auto it = std::upper_bound(in.begin(), in.end(), after);
    return it == in.end() ? none : *it;
  };
  const long count = long(lines.size());
  std::vector<WprSection> out;
  out.reserve(tags.size());
  for (long t : tags) {
    const long end = next(ends, t, count);
    // The section is closed by its own end tag only if that end tag comes before the word's next
    // opening tag. With tags 3 and 10 and an end at 8, section 3 ends at 8, while section 10 falls
    // back.
    if (end < next(tags, t, count)) {
      out.push_back({t, end, true});
      continue;
    }
    // The list of all tag lines is built at most once, and only when some section needs it.
    if (anyTags.empty())
      for (long i = 0; i < count; ++i)
        if (IsAnyTagLine(lines[size_t(i)])) anyTags.push_back(i);
    // The section runs to the next tag line of any word, or to the line count when none follows.
    out.push_back({t, next(anyTags, t, count), false});
  }
  return out;
}

// Takes the text before the first comma, trims blanks and tabs, then removes one pair of enclosing
// quotes. For example, `  "NAME" ,"x"` gives NAME; a line without a comma gives an empty key.
std::string WPR_LineKey(const std::string& line) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos) return {};
  size_t a = 0, b = comma;
  while (a < b && (line[a] == ' ' || line[a] == '\t')) ++a;
  while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t')) --b;
  if (b - a >= 2 && line[a] == '"' && line[b - 1] == '"') {
    ++a;
    --b;
  }
  return line.substr(a, b - a);
}

long WPR_LineNumber(const std::string& line) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos) return 0;
  return Text_Val(line.substr(comma + 1));
}

// Takes the field after the second comma. For example, `"LOK",5,1` gives 1.
long WPR_LineNumber2(const std::string& line) {
  const size_t first = line.find(',');
  if (first == std::string::npos) return 0;
  return WPR_LineNumber(line.substr(first + 1));
}

std::string WPR_LineText(const std::string& line) {
  const size_t comma = line.find(',');
  // The comma, the opening quote after it and the line's last character go.
  if (comma == std::string::npos || line.size() - comma - 1 < 3) return {};
  // For `"NAME","Abc"` the comma is at 6 and the size is 12, so substr(8, 3) is Abc, converted
  // from Windows-1252.
  return CodePage_ToUtf8(CodePage::Windows1252, line.substr(comma + 2, line.size() - comma - 3));
}

bool WPR_Parse_CVLine(const std::string& line, const std::string& name, long* number, long* value,
                      std::string* valueText) {
  // The key must equal the name exactly, not merely contain it.
  if (WPR_LineKey(line) != name) return false;
  const size_t c1 = line.find(',');
  std::string numberText, text;
  // The LokspezCV form has unquoted fields, as in `"LokspezCV",270,5`. The CV form quotes them, as
  // in `"CV","29","6"`.
  if (name.find("LokspezCV") != std::string::npos) {
    const size_t c2 = line.find(',', c1 + 1);
    if (c2 == std::string::npos) return false;
    numberText = line.substr(c1 + 1, c2 - c1 - 1);
    text = line.substr(c2 + 1);
  } else {
    // "CV","n","v": the number up to the next quote, the value between the third field's quotes.
    const size_t open = line.find('"', c1 + 1);
    if (open == std::string::npos) return false;
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return false;
    const size_t vOpen = line.find('"', close + 1);
    if (vOpen == std::string::npos) return false;
    const size_t vClose = line.find('"', vOpen + 1);
    if (vClose == std::string::npos) return false;
    numberText = line.substr(open + 1, close - open - 1);
    text = line.substr(vOpen + 1, vClose - vOpen - 1);
  }
  *number = Text_Val(numberText);
  *value = Text_Val(text);
  // The raw value text is handed back so the caller can check whether it was a plain byte.
  if (valueText) *valueText = std::move(text);
  return true;
}

bool WPR_IsPlainByte(const std::string& text) {
  // Accepts one to three digits without a leading zero, so "0" passes and "007" fails. Three
  // digits keep stoi in range.
  if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return std::stoi(text) <= 255;
}

std::string WPR_ByteText(int64_t value) {
  // Values outside 0..255 are written as "0". For example, 300 gives "0".
  return (value < 0 || value > 255) ? "0" : std::to_string(value);
}

namespace {

// Only this many odd value lines are named in the log; the rest are only counted.
constexpr long kValueLinesNamed = 20;

}  // namespace

std::string WPR_ValueLines::Take(const std::string& line, int64_t value, const std::string& text) {
  std::string held = WPR_ByteText(value);
  // odd_ grows only for text that is not a plain byte. The held value is returned either way, so
  // "07" yields "7" and is logged.
  if (WPR_IsPlainByte(text) || ++odd_ > kValueLinesNamed) return held;
  // Long lines are cut to 80 characters in the log.
  const std::string shown = line.size() > 80 ? line.substr(0, 80) + "..." : line;
  Log_Line(reader_ + ": line " + shown + " holds no plain number 0..255, taken as " + held);
  return held;
}

WPR_ValueLines::~WPR_ValueLines() {
  // With 25 odd lines, this reports "5 more lines".
  if (odd_ > kValueLinesNamed)
    Log_Line(reader_ + ": " + std::to_string(odd_ - kValueLinesNamed) +
             " more lines without a plain number 0..255, not named");
}

// Writes the same two forms that WPR_Parse_CVLine reads.
std::string WPR_Format_CVLine(const std::string& name, long number, const std::string& value) {
  const std::string n = std::to_string(number);
  if (name.find("LokspezCV") != std::string::npos) return "\"" + name + "\"," + n + "," + value;
  return "\"" + name + "\",\"" + n + "\",\"" + value + "\"";
}

std::string WPR_Format_NumberLine(const std::string& key, long number) {
  return "\"" + key + "\"," + std::to_string(number);
}

// Converts back to Windows-1252, the inverse of WPR_LineText.
std::string WPR_Format_TextLine(const std::string& key, const std::string& text) {
  return "\"" + key + "\",\"" + CodePage_FromUtf8(CodePage::Windows1252, text) + "\"";
}

std::string WPR_Format_TagLine(const std::string& word) { return "\"" + word + "\""; }

int Sound_WPP_Sample_Nr2FNr(long sampleNr) {
  // The first sample with that number gives its FNR; no match gives 0.
  for (const WPR_Sample& s : WPR_Project.samples)
    if (s.nummer == sampleNr) return int(s.fnr);
  return 0;
}

int Sound_WPP_Abl_Nr2CV(long ablNr) {
  static const int kCV[16] = {573, 577, 583, 581, 575, 579, 585, 573, 589, 591, 593, 595, 597, 599, 601, 603};
  // Numbers outside 0..15 take the first entry's CV.
  return ablNr >= 0 && ablNr <= 15 ? kCV[ablNr] : 573;
}

// Numbers 1..7 map to 744 + 3n, so 3 gives 753; any other number gives 744.
int Sound_WPP_Zuf_Nr2CV(long zufNr) { return zufNr >= 1 && zufNr <= 7 ? 744 + 3 * int(zufNr) : 744; }

namespace {

// Counts from first to last inclusive, leaving out `skip`. The default of -1 leaves nothing out of
// a range starting at 0.
std::vector<long> NumberRun(long first, long last, long skip = -1) {
  std::vector<long> s;
  for (long n = first; n <= last; ++n)
    if (n != skip) s.push_back(n);
  return s;
}

std::vector<long> FuncNumbers() {
  // This yields 29 numbers: 256, then 0..27.
  std::vector<long> s{256};   // F0 comes first
  const std::vector<long> keys = NumberRun(0, 27);
  s.insert(s.end(), keys.begin(), keys.end());
  return s;
}

}  // namespace

const std::vector<long>& WPR_RecordSlots(int kind) {
  // Built once. The four kinds hold 29, 15, 8 and 4 numbers, and `kind` must be 0..3.
  static const std::vector<long> kSlots[4] = {FuncNumbers(), NumberRun(0, 15, 7), NumberRun(0, 7), NumberRun(0, 3)};
  return kSlots[kind];
}

bool WPR_HasSlot(int kind, long nummer) {
  // This is a linear search over at most 29 entries.
  const std::vector<long>& slots = WPR_RecordSlots(kind);
  return std::find(slots.begin(), slots.end(), nummer) != slots.end();
}
