// Loco-image lists and picture fitting: the exact lines and bytes of an export,
// the BMPs beside it, failures reported, and the import's sections, statuses and
// keys.

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "base/app_state.h"
#include "base/file_error.h"
#include "base/lang.h"
#include "stationdata/catalogues.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/wsc_codec.h"
#include "support/temp_folder.h"

namespace {

TEST(PictureFit, WideNarrowAndExtremePictures) {
  struct Case {
    int w, h, placement;
    VK40_Fit fit;
  } cases[] = {
      {300, 100, 0, {276, 92, 0, 0}}, {300, 100, 1, {276, 92, 1, 0}}, {300, 100, 2, {276, 92, 3, 0}},
      {920, 200, 0, {279, 60, 0, 16}}, {279, 92, 2, {279, 92, 0, 0}}, {558, 184, 0, {279, 92, 0, 0}},
      {1, 5000, 1, {1, 92, 139, 0}},   {5000, 1, 0, {279, 1, 0, 46}},  {92, 279, 2, {30, 92, 249, 0}},
  };
  for (const Case& c : cases) {
    const VK40_Fit f = VK40_FitPicture(c.w, c.h, c.placement);
    EXPECT_EQ(f.width, c.fit.width) << c.w << "x" << c.h;
    EXPECT_EQ(f.height, c.fit.height) << c.w << "x" << c.h;
    EXPECT_EQ(f.x, c.fit.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.fit.y) << c.w << "x" << c.h;
  }
  const PixelImage scaled = VK40_LocoImage_Scale(Image_Filled(920, 200, 0xFFFFFF), 0);
  EXPECT_EQ(scaled.width, 279);
  EXPECT_EQ(scaled.argb[size_t(15 * 279)], 0xFF000000u);           // the black frame above
  EXPECT_EQ(scaled.argb[size_t(16 * 279)] & 0xFFFFFF, 0xFFFFFFu);  // the picture from y 16
}

TEST(WscNames, ListAndBitmapNames) {
  EXPECT_EQ(VK40_WscListName("a/b:c"), "a_b_c");
  EXPECT_EQ(VK40_WscListName("x\\*?\"<>|\t"), "x________");
  EXPECT_EQ(VK40_WscListName(""), "LocoImages");
  EXPECT_EQ(VK40_WscBmpName("img\\lok.2.png"), "lok.2.bmp");
  EXPECT_EQ(VK40_WscBmpName("plain"), "plain.bmp");
}

struct Catalogue {
  Catalogue() {
    VK40_Catalogues_Reset();
    App_State.version.clear();  // the header line names the version; other tests set one
    VK40_LocoImage a;
    a.Num = 7;
    a.Name = "Lok mit einem sehr langen Namen drin";
    a.Engine = "E";
    a.Epoche = 4;
    a.PartNum = "P-1";
    a.Country = "DE";
    a.Company = "DB";
    a.Gauge = "H0";
    a.Autor = "ich";
    a.Info01 = "caf\xC3\xA9";
    a.File150x50 = "x\\lok.1.png";
    a.File279x92 = "lok.2";
    a.user = 1;
    a.image_large = Image_Filled(279, 92, 0x204060);
    a.image_small = Image_Filled(150, 50, 0x204060);
    VK40_LocoImage_Append(a);
    VK40_LocoImage b = a;
    b.Num = 12345;
    b.Name = "Werk";
    b.user = 0;
    b.File150x50 = "w.1.bmp";
    b.File279x92 = "w.2.bmp";
    VK40_LocoImage_Append(b);
  }
  ~Catalogue() { VK40_Catalogues_Reset(); }
};

TEST(WscExport, LinesBytesAndBitmaps) {
  Catalogue c;
  VK40_CatalogueInfo maker;
  maker.day = 3;
  maker.month = 11;
  maker.year = 2025;
  const std::string folder = Test_MakeTempFolder() + "/";
  const VK40_ExportResult r = VK40_ExportToFolder(folder, 0, 0, VK40_WscListName("a/b:c"), nullptr);
  EXPECT_EQ(r.failed, 0);
  const std::string list = Test_ReadFile(folder + "a_b_c.wsc");
  const std::string expected =
      "// Fahrzeug Bilder\r\n// generiert mit WVT \r\n[FileInfo]\r\nContent=Image.Loco\r\nVersion=03.02.0002\r\n"
      "Date=1.1.2023\r\nName=a_b_c\r\n[/FileInfo]\r\n"
      "[Image]\r\nId=0007\r\nName=Lok mit einem sehr lange\r\nEngine=E\r\nEpoche=4\r\nPartNum=P-1\r\nCountry=DE\r\n"
      "Company=DB\r\nGauge=H0\r\nAutor=ich\r\nInfo=01|caf\x82\r\nInfo=02|\r\nFile=1|lok.1.bmp\r\nFile=2|lok.bmp\r\n"
      "[/Image]\r\n"
      "[Image]\r\nId=9999\r\nName=Werk\r\nEngine=E\r\nEpoche=4\r\nPartNum=P-1\r\nCountry=DE\r\n"
      "Company=DB\r\nGauge=H0\r\nAutor=ich\r\nInfo=01|caf\x82\r\nInfo=02|\r\nFile=1|w.1.bmp\r\nFile=2|w.2.bmp\r\n"
      "[/Image]\r\n";
  EXPECT_EQ(list, expected);
  EXPECT_EQ(Test_ReadFile(folder + "lok.1.bmp").size(), 22654u);
  EXPECT_EQ(Test_ReadFile(folder + "lok.bmp").size(), 77334u);
  // The maker's header dates the list.
  EXPECT_NE(VK40_WscDocument(VK40_WscPlanExport({1}).entries, "n", maker, "4.19").find("// generiert mit WVT 4.19\r\n"), std::string::npos);
  EXPECT_NE(VK40_WscDocument(VK40_WscPlanExport({1}).entries, "n", maker, "4.19").find("Date=3.11.2025\r\n"), std::string::npos);

  // Scopes: user entries only, the selected entry only.
  const std::string only = Test_MakeTempFolder() + "/";
  VK40_ExportToFolder(only, 1, 0, "u", nullptr);
  EXPECT_EQ(Test_ReadFile(only + "u.wsc").find("Id=9999"), std::string::npos);
  EXPECT_FALSE(Test_PathExists(only + "w.1.bmp"));
  VK40_ExportToFolder(only, 3, 2, "s", nullptr);
  EXPECT_EQ(Test_ReadFile(only + "s.wsc").find("Id=0007"), std::string::npos);
  EXPECT_TRUE(Test_PathExists(only + "w.2.bmp"));
}

TEST(WscExport, FilesThatCannotBeWrittenAreCounted) {
  Catalogue c;
  const std::string folder = Test_MakeTempFolder() + "/";
  chmod(folder.c_str(), 0555);
  VK40_ExportResult r;
  {
    // Root writes into a read-only folder: there the writes fail by their size.
    Test_FileSizeLimit limit(geteuid() == 0 ? 10 : 1 << 20);
    r = VK40_ExportToFolder(folder, 0, 0, "x", nullptr);
  }
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(r.failed, 5);
  EXPECT_EQ(r.first_failed, folder + "lok.1.bmp");
  EXPECT_EQ(r.first_reason, File_ReasonText(geteuid() == 0 ? EFBIG : EACCES)) << "the user is told why";
}

// Pictures whose names the list cannot tell apart (characters the code page lacks, the same
// name chosen in two folders, the same name in another case, no name at all) each get a file of
// their own, the list names exactly those, and a reimport gives each entry its own picture. An
// entry without a picture writes nothing and is named.
TEST(WscExport, EveryPictureGetsAFileOfItsOwnAndImportsBack) {
  VK40_Catalogues_Reset();
  const struct {
    int num;
    const char *small, *large;
    unsigned colour;   // 0: no picture
  } entries[] = {
      {11, "Lok \u0142.1.bmp", "Lok \u0142.2.bmp", 0x102030},   // Lok ł
      {12, "Lok \u0416.1.bmp", "Lok \u0416.2.bmp", 0x405060},   // Lok Ж
      {13, "lok.1.bmp", "lok.2.bmp", 0x708090},                 // <dir1>/lok.png
      {14, "lok.1.bmp", "lok.2.bmp", 0xA0B0C0},                 // <dir2>/lok.jpg
      {15, "LOK.1.bmp", "LOK.2.bmp", 0xD0E0F0},
      {16, "", "", 0x123456},
      {17, "", "", 0x654321},
      {18, "lok.1.bmp", "lok.2.bmp", 0},
  };
  for (const auto& e : entries) {
    VK40_LocoImage r;
    r.Num = e.num;
    r.Name = "E" + std::to_string(e.num);
    r.File150x50 = e.small;
    r.File279x92 = e.large;
    r.user = 1;
    if (e.colour) {
      r.image_large = Image_Filled(279, 92, e.colour);
      r.image_small = Image_Filled(150, 50, e.colour);
    }
    VK40_LocoImage_Append(r);
  }
  const std::string folder = Test_MakeTempFolder() + "/";
  const VK40_ExportResult result = VK40_ExportToFolder(folder, 0, 0, "x", nullptr);
  EXPECT_EQ(result.failed, 0);
  EXPECT_EQ(result.without_picture, std::vector<std::string>{"ID 18 E18"});
  EXPECT_EQ(Test_ListFolder(folder),
            "0016.1.bmp 0016.2.bmp 0017.1.bmp 0017.2.bmp LOK.1_3.bmp LOK.2_3.bmp Lok  .1.bmp Lok  .1_2.bmp "
            "Lok  .2.bmp Lok  .2_2.bmp lok.1.bmp lok.1_2.bmp lok.2.bmp lok.2_2.bmp x.wsc");
  std::vector<VK40_WscRow> rows = VK40_WscParse(Test_ReadFile(folder + "x.wsc"));
  ASSERT_EQ(rows.size(), 7u);
  VK40_WscPictures pictures(folder);
  std::vector<std::string> named;
  for (size_t i = 0; i < rows.size(); ++i) {
    VK40_WscRow& row = rows[i];
    pictures.Load(row);
    EXPECT_EQ(row.record.Num, entries[i].num);
    ASSERT_NE(row.status, 2) << row.record.File279x92;
    EXPECT_EQ(row.record.image_large.get().argb[0] & 0xFFFFFF, entries[i].colour) << row.record.File279x92;
    named.push_back(row.record.File150x50);
    named.push_back(row.record.File279x92);
    for (const std::string& file : {row.record.File150x50, row.record.File279x92})
      EXPECT_GT(Test_ReadFile(folder + file).size(), 20000u) << file;
  }
  EXPECT_EQ(named.size(), 14u);
  VK40_Catalogues_Reset();
}

// What the export names a picture's file: two names that differ only in the case of a letter
// (any letter code page 850 has in both cases) are one file on the station's stick, so the
// second gets a number; characters no file name or list line holds become "_"; an ID beyond
// the editor's 1..9999 is held within it, never cut to its last four digits.
TEST(WscExport, NamesAStickTakesAsOneAndNamesNoFileCanHold) {
  const struct Case {
    const char *first, *second;   // the two entries' picture names (the small picture)
    int num;                       // the second entry's ID
    const char *written, *id;      // the second entry's file and its Id line
  } cases[] = {
      {"Lok \u00C4.1.png", "Lok \u00E4.1.png", 2, "Lok \u00E4.1_2.bmp", "0002"},   // Ä ä
      {"\u00E9t\u00E9.1.png", "\u00C9T\u00C9.1.png", 2, "\u00C9T\u00C9.1_2.bmp", "0002"},   // été ÉTÉ
      {"\u00F8.1.png", "\u00D8.1.png", 2, "\u00D8.1_2.bmp", "0002"},                // ø Ø
      {"\u00C6.1.png", "\u00E6.1.png", 2, "\u00E6.1_2.bmp", "0002"},                // Æ æ
      {"Lok I.1.png", "Lok \u0131.1.png", 2, "Lok \u0131.1_2.bmp", "0002"},          // I and the dotless i
      {"a.1.png", "Lok\nzwei\r.1.png", 2, "Lok_zwei_.1.bmp", "0002"},              // line breaks
      {"a.1.png", "Lok \"q\";*x?.1.png", 2, "Lok _q_;_x_.1.bmp", "0002"},
      {"a.1.png", "", 12345, "9999.1.bmp", "9999"},
      {"a.1.png", "", -4, "0001.1.bmp", "0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    VK40_Catalogues_Reset();
    for (const char* name : {c.first, c.second}) {
      VK40_LocoImage r;
      r.Num = name == c.first ? 1 : c.num;
      r.File150x50 = name;
      r.File279x92 = std::string("b") + std::to_string(r.Num) + ".2.png";
      r.user = 1;
      r.image_large = Image_Filled(279, 92, 0x102030);
      r.image_small = Image_Filled(150, 50, 0x102030);
      VK40_LocoImage_Append(r);
    }
    const VK40_WscExport plan = VK40_WscPlanExport({1, 2});
    ASSERT_EQ(plan.entries.size(), 2u);
    EXPECT_EQ(plan.entries[1].small, c.written);
    const std::string list = VK40_WscDocument(plan.entries, "x", VK40_CatalogueInfo{}, "");
    std::vector<VK40_WscRow> rows = VK40_WscParse(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].record.File150x50, c.written);   // the list names the file whole
    EXPECT_NE(list.find("Id=" + std::string(c.id) + "\r\n"), std::string::npos);
  }
  // A list that names an ID beyond the editor's range: the import says it renumbers the
  // entry, and it takes a free number within 1..9999.
  const std::string folder = Test_MakeTempFolder() + "/";
  Test_WriteFile(folder + "a.bmp", Image_EncodeBmp24(Image_Filled(279, 92, 0x00FF00)));
  std::vector<VK40_WscRow> rows = VK40_WscParse("[Image]\r\nId=12345\r\nFile=2|a.bmp\r\n[/Image]\r\n");
  ASSERT_EQ(rows.size(), 1u);
  VK40_WscPictures(folder).Load(rows[0]);
  EXPECT_EQ(rows[0].status, 1);
  EXPECT_EQ(rows[0].status_text, Lang(1557));
  VK40_LocoImages_AppendAll({rows[0].record});
  EXPECT_EQ(VK40_LocoImages.back().Num, 2);   // the last case holds 1 (and -4)
  VK40_Catalogues_Reset();
}

TEST(WscImport, SectionsKeysAndStatuses) {
  Catalogue c;
  Countries.push_back({276, "Deutschland", "DE", "DEU"});
  CountryCount = 2;
  const std::string folder = Test_MakeTempFolder() + "/";
  Test_WriteFile(folder + "ok.bmp", Image_EncodeBmp24(Image_Filled(279, 92, 0x00FF00)));
  Test_WriteFile(folder + "big.bmp", Image_EncodeBmp24(Image_Filled(300, 100, 0x0000FF)));
  Test_WriteFile(folder + "x.bmp", Image_EncodeBmp24(Image_Filled(279, 92, 0)));
  const std::string list =
      "// Kopf\r\n[FileInfo]\r\nName=not a row\r\n[/FileInfo]\r\n\r\n"
      "[Image]\r\nId=0031\r\nName=Gut\r\nEngine=E\r\nEpoche=3\r\nCountry=deu\r\nCompany=DB\r\n"
      "Info=01|Name=x\r\nInfo=02|caf\x82\r\nFile=2|ok.bmp\r\n[/Image]\r\n"
      "[Image]\r\nId=7\r\nName=Gross\r\nEngine=Elektro\r\nCountry=IT\r\nFile=2|big.bmp\r\n[/Image]\r\n"
      "[Image]\r\nId=8\r\nName=Fehlt\r\nFile=2|none.bmp\r\n[/Image]\r\n"
      "[Image]\r\nId=9\r\nName=Weg\r\nFile=2|../x.bmp\r\n[/Image]\r\n"
      "[Image]\nId=10\nName=Letzte\nFile=2|ok.bmp";  // no line end at the end of the file
  std::vector<VK40_WscRow> rows = VK40_WscParse(list);
  ASSERT_EQ(rows.size(), 5u);
  // Numbers beyond 32 bits are held: "Id=4294967297" wrapped would take entry 1's place.
  const std::vector<VK40_WscRow> beyond = VK40_WscParse("[Image]\r\nId=4294967297\r\nEpoche=-4294967293\r\n[/Image]\r\n");
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].record.Num, INT32_MAX);
  EXPECT_EQ(beyond[0].record.Epoche, INT32_MIN);
  VK40_WscPictures pictures(folder);
  for (VK40_WscRow& row : rows) pictures.Load(row);
  const VK40_LocoImage& good = rows[0].record;
  EXPECT_EQ(good.Num, 31);
  EXPECT_EQ(good.Engine, "E");
  EXPECT_EQ(good.Country, "DE");
  EXPECT_EQ(good.Company, "DB");
  EXPECT_EQ(good.Info01, "Name=x");
  EXPECT_EQ(good.Name, "Gut");
  EXPECT_EQ(good.Info02, "caf\xC3\xA9");
  EXPECT_EQ(good.user, 1);
  EXPECT_EQ(rows[0].status, 0);
  EXPECT_EQ(rows[0].status_text, "");
  EXPECT_EQ(rows[1].record.Engine, "");
  EXPECT_EQ(rows[1].record.Country, "IT");
  EXPECT_EQ(rows[1].status, 1);
  EXPECT_EQ(rows[1].status_text, Lang(994) + ", " + Lang(996));
  EXPECT_EQ(rows[1].record.image_large.get().width, 279);
  EXPECT_EQ(rows[2].status, 2);
  EXPECT_EQ(rows[2].status_text, Lang(995));
  EXPECT_EQ(rows[3].status, 2);
  EXPECT_EQ(rows[4].record.Name, "Letzte");
  EXPECT_EQ(rows[4].status, 0);
  EXPECT_EQ(VK40_WscParse("").size(), 0u);
}

// What a preview holds grows with the files a list names, not with its rows, and
// a list longer than a catalogue numbers is cut at that bound and says so.
TEST(WscImport, RowsShareTheirFilesPicturesAndTheListIsBounded) {
  Catalogue c;
  const std::string folder = Test_MakeTempFolder() + "/";
  Test_WriteFile(folder + "a.bmp", Image_EncodeBmp24(Image_Filled(279, 92, 0x00FF00)));
  Test_WriteFile(folder + "b.bmp", Image_EncodeBmp24(Image_Filled(300, 100, 0x0000FF)));
  // IDs the editor gives (1..9999) that the catalogue's entries do not have.
  const auto id = [](size_t i) { return int(i < 9900 ? 100 + i : i - 9900 + 8); };
  const auto list = [&id](size_t rows) {
    std::string text;
    for (size_t i = 0; i < rows; ++i)
      text += "[Image]\r\nId=" + std::to_string(id(i)) + "\r\nFile=2|" + (i % 2 ? "b" : "a") + ".bmp\r\n[/Image]\r\n";
    return text;
  };
  const struct {
    size_t sections, rows;
    bool more;
  } cases[] = {{5000, 5000, false}, {kVK40WscMaxRows, kVK40WscMaxRows, false}, {kVK40WscMaxRows + 2, kVK40WscMaxRows, true}};
  for (const auto& k : cases) {
    bool more = !k.more;
    std::vector<VK40_WscRow> rows = VK40_WscParse(list(k.sections), &more);
    ASSERT_EQ(rows.size(), k.rows) << k.sections;
    EXPECT_EQ(more, k.more) << k.sections;
    VK40_WscPictures pictures(folder);
    for (VK40_WscRow& row : rows) pictures.Load(row);
    EXPECT_EQ(pictures.FilesDecoded(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
      const VK40_WscRow& first = rows[i % 2];
      ASSERT_EQ(rows[i].status, i % 2 ? 1 : 0) << i;   // b.bmp is scaled
      ASSERT_EQ(&rows[i].record.image_large.get(), &first.record.image_large.get()) << i;
      ASSERT_EQ(&rows[i].record.image_small.get(), &first.record.image_small.get()) << i;
    }
    EXPECT_EQ(rows[1].record.image_large.get().width, 279);
    EXPECT_EQ(rows.back().record.Num, id(k.rows - 1));
  }
}

}  // namespace
