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
  EXPECT_EQ(Ini_GetLong(ini, "language", 0), 1);
  EXPECT_EQ(Ini_GetText(ini, "Key", ""), "a = b");
  EXPECT_EQ(Ini_GetText(ini, "key", ""), "lower");  // keys are case-sensitive
  EXPECT_EQ(Ini_GetText(ini, "empty", "x"), "");
  EXPECT_EQ(Ini_GetText(ini, "missing", "def"), "def");
  EXPECT_EQ(ini.entries[1].first, "Key");  // file order is kept
}

TEST(Ini, LongsUseTheDecimalReader) {
  const IniData ini = Ini_Parse("[wvt]\na = 12abc\nb = abc\nc = -7\nd =\n", "wvt");
  EXPECT_EQ(Ini_GetLong(ini, "a", 5), 12);
  EXPECT_EQ(Ini_GetLong(ini, "b", 5), 0);
  EXPECT_EQ(Ini_GetLong(ini, "c", 5), -7);
  EXPECT_EQ(Ini_GetLong(ini, "d", 5), 0);
  EXPECT_EQ(Ini_GetLong(ini, "missing", 5), 5);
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

TEST(NumberText, Reader) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"12abc", 12}, {"abc", 0}, {"", 0},       {" -7", -7},       {"$1F", 31},
               {"$1g", 1},    {"%101", 5}, {"%2", 0},    {"+3", 3},         {"1.5", 1},
               {"$FFFFFFFF", 0xFFFFFFFFLL}};
  for (const auto& c : cases) EXPECT_EQ(Text_Val(c.text), c.value) << c.text;
  EXPECT_EQ(Text_LongValue("$FFFFFFFF"), -1);
}
