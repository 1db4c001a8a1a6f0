#pragma once
// 8-bit code pages used by the files and devices the program talks to.
// The conversions are table-driven and do not depend on the C locale.

#include <string>
#include <vector>

enum class CodePage { Windows1252, Cp850 };

// Unicode code point of one byte of the code page.
char32_t CodePage_ToUnicode(CodePage cp, unsigned char byte);
// The byte for a code point, or '?' when the code page lacks it.
unsigned char CodePage_FromUnicode(CodePage cp, char32_t ch);

// Whole texts: 8-bit bytes -> UTF-8, and UTF-8 -> 8-bit bytes (one byte per character).
std::string CodePage_ToUtf8(CodePage cp, const std::string& bytes);
std::string CodePage_FromUtf8(CodePage cp, const std::string& utf8);

// The text in its precomposed form (Unicode NFC): a letter followed by combining
// accents becomes the one accented letter where Unicode has it, as the code pages
// hold it. A malformed byte becomes U+FFFD. Every conversion below starts from it.
std::string Text_Composed(const std::string& utf8);

// A UTF-8 text converted to the code page, with what the conversion could not
// hold: every character the code page lacks (and every malformed byte) becomes
// `substitute`, a byte of the code page. `held` is what the bytes read back as;
// it differs from the composed text (Text_Composed) exactly when `lost` is set.
// Every writer that must tell the user what a file or a device keeps of a text
// asks this.
struct CodePageText {
  std::string bytes;
  std::string held;
  bool lost = false;
};
CodePageText CodePage_Convert(CodePage cp, const std::string& utf8, unsigned char substitute = '?');

// UTF-8 helpers. A malformed sequence decodes as U+FFFD, one byte at a time.
std::u32string Utf8_Decode(const std::string& utf8);
std::string Utf8_Encode(const std::u32string& text);
void Utf8_Append(std::string& out, char32_t ch);
