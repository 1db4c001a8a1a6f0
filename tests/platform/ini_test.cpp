#include <gtest/gtest.h>

#include "platform/ini.h"
#include "platform/number_text.h"
#include "support/temp_folder.h"

TEST(Ini, ParsesTheGroupWithBomCrLfAndBlanks) {
  const std::string text =
      "\xEF\xBB\xBF[other]\r\nlanguage = 9\r\n[wvt]\r\nlanguage = 1\r\n  Key  =  a = b  \r\nkey = lower\r\n"
      "empty =\r\nno equals sign\r\n\r\n";
  const IniData ini = Ini_Parse(text, "wvt");
  ASSERT_EQ(ini.entries.size(), 4u);
  EXPECT_EQ(Ini_GetText(ini, "language", ""), "1");
  EXPECT_EQ(Ini_GetText(ini, "Key", ""), "a = b");
  EXPECT_EQ(Ini_GetText(ini, "key", ""), "lower");  // keys are case-sensitive
  EXPECT_EQ(Ini_GetText(ini, "empty", "x"), "");
  EXPECT_EQ(Ini_GetText(ini, "missing", "def"), "def");
  EXPECT_EQ(ini.entries[1].first, "Key");  // file order is kept
}

TEST(Ini, WritesInCallOrderAndReadsBack) {
  IniData ini;
  Ini_Set(ini, "language", "0");
  Ini_Set(ini, "wpath", "C:\\WSP");
  Ini_Set(ini, "language", "1");  // keeps its place
  EXPECT_EQ(Ini_Format("wvt", ini), "[wvt]\nlanguage = 1\nwpath = C:\\WSP\n");

  const std::string path = Test_MakeTempFolder() + "/x.ini";
  std::string error;
  ASSERT_EQ(Ini_Save(path, "wvt", ini, &error), 1) << error;
  IniData back;
  ASSERT_EQ(Ini_Load(path, "wvt", back), 1);
  EXPECT_EQ(back.entries, ini.entries);
  EXPECT_EQ(Ini_Load(path + ".missing", "wvt", back), 0);
  EXPECT_TRUE(back.entries.empty());
}

TEST(Ini, LineBreaksNeverReachTheFile) {
  struct Case {
    const char* key;
    const char* value;
    int result;
    const char* file;
  } cases[] = {
      {"a", "x\ny = 1", 0, "[wvt]\na = x\n"},
      {"a", "x\r\ny = 1", 0, "[wvt]\na = x\n"},
      {"a", "x\ry", 0, "[wvt]\na = x\n"},
      {"a", "\nb = 2", 0, "[wvt]\na = \n"},
      {"a\nb", "1", 0, "[wvt]\n"},   // the key is refused
      {"a", "x y", 1, "[wvt]\na = x y\n"},
  };
  for (const Case& c : cases) {
    IniData ini;
    EXPECT_EQ(Ini_Set(ini, c.key, c.value), c.result) << c.value;
    EXPECT_EQ(Ini_Format("wvt", ini), c.file) << c.value;
  }
}

// Keys are found through an index: a later value of a key replaces the earlier
// one in its place, also among many keys.
TEST(Ini, ManyKeysAndRepeatedOnes) {
  std::string text = "[wvt]\n";
  for (int i = 0; i < 20000; ++i) text += "k" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  text += "k5 = again\n";
  const IniData ini = Ini_Parse(text, "wvt");
  ASSERT_EQ(ini.entries.size(), 20000u);
  EXPECT_EQ(Ini_GetText(ini, "k5", ""), "again");
  EXPECT_EQ(ini.entries[5].first, "k5");
  EXPECT_EQ(Ini_GetText(ini, "k19999", ""), "19999");
  EXPECT_EQ(Ini_Find(ini, "k20000"), nullptr);
}

TEST(NumberText, Reader) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"12abc", 12}, {"abc", 0}, {"", 0},       {" -7", -7},       {"$1F", 31},
               {"$1g", 1},    {"%101", 5}, {"%2", 0},    {"+3", 3},         {"1.5", 1},
               {"$FFFFFFFF", 0xFFFFFFFFLL}, {"$ff", 255}, {"%102", 2}, {"  -7", -7}};
  for (const auto& c : cases) EXPECT_EQ(Text_Val(c.text), c.value) << c.text;
  EXPECT_GT(Text_Val("99999999999999999999999999"), int64_t(1) << 58);   // held, not wrapped
  // A field that must be one number: the same reading, but nothing may follow the digits.
  const struct {
    const char* text;
    bool whole;
    int64_t value;
  } fields[] = {{"19", true, 19},   {" 19\t", true, 19}, {"-7", true, -7}, {"$1F", true, 31},
                {"19x002", false, 0}, {"12abc", false, 0}, {"", false, 0},  {"-", false, 0},
                {"$", false, 0},      {"1 2", false, 0},  {"1.5", false, 0}};
  for (const auto& f : fields) {
    int64_t value = 0;
    EXPECT_EQ(Text_WholeNumber(f.text, &value), f.whole) << f.text;
    EXPECT_EQ(value, f.value) << f.text;
  }
  // The 32-bit form holds a number beyond at the nearer end: a wrapped one would
  // name a small number that exists ("4294967297" as 1).
  const struct {
    const char* text;
    int32_t value;
  } held[] = {{"4294967297", INT32_MAX},          {"$FFFFFFFF", INT32_MAX},   {"-4294967297", INT32_MIN},
              {"99999999999999999999999", INT32_MAX}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
              {"-12", -12}};
  for (const auto& c : held) EXPECT_EQ(Text_LongValue(c.text), c.value) << c.text;
}
