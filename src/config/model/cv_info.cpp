#include "config/model/cv_info.h"

#include <sstream>

#include "base/app_state.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"

std::vector<CV_InfoEntry> CV_Info;
std::vector<CV_InfoEntry> CV_Bank2_Info;

namespace {

enum class InfoFile { Names, NamesVS, NamesBank2, Bits, BitsVS };

// Cuts the quoted fields of one row: each field runs from after its opening quote
// to the next quote, and the next field opens three characters later (",").
// Returns the number of fields found (at most `want`).
int SplitRow(const std::string& line, int want, std::string* fields) {
  size_t start = 1;
  int count = 0;
  while (count < want && start <= line.size()) {
    size_t close = line.find('"', start);
    if (close == std::string::npos) break;
    fields[count++] = line.substr(start, close - start);
    start = close + 3;
  }
  return count;
}

// A decimal number field; false when it is not one.
bool NumberField(const std::string& text, long* out) {
  if (text.empty()) return false;
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  if (text.size() - i > 9) return false;
  *out = std::stol(text);
  return true;
}

void ReadFile(const std::string& folder, const std::string& name, InfoFile kind) {
  std::string bytes;
  if (!Tools_FileExists(folder + name) || !ReadFileWhole(folder + name, bytes)) {
    Log_Line("CVList_Read_CV_Data file '" + name + "' not found !");
    return;
  }
  const bool bits = (kind == InfoFile::Bits || kind == InfoFile::BitsVS);
  const int want = bits ? 4 : 3;
  std::vector<CV_InfoEntry>& table = (kind == InfoFile::NamesBank2) ? CV_Bank2_Info : CV_Info;
  const long cvMin = (kind == InfoFile::NamesBank2) ? kBank2First : 1;
  const long cvMax = (kind == InfoFile::NamesBank2) ? kBank2First + kBank2Count - 1 : kCvMax;

  std::istringstream in(bytes);
  std::string raw;
  int lineNr = 0;
  while (std::getline(in, raw)) {
    ++lineNr;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty()) continue;
    const std::string line = CodePage_ToUtf8(CodePage::Windows1252, raw);
    std::string f[4];
    long cv = 0, bit = 0;
    const bool ok = SplitRow(line, want, f) == want && NumberField(f[0], &cv) && cv >= cvMin &&
                    cv <= cvMax && (!bits || (NumberField(f[1], &bit) && bit >= 0 && bit <= 7));
    if (!ok) {
      Log_Line("CVList_Read_CV_Data file '" + name + "' line " + std::to_string(lineNr) +
               " skipped !");
      continue;
    }
    CV_InfoEntry& e = table[cv];
    switch (kind) {
      case InfoFile::Names:
        e.hasName = 1, e.nameDe = f[1], e.nameEn = f[2];
        break;
      case InfoFile::NamesVS:
      case InfoFile::NamesBank2:
        e.hasNameVS = 1, e.nameVSDe = f[1], e.nameVSEn = f[2];
        break;
      case InfoFile::Bits:
        e.hasBits = 1, e.bitDe[bit] = f[2], e.bitEn[bit] = f[3];
        break;
      case InfoFile::BitsVS:
        e.hasBitsVS = 1, e.bitVSDe[bit] = f[2], e.bitVSEn[bit] = f[3];
        break;
    }
  }
}

bool English() { return Settings.language == 1; }

const std::string& Pick(const std::string& de, const std::string& en) {
  return English() ? en : de;
}

std::string Head(int n) { return "CV" + Str_Format("%3l", {n}); }

const CV_InfoEntry* Entry(const std::vector<CV_InfoEntry>& table, int n) {
  if (n < 0 || n >= int(table.size())) return nullptr;
  return &table[n];
}

// "CV" and the number in three places, then ": " and the name when there is one.
std::string Label(const std::vector<CV_InfoEntry>& table, int n, bool soundName) {
  const CV_InfoEntry* e = Entry(table, n);
  if (e && soundName && e->hasNameVS) return Head(n) + ": " + Pick(e->nameVSDe, e->nameVSEn);
  if (e && !soundName && e->hasName) return Head(n) + ": " + Pick(e->nameDe, e->nameEn);
  return Head(n);
}

}  // namespace

void CVList_Read_CV_Data_From(const std::string& folder) {
  CV_Info.assign(kCvMax + 1, CV_InfoEntry());
  CV_Bank2_Info.assign(514, CV_InfoEntry());
  ReadFile(folder, "CV_Texte.csv", InfoFile::Names);
  ReadFile(folder, "CV_Texte_VS.csv", InfoFile::NamesVS);
  ReadFile(folder, "CV_Bit_Texte.csv", InfoFile::Bits);
  ReadFile(folder, "CV_Bit_Texte_VS.csv", InfoFile::BitsVS);
  ReadFile(folder, "CV_Texte_VS_P.csv", InfoFile::NamesBank2);
}

void CVList_Read_CV_Data() { CVList_Read_CV_Data_From(App_State.program_folder); }

const CV_InfoEntry* CV_InfoOf(int n) { return Entry(CV_Info, n); }

std::string CV_Label(int n) { return Label(CV_Info, n, false); }

std::string CV_LabelVS(int n) { return Label(CV_Info, n, true); }

std::string CV_Bank2_Label(int n) { return Label(CV_Bank2_Info, n, true); }

std::string CV_NameText(int n) {
  const CV_InfoEntry* e = Entry(CV_Info, n);
  if (e && e->hasName) return Pick(e->nameDe, e->nameEn);
  return "";
}

std::string CV_BitTextLine(int n, int b) {
  const CV_InfoEntry* e = Entry(CV_Info, n);
  if (!e || !e->hasBits || b < 0 || b > 7) return "";
  const std::string& text = Pick(e->bitDe[b], e->bitEn[b]);
  if (text.empty()) return "";
  return "       Bit " + std::to_string(b) + ": " + text;
}

std::string CV_BitCaption(int n, int b) {
  const std::string line = CV_BitTextLine(n, b);
  if (!line.empty()) return CV_Label(n) + "\r" + line;
  return CV_Label(n) + " - Bit " + std::to_string(b);
}
