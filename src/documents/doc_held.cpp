#include "documents/doc_held.h"

#include <algorithm>

#include "base/lang.h"
#include "config/binding/binding_hooks.h"
#include "config/model/sound_slots.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/doc_text.h"
#include "documents/doc_texts.h"
#include "frame/messages.h"

namespace {

// The message lists this many texts; a line says how many more there are.
constexpr size_t kListed = 12;
// Each place where a text changes is shown with this many characters either
// side, at most kPlaces places a text: the message must fit the screen, and the
// change must show however long the text is.
constexpr size_t kContext = 12;
constexpr size_t kPlaces = 4;

// The characters [from, to) of both texts that a change covers.
struct Place {
  size_t from, typedTo, heldTo;
};

// Where the two texts differ. Texts of the same length (one character for one,
// as a code page converts) are compared character by character, and changes
// closer than two contexts share one place; otherwise the place runs from the
// first difference to the last.
std::vector<Place> Places(const std::u32string& typed, const std::u32string& held) {
  size_t first = 0;
  while (first < typed.size() && first < held.size() && typed[first] == held[first]) ++first;
  size_t last = 0;   // equal characters at the end, not reaching into `first`
  while (last < typed.size() - first && last < held.size() - first &&
         typed[typed.size() - 1 - last] == held[held.size() - 1 - last])
    ++last;
  std::vector<Place> places;
  if (typed.size() != held.size()) {
    places.push_back({first, typed.size() - last, held.size() - last});
    return places;
  }
  for (size_t i = first; i < typed.size() - last; ++i) {
    if (typed[i] == held[i]) continue;
    if (!places.empty() && i <= places.back().typedTo + 2 * kContext) {
      places.back().typedTo = places.back().heldTo = i + 1;
    } else {
      places.push_back({i, i + 1, i + 1});
    }
  }
  return places;
}

// A cut at `at` moved out of a "<NL>" it would fall inside: back to the token's start, or
// (forward) past its end.
size_t OutsideToken(const std::u32string& text, size_t at, bool forward) {
  static const std::u32string kToken = U"<NL>";
  for (size_t start = at > 3 ? at - 3 : 0; start < at; ++start)
    if (text.compare(start, kToken.size(), kToken) == 0) return forward ? start + kToken.size() : start;
  return at;
}

// One side of the changes: each place with its context, "\u2026" where text is left out.
std::string Excerpts(const std::u32string& text, const std::vector<Place>& places, bool typedSide) {
  std::u32string out;
  size_t shownTo = 0;
  for (size_t k = 0; k < places.size() && k < kPlaces; ++k) {
    const size_t to = typedSide ? places[k].typedTo : places[k].heldTo;
    const size_t from = OutsideToken(text, places[k].from > kContext ? places[k].from - kContext : 0, false);
    const size_t end = OutsideToken(text, std::min(text.size(), to + kContext), true);
    if (from > shownTo) out += U'\u2026';
    out += text.substr(std::max(from, shownTo), end - std::max(from, shownTo));
    shownTo = end;
  }
  if (shownTo < text.size()) out += U'\u2026';
  return Utf8_Encode(out);
}

// "typed" -> "held", each side only where they differ, with some context; a description as
// the user typed it.
std::string ChangeLine(const DocText& t) {
  const auto shown = [&t](const std::string& text) { return Utf8_Decode(t.stored ? Doc_StoredAsTyped(text) : text); };
  const std::u32string typed = shown(Text_Composed(t.typed)), held = shown(t.held);
  const std::vector<Place> places = Places(typed, held);
  return "\"" + Excerpts(typed, places, true) + "\" \u2192 \"" + Excerpts(held, places, false) + "\"";
}

}  // namespace

bool Doc_TextChanged(const DocText& text) { return text.held != text.typed; }

bool Doc_TextLost(const DocText& text) { return text.held != Text_Composed(text.typed); }

int Doc_AskHeldTexts(const std::vector<DocText>& texts, int firstText, int lastText) {
  std::string list;
  size_t lost = 0;
  for (const DocText& t : texts) {
    if (!Doc_TextLost(t)) continue;
    if (++lost <= kListed) list += "\r" + t.what + ": " + ChangeLine(t);
  }
  if (lost == 0) return 1;
  if (lost > kListed) list += "\r+ " + std::to_string(lost - kListed) + " " + Lang(kTextMoreTexts);
  const std::string text = Lang(firstText) + "\r" + list + "\r\r" + Lang(lastText);
  return Gui_MessageRequester("", text, 4) == 6 ? 1 : 0;
}

int Doc_HoldTexts(CodePage cp, std::vector<DocText>& texts, unsigned char substitute) {
  for (DocText& t : texts) t.held = CodePage_Convert(cp, t.typed, substitute).held;
  return Doc_AskHeldTexts(texts, kTextNotHeld, kTextSaveAnyway);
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

DocText Doc_DescriptionText() { return {Lang(kTextDescription), VehicleInfo_Description(1), "", true}; }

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
