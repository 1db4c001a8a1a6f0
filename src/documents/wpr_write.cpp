// Saving a project: the kept lines are patched from the CV set and the vehicle
// information, sections the slots now need are inserted, and every line goes
// back with CR LF. A line is replaced only when the user changed the value
// behind it since the project was read or last saved, so the lines of an
// unchanged project come back byte for byte, whatever their texts; and a
// section is added only when reading it back gives the CV set it came from.

#include <algorithm>
#include <set>

#include "base/log.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/page_rows.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/doc_held.h"
#include "documents/doc_text.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "platform/atomic_file.h"

namespace {

using Values = std::vector<std::pair<const char*, long>>;

long CurrentLok(const WprProject& p) { return p.sets.empty() ? 0 : p.sets[size_t(p.setCurrent)].lok; }

// The CV's text as a save writes it: an empty one as "0". The set itself is
// left as it is until the file was written.
std::string CvText(int n) {
  const std::string& text = CV_Values[size_t(n)];
  return text.empty() ? "0" : text;
}

// The user changed the CV since the kept lines were read or written.
bool Changed(const WprProject& p, int n) {
  return size_t(n) >= p.keptCvs.size() || CvText(n) != p.keptCvs[size_t(n)];
}

bool AnyChanged(const WprProject& p, std::initializer_list<int> cvs) {
  for (int n : cvs)
    if (Changed(p, n)) return true;
  return false;
}

void PatchNumber(std::string& line, const std::string& key, long value) {
  if (WPR_LineNumber(line) != value || line.find(',') == std::string::npos) line = WPR_Format_NumberLine(key, value);
}

void PatchText(std::string& line, const std::string& key, const std::string& text) {
  if (WPR_LineText(line) != text) line = WPR_Format_TextLine(key, text);
}

// The words of every section the reader takes something from.
constexpr const char* kReadWords[] = {"Adresse", "Version", "Decodertyp", "DSet",    "DiSet",   "LokspezCVs",
                                      "Sample",  "SampleFunc", "Func",   "Abl",     "Zuf",     "Reed",
                                      "Panto",   "FA_Info",    "Projekt-Info", "Scripts"};

void BuildIndex(WprProject& p) {
  p.sections.clear();
  for (const char* word : kReadWords) {
    const std::vector<WprSection> s = WPR_Sections(p.lines, word);
    p.sections.insert(p.sections.end(), s.begin(), s.end());
  }
  p.index.clear();
  for (int kind = 0; kind < 4; ++kind) {
    for (const WprSection& s : WPR_Sections(p.lines, kWprTags[kind])) {
      long lok = 0, nummer = 0;
      for (long i = s.tag + 1; i < s.end; ++i) {
        const std::string key = WPR_LineKey(p.lines[size_t(i)]);
        if (key == "LOK") lok = WPR_LineNumber(p.lines[size_t(i)]);
        else if (key == "NUMMER") nummer = WPR_LineNumber(p.lines[size_t(i)]);
      }
      p.index[std::make_tuple(kind, lok, nummer)].push_back(s);
    }
  }
}

// The sections of the set with that kind and NUMMER (the reader takes each of them).
const std::vector<WprSection>* SetSections(const WprProject& p, long setIndex, int kind, long nummer) {
  const long lok = p.sets.empty() ? 0 : p.sets[size_t(setIndex)].lok;
  const auto it = p.index.find(std::make_tuple(kind, lok, nummer));
  return it == p.index.end() ? nullptr : &it->second;
}

// The line after the tag line of the set's section of that kind and NUMMER, or -1.
long WPR_FindSection(const WprProject& p, long setIndex, int kind, long nummer) {
  const std::vector<WprSection>* s = SetSections(p, setIndex, kind, nummer);
  return s ? s->front().tag + 1 : -1;
}

long FindTagLine(const WprProject& p, const std::string& word, long from) {
  for (long i = std::max<long>(from, 0); i < long(p.lines.size()); ++i)
    if (WPR_IsTagLine(p.lines[size_t(i)], word)) return i;
  return -1;
}

// Where a section goes when the chosen set has none of its kind.
long WPR_NewSectionPlace(const WprProject& p, int kind) {
  const auto beforeSchedules = [&] { return std::max<long>(FindTagLine(p, "Ablauftasten", 0), 0); };
  if (p.sets.size() <= 1) return beforeSchedules();
  long earlier = -1, later = -1;
  for (long s = 0; s < long(p.sets.size()); ++s) {
    if (s == p.setCurrent) continue;
    for (long n = 0; n <= 28; ++n) {
      const long at = WPR_FindSection(p, s, kWprFunc, n);
      if (at < 0) continue;
      if (s < p.setCurrent) earlier = at - 1;
      else if (later < 0) later = at - 1;
    }
    if (later >= 0) break;
  }
  if (later >= 0) return later;
  if (earlier >= 0) {
    const long end = FindTagLine(p, std::string("/") + kWprTags[kind], earlier);
    return end < 0 ? 0 : end + 1;
  }
  return beforeSchedules();
}

// Rank of a NUMMER in the kind's slot order (F0, NUMMER 256, comes first).
long SlotRank(int kind, long nummer) {
  if (kind == kWprFunc) return nummer == 256 ? -1 : nummer;
  return nummer;
}

long NewSectionAt(const WprProject& p, int kind, long nummer, const std::vector<long>& slots) {
  const WprSection* last = nullptr;
  for (long n : slots) {
    const std::vector<WprSection>* s = SetSections(p, p.setCurrent, kind, n);
    if (!s) continue;
    if (SlotRank(kind, n) > SlotRank(kind, nummer)) return s->front().tag;
    last = &s->front();
  }
  if (last) return last->After();
  return WPR_NewSectionPlace(p, kind);
}

// A place that lies inside no section: a new section there adds no line to
// another section's reading (its NUMMER would become that section's).
long Outside(const WprProject& p, long at) {
  for (bool moved = true; moved;) {
    moved = false;
    for (const WprSection& s : p.sections)
      if (s.tag < at && at < s.After()) {
        at = s.After();
        moved = true;
      }
  }
  return at;
}

void InsertSection(WprProject& p, int kind, long lok, long nummer, const Values& values,
                   const std::vector<long>& slots) {
  const long at = Outside(p, NewSectionAt(p, kind, nummer, slots));
  const long count = long(values.size()) + 4;
  WPR_InsertLines(p, at, count);
  long i = at;
  p.lines[size_t(i++)] = WPR_Format_TagLine(kWprTags[kind]);
  p.lines[size_t(i++)] = WPR_Format_NumberLine("LOK", lok);
  p.lines[size_t(i++)] = WPR_Format_NumberLine("NUMMER", nummer);
  for (const auto& [key, value] : values) p.lines[size_t(i++)] = WPR_Format_NumberLine(key, value);
  p.lines[size_t(i)] = WPR_Format_TagLine(std::string("/") + kWprTags[kind]);
  p.index[std::make_tuple(kind, lok, nummer)].push_back({at, i, true});
  p.sections.push_back({at, i, true});
}

// Every section of the record's slot: the reader takes each one, the last wins.
void UpdateSection(WprProject& p, int kind, long nummer, const Values& values) {
  const std::vector<WprSection>* sections = SetSections(p, p.setCurrent, kind, nummer);
  if (!sections) return;
  for (const WprSection& s : *sections) {
    for (long i = s.tag + 1; i < s.end; ++i) {
      std::string& line = p.lines[size_t(i)];
      const std::string key = WPR_LineKey(line);
      for (const auto& [k, value] : values)
        if (key == k) {
          PatchNumber(line, k, value);
          break;
        }
    }
  }
}

// Reading the record gives its CVs the values they hold now.
template <typename R>
bool ReadsBackTheSame(const R& r) {
  for (const auto& [n, text] : WPR_RecordCVs(r))
    if (CV_Values[size_t(n)] != text) return false;
  return true;
}

// One kind: update the records whose slot the user changed, add those the
// slots the user changed now need. A record whose number names no slot is left
// alone: its lines stay as they are. A slot the user left alone gets no record,
// whatever its CVs hold: the file gave them as they are, and reading it again
// gives them back. A new record that would not read back into the slot's CVs
// (its sample CV names no sample of the project, or its volume no level) is
// logged and not written: on the next read it would overwrite them.
template <typename R>
void WriteKind(WprProject& p, int kind, std::vector<R>& table, int (*slotCV)(long nummer),
               std::vector<int> (*slotCVs)(long nummer), void (*fromCVs)(R&), Values (*values)(const R&)) {
  const std::vector<long>& slots = WPR_RecordSlots(kind);
  std::set<long> have;
  const auto slotChanged = [&](long nummer) {
    for (int n : slotCVs(nummer))
      if (Changed(p, n)) return true;
    return false;
  };
  for (R& r : table) {
    if (!WPR_HasSlot(kind, r.nummer)) continue;
    have.insert(r.nummer);
    if (!slotChanged(r.nummer)) continue;
    fromCVs(r);
    UpdateSection(p, kind, r.nummer, values(r));
  }
  for (long nummer : slots) {
    if (have.count(nummer) || CV_Value(slotCV(nummer)) == 0 || !slotChanged(nummer)) continue;
    R r;
    r.lok = CurrentLok(p);
    r.nummer = nummer;
    fromCVs(r);
    if (!ReadsBackTheSame(r)) {
      Log_Line("WPR_WriteFile_WPR: " + std::string(kWprTags[kind]) + " NUMMER " + std::to_string(nummer) + ": CV" +
               std::to_string(slotCV(nummer)) + " " + CV_Values[size_t(slotCV(nummer))] +
               " does not read back from a record, none written");
      continue;
    }
    InsertSection(p, kind, r.lok, r.nummer, values(r), slots);
    table.push_back(r);
  }
}

int FuncKey(long nummer) { return nummer >= 0 && nummer <= 27 ? int(nummer) + 1 : 0; }

int FuncCV(long nummer) { return Sound_FuncSlotCV(FuncKey(nummer)); }
int AblCV(long nummer) { return Sound_WPP_Abl_Nr2CV(nummer); }
int ZufCV(long nummer) { return Sound_WPP_Zuf_Nr2CV(nummer); }
int ReedCV(long nummer) { return Sound_ReedSlotCV(int(nummer)); }

// The CVs a record of the slot stands for.
std::vector<int> FuncCVs(long nummer) { return {FuncCV(nummer), FuncCV(nummer) + 1, FuncCV(nummer) + 2}; }
std::vector<int> AblCVs(long nummer) { return {AblCV(nummer), AblCV(nummer) + 1}; }
std::vector<int> ZufCVs(long nummer) {
  const int c = ZufCV(nummer);
  return {c, c + 1, c + 2, c - 429, c - 428, c - 427};
}
std::vector<int> ReedCVs(long nummer) { return {ReedCV(nummer), ReedCV(nummer) + 1}; }

void WPR_Get_FuncSound(WPR_Func& r) {
  const int c = FuncCV(r.nummer);
  r.sample = Sound_SampleFileNrOfCV(c);
  r.lautst = Sound_VolumeToLevel(CV_Value(c + 1));
  r.loop = CV_GetBit(c + 2, 3);
  r.shortPlay = CV_GetBit(c + 2, 6);
  r.vw = CV_GetBit(c + 2, 4);
  r.rw = CV_GetBit(c + 2, 5);
  r.fs = CV_GetBit(c + 2, 7);
}

void WPR_Get_AblSound(WPR_AblEntry& r) {
  SoundEventRecord e;
  Sound_EventSlotFromCVs(int(r.nummer), e);
  r.sample = e.sample;
  r.lautst = e.lautst;
}

void WPR_Get_ZufSound(WPR_ZufEntry& r) {
  const int c = ZufCV(r.nummer);
  r.sample = Sound_SampleFileNrOfCV(c);
  r.lautst = Sound_VolumeToLevel(CV_Value(c + 1));
  r.intMin = CV_Value(c - 429);
  r.intMax = CV_Value(c - 428);
  r.dauer = CV_Value(c - 427);
  r.stand = CV_GetBit(c + 2, 3);
  r.fahrt = CV_GetBit(c + 2, 6);
}

void WPR_Get_ReedSound(WPR_ReedEntry& r) {
  SoundReedRecord e;
  Sound_ReedSlotFromCVs(int(r.nummer), e);
  r.sample = e.sample;
  r.lautst = e.lautst;
}

Values FuncValues(const WPR_Func& r) {
  return {{"SAMPLE", r.sample}, {"LAUTST", r.lautst}, {"LOOP", r.loop}, {"SHORT", r.shortPlay},
          {"VW", r.vw},         {"RW", r.rw},         {"FS", r.fs}};
}
Values AblValues(const WPR_AblEntry& r) { return {{"SAMPLE", r.sample}, {"LAUTST", r.lautst}}; }
Values ZufValues(const WPR_ZufEntry& r) {
  return {{"SAMPLE", r.sample}, {"LAUTST", r.lautst}, {"INTMIN", r.intMin}, {"INTMAX", r.intMax},
          {"DAUER", r.dauer},   {"STAND", r.stand},   {"FAHRT", r.fahrt}};
}
Values ReedValues(const WPR_ReedEntry& r) { return {{"SAMPLE", r.sample}, {"LAUTST", r.lautst}, {"DAUER", r.dauer}}; }

// A line of a CV the user changed gets the plain decimal value; the others stay.
void PatchCVLine(const WprProject& p, std::string& line, const char* name) {
  long n = 0, v = 0;
  if (!WPR_Parse_CVLine(line, name, &n, &v) || n < 1 || n > kCvMax || !Changed(p, int(n))) return;
  line = WPR_Format_CVLine(name, n, std::to_string(CV_Value(int(n))));
}

void WriteCVLines(WprProject& p) {
  for (std::string& line : p.lines) PatchCVLine(p, line, "CV");
  if (p.sets.empty()) return;
  const WPR_Set& set = p.sets[size_t(p.setCurrent)];
  if (set.blockOpen < 0) return;
  for (long i = set.blockOpen + 2; i < set.blockClose; ++i) PatchCVLine(p, p.lines[size_t(i)], "LokspezCV");
}

void WPR_Write_Adresse(WprProject& p) {
  if (!AnyChanged(p, {1, 17, 18, 29})) return;
  const long address = CV_GetLocoAddress();
  for (std::string& line : p.lines)
    if (WPR_LineKey(line) == "LOKADR") {
      PatchNumber(line, "LOKADR", address);
      break;
    }
  p.info.lokAdr = address;
  const std::vector<WprSection> s = WPR_Sections(p.lines, "Adresse");
  if (s.empty()) return;
  for (long i = s[0].tag + 1; i < s[0].end; ++i)
    if (WPR_LineKey(p.lines[size_t(i)]) == "LOKADR") PatchNumber(p.lines[size_t(i)], "LOKADR", address);
}

// The sections of the word holding a NUMMER line with that number, in file order.
std::vector<const WprSection*> SectionsWithNumber(const WprProject& p, const std::vector<WprSection>& sections,
                                                  long nummer) {
  std::vector<const WprSection*> out;
  for (const WprSection& s : sections)
    for (long i = s.tag + 1; i < s.end; ++i)
      if (WPR_LineKey(p.lines[size_t(i)]) == "NUMMER" && WPR_LineNumber(p.lines[size_t(i)]) == nummer) {
        out.push_back(&s);
        break;
      }
  return out;
}

// Pantograph sections are patched where the file has them, never created.
void WPR_Write_Panto(WprProject& p) {
  const std::vector<WprSection> sections = WPR_Sections(p.lines, "Panto");
  for (long nummer = 0; nummer <= 3; ++nummer) {
    const std::vector<const WprSection*> found = SectionsWithNumber(p, sections, nummer);
    if (found.empty() || !Changed(p, int(186 + nummer))) continue;
    const WprSection* s = found.front();
    const long v = CV_Value(int(186 + nummer));
    const Values values{{"FUNCTION", v & 31}, {"DIRECTION", (v >> 5) & 3}, {"SOUND", (v >> 7) & 1}};
    for (long i = s->tag + 1; i < s->end; ++i) {
      const std::string key = WPR_LineKey(p.lines[size_t(i)]);
      for (const auto& [k, value] : values)
        if (key == k) PatchNumber(p.lines[size_t(i)], k, value);
    }
  }
}

// The set reads its last HG_SCHALTWERK line: each one follows a changed CV724.
void WPR_Write_HG_SCHALTWERK(WprProject& p) {
  if (p.sets.empty() || !Changed(p, 724)) return;
  const WPR_Set& set = p.sets[size_t(p.setCurrent)];
  if (set.kind != 1) return;
  for (long i = set.tagLine + 1; i < set.endLine; ++i) {
    std::string& line = p.lines[size_t(i)];
    if (WPR_LineKey(line) == "HG_SCHALTWERK") line = "\"HG_SCHALTWERK\"," + CvText(724);
  }
}

void AppendTextSection(WprProject& p, const std::string& word, long nummer, const std::string& text) {
  p.lines.push_back(WPR_Format_TagLine(word));
  p.lines.push_back(WPR_Format_NumberLine("NUMMER", nummer));
  p.lines.push_back(WPR_Format_TextLine("INFO", text));
  p.lines.push_back(WPR_Format_TagLine("/" + word));
}

void PatchInfoLines(WprProject& p, const WprSection& s, const std::string& text) {
  for (long i = s.tag + 1; i < s.end; ++i)
    if (WPR_LineKey(p.lines[size_t(i)]) == "INFO") PatchText(p.lines[size_t(i)], "INFO", text);
}

bool TextChanged(const std::vector<std::string>& kept, int i, const std::string& text) {
  return size_t(i) >= kept.size() || text != kept[size_t(i)];
}

void WPR_Write_FA_Info(WprProject& p, const std::vector<std::string>& names) {
  const std::vector<WprSection> sections = WPR_Sections(p.lines, "FA_Info");
  const std::vector<std::string>& kept = p.keptTexts.outputNames;
  std::vector<int> without;
  for (int i = 0; i < kVehicleOutputs && size_t(i) < names.size(); ++i) {
    const std::vector<const WprSection*> found = SectionsWithNumber(p, sections, VehicleInfo_OutputNumber(i));
    if (found.empty()) {
      without.push_back(i);
      continue;
    }
    // The reader takes the output's last section: a changed name goes into each.
    if (!TextChanged(kept, i, names[size_t(i)])) continue;
    for (const WprSection* s : found) PatchInfoLines(p, *s, names[size_t(i)]);
  }
  // An output without a section gets one only for a name the user gave it: an
  // empty section would read back as the empty name it already has, and a name
  // the file gave (from a section without its NUMMER) reads back as it is.
  for (int i : without)
    if (!names[size_t(i)].empty() && TextChanged(kept, i, names[size_t(i)]))
      AppendTextSection(p, "FA_Info", VehicleInfo_OutputNumber(i), names[size_t(i)]);
}

void WPR_Write_ProjektInfo(WprProject& p, const std::string& description) {
  if (p.info.versionFlag != 1 || description == p.keptTexts.description) return;
  const std::vector<WprSection> sections = WPR_Sections(p.lines, "Projekt-Info");
  if (SectionsWithNumber(p, sections, 0).empty()) {
    if (!description.empty()) AppendTextSection(p, "Projekt-Info", 0, description);
  } else {
    // The reader takes the last INFO line of them all.
    for (const WprSection& s : sections) PatchInfoLines(p, s, description);
  }
}

}  // namespace

void WPR_InsertLines(WprProject& p, long at, long count) {
  p.lines.insert(p.lines.begin() + at, size_t(count), std::string());
  const auto shift = [&](long& index) {
    if (index >= at) index += count;
  };
  for (WPR_Set& s : p.sets) {
    shift(s.tagLine);
    shift(s.endLine);
    shift(s.blockOpen);
    shift(s.blockClose);
  }
  // A section that lost its end tag stops before the next tag line: lines put
  // right there lie after it.
  const auto shiftSection = [&](WprSection& s) {
    shift(s.tag);
    if (s.closed || s.end > at) s.end += s.end >= at ? count : 0;
  };
  for (auto& entry : p.index)
    for (WprSection& s : entry.second) shiftSection(s);
  for (WprSection& s : p.sections) shiftSection(s);
}

void WprFile_Patch(WprProject& p, const WprSaveTexts& texts) {
  WriteCVLines(p);
  WPR_Write_Adresse(p);
  BuildIndex(p);
  WriteKind<WPR_Func>(p, kWprFunc, p.funcs, FuncCV, FuncCVs, WPR_Get_FuncSound, FuncValues);
  WriteKind<WPR_AblEntry>(p, kWprAbl, p.abl, AblCV, AblCVs, WPR_Get_AblSound, AblValues);
  WriteKind<WPR_ZufEntry>(p, kWprZuf, p.zuf, ZufCV, ZufCVs, WPR_Get_ZufSound, ZufValues);
  WriteKind<WPR_ReedEntry>(p, kWprReed, p.reed, ReedCV, ReedCVs, WPR_Get_ReedSound, ReedValues);
  WPR_Write_Panto(p);
  WPR_Write_HG_SCHALTWERK(p);
  WPR_Write_FA_Info(p, texts.outputNames);
  WPR_Write_ProjektInfo(p, texts.description);
  // The lines now stand for the set and texts as they are.
  p.keptCvs = WPR_WrittenCvs();
  p.keptTexts = texts;
}

std::vector<std::string> WPR_WrittenCvs() {
  std::vector<std::string> texts(1);
  for (int n = 1; n <= kCvMax; ++n) texts.push_back(CvText(n));
  return texts;
}

WprSaveTexts WPR_SaveTextsNow() {
  WprSaveTexts texts;
  // Line breaks would split a line: a blank in names, "<NL>" in the description.
  for (int i = 0; i < kVehicleOutputs; ++i) texts.outputNames.push_back(Doc_OneLine(FunctionOverview_GetOutputName(i, 1), " "));
  texts.description = Doc_OneLine(VehicleInfo_Description(1), "<NL>");
  return texts;
}

int WPR_WriteFile_WPR(const std::string& path) { return WPR_WriteFileUpTo(path, kWprMaxBytes); }

int WPR_WriteFileUpTo(const std::string& path, size_t maxBytes) {
  // The texts as the file holds them: asked first when that is not as typed.
  WprSaveTexts texts = WPR_SaveTextsNow();
  const bool withDescription = WPR_Project.info.versionFlag == 1;
  std::vector<DocText> held = Doc_OutputNameTexts();
  for (size_t i = 0; i < held.size() && i < texts.outputNames.size(); ++i) held[i].typed = texts.outputNames[i];
  if (withDescription) held.push_back({Doc_DescriptionText().what, texts.description, "", true});
  if (!Doc_HoldTexts(CodePage::Windows1252, held)) return 0;
  for (size_t i = 0; i < held.size() && i < texts.outputNames.size(); ++i) texts.outputNames[i] = held[i].held;
  if (withDescription) texts.description = held.back().held;
  WprProject p = WPR_Project;
  WprFile_Patch(p, texts);
  const std::string bytes = WPR_JoinLines(p.lines, p.lineEnd);
  // A file the reader would refuse is not written.
  if (bytes.size() > maxBytes) {
    Doc_WriteFailed(path, "WPR_WriteFile_WPR filename=" + path + " write FAILED !",
                    "larger than " + std::to_string(maxBytes) + " bytes");
    return 0;
  }
  if (!Doc_WriteFile(path, bytes, "WPR_WriteFile_WPR filename=" + path + " write FAILED !")) return 0;
  WPR_Project = std::move(p);
  // Only what reached the file counts as saved, and only then does an empty CV
  // hold the "0" the file now holds.
  for (int n = 1; n <= kCvMax; ++n) Page_FillEmptyAsWritten(n);
  for (int i = 0; i < kVehicleOutputs && size_t(i) < texts.outputNames.size(); ++i)
    VehicleInfo_SetOutputName(i, texts.outputNames[size_t(i)], 0);
  if (withDescription) WPR_SetDescription(texts.description, 0);
  Doc_ShowHeldTexts(held);
  return 1;
}
