// The loco object's 182-byte wire form and the parameter entry: pure, no I/O.
#include "station/wexacan/wexacan_data.h"

#include <algorithm>

namespace {

// The one writer of the object's numbers: a number beyond 0..65535 goes out at
// the nearest end of that range, never as its low 16 bits.
void Put16(uint8_t* p, int pos, int32_t v) {
  const int32_t held = WEXACAN_HeldObjectNumber(v);
  p[pos] = uint8_t(held & 0xFF);
  p[pos + 1] = uint8_t((held >> 8) & 0xFF);
}
int32_t Get16(const uint8_t* p, int pos) { return int32_t(p[pos] | (p[pos + 1] << 8)); }

// Texts of a parameter entry keep the printable ASCII bytes up to the first 0.
std::string PrintableText(const uint8_t* p, int count) {
  std::string s;
  for (int i = 0; i < count && p[i] != 0; ++i)
    if (p[i] >= 0x21 && p[i] <= 0x7E) s += char(p[i]);
  return s;
}

}  // namespace

CodePageText WEXACAN_StationText(const std::string& text, int maxChars) {
  const std::string composed = Text_Composed(text);
  const std::u32string chars = Utf8_Decode(composed);
  const std::string first = Utf8_Encode(chars.substr(0, size_t(std::max(maxChars, 0))));
  CodePageText held = CodePage_Convert(CodePage::Cp850, first, ' ');
  // The station reads its texts without their 0 bytes, and holds only the first characters.
  held.held = WEXACAN_BytesToText(reinterpret_cast<const uint8_t*>(held.bytes.data()), int(held.bytes.size()));
  held.lost = held.held != composed;
  return held;
}

std::string WEXACAN_TextToBytes(const std::string& text, int maxChars) {
  return WEXACAN_StationText(text, maxChars).bytes;
}

int32_t WEXACAN_HeldObjectNumber(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, kLocoObjectNumberMax)); }

void VK40_LocoObject_Init(VK40_LocoObject& o) {
  const int32_t nid = o.nid;
  o = VK40_LocoObject{};
  o.nid = nid;
}

void WEXACAN_ResetLocoObject(VK40_LocoObject& o) {
  o.fzgr = 0;
  o.fzna = "??";
  o.fzpi = o.fzta = o.vmaxf = o.vmaxb = o.rang = o.trac = o.epoc = o.count = 0;
  o.fxid.fill(0);
  o.placeholder = true;
}

void WEXACAN_EncodeLocoObject(const VK40_LocoObject& o, uint8_t* out) {
  std::fill(out, out + kLocoObjectBytes, uint8_t(0));
  Put16(out, 0, o.nid);
  Put16(out, 4, o.fzgr);
  // One station byte per character, the 32nd byte always 0.
  const std::string name = WEXACAN_TextToBytes(o.fzna, kLocoObjectNameBytes - 1);
  std::copy(name.begin(), name.end(), out + 6);
  const int32_t numbers[8] = {o.fzpi, o.fzta, o.vmaxf, o.vmaxb, o.rang, o.trac, o.epoc, o.count};
  for (int i = 0; i < 8; ++i) Put16(out, 38 + 2 * i, numbers[i]);
  for (int i = 0; i < kLocoFunctionSymbols; ++i) Put16(out, 54 + 2 * i, o.fxid[size_t(i)]);
}

void WEXACAN_DecodeLocoObject(const uint8_t* data, VK40_LocoObject& o) {
  o.fzgr = Get16(data, 4);
  o.fzna = WEXACAN_BytesToText(data + 6, kLocoObjectNameBytes);
  int32_t* numbers[8] = {&o.fzpi, &o.fzta, &o.vmaxf, &o.vmaxb, &o.rang, &o.trac, &o.epoc, &o.count};
  for (int i = 0; i < 8; ++i) *numbers[i] = Get16(data, 38 + 2 * i);
  for (int i = 0; i < kLocoFunctionSymbols; ++i) o.fxid[size_t(i)] = Get16(data, 54 + 2 * i);
  o.placeholder = false;
}

int WEXACAN_ParseParamEntry(const uint8_t* data, int len, WEXACAN_ParamEntry& e) {
  if (len < kParamEntryHead) return 0;
  e.tag = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24;
  e.flags = uint16_t(Get16(data, 8));
  e.minimum = uint16_t(Get16(data, 10));
  e.maximum = uint16_t(Get16(data, 12));
  e.unit = PrintableText(data + 16, 4);
  e.name = PrintableText(data + kParamEntryHead, len - kParamEntryHead);
  return 1;
}
