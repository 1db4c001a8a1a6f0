#include <gtest/gtest.h>

#include "base/tools.h"
#include "support/temp_folder.h"

TEST(Tools, FileAndFolderTests) {
  const std::string folder = Test_MakeTempFolder();
  Test_WriteFile(folder + "/a.wvt", "x");
  EXPECT_EQ(Tools_FileExists(folder + "/a.wvt"), 1);
  EXPECT_EQ(Tools_FileExists(""), 0);
  EXPECT_EQ(Tools_FileExists("/"), 0);
  EXPECT_EQ(Tools_FileExists(folder), 0);  // a folder without its final separator
  EXPECT_EQ(Tools_FileExists(folder + "/a.wvt/"), 0);
  EXPECT_EQ(Tools_FileExists(folder + "/missing"), 0);
  EXPECT_EQ(Tools_DirExists(folder), 1);
  EXPECT_EQ(Tools_DirExists(folder + "/"), 1);
  EXPECT_EQ(Tools_DirExists(""), 0);
  EXPECT_EQ(Tools_DirExists(folder + "/a.wvt"), 0);
}

TEST(Tools, FileNameParts) {
  struct Case {
    const char* path;
    const char* file;
    const char* folder;
  } cases[] = {
      {"C:\\a\\b.wvt", "b.wvt", "C:\\a\\"}, {"/home/a/b.wvt", "b.wvt", "/home/a/"},
      {"b.wvt", "b.wvt", ""},               {"C:\\a\\", "", "C:\\a\\"},
      {"\\b.wvt", "b.wvt", ""},             {"/b.wvt", "b.wvt", ""},
      {"a/b\\c.wvt", "c.wvt", "a/b\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools_GetFilePart(c.path), c.file) << c.path;
    EXPECT_EQ(Tools_GetPathPart(c.path), c.folder) << c.path;
  }
}

TEST(Tools, SetExtensionAndSafeName) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"report", "pdf", "report.pdf"},        {"report.PDF", "pdf", "report.PDF"},
      {"report.pdf", "pdf", "report.pdf"},    {"pdfreport", "pdf", "pdfreport.pdf"},
      {"pdf.PDF", "pdf", "pdf.PDF"},          {"Größe.csv", "csv", "Größe.csv"},
      {"LOK.WVT", "wvt", "LOK.WVT"},          {"lok.Wvt", "wvt", "lok.Wvt"},
      {"a.wvtx", "wvt", "a.wvtx.wvt"},        {"wvt", "wvt", "wvt.wvt"},
      {"ÄÖ.CSV", "csv", "ÄÖ.CSV"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools_SetExtension(c.name, c.ext), c.expected) << c.name;
  EXPECT_EQ(Tools_SafeFileName("Lok 1/2: BR 01"), "Lok 1_2_ BR 01");
}

TEST(Tools, TextConversions) {
  EXPECT_EQ(Tools_TextAfterComma("Version,\"4.1\""), "4.1");
  EXPECT_EQ(Tools_TextAfterComma("no comma"), "");
  EXPECT_EQ(Tools_TextAfterComma("a,\"\""), "");
  EXPECT_EQ(Tools_TextAfterComma("a,\"ä\""), "ä");

  EXPECT_EQ(Tools_HexVal("0x1F"), 31);
  EXPECT_EQ(Tools_HexVal("12"), 12);
  EXPECT_EQ(Tools_HexVal("0X1F"), 0);
  EXPECT_EQ(Tools_HexVal("0xC300 rest"), 0xC300);
  EXPECT_EQ(Tools_HexVal("0x011E0002"), 0x011E0002);
  EXPECT_EQ(Tools_HexVal("0x100004006"), 0x100004006LL);  // the caller holds it to its field

  EXPECT_EQ(Tools_DecimalDigits(4, 7), "0007");
  EXPECT_EQ(Tools_DecimalDigits(4, 12345), "2345");
  EXPECT_EQ(Tools_DecimalDigits(0, 5), "");

  EXPECT_EQ(Tools_ByteToBinText(5), "00000101");
  EXPECT_EQ(Tools_ByteToBinText(0x1FF), "11111111");

  EXPECT_EQ(Tools_TimeText(3725), "1h 02m 05s");
  EXPECT_EQ(Tools_TimeText(90000), "25h 00m 00s");
  EXPECT_EQ(Tools_TimeText(0), "0h 00m 00s");

  EXPECT_EQ(Tools_Umlauts_ToAscii("Ärger über Öl, Fuß"), "Aerger ueber Oel, Fuss");
  EXPECT_EQ(Tools_Umlauts_ToAsciiKeepSz("Ärger über Öl, Fuß"), "Aerger ueber Oel, Fuß");
  EXPECT_EQ(Tools_Umlauts_ToAscii(""), "");
  EXPECT_EQ(Tools_ToOem("ä€"), "\x84?");

  std::string out;
  Tools_WriteLineCP(out, "Lok ä");
  Tools_WriteLineCP(out, "");
  EXPECT_EQ(out, "Lok \x84\r\n\r\n");
}

TEST(Tools, VersionCheckComparesInOrderOfSignificance) {
  struct Case {
    const char* version;
    int expected;
  } cases[] = {
      {"01.21.35", 1}, {"01.21.40", 1}, {"01.22.00", 1}, {"02.00.00", 1}, {"1.22.0", 1},
      {"01.21.34", 0}, {"01.20.99", 0}, {"00.99.99", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools_VersionCheck("01.21.35", c.version), c.expected) << c.version;
  WPR_InfoVersion = "02.00.00";
  EXPECT_EQ(Tools_VersionCheck("01.21.35"), 1);
  WPR_InfoVersion.clear();
  EXPECT_EQ(Tools_VersionCheck("01.21.35"), 0);
}

TEST(Tools, BitsAndLimits) {
  EXPECT_EQ(Tools_BitTest(2, 33), 1);  // bit 33 is bit 1
  EXPECT_EQ(Tools_BitTest(2, 0), 0);
  EXPECT_EQ(Tools_TestBit(0x80000000LL, 31), 1);
  EXPECT_EQ(Tools_ClampLocoAddress(0), 1);
  EXPECT_EQ(Tools_ClampLocoAddress(20000), 16383);
  EXPECT_EQ(Tools_ClampLocoAddress(-5), 1);
  EXPECT_EQ(Tools_ClampLocoAddress(3), 3);
}
