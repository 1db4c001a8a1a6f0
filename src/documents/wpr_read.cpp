// Reading a project file: the lines are kept, the CV list and the loco-specific
// CV blocks repaired, the sound sets indexed, one set chosen, and its records
// turned into CVs, samples, names, description and scripts.
//
// A line belongs to a key only when the quoted word before its first comma is
// that key: a name that merely contains "LOKADR" or "SOUND" is not taken for it.

#include <algorithm>
#include <map>
#include <set>

#include "base/log.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/sound_slots.h"
#include "config/pages/pages.h"
#include "config/pages/scripts_data.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "documents/wvt_file.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "station/core/system.h"

WprProject WPR_Project;

namespace {

constexpr long kFnrFirst = 254;           // new sample numbers count down from here to 1
constexpr long kSampleSlots = kSampleTableSize - 1;

bool IsLokspezCV(long n) { return (n >= 269 && n <= 286) || (n >= 315 && n <= 342); }

using Section = WprSection;
std::vector<Section> Sections(const std::vector<std::string>& lines, const std::string& word) {
  return WPR_Sections(lines, word);
}

template <typename F>
void EachKeyLine(const std::vector<std::string>& lines, const Section& s, F take) {
  for (long i = s.tag + 1; i < s.end; ++i) take(WPR_LineKey(lines[size_t(i)]), lines[size_t(i)]);
}

// The 46 lines of a rebuilt block: the values its own lines gave, the others
// as known so far.
std::vector<std::string> LokspezLines(const std::vector<std::string>& cvs, const std::map<long, std::string>& own) {
  std::vector<std::string> out;
  for (long n = 269; n <= 342; ++n) {
    if (!IsLokspezCV(n)) continue;
    const auto it = own.find(n);
    out.push_back(WPR_Format_CVLine("LokspezCV", n, it != own.end() ? it->second : cvs[size_t(n)]));
  }
  return out;
}

// No CV1024 line: a full list in place of the first run of CV lines. False when
// the file gives no place for it (no CV line and no LokspezCVs block).
bool RepairCVList(std::vector<std::string>& lines, const std::vector<std::string>& cvs, long firstCV) {
  long at = firstCV;
  if (at < 0) {
    Log_Line("no CVs found !!");
    for (long i = 0; i < long(lines.size()) && at < 0; ++i)
      if (WPR_IsTagLine(lines[size_t(i)], "LokspezCVs")) at = i;
    if (at < 0) return false;
  }
  std::vector<std::string> list;
  for (long n = 1; n <= kCvMax; ++n)
    if (!IsLokspezCV(n)) list.push_back(WPR_Format_CVLine("CV", n, cvs[size_t(n)]));
  // The run's lines of CVs the list does not carry (loco-specific ones, numbers
  // outside 1..1024) stay after it: their values are the set's too.
  long end = firstCV < 0 ? at : firstCV, n = 0, v = 0;
  for (; end < long(lines.size()) && WPR_Parse_CVLine(lines[size_t(end)], "CV", &n, &v); ++end)
    if (n < 1 || n > kCvMax || IsLokspezCV(n)) list.push_back(lines[size_t(end)]);
  lines.erase(lines.begin() + at, lines.begin() + end);
  lines.insert(lines.begin() + at, list.begin(), list.end());
  return true;
}

// The chosen set's LokspezCVs block with 1..45 lines, or none, between its LOK
// line and its end tag is rebuilt to the full 46: the values its own lines
// give, the others as known so far; any other line of it stays after them.
// Only the chosen set's block is read and written back, so only it is
// completed: the blocks of the other sets stay as the file has them, and a
// file of many short blocks costs what its lines cost, whichever set is opened.
// True when the block was rebuilt (its line indexes then changed).
bool RepairChosenBlock(std::vector<std::string>& lines, const WPR_Set& set, const std::vector<std::string>& cvs) {
  if (set.blockOpen < 0) return false;
  const size_t open = size_t(set.blockOpen), close = size_t(set.blockClose);
  if (close < open + 2 || close - open - 2 >= 46) return false;
  std::map<long, std::string> own;
  std::vector<std::string> others;
  for (size_t j = open + 2; j < close; ++j) {
    long n = 0, v = 0;
    if (WPR_Parse_CVLine(lines[j], "LokspezCV", &n, &v) && IsLokspezCV(n)) own[n] = WPR_ByteText(v);
    else others.push_back(std::move(lines[j]));
  }
  if (close > open + 2) Log_Line("LokspezCVs list of CVs not complete");
  Log_Line("LokspezCVs empty found");
  std::vector<std::string> rebuilt = LokspezLines(cvs, own);
  rebuilt.insert(rebuilt.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
  lines.erase(lines.begin() + long(open) + 2, lines.begin() + long(close));
  lines.insert(lines.begin() + long(open) + 2, std::make_move_iterator(rebuilt.begin()),
               std::make_move_iterator(rebuilt.end()));
  return true;
}

void IndexSets(WprProject& p) {
  p.sets.clear();
  for (const char* word : {"DSet", "DiSet"}) {
    const long kind = std::string(word) == "DiSet" ? 1 : 0;
    for (const Section& s : Sections(p.lines, word)) {
      WPR_Set set;
      set.kind = kind;
      set.tagLine = s.tag;
      set.endLine = s.end;   // its keys are read up to here
      EachKeyLine(p.lines, s, [&](const std::string& key, const std::string& line) {
        if (key == "NUMMER") set.nummer = WPR_LineNumber(line);
        else if (key == "NAME") set.name = WPR_LineText(line);
        else if (key == "HG_SCHALTWERK") set.hgSchaltwerk = WPR_LineNumber(line);
      });
      set.lok = set.nummer + (kind == 1 ? 32 : 0);
      p.sets.push_back(set);
    }
  }
  // The file lists its sets in order; both kinds keep the order of their tag lines.
  std::stable_sort(p.sets.begin(), p.sets.end(), [](const WPR_Set& a, const WPR_Set& b) { return a.tagLine < b.tagLine; });
  // A block belongs to the first set of its kind and NUMMER.
  std::map<std::pair<long, long>, WPR_Set*> byNumber;
  for (WPR_Set& set : p.sets) byNumber.emplace(std::make_pair(set.kind, set.nummer), &set);
  const std::vector<std::string>& L = p.lines;
  for (long i = 0; i < long(L.size()); ++i) {
    if (!WPR_IsTagLine(L[size_t(i)], "LokspezCVs")) continue;
    long lokLine = -1, j = i + 1;
    for (; j < long(L.size()) && !WPR_IsTagLine(L[size_t(j)], "/LokspezCVs"); ++j)
      if (lokLine < 0 && WPR_LineKey(L[size_t(j)]) == "LOK") lokLine = j;
    if (j >= long(L.size())) return;
    if (lokLine >= 0) {
      const auto it = byNumber.find({WPR_LineNumber(L[size_t(lokLine)]), WPR_LineNumber2(L[size_t(lokLine)])});
      if (it != byNumber.end()) {
        it->second->blockOpen = i;
        it->second->blockClose = j;
      }
    }
    i = j;
  }
}

void ReadInfo(const WprProject& p, WPR_InfoRecord& info, int* family) {
  const auto first = [&](const char* word, auto take) {
    const std::vector<Section> s = Sections(p.lines, word);
    if (!s.empty()) EachKeyLine(p.lines, s.front(), take);
  };
  first("Adresse", [&](const std::string& key, const std::string& line) {
    if (key == "LOKADR") info.lokAdr = WPR_LineNumber(line);
    else if (key == "LASSEN") info.lassen = WPR_LineNumber(line);
  });
  first("Version", [&](const std::string& key, const std::string& line) {
    if (key == "WSP") info.version = WPR_LineText(line);
  });
  info.versionFlag = !info.version.empty() && Tools_VersionCheck("01.21.35", info.version) == 1;
  first("Decodertyp", [&](const std::string& key, const std::string& line) {
    if (key == "NUMMER") *family = WPR_LineNumber(line) == 3 ? 1 : 0;
  });
}

void ReadSamples(WprProject& p) {
  for (const Section& s : Sections(p.lines, "Sample")) {
    WPR_Sample r;
    EachKeyLine(p.lines, s, [&](const std::string& key, const std::string& line) {
      if (key == "PFAD") r.pfad = WPR_LineText(line);
      else if (key == "NAME") r.name = WPR_LineText(line);
      else if (key == "INFO") r.info = WPR_LineText(line);
      else {
        const std::pair<const char*, long*> numbers[] = {
            {"NUMMER", &r.nummer},       {"ART", &r.art},           {"SIZE", &r.size},
            {"L1", &r.l1},               {"L2", &r.l2},             {"Event1Pos", &r.event1Pos},
            {"Event1Typ", &r.event1Typ}, {"Event1Akt", &r.event1Akt}, {"Event2Pos", &r.event2Pos},
            {"Event2Typ", &r.event2Typ}, {"Event2Akt", &r.event2Akt}, {"SR", &r.sr},
            {"RES", &r.res},             {"LOOP", &r.loop},         {"SHORT", &r.shortPlay},
            {"FNR", &r.fnr},             {"LOOPCNT", &r.loopCnt}};
        for (const auto& [name, field] : numbers)
          if (key == name) *field = WPR_LineNumber(line);
      }
    });
    if (r.art != 255) p.samples.push_back(r);
  }
  for (const Section& s : Sections(p.lines, "SampleFunc")) {
    WPR_SampleFunc r;
    EachKeyLine(p.lines, s, [&](const std::string& key, const std::string& line) {
      if (key == "NUMMER") r.nummer = WPR_LineNumber(line);
      else if (key == "SAMPLE") r.sample = WPR_LineNumber(line);
      else if (key == "OUTPUT") r.output = WPR_LineNumber(line);
    });
    p.sampleFuncs.push_back(r);
  }
}

// Reads every section of the kind into a record of the chosen set's LOK. A
// record whose NUMMER names no slot is logged and left out, so that it neither
// lands on the kind's first slot nor is rewritten by a save.
template <typename R>
void ReadRecords(WprProject& p, int kind, long lok, std::vector<R>& table,
                 const std::vector<std::pair<const char*, long R::*>>& keys) {
  const char* word = kWprTags[kind];
  for (const Section& s : Sections(p.lines, word)) {
    R r;
    EachKeyLine(p.lines, s, [&](const std::string& key, const std::string& line) {
      for (const auto& [name, field] : keys)
        if (key == name) r.*field = WPR_LineNumber(line);
    });
    if (r.lok != lok) continue;
    if (WPR_HasSlot(kind, r.nummer)) table.push_back(r);
    else Log_Line("WPR_ReadFile: " + std::string(word) + " NUMMER " + std::to_string(r.nummer) + " has no slot, ignored");
  }
}

void ReadSetRecords(WprProject& p, long lok) {
  ReadRecords<WPR_Func>(p, kWprFunc, lok, p.funcs,
                        {{"LOK", &WPR_Func::lok}, {"NUMMER", &WPR_Func::nummer}, {"SAMPLE", &WPR_Func::sample},
                         {"LAUTST", &WPR_Func::lautst}, {"LOOP", &WPR_Func::loop}, {"SHORT", &WPR_Func::shortPlay},
                         {"VW", &WPR_Func::vw}, {"RW", &WPR_Func::rw}, {"FS", &WPR_Func::fs}});
  ReadRecords<WPR_AblEntry>(p, kWprAbl, lok, p.abl,
                            {{"LOK", &WPR_AblEntry::lok}, {"NUMMER", &WPR_AblEntry::nummer},
                             {"SAMPLE", &WPR_AblEntry::sample}, {"LAUTST", &WPR_AblEntry::lautst}});
  ReadRecords<WPR_ZufEntry>(p, kWprZuf, lok, p.zuf,
                            {{"LOK", &WPR_ZufEntry::lok}, {"NUMMER", &WPR_ZufEntry::nummer},
                             {"SAMPLE", &WPR_ZufEntry::sample}, {"LAUTST", &WPR_ZufEntry::lautst},
                             {"INTMIN", &WPR_ZufEntry::intMin}, {"INTMAX", &WPR_ZufEntry::intMax},
                             {"DAUER", &WPR_ZufEntry::dauer}, {"STAND", &WPR_ZufEntry::stand},
                             {"FAHRT", &WPR_ZufEntry::fahrt}});
  ReadRecords<WPR_ReedEntry>(p, kWprReed, lok, p.reed,
                             {{"LOK", &WPR_ReedEntry::lok}, {"NUMMER", &WPR_ReedEntry::nummer},
                              {"SAMPLE", &WPR_ReedEntry::sample}, {"LAUTST", &WPR_ReedEntry::lautst},
                              {"DAUER", &WPR_ReedEntry::dauer}});
}

void ReadNames(const WprProject& p, WprContent& c) {
  long nummer = 0;
  std::string info;
  // A section that lacks a key keeps the previous section's value.
  for (const Section& s : Sections(p.lines, "FA_Info")) {
    EachKeyLine(p.lines, s, [&](const std::string& key, const std::string& line) {
      if (key == "NUMMER") nummer = WPR_LineNumber(line);
      else if (key == "INFO") info = WPR_LineText(line);
    });
    if (nummer >= 0 && nummer < kVehicleOutputs) c.outputNames.emplace_back(int(nummer), info);
  }
  if (p.info.versionFlag != 1) return;
  c.hasDescription = true;
  for (const Section& s : Sections(p.lines, "Projekt-Info")) {
    EachKeyLine(p.lines, s, [&](const std::string& key, const std::string& line) {
      if (key == "INFO") c.description = WPR_LineText(line);
    });
  }
}

void ReadScripts(const WprProject& p, WPP_ScriptTable& t) {
  t = WPP_ScriptTable{};
  for (const Section& s : Sections(p.lines, "Scripts")) {
    WPP_Script* script = nullptr;
    WPP_ScriptStep* step = nullptr;
    for (long i = s.tag + 1; i < s.end; ++i) {
      const std::string& line = p.lines[size_t(i)];
      const std::string key = WPR_LineKey(line);
      if (key == "Script") {
        if (t.count >= kScriptMax) {
          Log_Line("WPR_ReadScripts: more than " + std::to_string(kScriptMax) + " scripts, the rest is dropped");
          break;
        }
        script = &t.scripts[size_t(++t.count)];
        script->number = WPR_LineNumber(line);
        step = nullptr;
      } else if (key == "Name" && script) {
        script->name = WPR_LineText(line);
      } else if (key == "State" && script) {
        if (script->stepCount >= kScriptStepMax) {
          Log_Line("WPR_ReadScripts: more than " + std::to_string(kScriptStepMax) + " steps, the rest is dropped");
          break;
        }
        step = &script->steps[size_t(++script->stepCount)];
        step->state = WPR_LineNumber(line);
      } else if (key == "Command" && step) {
        step->command = WPR_LineNumber(line);
        step->paramCount = 0;
      } else if (key == "Parameter" && step) {
        // Ten parameters fill the step; further ones are logged and the block goes on.
        if (step->paramCount >= kScriptParamMax) {
          Log_Line("WPR_ReadScripts: parameter beyond " + std::to_string(kScriptParamMax) + " dropped");
          continue;
        }
        ++step->paramCount;
        step->paramIds[size_t(step->paramCount)] = WPR_LineNumber(line);
        step->paramValues[size_t(step->paramCount)] = WPR_LineNumber2(line);
      } else if (key == "Info" && step) {
        step->info = WPR_LineText(line);
      }
    }
  }
}

// Samples without a number get one, counting down from 254 past the numbers the
// file gives; the records that use such a sample are marked.
void AssignSampleNumbers(WprProject& p) {
  std::set<long> taken;
  for (const WPR_Sample& s : p.samples)
    if (s.fnr != 0) taken.insert(s.fnr);
  long next = kFnrFirst;
  for (WPR_Sample& s : p.samples) {
    if (s.fnr != 0) continue;
    while (next >= 1 && taken.count(next)) --next;
    if (next < 1) {
      Log_Line("WPR_ReadFile: no sample number left for sample " + std::to_string(s.nummer));
      continue;
    }
    s.fnr = next--;
    s.assigned = 1;
    const auto mark = [&](auto& table) {
      for (auto& r : table)
        if (r.sample == s.nummer) r.assigned = 1;
    };
    mark(p.funcs);
    mark(p.abl);
    mark(p.zuf);
    mark(p.reed);
  }
}

void FillSampleTables(const WprProject& p) {
  for (int i = 0; i < kSampleTableSize; ++i) Sound_SlotSample[size_t(i)] = 0;
  Sound_SampleFileNr[0] = Sound_SampleDisplayNr[0] = Sound_SampleKind[0] = 0;
  Sound_SampleNames[0].clear();
  Sound_SampleCount = 0;
  const long count = std::min<long>(long(p.samples.size()), kSampleSlots);
  if (long(p.samples.size()) > kSampleSlots)
    Log_Line("WPR_ReadFile: " + std::to_string(p.samples.size() - size_t(kSampleSlots)) + " samples beyond " +
             std::to_string(kSampleSlots) + " not listed");
  for (long i = 0; i < count; ++i) {
    const WPR_Sample& s = p.samples[size_t(i)];
    const size_t e = size_t(i + 1);
    Sound_SampleFileNr[e] = s.nummer;
    Sound_SampleDisplayNr[e] = s.fnr;
    Sound_SampleKind[e] = s.art;
    Sound_SampleNames[e] = s.info.empty() ? s.name : s.name + " - " + s.info;
    if (s.fnr >= 1 && s.fnr < kSampleTableSize) Sound_SlotSample[size_t(s.fnr)] = i + 1;
    auto& ev = Sound_SampleEvents[e];
    ev.fill(0);
    if (size_t(i) < p.sampleFuncs.size()) ev[8] = p.sampleFuncs[size_t(i)].output;
    if (s.event1Typ >= 1) ev[0] = 1, ev[1] = s.event1Pos, ev[2] = s.event1Typ, ev[3] = s.event1Akt;
    if (s.event2Typ >= 1) ev[4] = 1, ev[5] = s.event2Pos, ev[6] = s.event2Typ, ev[7] = s.event2Akt;
  }
  if (count > 0) Sound_SampleCount = count;
}

void RecordsToCVs(const WprProject& p) {
  const auto store = [](const WprRecordCVs& cvs) {
    for (const auto& [n, text] : cvs) CV_Values[size_t(n)] = text;
  };
  for (const WPR_Func& f : p.funcs) store(WPR_RecordCVs(f));
  for (const WPR_AblEntry& a : p.abl) store(WPR_RecordCVs(a));
  for (const WPR_ZufEntry& z : p.zuf) store(WPR_RecordCVs(z));
  for (const WPR_ReedEntry& r : p.reed) store(WPR_RecordCVs(r));
}

long SampleFnr(long nummer) { return long(Sound_WPP_Sample_Nr2FNr(nummer)); }

}  // namespace

WprRecordCVs WPR_RecordCVs(const WPR_Func& f) {
  WprRecordCVs out;
  for (const auto& [n, v] : Sound_FuncRecordCVs({f.lok, f.nummer, f.sample, f.lautst, f.loop, f.shortPlay, f.vw, f.rw, f.fs}))
    out.emplace_back(n, std::to_string(v));
  return out;
}

WprRecordCVs WPR_RecordCVs(const WPR_AblEntry& a) {
  const int c = Sound_WPP_Abl_Nr2CV(a.nummer);
  return {{c, std::to_string(SampleFnr(a.sample))}, {c + 1, std::to_string(Sound_LevelToVolume(int(a.lautst)))}};
}

WprRecordCVs WPR_RecordCVs(const WPR_ZufEntry& z) {
  const int c = Sound_WPP_Zuf_Nr2CV(z.nummer);
  const long flags = (z.stand != 0) << 3 | (z.fahrt != 0) << 6;
  return {{c, std::to_string(SampleFnr(z.sample))}, {c + 1, std::to_string(Sound_LevelToVolume(int(z.lautst)))},
          {c - 429, WPR_ByteText(z.intMin)},        {c - 428, WPR_ByteText(z.intMax)},
          {c - 427, WPR_ByteText(z.dauer)},         {c + 2, std::to_string(flags)}};
}

WprRecordCVs WPR_RecordCVs(const WPR_ReedEntry& r) {
  const int c = Sound_ReedSlotCV(int(r.nummer));
  return {{c, std::to_string(SampleFnr(r.sample))}, {c + 1, std::to_string(Sound_LevelToVolume(int(r.lautst)))}};
}

bool WprFile_Parse(const std::string& bytes, size_t maxBytes, const WprSetChooser& choose, WprContent* out,
                   std::string* why) {
  WprContent c;
  WprProject& p = c.project;
  p.lines = WPR_SplitLines(bytes);
  p.lineEnd = WPR_LineEnd(bytes);
  // What the reader takes in, a save must be able to give back: a project that
  // an untouched save would write past the reader's limit is refused (its
  // repairs added lines, or lines that ended otherwise take the file's usual
  // line end). Checked before the set is chosen and again after its block's repair.
  const auto tooLarge = [&] {
    if (WPR_JoinedSize(p.lines, p.lineEnd) <= maxBytes) return false;
    *why = "would grow past " + std::to_string(maxBytes) + " bytes when saved";
    return true;
  };
  c.cvs.assign(kCvMax + 1, "");
  {
    // The defaults of the family a project starts from.
    const int family = Decoder_Typ;
    Decoder_Typ = 0;
    for (int n = 1; n <= kCvMax; ++n) c.cvs[size_t(n)] = std::to_string(CV_DefaultValue(n));
    Decoder_Typ = family;
  }
  long firstCV = -1;
  bool has1024 = false;
  WPR_ValueLines taker("WPR_ReadFile");
  for (long i = 0; i < long(p.lines.size()); ++i) {
    long n = 0, v = 0;
    std::string text;
    if (!WPR_Parse_CVLine(p.lines[size_t(i)], "CV", &n, &v, &text)) continue;
    if (firstCV < 0) firstCV = i;
    if (n < 1 || n > kCvMax) continue;
    c.cvs[size_t(n)] = taker.Take(p.lines[size_t(i)], v, text);
    if (n == kCvMax) has1024 = true;
  }
  if (!has1024 && !RepairCVList(p.lines, c.cvs, firstCV)) {
    *why = "neither CV lines nor a LokspezCVs block";
    return false;
  }
  if (tooLarge()) return false;
  IndexSets(p);
  p.setCurrent = 0;
  if (p.sets.size() >= 2) {
    long chosen = -1;
    if (!choose || !choose(p.sets, &chosen) || chosen < 0 || chosen >= long(p.sets.size())) {
      *why = "no sound set chosen";
      return false;
    }
    p.setCurrent = chosen;
  }
  // The rebuilt block moves the lines after it: the sets are indexed again (the
  // tag lines keep their order, so the chosen set keeps its place).
  if (!p.sets.empty() && RepairChosenBlock(p.lines, p.sets[size_t(p.setCurrent)], c.cvs)) {
    if (tooLarge()) return false;
    IndexSets(p);
  }
  // Without sets the records of LOK 0 are the project's, and no block is read.
  long lok = 0;
  if (!p.sets.empty()) {
    const WPR_Set& set = p.sets[size_t(p.setCurrent)];
    lok = set.lok;
    if (set.blockOpen >= 0) {
      for (long j = set.blockOpen + 2; j < set.blockClose; ++j) {
        long n = 0, v = 0;
        std::string text;
        if (WPR_Parse_CVLine(p.lines[size_t(j)], "LokspezCV", &n, &v, &text) && n >= 1 && n <= kCvMax)
          c.cvs[size_t(n)] = taker.Take(p.lines[size_t(j)], v, text);
      }
    }
  }
  ReadInfo(p, p.info, &c.family);
  ReadSamples(p);
  ReadSetRecords(p, lok);
  ReadNames(p, c);
  ReadScripts(p, c.scripts);
  AssignSampleNumbers(p);
  *out = std::move(c);
  return true;
}

void WprFile_Apply(WprContent&& c) {
  Decoder_Typ = 0;
  CV_Set_Defaults();
  WPR_ClearSampleInfo();
  for (int n = 1; n <= kCvMax; ++n) CV_Values[size_t(n)] = c.cvs[size_t(n)];
  WVT_ForgetCvLines();
  Decoder_Typ = c.family;
  WPR_AfterLoad();  // after the family: a sound decoder's first access selects its bank
  if (gui::IsGadget(kFamilyCombo)) gui::SetGadgetState(kFamilyCombo, Decoder_Typ);
  WPR_Project = std::move(c.project);
  WPR_Project.index.clear();
  WPR_InfoVersion = WPR_Project.info.version;
  for (const auto& [n, name] : c.outputNames) VehicleInfo_SetOutputName(n, name, 0);
  if (c.hasDescription) WPR_SetDescription(c.description, 0);
  WPP_Scripts() = std::move(c.scripts);
  FillSampleTables(WPR_Project);
  const WprProject& p = WPR_Project;
  // A project without an address section keeps the address of its CV lines.
  if (p.info.lokAdr > 0) Konfig_Set_Address(p.info.lokAdr);
  if (!p.sets.empty() && p.sets[size_t(p.setCurrent)].kind == 1)
    CV_Values[724] = WPR_ByteText(p.sets[size_t(p.setCurrent)].hgSchaltwerk);
  RecordsToCVs(p);
  WPR_Project.keptCvs = WPR_WrittenCvs();
  WPR_Project.keptTexts = WPR_SaveTextsNow();
}

bool WprFile_Load(const std::string& path, size_t maxBytes, const WprSetChooser& choose, WprContent* out) {
  std::string bytes;
  const FileRead read = ReadFileUpTo(path, maxBytes, bytes);
  if (read == FileRead::TooLarge) {
    Log_Line("WPR_ReadFile filename=" + path + " larger than " + std::to_string(maxBytes) + " bytes !");
    return false;
  }
  if (read != FileRead::Ok) {
    Log_Line("WPR_ReadFile filename=" + path + " open FAILED !");
    return false;
  }
  std::string why;
  if (WprFile_Parse(bytes, maxBytes, choose, out, &why)) return true;
  Log_Line("WPR_ReadFile filename=" + path + " " + why + " !");
  return false;
}

int WPR_ReadFile(const std::string& path) { return WPR_ReadFileUpTo(path, kWprMaxBytes); }

int WPR_ReadFileUpTo(const std::string& path, size_t maxBytes) {
  WprContent content;
  if (!WprFile_Load(path, maxBytes, WPR_ChooseSoundSet, &content)) return 0;
  WprFile_Apply(std::move(content));
  return 1;
}

void WPR_ResetProject() {
  WPR_Project = WprProject{};
  WPR_InfoVersion.clear();
}

int WPR_Info_HasProjectInfo() { return WPR_Project.info.versionFlag == 1; }

std::string WPR_CurrentSetName() {
  const WprProject& p = WPR_Project;
  if (p.setCurrent < 0 || p.setCurrent >= long(p.sets.size())) return "";
  return p.sets[size_t(p.setCurrent)].name;
}
