#include <gtest/gtest.h>

#include "platform/codepage.h"

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (CodePage cp : {CodePage::Windows1252, CodePage::Cp850}) {
    EXPECT_EQ(CodePage_FromUtf8(cp, CodePage_ToUtf8(cp, all)), all);
  }
}

TEST(CodePage, KnownCharactersAndUnmappable) {
  struct Case {
    const char* utf8;
    const char* win1252;
    const char* cp850;
  } cases[] = {
      {"Zugänge", "Zug\xE4nge", "Zug\x84nge"},
      {"Größe ß", "Gr\xF6\xDF" "e \xDF", "Gr\x94\xE1" "e \xE1"},
      {"ÄÖÜ", "\xC4\xD6\xDC", "\x8E\x99\x9A"},
      {"5 €", "5 \x80", "5 ?"},
      {"─│", "??", "\xC4\xB3"},
      {"ŠŽ", "\x8A\x8E", "??"},
      {"日本", "??", "??"},
      {"a\xFF" "b", "a?b", "a?b"},  // a malformed UTF-8 byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePage_FromUtf8(CodePage::Windows1252, c.utf8), c.win1252) << c.utf8;
    EXPECT_EQ(CodePage_FromUtf8(CodePage::Cp850, c.utf8), c.cp850) << c.utf8;
  }
  EXPECT_EQ(CodePage_ToUtf8(CodePage::Cp850, "\x84\xE1\xC4"), "äß─");
  EXPECT_EQ(CodePage_ToUtf8(CodePage::Windows1252, "\x80\x9F\xFF"), "€Ÿÿ");
}

// Long lines are checked for plain ASCII in pieces: a character beyond ASCII is
// converted wherever it stands.
TEST(CodePage, ACharacterBeyondAsciiIsConvertedAtAnyPlace) {
  for (size_t length : {1u, 7u, 8u, 9u, 16u, 17u, 40u}) {
    for (size_t at = 0; at < length; ++at) {
      std::string utf8(length, 'a'), cp850(length, 'a');
      utf8.replace(at, 1, "\xC3\xBC");  // ü
      cp850[at] = '\x81';
      EXPECT_EQ(CodePage_FromUtf8(CodePage::Cp850, utf8), cp850) << length << " " << at;
    }
    EXPECT_EQ(CodePage_FromUtf8(CodePage::Cp850, std::string(length, 'z')), std::string(length, 'z'));
  }
}

// A conversion says what it could not hold: the text read back from its bytes,
// which differs from the text exactly when a character was lost. A "?" typed is
// held; what the code page lacks becomes the substitute.
TEST(CodePage, AConversionTellsWhatTheBytesHold) {
  struct Case {
    CodePage cp;
    const char* utf8;
    unsigned char substitute;
    const char* bytes;
    const char* held;
  } cases[] = {
      {CodePage::Windows1252, "Zugänge ?", '?', "Zug\xE4nge ?", "Zugänge ?"},
      {CodePage::Windows1252, "5 € – Š", '?', "5 \x80 \x96 \x8A", "5 € – Š"},
      {CodePage::Windows1252, "Łódź", '?', "?\xF3" "d?", "?ód?"},
      {CodePage::Windows1252, "Лок 1", '?', "??? 1", "??? 1"},
      {CodePage::Windows1252, "Lok 🚂", '?', "Lok ?", "Lok ?"},
      {CodePage::Windows1252, "a\xFF" "b", '?', "a?b", "a?b"},   // a malformed byte
      {CodePage::Cp850, "Größe", ' ', "Gr\x94\xE1" "e", "Größe"},
      {CodePage::Cp850, "BR 5 €", ' ', "BR 5  ", "BR 5  "},
      {CodePage::Cp850, "Łoś?", ' ', " o ?", " o ?"},
      // A letter typed with a combining accent is the accented letter of the code page.
      {CodePage::Windows1252, "Cafe\u0301 A\u030A", '?', "Caf\xE9 \xC5", "Café Å"},
      {CodePage::Cp850, "Lo\u0308k", ' ', "L\x94k", "Lök"},
      {CodePage::Windows1252, "q\u0301", '?', "q?", "q?"},   // no precomposed form
  };
  for (const auto& c : cases) {
    const CodePageText t = CodePage_Convert(c.cp, c.utf8, c.substitute);
    EXPECT_EQ(t.bytes, c.bytes) << c.utf8;
    EXPECT_EQ(t.held, c.held) << c.utf8;
    EXPECT_EQ(t.lost, std::string(c.held) != Text_Composed(c.utf8)) << c.utf8;
  }
}
