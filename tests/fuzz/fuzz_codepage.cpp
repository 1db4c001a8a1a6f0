// Code-page conversions. Every byte of both 8-bit code pages survives the way
// to UTF-8 and back; valid UTF-8 survives decoding and encoding; any other text
// is converted without harm, and a conversion reports what it could not hold.
// The station's CP850 text helpers must agree.

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "station/wexacan/wexacan_message.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

namespace {

bool IsValidUtf8(const std::u32string& decoded) {
  for (char32_t ch : decoded)
    if (ch == 0xFFFD) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (CodePage cp : {CodePage::Windows1252, CodePage::Cp850}) {
    const std::string utf8 = CodePage_ToUtf8(cp, bytes);
    if (CodePage_FromUtf8(cp, utf8) != bytes) Fuzz_Fail("8-bit text changed on its way through UTF-8");
    // As UTF-8 input: one byte per character, whatever the text holds.
    const std::string back = CodePage_FromUtf8(cp, bytes);
    const std::string composed = Text_Composed(bytes);
    if (back.size() != Utf8_Decode(composed).size()) Fuzz_Fail("not one byte per composed character");
    // What a conversion reports it holds is what its bytes read back as, and it
    // reports a loss exactly when that differs from the text.
    const CodePageText held = CodePage_Convert(cp, bytes, ' ');
    if (held.held != CodePage_ToUtf8(cp, held.bytes)) Fuzz_Fail("held text differs from the bytes");
    if (held.lost != (held.held != composed)) Fuzz_Fail("a loss not reported, or one reported that is none");
    if (Text_Composed(composed) != composed) Fuzz_Fail("the composed form composes further");
  }
  const std::u32string decoded = Utf8_Decode(bytes);
  const std::string encoded = Utf8_Encode(decoded);
  // A text without U+FFFD decoded from valid sequences only, so it comes back as it was.
  if (IsValidUtf8(decoded) && encoded != bytes) Fuzz_Fail("valid UTF-8 changed on a round trip");
  if (Utf8_Decode(encoded) != decoded) Fuzz_Fail("encoded text decodes differently");

  WEXACAN_BytesToText(data, int(size > 600 ? 600 : size));
  for (size_t i = 0; i < size && i < 64; ++i) {
    if (data[i] == 0) continue;
    if (WEXACAN_UnicodeToChar(WEXACAN_CharToUnicode(data[i])) != data[i])
      Fuzz_Fail("station byte " + std::to_string(data[i]) + " changed on a round trip");
  }
  WEXACAN_UnicodeToChar(bytes);
  return 0;
}
