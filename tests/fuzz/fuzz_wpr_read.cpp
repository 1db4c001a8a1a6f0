// The project file: decoded with a set chosen by the input's first byte, stored
// into the document, saved without an edit and read again (the same document),
// then patched for a save with edited texts twice over.

#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/documents.h"
#include "documents/project_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// What a read puts into the document and a save must give back.
struct Document {
  std::vector<std::string> cvs;
  int family = 0;
  WprSaveTexts texts;
  static Document Now() { return {CV_Values, Decoder_Typ, WPR_SaveTextsNow()}; }
};

// The first difference, named ("" when there is none).
std::string Difference(const Document& a, const Document& b) {
  for (size_t n = 0; n < a.cvs.size(); ++n)
    if (a.cvs[n] != b.cvs[n]) return "CV" + std::to_string(n) + " " + a.cvs[n] + " -> " + b.cvs[n];
  if (a.family != b.family) return "the family";
  if (a.texts.outputNames != b.texts.outputNames) return "an output name";
  if (a.texts.description != b.texts.description) return "the description";
  return "";
}

bool Read(const std::string& bytes, const WprSetChooser& choose) {
  Fuzz_ResetDocument();
  WprContent content;
  std::string why;
  if (!WprFile_Parse(bytes, kWprMaxBytes, choose, &content, &why)) return false;
  WprFile_Apply(std::move(content));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const WprSetChooser choose = [&](const std::vector<WPR_Set>& sets, long* chosen) {
    *chosen = size == 0 ? 0 : long(data[0] % (sets.size() + 1));   // one past the end: cancelled
    return *chosen < long(sets.size());
  };
  if (!Read(bytes, choose)) return 0;
  // Only records whose number names a slot are taken; the writer leaves the others alone.
  const WprProject& read = WPR_Project;
  const auto slotted = [](int kind, const auto& table) {
    for (const auto& r : table)
      if (!WPR_HasSlot(kind, r.nummer)) Fuzz_Fail("a record without a slot was taken");
  };
  slotted(kWprFunc, read.funcs);
  slotted(kWprAbl, read.abl);
  slotted(kWprZuf, read.zuf);
  slotted(kWprReed, read.reed);
  // Saved without an edit and read again: the same document, and a second save
  // changes no line.
  const Document before = Document::Now();
  WprProject saved = WPR_Project;
  WprFile_Patch(saved, WPR_SaveTextsNow());
  const Document written = Document::Now();
  WprProject again = saved;
  WprFile_Patch(again, WPR_SaveTextsNow());
  if (again.lines != saved.lines) Fuzz_Fail("a second save changed lines");
  if (saved.lines != WPR_Project.lines) Fuzz_Fail("an untouched save changed lines");
  if (!Read(WPR_JoinLines(saved.lines, saved.lineEnd), choose)) Fuzz_Fail("a saved project cannot be read again");
  const std::string changed = Difference(before, Document::Now());
  if (!changed.empty()) Fuzz_Fail("save and read again changed " + changed);
  if (!Difference(before, written).empty()) Fuzz_Fail("a save changed " + Difference(before, written));

  WprSaveTexts texts;
  texts.outputNames.assign(15, "Name \xC3\xA4");
  texts.description = "a<NL>b";
  WprProject p = WPR_Project;
  WprFile_Patch(p, texts);
  const size_t first = p.lines.size();
  // A save adds what the CVs need; a second save finds it and adds nothing.
  WprFile_Patch(p, texts);
  if (p.lines.size() != first) Fuzz_Fail("a second save added lines");
  // No patched line holds a line end: the written file reads back line for line.
  if (WPR_SplitLines(WPR_JoinLines(p.lines, p.lineEnd)) != p.lines) Fuzz_Fail("a line broke in two");
  return 0;
}
