// Writing a CV-set file. The text is built from the current document without
// touching any saved copy; only a write that succeeded marks things as saved.

#include <algorithm>

#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/page_rows.h"
#include "config/pages/vehicle_info_data.h"
#include "base/lang.h"
#include "documents/doc_held.h"
#include "documents/doc_text.h"
#include "documents/doc_texts.h"
#include "documents/wvt_file.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "platform/base64.h"
#include "platform/codepage.h"

namespace {

const char kSeparator[] = "//********************";

class Text {
 public:
  void Line(const std::string& s) {
    text_ += s;
    text_ += "\r\n";
  }
  std::string& str() { return text_; }

 private:
  std::string text_;
};

// A text on one line that the reader takes back as it is.
std::string TextLine(const std::string& text, const std::string& lineBreak) {
  return Doc_EscapeWords(Doc_OneLine(text, lineBreak), WVT_SearchedWords());
}

std::string NameText(const std::string& name) { return TextLine(name, " "); }

// The sample names up to the last one the reader takes: the project's samples,
// and beyond them every one with a name.
long LastSampleName() {
  long last = std::min<long>(Sound_SampleCount, kSampleTableSize - 1);
  for (long m = kSampleTableSize - 1; m > last; --m)
    if (!Sound_SampleUserNames[size_t(m)].empty()) return m;
  return last;
}

// A CV line read from the file goes back as it came while the CV holds what it
// gave, unless it holds a word the reader searches for.
bool KeepLine(const WvtKeptLine* kept, const std::string& value) {
  return kept && !kept->line.empty() && kept->held == value && !Doc_HoldsWord(kept->line, WVT_SearchedWords());
}

// The second bank's section as the file had it: the family does not use it, and
// the second bank is still as the read left it.
bool KeepBank2Section() {
  const WvtKeptSection& s = WVT_KeptBank2Section;
  return s.kept && Decoder_Typ != 1 && s.values == CV_Bank2_Values;
}

}  // namespace

std::string WVT_CvLine(long number, const std::string& value) {
  return "CV=" + std::to_string(number) + ":" + value;
}

std::string WvtFile_Build() {
  Text t;
  t.Line("// *** VK52 CV Set ***");
  t.Line("[FileInfo]");
  t.Line("Content=Config.CV");
  t.Line("Version=01.11.00002");
  t.Line("Date=" + Doc_DateText());
  t.Line("Name=CV Set");
  t.Line("[/FileInfo]");
  t.Line(kSeparator);
  t.Line("[Config]");
  t.Line("Id=13");
  t.Line("Type=2");
  t.Line("Name=CV Set");
  t.Line("Decoder=WEXA");
  t.Line("Info=01|");
  t.Line(kSeparator);
  for (int n = 1; n <= kCvMax; ++n) {
    const WvtKeptLine* kept = size_t(n) < WVT_KeptCvLines.size() ? &WVT_KeptCvLines[size_t(n)] : nullptr;
    if (KeepLine(kept, CV_Values[n])) t.Line(kept->line);
    else t.Line(WVT_CvLine(n, CV_Values[n].empty() ? std::string("0") : CV_Values[n]));
  }
  t.Line("[/Config]");
  t.Line(kSeparator);
  t.Line("[WVT]");
  t.Line("Typ=" + std::to_string(Decoder_Typ));
  t.Line("[/WVT]");
  t.Line(kSeparator);
  const std::string id = std::to_string(Wexa_ManufacturerID);
  t.Line("[P" + id + "]");
  if (KeepBank2Section()) {
    for (const std::string& line : WVT_KeptBank2Section.lines) t.Line(line);
  } else {
    for (int i = 0; i < kBank2Count; ++i) {
      if (CV_Bank2_Present[i] != 1) continue;
      const std::string value = std::to_string(CV_Bank2_Values[i]);
      const WvtKeptLine* kept = size_t(i) < WVT_KeptBank2Lines.size() ? &WVT_KeptBank2Lines[size_t(i)] : nullptr;
      t.Line(KeepLine(kept, value) ? kept->line : WVT_CvLine(kBank2First + i, value));
    }
  }
  t.Line("[/P" + id + "]");
  t.Line(kSeparator);
  t.Line("[FA_Info]");
  for (int k = 0; k < kVehicleOutputs; ++k)
    t.Line("NR=" + std::to_string(VehicleInfo_OutputNumber(k)) + ":" + NameText(FunctionOverview_GetOutputName(k, 1)));
  t.Line("[/FA_Info]");
  t.Line(kSeparator);
  t.Line("[FT_Info]");
  for (int k = 0; k < kVehicleKeys; ++k)
    t.Line("NR=" + std::to_string(VehicleInfo_KeyNumber(k)) + ":" + NameText(VehicleInfo_KeyName(k, 1)));
  t.Line("[/FT_Info]");
  t.Line(kSeparator);
  t.Line("[Info]");
  t.Line("INFO=0:" + TextLine(VehicleInfo_Description(1), "<NL>"));
  t.Line("[/Info]");
  std::string picture = VehicleInfo_KeptPictureLine();
  if (picture.empty() && VehicleInfo_PictureIsEmpty() == 0)
    picture = "PIC=0:" + Base64_Encode(Image_EncodeBmp24(VehicleInfo.picture));
  if (!picture.empty()) {
    t.Line(kSeparator);
    t.Line("[Pic]");
    t.Line(picture);
    t.Line("[/Pic]");
  }
  t.Line(kSeparator);
  t.Line("[USample]");
  for (long m = 1, last = LastSampleName(); m <= last; ++m)
    t.Line("NR=" + std::to_string(m) + ":" + NameText(Sound_SampleUserNames[size_t(m)]));
  t.Line("[/USample]");
  t.Line(kSeparator);
  return std::move(t.str());
}

namespace {

// The texts the file holds in its code page, in the order the file has them:
// the output names, the key names, the description, the sample names from 1.
std::vector<DocText> TextsNow() {
  std::vector<DocText> texts = Doc_OutputNameTexts();
  for (DocText& t : Doc_KeyNameTexts()) texts.push_back(std::move(t));
  texts.push_back(Doc_DescriptionText());
  for (long m = 1, last = LastSampleName(); m <= last; ++m)
    texts.push_back({Lang(kTextSampleName) + " " + std::to_string(m), Sound_SampleUserNames[size_t(m)], ""});
  return texts;
}

}  // namespace

int WPR_WriteFile_WVT(const std::string& path) {
  if (gui::IsGadget(kFamilyCombo)) {
    const int family = gui::GetGadgetState(kFamilyCombo);
    if (family >= 0 && family <= 3) Decoder_Typ = family;
  }
  std::vector<DocText> texts = TextsNow();
  if (!Doc_HoldTexts(CodePage::Windows1252, texts)) return 0;
  const std::string bytes = CodePage_FromUtf8(CodePage::Windows1252, WvtFile_Build());
  if (!Doc_WriteFile(path, bytes, "WPR_WriteFile_WVT filename=" + path + " CreateFile FAILED !")) return 0;
  for (int n = 1; n <= kCvMax; ++n) Page_FillEmptyAsWritten(n);
  // Saved, every text is what the file holds (in the order of TextsNow), and its field shows that.
  size_t i = 0;
  for (int k = 0; k < kVehicleOutputs; ++k) VehicleInfo_SetOutputName(k, texts[i++].held, 0);
  for (int k = 0; k < kVehicleKeys; ++k) FunctionOverview_SetKeyName(k, texts[i++].held, 0);
  WPR_SetDescription(texts[i++].held, 0);
  for (size_t m = 1; i < texts.size(); ++m) Sound_SampleUserNames[m] = texts[i++].held;
  VehicleInfo_TakePicture();
  Sound_SampleNamesChanged = 0;
  Doc_ShowHeldTexts(texts);
  return 1;
}
