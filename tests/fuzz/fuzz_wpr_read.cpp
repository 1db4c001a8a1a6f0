// The project file: decoded with a set chosen by the input's first byte, stored
// into the document, then patched for a save twice over.

#include "documents/project_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_ResetDocument();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const WprSetChooser choose = [&](const std::vector<WPR_Set>& sets, long* chosen) {
    *chosen = size == 0 ? 0 : long(data[0] % (sets.size() + 1));   // one past the end: cancelled
    return *chosen < long(sets.size());
  };
  WprContent content;
  std::string why;
  if (!WprFile_Parse(bytes, choose, &content, &why)) return 0;
  WprFile_Apply(std::move(content));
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
  if (WPR_SplitLines(WPR_JoinLines(p.lines)) != p.lines) Fuzz_Fail("a line broke in two");
  return 0;
}
