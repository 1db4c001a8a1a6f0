#include "documents/wpp_file.h"

#include <algorithm>

#include "base/log.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/sound_slots.h"
#include "documents/doc_text.h"
#include "documents/documents.h"
#include "documents/wvt_file.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "station/core/system.h"

std::string WPP_Data;
size_t WPP_DataSize = 0;
WppInfo WPP_Info;
std::string WPP_TitleText;

namespace {

// Big-endian reads that fail instead of leaving the bytes.
class Reader {
 public:
  explicit Reader(const std::string& b) : b_(b) {}
  bool Has(uint64_t at, uint64_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  bool U8(uint64_t at, long* v) const {
    if (!Has(at, 1)) return false;
    *v = (unsigned char)b_[at];
    return true;
  }
  bool U16(uint64_t at, long* v) const {
    if (!Has(at, 2)) return false;
    *v = long((unsigned char)b_[at]) << 8 | (unsigned char)b_[at + 1];
    return true;
  }
  bool U32(uint64_t at, long* v) const {
    if (!Has(at, 4)) return false;
    uint32_t x = 0;
    for (int i = 0; i < 4; ++i) x = x << 8 | (unsigned char)b_[at + i];
    *v = long(x);
    return true;
  }
  // A text with its length byte in front, one byte per character (ISO 8859-1).
  bool Text(uint64_t at, std::string* s, uint64_t* next) const {
    long len = 0;
    if (!U8(at, &len) || !Has(at + 1, uint64_t(len))) return false;
    s->clear();
    for (long i = 0; i < len; ++i) Utf8_Append(*s, char32_t((unsigned char)b_[at + 1 + i]));
    *next = at + 1 + uint64_t(len);
    return true;
  }

 private:
  const std::string& b_;
};

bool Fail(std::string* why, const std::string& text) {
  *why = text;
  return false;
}

bool ParseHeader(const Reader& r, WppInfo& h, std::string* why) {
  bool ok = r.U16(0, &h.magic) && r.U16(2, &h.number2) && r.U8(4, &h.typeCode) && r.U32(5, &h.tableOffset) &&
            r.U32(9, &h.number9) && r.U32(13, &h.tripleOffset) && r.U16(17, &h.tripleCount) &&
            r.U32(20, &h.number20) && r.U16(24, &h.number24) && r.U32(28, &h.sampleOffset) &&
            r.U16(32, &h.sampleCount) && r.U32(34, &h.name1Offset) && r.U32(38, &h.name2Offset) &&
            r.U32(48, &h.scriptNameOffset) && r.U16(52, &h.scriptNameCount) && r.U16(2311, &h.number2311) &&
            r.U16(2326, &h.number2326) && r.U16(2331, &h.number2331);
  if (!ok) return Fail(why, "header too short");
  if (h.magic != 0x5350) return Fail(why, "no sound project");
  long rel = 0;
  if (!r.U16(uint64_t(h.tableOffset) + 2183, &rel)) return Fail(why, "table offset outside the file");
  h.cvImageStart = h.tableOffset + rel;
  // The type byte lies before the image; the image and the triples after it lie inside.
  if (h.cvImageStart <= 4 || !r.Has(uint64_t(h.cvImageStart), kCvMax)) return Fail(why, "CV image outside the file");
  if (h.tripleCount > 0 && (h.tripleOffset < h.cvImageStart + kCvMax ||
                            !r.Has(uint64_t(h.tripleOffset), uint64_t(h.tripleCount) * 3)))
    return Fail(why, "extra CV values outside the file");
  if (h.sampleCount > kWppSampleMax) h.sampleCount = kWppSampleMax;
  uint64_t next = 0;
  if (!r.Text(uint64_t(h.name1Offset), &h.name1, &next) || !r.Text(uint64_t(h.name2Offset), &h.name2, &next))
    return Fail(why, "project names outside the file");
  if (h.name1 == "unknown") h.name1.clear();
  if (h.name2 == "unknown") h.name2.clear();
  return true;
}

bool ParseScripts(const Reader& r, const WppInfo& h, WPP_ScriptTable& t, std::string* why) {
  if (h.scriptNameCount > 0) {
    t.count = std::min<long>(h.scriptNameCount, kScriptMax);
    uint64_t pos = uint64_t(h.scriptNameOffset);
    for (long i = 1; i <= t.count; ++i) {
      if (!r.U8(pos, &t.scripts[i].number) || !r.Text(pos + 1, &t.scripts[i].name, &pos))
        return Fail(why, "script names outside the file");
    }
  }
  long count = 0;
  const uint64_t p = uint64_t(h.number2331);
  if (!r.U16(p + 127, &count)) return Fail(why, "step table outside the file");
  if (count < 0 || count > 19) count = 0;
  t.count = count;
  uint64_t pos = p + 129 + 2 * uint64_t(count);
  for (long i = 1; i <= count; ++i) {
    WPP_Script& s = t.scripts[i];
    if (!r.U8(pos, &s.stepCount) || !r.Has(pos, 8 + 8 * uint64_t(s.stepCount)))
      return Fail(why, "script steps outside the file");
    if (h.scriptNameCount == 0) s.name = "Script " + std::to_string(i);
    pos += 8;
    for (long j = 1; j <= s.stepCount; ++j) {
      WPP_ScriptStep& step = s.steps[j];
      step.state = j;
      r.U8(pos, &step.command);
      step.paramCount = 7;
      for (int k = 1; k <= 7; ++k) {
        step.paramIds[k] = k;
        r.U8(pos + k, &step.paramValues[k]);
      }
      pos += 8;
    }
  }
  return true;
}

}  // namespace

bool WppFile_Parse(const std::string& bytes, WppContent* out, std::string* why) {
  const Reader r(bytes);
  WppContent c;
  if (!ParseHeader(r, c.info, why)) return false;
  const WppInfo& h = c.info;
  c.cvImage.assign(bytes.begin() + h.cvImageStart, bytes.begin() + h.cvImageStart + kCvMax);
  uint64_t pos = uint64_t(h.sampleOffset);
  for (long i = 1; i <= h.sampleCount; ++i) {
    WppSample s;
    if (!r.U16(pos, &s.number) || !r.Text(pos + 6, &s.name, &pos)) return Fail(why, "samples outside the file");
    c.samples.push_back(std::move(s));
  }
  if (!ParseScripts(r, h, c.scripts, why)) return false;
  c.title = h.name1 + (!h.name1.empty() && !h.name2.empty() ? " " : "") + h.name2;
  if (!c.title.empty()) c.title = " - " + c.title;
  *out = std::move(c);
  return true;
}

int Import_WPP(const std::string& path) {
  std::string bytes;
  const FileRead read = ReadFileUpTo(path, kWppDataMax, bytes);
  if (read == FileRead::TooLarge) {
    Log_Line("Import_WPP file=" + path + " larger than " + std::to_string(kWppDataMax) + " bytes !");
    return 0;
  }
  if (read != FileRead::Ok) {
    Log_Line("Import_WPP file=" + path + " open FAILED !");
    return 0;
  }
  WppContent c;
  std::string why;
  if (!WppFile_Parse(bytes, &c, &why)) {
    Log_Line("Import_WPP file=" + path + " " + why + " !");
    return 0;
  }
  Decoder_Typ = 0;
  WPR_ClearSampleInfo();
  Sound_SampleNamesChanged = 0;
  WPP_Data = std::move(bytes);
  WPP_DataSize = WPP_Data.size();
  WPP_Info = c.info;
  WPP_TitleText = c.title;
  CV_Set_Defaults();
  for (int n = 1; n <= kCvMax; ++n) CV_Values[n] = std::to_string(c.cvImage[n - 1]);
  WVT_ForgetCvLines();
  Sound_SampleCount = long(c.samples.size());
  // Only the listed numbers name a sample: an entry left from the last
  // document would show, and a change would store, another sample.
  std::fill(Sound_SlotSample.begin(), Sound_SlotSample.end(), 0);
  for (size_t i = 0; i < c.samples.size(); ++i) {
    const long index = long(i) + 1;
    Sound_SampleNames[index] = c.samples[i].name;
    Sound_SampleDisplayNr[index] = c.samples[i].number;
    Sound_SampleKind[index] = 0;
    if (c.samples[i].number >= 0 && c.samples[i].number < long(Sound_SlotSample.size()))
      Sound_SlotSample[c.samples[i].number] = index;
  }
  Decoder_TypeName(int(WPP_Info.typeCode != 0 ? WPP_Info.typeCode : CV_Value(250)), 1);
  WPR_AfterLoad();  // after the family: a sound decoder's first access selects its bank
  WPP_Scripts() = std::move(c.scripts);
  return 1;
}

std::string WppFile_Build(long* cv250) {
  std::string out = WPP_Data.substr(0, WPP_DataSize);
  const WppInfo& h = WPP_Info;
  const long code = CV_Value(250) & 255;
  std::string model;
  int family = 0;
  Decoder_CatalogueEntry(int(code), &model, &family);
  long type = code;
  if (code == 0 || family != Decoder_Typ) type = Decoder_Typ == 1 ? 6 : 250;
  *cv250 = type;
  out[4] = char(type);
  for (int n = 1; n <= kCvMax; ++n) {
    const long v = n == 250 ? type : CV_Value(n);
    out[size_t(h.cvImageStart) + n - 1] = char(v & 255);
  }
  // An extra value follows its CV only when the CV's byte changed: the value of
  // an untouched CV stays as the file has it, even where it differs from the image.
  for (long i = 0; i < h.tripleCount; ++i) {
    const size_t at = size_t(h.tripleOffset) + 3 * size_t(i);
    const int cv = (unsigned char)out[at] * 256 + (unsigned char)out[at + 1] + 1;
    if (cv < 1 || cv > kCvMax) continue;
    const size_t image = size_t(h.cvImageStart) + size_t(cv) - 1;
    if (out[image] != WPP_Data[image]) out[at + 2] = out[image];
  }
  return out;
}

int WPP_Write(const std::string& path) {
  long cv250 = 0;
  const std::string bytes = WppFile_Build(&cv250);
  if (!Doc_WriteFile(path, bytes, "WPP_Write file=" + path + " write FAILED !")) return 0;
  CV_SetValue(250, cv250);
  return 1;
}
