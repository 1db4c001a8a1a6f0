// Reading a CV-set file: sections are found by case-sensitive substring tests
// from the top of the file; an entry is split at its first "=" and first ":".

#include "base/log.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/scripts_data.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/doc_text.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "config/pages/vehicle_picture.h"
#include "documents/wvt_file.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "platform/base64.h"
#include "platform/codepage.h"
#include "platform/number_text.h"
#include "station/core/system.h"

std::vector<WvtKeptLine> WVT_KeptCvLines;
std::vector<WvtKeptLine> WVT_KeptBank2Lines;
WvtKeptSection WVT_KeptBank2Section;

void WVT_ForgetCvLines() {
  WVT_KeptCvLines.clear();
  WVT_KeptBank2Lines.clear();
  WVT_KeptBank2Section = {};
}

namespace {

struct Entry {
  int64_t number;
  std::string text;
};

Entry SplitEntry(const std::string& line) {
  const size_t eq = line.find('=');
  const size_t colon = line.find(':');
  Entry e{0, ""};
  if (eq == std::string::npos) return e;
  if (colon != std::string::npos && colon > eq) {
    e.number = Text_Val(line.substr(eq + 1, colon - eq - 1));
  } else {
    e.number = Text_Val(line.substr(eq + 1));
  }
  if (colon != std::string::npos) e.text = line.substr(colon + 1);
  return e;
}

const char kSeparatorMark[] = "//**";
const char kConfigEnd[] = "/Config";

std::string BankTagWord() { return "P" + std::to_string(Wexa_ManufacturerID); }
std::string Tag(const std::string& word) { return "[" + word + "]"; }
std::string EndTag(const std::string& word) { return "[/" + word + "]"; }

// A text as the file holds it, back to what was typed.
std::string TextRead(const std::string& text) { return Doc_UnescapeWords(text, WVT_SearchedWords()); }

// The lines a read can take: the line read at the end of the file never counts.
class WvtLines {
 public:
  explicit WvtLines(std::vector<std::string> lines) : lines_(std::move(lines)) {
    usable_ = lines_.empty() ? 0 : lines_.size() - 1;
  }
  // Index of the first line from `from` that contains the text, or -1.
  long Find(const std::string& text, size_t from) const {
    for (size_t i = from; i < usable_; ++i)
      if (lines_[i].find(text) != std::string::npos) return long(i);
    return -1;
  }
  // Every line containing `key` between the section's tag and end tag.
  template <typename F>
  void Section(const std::string& word, const std::string& key, F take) const {
    const std::string open = Tag(word), close = EndTag(word);
    const long start = Find(open, 0);
    if (start < 0) return;
    for (size_t i = size_t(start) + 1; i < usable_; ++i) {
      if (lines_[i].find(close) != std::string::npos) return;
      if (lines_[i].find(key) != std::string::npos) take(lines_[i]);
    }
  }
  const std::string& operator[](size_t i) const { return lines_[i]; }
  size_t Usable() const { return usable_; }

 private:
  std::vector<std::string> lines_;
  size_t usable_;
};

}  // namespace

const std::vector<std::string>& WVT_SearchedWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w{kSeparatorMark, kConfigEnd};
    for (const std::string& word : {std::string("WVT"), BankTagWord(), std::string("FA_Info"), std::string("FT_Info"),
                                    std::string("Info"), std::string("Pic"), std::string("USample")}) {
      w.push_back(Tag(word));
      w.push_back(EndTag(word));
    }
    return w;
  }();
  return words;
}

bool WvtFile_Parse(const std::string& path, const WPR_CVSetParts& parts, WvtContent* out) {
  Log_Line("WPR_ReadFile_WVT fn=" + path);
  if (path.empty()) {
    Log_Line("WPR_ReadFile_WVT: filename fn empty");
    return false;
  }
  std::string bytes;
  if (!ReadFileWhole(path, bytes)) {
    Log_Line("WPR_ReadFile_WVT filename=" + path + " ReadFile FAILED !");
    return false;
  }
  // CR LF, a lone CR or a lone LF ends a line: no line end stays in a text.
  const WvtLines lines(WPR_SplitLines(CodePage_ToUtf8(CodePage::Windows1252, bytes)));
  const long sep1 = lines.Find(kSeparatorMark, 0);
  if (sep1 < 0) {
    Log_Line("WPR_ReadFile_WVT: Eof 1");
    return false;
  }
  const long sep2 = lines.Find(kSeparatorMark, size_t(sep1) + 1);
  if (sep2 < 0) {
    Log_Line("WPR_ReadFile_WVT: Eof 2");
    return false;
  }
  WvtContent c;
  c.cvs.assign(kCvMax + 1, "");
  c.cvLines.assign(kCvMax + 1, "");
  c.sampleUserNames.assign(kSampleTableSize, "");
  const bool all = parts.All == 1;
  if (all || parts.CVs == 1) {
    const long end = lines.Find(kConfigEnd, size_t(sep2) + 1);
    if (end < 0) {
      Log_Line("WPR_ReadFile_WVT: Eof 3");
      return false;
    }
    // Values outside a byte cannot be held by a decoder: stored as 0.
    WPR_ValueLines values("WPR_ReadFile_WVT");
    for (long i = sep2 + 1; i < end; ++i) {
      if (lines[size_t(i)].find("CV=") == std::string::npos) continue;
      const Entry e = SplitEntry(lines[size_t(i)]);
      if (e.number < 1 || e.number > kCvMax) continue;
      c.cvs[size_t(e.number)] = values.Take(lines[size_t(i)], Text_Val(e.text), e.text);
      c.cvLines[size_t(e.number)] = lines[size_t(i)];
    }
    lines.Section("WVT", "Typ=", [&c](const std::string& line) {
      const int64_t t = Text_Val(line.substr(line.find('=') + 1));
      c.family = (t >= 1 && t <= 3) ? int(t) : 0;
    });
    lines.Section(BankTagWord(), "CV=", [&](const std::string& line) {
      const Entry e = SplitEntry(line);
      const int64_t v = Text_Val(e.text);
      const std::string held = values.Take(line, v, e.text);
      // Only a value the set holds as the file gives it is taken; the second
      // bank ignores the others (the first bank holds them as 0).
      const bool taken = held == std::to_string(v);
      const bool inBank = e.number >= kBank2First && e.number < kBank2First + kBank2Count;
      if (inBank) c.bank2.push_back({int(e.number), taken, taken ? int(v) : 0, line});
      // The entries as the file had them, for a family that does not use them.
      if (!Doc_HoldsWord(line, WVT_SearchedWords()))
        c.bank2Section.push_back(line);
      else if (inBank && taken)
        c.bank2Section.push_back(WVT_CvLine(e.number, held));
    });
  }
  lines.Section("FA_Info", "NR=", [&c](const std::string& line) {
    const Entry e = SplitEntry(line);
    if (e.number >= 0 && e.number < kVehicleOutputs) c.outputNames.emplace_back(int(e.number), TextRead(e.text));
  });
  lines.Section("FT_Info", "NR=", [&c](const std::string& line) {
    const Entry e = SplitEntry(line);
    if (e.number >= 0 && e.number < kVehicleKeys) c.keyNames.emplace_back(int(e.number), TextRead(e.text));
  });
  lines.Section("Info", "INFO=", [&c](const std::string& line) {
    c.hasDescription = true;
    c.description = TextRead(SplitEntry(line).text);
  });
  if (all || parts.Picture == 1) {
    std::string unshown;
    lines.Section("Pic", "PIC=", [&c, &unshown](const std::string& line) {
      std::string data;
      PixelImage picture;
      const std::string kept = Doc_HoldsWord(line, WVT_SearchedWords()) ? "" : line;
      if (Base64_Decode(SplitEntry(line).text, &data) && Image_Decode(data, &picture)) {
        // Only the frame's size is shown: a larger picture is fitted into it as a
        // chosen one would be (the program writes pictures of that size), and one
        // with transparent pixels shows over white, as a chosen one does and as a
        // save would write it.
        const bool larger = picture.width > kPictureWidth || picture.height > kPictureHeight;
        c.picture = larger ? WPR_Picture_Fit(picture) : Image_OverWhite(picture);
        c.hasPicture = true;
        c.pictureLine = kept;
      } else {
        // Beyond the memory budget or damaged: not shown, but not lost either.
        Log_Line("WPR_ReadFile_WVT: picture not readable");
        unshown = kept;
      }
    });
    if (!c.hasPicture) c.pictureLine = unshown;
  }
  lines.Section("USample", "NR=", [&c](const std::string& line) {
    const Entry e = SplitEntry(line);
    if (e.number >= 1 && e.number < kSampleTableSize) c.sampleUserNames[size_t(e.number)] = TextRead(e.text);
  });
  *out = std::move(c);
  return true;
}

void WvtFile_Apply(const WvtContent& c, const WPR_CVSetParts& parts) {
  const bool all = parts.All == 1;
  if (all) {
    WPP_Script_Clear();
    // A CV set holds no samples, only the user's names for them: the sample list of a
    // project or sound project it replaces goes back to the default one.
    Sound_Init_SampleNames();
  }
  if (all || parts.CVs == 1) {
    for (int n = 1; n <= kCvMax; ++n) CV_Values[n] = c.cvs[n];
    WVT_KeptCvLines.assign(kCvMax + 1, WvtKeptLine{});
    for (int n = 1; n <= kCvMax && size_t(n) < c.cvLines.size(); ++n) WVT_KeptCvLines[size_t(n)] = {c.cvs[n], c.cvLines[n]};
    for (int i = 0; i < kBank2Count; ++i) CV_Bank2_Values[i] = 0;
    Decoder_Typ = c.family;
    WPR_AfterLoad();  // after the family: a sound decoder's first access selects its bank
    if (gui::IsGadget(kFamilyCombo)) gui::SetGadgetState(kFamilyCombo, Decoder_Typ);
    // Only a sound decoder has a second bank; the others keep it at 0 and
    // their save gives the file's section back as it came.
    WVT_KeptBank2Lines.assign(kBank2Count, WvtKeptLine{});
    WVT_KeptBank2Section = {};
    if (Decoder_Typ == 1) {
      std::vector<char> took(kBank2Count, 0);
      for (const WvtBank2Entry& e : c.bank2) {
        const size_t i = size_t(e.cv - kBank2First);
        if (CV_Bank2_Present[i] != 1) continue;
        if (e.taken) {
          CV_Bank2_Values[i] = e.value;
          took[i] = 1;
        } else if (took[i]) {
          continue;   // ignored: the CV holds the value of a line before it
        }
        // The kept line is the one whose value the CV holds; while none was
        // taken, the last ignored one (read again, it leaves the CV at its 0).
        WVT_KeptBank2Lines[i] = {std::to_string(CV_Bank2_Values[i]), e.line};
      }
    } else {
      WVT_KeptBank2Section = {true, c.bank2Section, CV_Bank2_Values};
    }
  }
  if (all || parts.OutputNames == 1)
    for (const auto& [n, name] : c.outputNames) VehicleInfo_SetOutputName(n, name, 0);
  if (all || parts.KeyNames == 1)
    for (const auto& [n, name] : c.keyNames) FunctionOverview_SetKeyName(n, name, 0);
  if ((all || parts.Description == 1) && c.hasDescription) WPR_SetDescription(c.description, 0);
  if (all || parts.Picture == 1) {
    WPR_Picture_Clear();
    if (c.hasPicture) VehicleInfo_SetPicture(c.picture, c.pictureLine);
    else if (!c.pictureLine.empty()) WPR_Picture_KeepUnshown(c.pictureLine);
  }
  for (int i = 0; i < kSampleTableSize; ++i) Sound_SampleUserNames[i] = c.sampleUserNames[i];
  Sound_SampleNamesChanged = 0;
}

bool WPR_ReadFile_WVT(const std::string& path, WPR_CVSetParts& parts) {
  if (parts.All == 1) parts.CVs = parts.OutputNames = parts.KeyNames = parts.Description = parts.Picture = 1;
  WvtContent content;
  if (!WvtFile_Parse(path, parts, &content)) return false;
  WvtFile_Apply(content, parts);
  return true;
}
