#pragma once
// The project file of the maker's sound tool (.wpr): a text export of a sound
// project, one item per line. The reader keeps every line as raw bytes, turns
// the chosen sound set's records into CVs, samples, names and scripts; the
// writer patches the kept lines in place, inserts the sections the edited CVs
// now need and writes every other line back byte for byte.
//
// A read is decoded into a WprProject first and stored only when it succeeded,
// so a refused file or a cancelled set choice changes nothing. A save patches a
// copy and keeps it only when the file was written.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "config/pages/scripts_data.h"
#include "platform/atomic_file.h"

struct WPR_Set {
  long kind = 0;           // 0 DSet, 1 DiSet
  long nummer = 0;
  std::string name;        // UTF-8
  long tagLine = -1, endLine = -1;
  long blockOpen = -1, blockClose = -1;   // its LokspezCVs block, -1 when it has none
  long lok = 0;            // NUMMER, plus 32 for a DiSet
  long hgSchaltwerk = 0;
};

struct WPR_InfoRecord {
  long lokAdr = 0, lassen = 0;
  std::string version;     // the sound tool's version text
  long versionFlag = 0;    // 1 when the version carries the project information
};

struct WPR_Sample {
  long nummer = 0;
  std::string pfad, name;
  long art = 0, size = 0, l1 = 0, l2 = 0;
  long event1Pos = 0, event1Typ = 0, event1Akt = 0, event2Pos = 0, event2Typ = 0, event2Akt = 0;
  long sr = 0, res = 0;
  std::string info;
  long loop = 0, shortPlay = 0, fnr = 0, loopCnt = 0;
  long assigned = 0;
};

struct WPR_SampleFunc {
  long nummer = 0, sample = 0, output = 0;
};

struct WPR_Func {
  long lok = 0, nummer = 0, sample = 0, lautst = 0, loop = 0, shortPlay = 0, vw = 0, rw = 0, fs = 0;
  long assigned = 0;
};
struct WPR_AblEntry {
  long lok = 0, nummer = 0, sample = 0, lautst = 0, assigned = 0;
};
struct WPR_ZufEntry {
  long lok = 0, nummer = 0, sample = 0, lautst = 0, intMin = 0, intMax = 0, dauer = 0, stand = 0, fahrt = 0;
  long assigned = 0;
};
struct WPR_ReedEntry {
  long lok = 0, nummer = 0, sample = 0, lautst = 0, dauer = 5, assigned = 0;
};

// The sections of one tag word: each runs from its tag line to its end tag
// ("/" + word). One that lost its end tag (another tag line of its word, or the
// end of the lines, comes first) stops at the next tag line of any word: it
// never takes in the lines of the sections after it.
struct WprSection {
  long tag, end;        // end: index of the end-tag line, or of the line it stops before
  bool closed = true;   // false: it lost its end tag
  long After() const { return closed ? end + 1 : end; }
};

// The section kinds the writer keeps records of, and its index of their
// sections: (kind, LOK, NUMMER) -> every such section, in file order.
enum WprKind { kWprFunc = 0, kWprAbl = 1, kWprZuf = 2, kWprReed = 3 };
inline constexpr const char* kWprTags[4] = {"Func", "Abl", "Zuf", "Reed"};
using WprSectionIndex = std::map<std::tuple<int, long, long>, std::vector<WprSection>>;

// Output names and description as the save writes them (UTF-8).
struct WprSaveTexts {
  std::vector<std::string> outputNames;   // outputs 0..14
  std::string description;
};

struct WprProject {
  std::vector<std::string> lines;   // raw bytes of each line, without its line end
  std::string lineEnd = "\r\n";    // what ends every line when the project is written
  std::vector<WPR_Set> sets;
  long setCurrent = 0;
  WPR_InfoRecord info;
  std::vector<WPR_Sample> samples;
  std::vector<WPR_SampleFunc> sampleFuncs;
  std::vector<WPR_Func> funcs;      // the chosen set's records only
  std::vector<WPR_AblEntry> abl;
  std::vector<WPR_ZufEntry> zuf;
  std::vector<WPR_ReedEntry> reed;
  WprSectionIndex index;            // built by the writer, shifted by WPR_InsertLines
  std::vector<WprSection> sections; // the writer's: every section the reader takes (likewise shifted)
  // What the kept lines stand for: the CV texts and the texts the project held
  // when it was stored, renewed by every save. A line whose value the user has
  // not changed since is written back as it is, whatever its text.
  std::vector<std::string> keptCvs;
  WprSaveTexts keptTexts;
};

// The open project (empty when none was read).
extern WprProject WPR_Project;

// The largest project file, the file reader's limit: the reader takes no
// larger file, nor one that an untouched save would write larger, and a save
// writes none larger (what a save writes, the reader must take again).
inline constexpr size_t kWprMaxBytes = kReadFileMaxBytes;

// What a read takes besides the project tables.
struct WprContent {
  WprProject project;
  std::vector<std::string> cvs;     // CV1..1024 as decimal texts
  int family = 0;
  std::vector<std::pair<int, std::string>> outputNames;   // UTF-8
  bool hasDescription = false;
  std::string description;
  WPP_ScriptTable scripts;
};

// Chooses one of the sets (at least two): true with *chosen set, false to cancel.
using WprSetChooser = std::function<bool(const std::vector<WPR_Set>& sets, long* chosen)>;

// --- Lines -----------------------------------------------------------------
// CR LF, a lone CR, a lone LF or the end of the bytes ends a line.
std::vector<std::string> WPR_SplitLines(const std::string& bytes);
// The file's line end: the one most of its lines end with (CR LF, a lone CR or
// a lone LF; CR LF when it has none or on a tie). A save ends every line with
// it, so a file comes back with the line ends it came with.
std::string WPR_LineEnd(const std::string& bytes);
// Every line followed by the line end, and the size of that text.
std::string WPR_JoinLines(const std::vector<std::string>& lines, const std::string& lineEnd);
size_t WPR_JoinedSize(const std::vector<std::string>& lines, const std::string& lineEnd);
// The line holds the word and is two characters longer (its quotes).
bool WPR_IsTagLine(const std::string& line, const std::string& word);
// The quoted word before the first comma ("" when the line has no comma).
std::string WPR_LineKey(const std::string& line);
// Numbers are read as every document reads them (Text_Val): held, never
// wrapped, so a number beyond 32 bits names no CV and no value of a byte.
// The number after the first comma (0 when there is none).
long WPR_LineNumber(const std::string& line);
// The number after the second comma.
long WPR_LineNumber2(const std::string& line);
// The quoted text after the first comma, as UTF-8.
std::string WPR_LineText(const std::string& line);
// A CV line of that name: its number and value (and the value's text when asked).
bool WPR_Parse_CVLine(const std::string& line, const std::string& name, long* number, long* value,
                      std::string* valueText = nullptr);
// The text is a plain decimal number 0..255 ("0", "42", "255"; not "007", " 4", "300").
bool WPR_IsPlainByte(const std::string& text);
// A value as the CV set holds it: its decimal text, "0" outside 0..255.
std::string WPR_ByteText(int64_t value);
// The CV values of one read: the value as the set holds it, and the line named
// in the debug log when its text is no plain number 0..255 (the first 20 lines
// of the read; how many more there were is logged when the read is done). The
// line itself stays as it is until the user changes its CV.
class WPR_ValueLines {
 public:
  explicit WPR_ValueLines(std::string reader) : reader_(std::move(reader)) {}
  ~WPR_ValueLines();
  WPR_ValueLines(const WPR_ValueLines&) = delete;
  WPR_ValueLines& operator=(const WPR_ValueLines&) = delete;
  // The value's WPR_ByteText.
  std::string Take(const std::string& line, int64_t value, const std::string& text);

 private:
  std::string reader_;
  long odd_ = 0;
};
std::string WPR_Format_CVLine(const std::string& name, long number, const std::string& value);
std::string WPR_Format_NumberLine(const std::string& key, long number);
// "INFO" and the UTF-8 text in the file's code page, on one line.
std::string WPR_Format_TextLine(const std::string& key, const std::string& text);
std::string WPR_Format_TagLine(const std::string& word);
std::vector<WprSection> WPR_Sections(const std::vector<std::string>& lines, const std::string& word);

// --- Record numbers into CVs --------------------------------------------------
int Sound_WPP_Zuf_Nr2CV(long zufNr);
// (Sound_WPP_Sample_Nr2FNr and Sound_WPP_Abl_Nr2CV: documents.h)
// The NUMMERs of a kind that name a slot of the decoder, in slot order: Func
// 256 (F0) and 0..27, Abl 0..15 but 7, Zuf 0..7, Reed 0..3. A record with any
// other number has no slot; it is neither read into CVs nor written back.
const std::vector<long>& WPR_RecordSlots(int kind);
bool WPR_HasSlot(int kind, long nummer);

// What reading one record does to the CV set: each CV it sets and the text the
// CV gets (the writer checks a new record with it).
using WprRecordCVs = std::vector<std::pair<int, std::string>>;
WprRecordCVs WPR_RecordCVs(const WPR_Func& r);
WprRecordCVs WPR_RecordCVs(const WPR_AblEntry& r);
WprRecordCVs WPR_RecordCVs(const WPR_ZufEntry& r);
WprRecordCVs WPR_RecordCVs(const WPR_ReedEntry& r);

// --- Reading ----------------------------------------------------------------
// The functions below that take `maxBytes` apply that limit where the rule above
// names kWprMaxBytes: the program passes kWprMaxBytes, tests a lower limit (the rule
// is the same for every limit, and files near the real one take long to make).
// Decodes the file's bytes; the chooser runs when there are two sets or more.
// false (with the reason in *why) for a refused file or a cancelled choice.
bool WprFile_Parse(const std::string& bytes, size_t maxBytes, const WprSetChooser& choose, WprContent* out,
                   std::string* why);
// Reads (at most maxBytes) and decodes the file; false, logged, when it is refused.
bool WprFile_Load(const std::string& path, size_t maxBytes, const WprSetChooser& choose, WprContent* out);
// Stores a decoded project: CV set, family, samples, names, description, scripts.
void WprFile_Apply(WprContent&& content);
// Reads the file (the set dialog asks when needed); 1 on success, 0 with nothing changed.
int WPR_ReadFile(const std::string& path);
int WPR_ReadFileUpTo(const std::string& path, size_t maxBytes);
// The set dialog (window 11).
bool WPR_ChooseSoundSet(const std::vector<WPR_Set>& sets, long* chosen);

// --- Writing ----------------------------------------------------------------
// CV1..1024 as a save writes them now (index = CV; an empty CV as "0").
std::vector<std::string> WPR_WrittenCvs();
// The output names and description a save would write now.
WprSaveTexts WPR_SaveTextsNow();
// Patches the project's lines from the CV set and the texts.
void WprFile_Patch(WprProject& p, const WprSaveTexts& texts);
// Opens room for `count` lines at `at`; every kept line index at or after it moves.
void WPR_InsertLines(WprProject& p, long at, long count);
// Writes the open project; 0 (reported, nothing marked saved) on failure.
int WPR_WriteFile_WPR(const std::string& path);
int WPR_WriteFileUpTo(const std::string& path, size_t maxBytes);
