#include "support/test_paths.h"
#include <gtest/gtest.h>

#include "base/lang.h"
#include "base/log.h"
#include "support/temp_folder.h"

TEST(Language, FixtureFillsEveryText) {
  ASSERT_TRUE(Tools_LoadLanguage(0, WVT_TEST_FIXTURES + "/lang/"));
  EXPECT_EQ(LangText.size(), 2001u);
  EXPECT_EQ(Lang(0), "?");
  EXPECT_EQ(Lang(1), "T1");
  EXPECT_EQ(Lang(2000), "T2000");
  EXPECT_EQ(Lang(2001), "?");
  EXPECT_EQ(Lang(-1), "?");
}

TEST(Language, FileContentRules) {
  const std::string folder = Test_MakeTempFolder() + "/";
  // BOM stays in text 1, an empty line is an empty text, CR LF is a line end.
  Test_WriteFile(folder + "lang.de", "\xEF\xBB\xBF" "eins\r\n\ndrei\n");
  std::string big;
  for (int n = 1; n <= 2005; ++n) big += "E" + std::to_string(n) + "\n";
  Test_WriteFile(folder + "lang.en", big);

  ASSERT_TRUE(Tools_LoadLanguage(0, folder));
  EXPECT_EQ(Lang(1), "\xEF\xBB\xBF" "eins");
  EXPECT_EQ(Lang(2), "");
  EXPECT_EQ(Lang(3), "drei");
  EXPECT_EQ(Lang(4), "?");
  EXPECT_EQ(Lang(2000), "?");

  ASSERT_TRUE(Tools_LoadLanguage(1, folder));  // lines beyond 2000 are ignored
  EXPECT_EQ(Lang(1), "E1");
  EXPECT_EQ(Lang(2000), "E2000");

  ASSERT_TRUE(Tools_LoadLanguage(2, folder));  // any other value is German
  EXPECT_EQ(Lang(3), "drei");
}

TEST(Language, MissingFileIsLoggedAndClosesTheLog) {
  const std::string folder = Test_MakeTempFolder() + "/";
  Log_ResetState();
  Log_Open("", folder + "wvtdebug.log");
  EXPECT_FALSE(Tools_LoadLanguage(1, folder));
  EXPECT_EQ(Lang(5), "?");
  const std::string log = Test_ReadFile(folder + "wvtdebug.log");
  EXPECT_NE(log.find("\r\nTools_LoadLanguage file '" + folder + "lang.en' not found !\r\nEnd ["),
            std::string::npos)
      << log;
  Log_ResetState();
}

TEST(Language, GeneratedFilesHoldBothLanguages) {
  ASSERT_TRUE(Tools_LoadLanguage(0, WVT_BUILD_DIR + "/"));
  const std::string german = Lang(3);
  ASSERT_TRUE(Tools_LoadLanguage(1, WVT_BUILD_DIR + "/"));
  const std::string english = Lang(3);
  for (const std::string& t : {german, english}) EXPECT_TRUE(t != "?" && !t.empty()) << t;
  EXPECT_NE(german, english);
  EXPECT_EQ(Lang(2), "");  // a number without a row
}

// A menu item's text ends in " ..." (a window follows); as a window's title, a column head or a
// frame's caption it stands without it. Texts with values take them in their marks' places.
TEST(Language, TitlesAndFilledTexts) {
  ASSERT_TRUE(Tools_LoadLanguage(0, WVT_BUILD_DIR + "/"));
  const struct {
    int n;
    const char* title;
  } titles[] = {{935, "Loknamen"}, {1021, "Lokliste"}, {619, "Einstellungen"}, {3, "Lade"}, {736, "Erfolgreich"}};
  for (const auto& t : titles) EXPECT_EQ(LangTitle(t.n), t.title) << t.n;
  LangText[1] = "Lokliste \u2026";
  EXPECT_EQ(LangTitle(1), "Lokliste");
  LangText[1] = "%2 von %1";
  EXPECT_EQ(Lang(1, {"3", "47"}), "47 von 3");
  EXPECT_EQ(Lang(1, {"3"}), "%2 von 3");
  EXPECT_EQ(Lang(736, {"3"}), "Erfolgreich") << "a text without marks";
}
