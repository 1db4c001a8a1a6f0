#include "documents/doc_held.h"

#include "base/lang.h"
#include "config/binding/binding_hooks.h"
#include "config/model/sound_slots.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/doc_texts.h"
#include "frame/messages.h"

namespace {

// The message lists this many texts; a line says how many more there are.
constexpr size_t kListed = 12;
// A long text is shown by its start: the message must fit the screen.
constexpr size_t kShownChars = 40;

std::string Shown(const std::string& text) {
  const std::u32string chars = Utf8_Decode(text);
  if (chars.size() <= kShownChars) return "\"" + text + "\"";
  return "\"" + Utf8_Encode(chars.substr(0, kShownChars)) + "\u2026\"";
}

}  // namespace

bool Doc_TextChanged(const DocText& text) { return text.held != text.typed; }

int Doc_HoldTexts(CodePage cp, std::vector<DocText>& texts) {
  std::string list;
  size_t changed = 0;
  for (DocText& t : texts) {
    t.held = CodePage_Convert(cp, t.typed).held;
    if (!Doc_TextChanged(t)) continue;
    if (++changed <= kListed) list += "\r" + t.what + ": " + Shown(t.typed) + " \u2192 " + Shown(t.held);
  }
  if (changed == 0) return 1;
  if (changed > kListed) list += "\r+ " + std::to_string(changed - kListed) + " " + Lang(kTextMoreTexts);
  const std::string text = Lang(kTextNotHeld) + "\r" + list + "\r\r" + Lang(kTextSaveAnyway);
  return Gui_MessageRequester("", text, 4) == 6 ? 1 : 0;
}

std::vector<DocText> Doc_OutputNameTexts() {
  std::vector<DocText> texts;
  for (int k = 0; k < kVehicleOutputs; ++k)
    texts.push_back({Lang(kTextOutputName) + " " + VehicleInfo_OutputLabel(k), FunctionOverview_GetOutputName(k, 1), ""});
  return texts;
}

std::vector<DocText> Doc_KeyNameTexts() {
  std::vector<DocText> texts;
  for (int k = 0; k < kVehicleKeys; ++k)
    texts.push_back({Lang(kTextKeyName) + " " + VehicleInfo_KeyLabel(k), VehicleInfo_KeyName(k, 1), ""});
  return texts;
}

DocText Doc_DescriptionText() { return {Lang(kTextDescription), VehicleInfo_Description(1), ""}; }

bool Doc_AnyTextNotHeld() {
  std::vector<DocText> texts = Doc_OutputNameTexts();
  for (const DocText& t : Doc_KeyNameTexts()) texts.push_back(t);
  texts.push_back(Doc_DescriptionText());
  for (const std::string& name : Sound_SampleUserNames) texts.push_back({"", name, ""});
  for (const DocText& t : texts)
    if (CodePage_Convert(CodePage::Windows1252, t.typed).lost) return true;
  return false;
}

void Doc_ShowHeldTexts(const std::vector<DocText>& texts) {
  bool changed = false;
  for (const DocText& t : texts) changed = changed || Doc_TextChanged(t);
  if (!changed) return;
  if (Binding_Hooks.vehicle_info_show) Binding_Hooks.vehicle_info_show();
  if (Binding_Hooks.refill_name_combos) Binding_Hooks.refill_name_combos();
  if (Binding_Hooks.sample_grid_fill) Binding_Hooks.sample_grid_fill();
}
