#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "base/log.h"

TEST(StrFormat, ConversionsAndEdgeCases) {
  struct Case {
    const char* format;
    std::vector<FmtArg> values;
    const char* expected;
  } cases[] = {
      // The documented examples.
      {"%8.3d", {1.5}, "   1.500"},
      {"%'02l", {5}, "05"},
      {"%.4X", {255}, "00FF"},
      {"%.2X", {171}, "AB"},
      {"%.2x", {171}, "ab"},
      // Texts: width, left alignment, precision cuts.
      {"%5s", {"ab"}, "   ab"},
      {"%-5s|", {"ab"}, "ab   |"},
      {"%.1s", {"ab"}, "a"},
      {"%3s", {"äb"}, " äb"},
      // Plus flag: numbers only.
      {"%+l", {7}, "+7"},
      {"%+l", {-7}, "-7"},
      {"%+.2X", {7}, "07"},
      {"%+d", {2.0}, "+2"},
      // Hexadecimal: digit count from precision, else width; it also chooses the size read.
      {"%X", {255}, ""},
      {"%4X", {0x1FF}, "01FF"},
      {"%2X", {0x1FF}, "FF"},
      {"%6.2X", {0xAB}, "    AB"},
      {"%.1X", {0xAB}, "A"},
      {"%.8X", {-1}, "FFFFFFFF"},
      {"%.10X", {int64_t(0x123456789A)}, "123456789A"},
      // Sizes of the integer letters.
      {"%a %b %u %w", {255, 255, 65535, 65535}, "255 -1 65535 -1"},
      {"%l %i %q", {int64_t(4294967297), 3, int64_t(4294967297)}, "1 3 4294967297"},
      {"%.2f", {1.005f}, "1.00"},
      {"%c%c", {65, 0xE4}, "Aä"},
      // Percent signs, unknown letters, missing values.
      {"100%% %5%x", {}, "100% %x"},
      {"%z|%l", {1, 2}, "?|2"},
      {"%4l|%l", {9}, "   9|?"},
      {"%s", {5}, "?"},
      // Escapes.
      {"a\\tb\\nc\\\\d\\'e\\%f\\qg", {}, "a\tb\nc\\d\"e%fg"},
      {"\\r\\v\\a\\b\\f\\[", {}, "\r\v\a\b\f\x1B"},
      // A format that ends inside an escape or a conversion ends there.
      {"ab\\", {}, "ab"},
      {"ab%", {1}, "ab"},
      {"ab%5", {1}, "ab"},
      {"ab%'", {1}, "ab"},
      {"x%'*6l", {42}, "x****42"},
      // Doubles given to integer letters are cut to the 64-bit range.
      {"%q|%q|%q", {1e300, -1e300, std::nan("")}, "?|?|?"},
      {"%l", {1e10}, "1410065408"},   // the 64-bit value, narrowed to a long as always
  };
  for (const auto& c : cases) {
    // Str_Format takes an initializer_list; rebuild one per case.
    std::string got;
    switch (c.values.size()) {
      case 0: got = Str_Format(c.format); break;
      case 1: got = Str_Format(c.format, {c.values[0]}); break;
      case 2: got = Str_Format(c.format, {c.values[0], c.values[1]}); break;
      case 3: got = Str_Format(c.format, {c.values[0], c.values[1], c.values[2]}); break;
      default: got = Str_Format(c.format, {c.values[0], c.values[1], c.values[2], c.values[3]}); break;
    }
    EXPECT_EQ(got, c.expected) << "format: " << c.format;
  }
}

// Width and precision stop at 1000: huge numbers in a format neither overflow
// nor make the formatter pad or print without end.
TEST(StrFormat, WidthAndPrecisionAreCapped) {
  struct Case {
    const char* format;
    FmtArg value;
    size_t length;
  } cases[] = {
      {"%99999999l", 5, 1000},
      {"%.999999999X", 255, 1000},
      {"%4294967301l", 5, 1000},          // would wrap to 5 in 32 bits
      {"%.999999999d", 1.5, 1002},        // "1." and 1000 decimals
      {"%.2000d", 1e300, 301 + 1 + 1000},
      {"%.999999999s", "abc", 3},
      {"%'\xC3\xA4" "99999s", "abc", (1000 - 3) * 2 + 3},   // a two-byte pad character
  };
  for (const Case& c : cases) EXPECT_EQ(Str_Format(c.format, {c.value}).size(), c.length) << c.format;
  EXPECT_EQ(Str_Format("%.999999999d", {1.5}).substr(0, 6), "1.5000");
}

TEST(StrFormat, DoublesNoIntegerHoldsGiveTheMissingField) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* format;
    double value;
    const char* expected;
  } cases[] = {
      {"%q", 1e300, "?"},
      {"%l", -1e19, "?"},
      {"%c", 9223372036854775808.0, "?"},
      {"%X", nan, "?"},
      {"%a", inf, "?"},
      {"%q", -9223372036854775808.0, "-9223372036854775808"},
      {"%q", 9223372036854774784.0, "9223372036854774784"},
      {"%l", 2.9, "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str_Format(c.format, {c.value}), c.expected) << c.format << " " << c.value;
}

namespace {

// Qt takes the user's locale at start; a German one must not turn the point into a comma.
TEST(StrFormatLocale, DecimalsKeepThePointUnderAGermanLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  EXPECT_EQ(Str_Format("%6.2f", {16.0}) + "V", " 16.00V");
  EXPECT_EQ(Str_Format("%7.3f", {0.25}), "  0.250");
  EXPECT_EQ(Str_Format("%.1f", {-3.05f}), "-3.0");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
