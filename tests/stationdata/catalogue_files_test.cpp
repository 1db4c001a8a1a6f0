// The catalogue files: symbols and their indexes, both loco-image layouts, the
// user catalogue's round trip and its exit rules, refused documents, the
// country list.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"
#include "platform/base64.h"
#include "sim/vk40_fixture.h"
#include "stationdata/loco_objects.h"
#include "stationdata/catalogue_files.h"
#include "stationdata/catalogues.h"
#include "support/debug_log.h"
#include "support/temp_folder.h"
#include "support/when_shown.h"
#include "stationdata/user_pictures.h"

namespace {

// Base64 of a 24-bit BMP filled with one colour, in the form the catalogue attributes carry.
std::string Picture64(int w, int h, uint32_t rgb) { return Base64_Encode(Image_EncodeBmp24(Image_Filled(w, h, rgb))); }

// One Frame element with the given index, VMax and picture, which is 20 by 20 pixels.
std::string Frame(int idx, int vmax, uint32_t rgb) {
  return "<Frame Idx=\"" + std::to_string(idx) + "\" VMax=\"" + std::to_string(vmax) + "\"><File Name=\"f" +
         std::to_string(idx) + "\" Type=\"png\"><Image Png64=\"" + Picture64(20, 20, rgb) + "\"/></File></Frame>";
}

// A program folder with an xml/ folder holding the given files.
struct Folder {
  // Initialised before the constructor body runs, so each Folder works in a fresh temporary
  // folder.
  std::string root = Test_MakeTempFolder() + "/";
  Test_DebugLog log;
  // Points the program at the new folder and resets the catalogues, so nothing loaded by an
  // earlier test is still there.
  Folder() {
    mkdir((root + "xml").c_str(), 0755);
    App_State.program_folder = root;
    App_State.viewer = 0;
    Settings.vk40_use = 1;
    Settings.vk40_lpic_wexa = 1;
    VK40_Catalogues_Reset();
    // Dialogs are answered automatically, so a load that reports damage does not block the test.
    Test_AnswerMessages(true);   // a damaged catalogue is named in a message
  }
  // Resets the catalogues again so the next test does not see this folder's entries.
  ~Folder() {
    Test_AnswerMessages(false);
    VK40_Catalogues_Reset();
  }
  void Put(const std::string& name, const std::string& text) { Test_WriteFile(root + "xml/" + name, text); }
  std::string Get(const std::string& name) { return Test_ReadFile(root + "xml/" + name); }
};

// A symbol file header whose name, date and version are what VK40_CatalogueText must show.
const char* kSymbolHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S><FileInfo Num=\"1\" Name=\"Sym\" Date=\"1.2.2025\" Version=\"03.01\"/>";

// Twelve frames under symbol 4 are all kept as icons, but its index entry counts only 10 frames. A
// second icon with the same number gets its own entry, and icons typed "Other" or untyped add
// nothing.
TEST(CatalogueFiles, SymbolFramesFormIndexEntriesOfAtMostTenFrames) {
  Folder f;
  std::string x = kSymbolHead;
  x += "<Icon Num=\"4\" Type=\"Fx\">";
  for (int i = 0; i < 12; ++i) x += Frame(i, 0, 0x102030);
  x += "</Icon><Icon Num=\"9\" Type=\"Fx\">" + Frame(0, 0, 0x00FF00) + Frame(1, 0, 0xFF0000) + "</Icon>";
  x += "<Icon Num=\"4\" Type=\"Fx\">" + Frame(0, 0, 0x0000FF) + "</Icon>";
  x += "<Icon Num=\"2\" Type=\"Tacho\">" + Frame(0, 160, 1) + Frame(1, 160, 2) + "</Icon>";
  x += "<Icon Num=\"3\" Type=\"Other\">" + Frame(0, 0, 1) + "</Icon><Icon Num=\"5\">" + Frame(0, 0, 1) + "</Icon></S>";
  f.Put("WexaSymbole.wsx", x);
  VK40_LoadXML();
  // The placeholder plus 12, 2 and 1 frames gives 16 icons.
  ASSERT_EQ(VK40_FxIcons.size(), 16u);  // placeholder + 12 + 2 + 1
  ASSERT_EQ(VK40_FxIndex.size(), 4u);   // placeholder, 4, 9, 4 again
  EXPECT_EQ(VK40_FxIndex[1].Num, 4);
  EXPECT_EQ(VK40_FxIndex[1].frames, 10);
  EXPECT_EQ(VK40_FxIndex[2].frames, 2);
  EXPECT_EQ(VK40_FxIndex[3].Num, 4);
  // Find returns the first entry with number 4, at index 1, and not the later duplicate at index
  // 3.
  EXPECT_EQ(VK40_FxIndex_Find(4), 1);
  // The 20 pixel source frames come back 50 pixels wide, the size of a function symbol.
  EXPECT_EQ(VK40_FxIndex[2].frame_image[1].get().width, 50);
  EXPECT_EQ(VK40_FxIndex[2].frame_image[1].get().argb[0] & 0xFFFFFF, 0xFF0000u);
  // Placeholder plus the two tacho frames; tacho pictures in the index are 64 pixels wide.
  ASSERT_EQ(VK40_TachoIcons.size(), 3u);
  EXPECT_EQ(VK40_TachoIcons[1].VMax, 160);
  EXPECT_EQ(VK40_TachoIndex[1].frame_image[0].get().width, 64);
  EXPECT_NE(f.log.Text().find("VK40_LoadXML : LoadXML file=xml\\WexaSymbole.wsx ok !"), std::string::npos);
  EXPECT_EQ(VK40_CatalogueText, "   / Sym 1.2.2025 03.01");
}

TEST(CatalogueFiles, MissingOrBrokenSymbolFilesLogTheirLineAndKeepThePlaceholders) {
  Folder f;
  // With no file yet, the load logs a failure and keeps only the placeholder entry.
  VK40_LoadXML();
  EXPECT_NE(f.log.Text().find("VK40_LoadXML : LoadXML file=xml\\WexaSymbole.wsx failed !"), std::string::npos);
  EXPECT_EQ(VK40_FxIndex.size(), 1u);
  f.Put("WexaSymbole.wsx", std::string(kSymbolHead) + "<Icon Num=\"1\" Type=\"Fx\">" + Frame(0, 0, 1) + "</S>");
  VK40_LoadXML();
  EXPECT_NE(f.log.Text().find("VK40_LoadXML : LoadXML file=xml\\WexaSymbole.wsx error (message=mismatched tag line=1 char="),
            std::string::npos);
  EXPECT_EQ(VK40_FxIndex.size(), 1u);
  EXPECT_EQ(VK40_FxIcons.size(), 1u);
  // Slot 0 keeps the grey placeholder after a failed load.
  EXPECT_EQ(VK40_FxIndex[0].frame_image[0].get().argb[0] & 0xFFFFFF, kVK40PlaceholderGrey);
}

// A damaged symbol or maker catalogue is named to the user once (which file, and why); the
// symbol pickers then say that nothing can be chosen, and leave the loco's symbols as they were.
TEST(CatalogueFiles, ADamagedCatalogueIsNamedOnceAndThePickersOfferNothing) {
  ASSERT_TRUE(Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/"));
  // The same damage is put into the symbol catalogue and into the maker catalogue in turn.
  for (const std::string file : {"WexaSymbole.wsx", "WxaLocoImg.wsx"}) {
    SCOPED_TRACE(file);
    Folder f;
    f.Put(file, "<S><Icon Num=\"1\">\n</S>");
    std::vector<std::string> told;
    // The catalogue is loaded twice, and only the first load may show a message.
    for (int start = 0; start < 2; ++start) {
      Test_LastMessage.clear();
      VK40_LoadXML();
      if (!Test_LastMessage.empty()) told.push_back(Test_LastMessage);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "T1467\r" + f.root + "xml/" + file + "\rT1827 2: T1703");
    VK40_LocoObject loco;
    loco.fzta = 7;
    loco.fxid[0] = 9;
    Test_LastMessage.clear();
    const bool symbols = file == "WexaSymbole.wsx";
    // Only the symbol catalogue feeds the pickers; with it damaged, both return 0, show a message,
    // and leave fzta and fxid as they were.
    if (symbols) {
      EXPECT_EQ(VK40_Tacho_Choose(loco), 0);
      EXPECT_EQ(Test_LastMessage, "T1469");
      Test_LastMessage.clear();
      EXPECT_EQ(VK40_Fx_Choose(loco, 0), 0);
      EXPECT_EQ(Test_LastMessage, "T1469");
      EXPECT_EQ(loco.fzta, 7);
      EXPECT_EQ(loco.fxid[0], 9);
    }
  }
}

// Pictures are decoded when first shown. A frame whose text holds no picture is left
// out at once; one whose picture is damaged inside shows the grey placeholder of its
// kind's size then, and the log says which.
TEST(CatalogueFiles, FramesWithoutAPictureAreLeftOutAndDamagedOnesShowGrey) {
  Folder f;
  std::string damaged = Image_EncodeBmp24(Image_Filled(20, 20, 0x112233));
  // The header is kept and the pixel rows are cut off, so the data still reads as a BMP until it
  // is decoded.
  damaged.resize(40);  // the header promises rows that are not there
  auto frame = [](int idx, const std::string& png64) {
    return "<Frame Idx=\"" + std::to_string(idx) + "\"><File Name=\"f\" Type=\"png\"><Image Png64=\"" + png64 +
           "\"/></File></Frame>";
  };
  std::string x = kSymbolHead;
  // Frames 0 and 1 hold no picture and are dropped at load time. Frame 2 is kept and only found
  // damaged when drawn, and frame 3 is good.
  x += "<Icon Num=\"6\" Type=\"Fx\">" + frame(0, "@@not base64@@") + frame(1, Base64_Encode("no picture")) +
       frame(2, Base64_Encode(damaged)) + Frame(3, 0, 0x00FF00) + "</Icon>";
  x += "<Icon Num=\"7\" Type=\"Tacho\">" + frame(0, Base64_Encode(damaged)) + "</Icon></S>";
  f.Put("WexaSymbole.wsx", x);
  VK40_LoadXML();
  ASSERT_EQ(VK40_FxIcons.size(), 3u);  // placeholder, the damaged frame, the good one
  ASSERT_EQ(VK40_FxIndex.size(), 2u);
  EXPECT_EQ(VK40_FxIndex[1].frames, 2);
  // Load only stores the text, so no picture has been decoded and nothing is logged yet.
  EXPECT_EQ(f.log.Text().find("picture damaged"), std::string::npos);  // nothing decoded yet
  // The first get() decodes the picture; this damaged frame becomes a 50 pixel grey placeholder
  // and is logged.
  const PixelImage& grey = VK40_FxIndex[1].frame_image[0].get();
  EXPECT_EQ(grey.width, 50);
  EXPECT_EQ(grey.argb[0] & 0xFFFFFF, kVK40PlaceholderGrey);
  EXPECT_EQ(VK40_FxIndex[1].frame_image[1].get().argb[0] & 0xFFFFFF, 0x00FF00u);
  EXPECT_NE(f.log.Text().find("VK40_LoadXML : symbol 6 frame 2 picture damaged !"), std::string::npos);
  // The damaged tacho picture also turns grey, at its own kind's sizes: 128 for the icon and 64 in
  // the index.
  EXPECT_EQ(VK40_TachoIcons[1].image.get().width, 128);
  EXPECT_EQ(VK40_TachoIndex[1].frame_image[0].get().width, 64);
}

// A document type declaration is refused, whether it defines nested entities or names an external
// file.
TEST(CatalogueFiles, DocumentTypesAndEntitiesAreRefused) {
  Folder f;
  f.Put("WexaSymbole.wsx",
        "<?xml version=\"1.0\"?><!DOCTYPE S [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><S><FileInfo Name=\"&b;\"/></S>");
  VK40_LoadXML();
  EXPECT_NE(f.log.Text().find("error (message=document type declarations are not allowed"), std::string::npos);
  // An empty name shows that the FileInfo element was never read.
  EXPECT_EQ(VK40_SymbolsInfo.Name, "");
  f.Put("WexaSymbole.wsx", "<?xml version=\"1.0\"?><!DOCTYPE S SYSTEM \"file:///etc/passwd\"><S/>");
  VK40_LoadXML();
  EXPECT_EQ(VK40_SymbolsInfo.Name, "");
}

// The maker file uses Image children with a Type attribute, while the user file puts its file
// names in attributes and holds a single picture.
TEST(CatalogueFiles, MakerCatalogueInLayoutBAndUserCatalogueInLayoutA) {
  Folder f;
  f.Put("WxaLocoImg.wsx",
        std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?><W><FileInfo Num=\"1\" Code=\"X\" Name=\"Werk\" "
                    "Date=\"17.5.2024\" Version=\"03.01.0002\"/>") +
            "<LocoImg Num=\"20\" Name=\"Caf\xE9\" Group=\"G\" Epoche=\"3\" Engine=\"D\" PartNum=\"P1\" Source=\"Me\">"
            "<Image Type=\"Png279x092\" File=\"img\\a.2.png\" Png64=\"" + Picture64(279, 92, 0x112233) + "\"/>"
            "<Image Type=\"Png150x050\" File=\"img\\a.1.png\" Png64=\"" + Picture64(300, 100, 0x445566) + "\"/>"
            "</LocoImg></W>");
  f.Put("UserLocoImg.wsx",
        "<?xml version=\"1.0\"?><U><LocoImg Num=\"7\" Name=\"Mine\" Epoche=\"2\" Engine=\"S\" Country=\"DE\" "
        "File150x50=\"m.1.bmp\" File279x92=\"m.2.bmp\" Info01=\"i\"><Image Image=\"" + Picture64(100, 50, 0x00FF00) +
        "\"/></LocoImg></U>");
  VK40_LoadXML();
  ASSERT_EQ(VK40_LocoImages.size(), 3u);
  // Slot 0 is the placeholder; the user entry, number 7, sorts before the maker entry, number 20.
  const VK40_LocoImage& mine = VK40_LocoImages[1];  // sorted by number
  EXPECT_EQ(mine.Num, 7);
  EXPECT_EQ(mine.user, 1);
  EXPECT_EQ(mine.File279x92, "m.2.bmp");
  // The 100 by 50 user picture is scaled into both sizes: 279 wide for the large image and 50 high
  // for the small one.
  EXPECT_EQ(mine.image_large.get().width, 279);
  EXPECT_EQ(mine.image_small.get().height, 50);
  const VK40_LocoImage& maker = VK40_LocoImages[2];
  // The windows-1252 byte E9 comes back as its UTF-8 form C3 A9.
  EXPECT_EQ(maker.Name, "Caf\xC3\xA9");
  EXPECT_EQ(maker.Autor, "Me");
  EXPECT_EQ(maker.Group, "G");
  // The folder part "img\" is stripped from each file name.
  EXPECT_EQ(maker.File279x92, "a.2.png");
  EXPECT_EQ(maker.File150x50, "a.1.png");
  // The picture typed 150 by 50 is 300 by 100 in the file and is scaled down to 150 wide.
  EXPECT_EQ(maker.image_small.get().width, 150);
  EXPECT_EQ(maker.image_small.get().argb[0] & 0xFFFFFF, 0x445566u);
  EXPECT_EQ(maker.user, 0);
  EXPECT_EQ(VK40_MakerImagesInfo.day, 17);
  EXPECT_EQ(VK40_MakerImagesInfo.year, 2024);
  EXPECT_EQ(VK40_GetLocoImage(20).argb[0] & 0xFFFFFF, 0x445566u);
  // Number 21 is in no catalogue, so the grey placeholder is returned.
  EXPECT_EQ(VK40_GetLocoImage(21).argb[0] & 0xFFFFFF, kVK40PlaceholderGrey);
}

TEST(CatalogueFiles, UserEntriesSurviveExitAndStartUnchanged) {
  Folder f;
  VK40_LoadXML();
  VK40_LocoImage e;
  e.Num = 12;
  e.user = 1;
  // Ampersand, quotes, angle brackets, newline, tab, carriage return and UTF-8 must all survive
  // the write and the read.
  e.Name = "A & \"B\" <C>\nzweite\tZeile\r";
  e.Country = "DE";
  e.Info02 = "caf\xC3\xA9";
  e.Epoche = 4;
  e.image_large = Image_Filled(279, 92, 0x336699);
  e.image_small = Image_Scale(e.image_large, 150, 50);
  VK40_LocoImage_Append(e);
  // Exit writes the user catalogue and frees the table, leaving only the placeholder.
  VK40_Shutdown_Free();
  EXPECT_EQ(VK40_LocoImages.size(), 1u);
  VK40_LoadXML();
  ASSERT_EQ(VK40_LocoImages.size(), 2u);
  const VK40_LocoImage& back = VK40_LocoImages[1];
  EXPECT_EQ(back.Name, e.Name);
  EXPECT_EQ(back.Info02, e.Info02);
  EXPECT_EQ(back.Num, 12);
  EXPECT_EQ(back.Epoche, 4);
  EXPECT_EQ(back.user, 1);
  EXPECT_EQ(back.image_large.get().argb[100] & 0xFFFFFF, 0x336699u);
  // The user header's year.month.day date reads as day, month, year (kept as it is).
  EXPECT_GE(VK40_UserImagesInfo.day, 2024);
}

// A catalogue that is no regular file, or an empty one, counts as one that could
// not be read: start-up does not wait on it, logs it, and exit keeps it aside.
TEST(CatalogueFiles, ACatalogueThatIsNoReadableFileIsNeitherWaitedForNorOverwritten) {
  // A FIFO, a folder and an empty file each stand where the user catalogue should be.
  for (const std::string kind : {"fifo", "folder", "empty"}) {
    Folder f;
    const std::string path = f.root + "xml/UserLocoImg.wsx";
    std::unique_ptr<Test_FifoWatch> fifo;
    if (kind == "fifo") fifo = std::make_unique<Test_FifoWatch>(path);
    if (kind == "folder") ::mkdir(path.c_str(), 0755);
    if (kind == "empty") f.Put("UserLocoImg.wsx", "");
    // Collects the messages shown during the load, answering each with 1.
    const std::vector<std::string> told = Test_MessagesDuring(1, [] { VK40_LoadXML(); });
    EXPECT_EQ(VK40_UserFile, VK40_UserFileState::Failed) << kind;
    const std::string line = kind == "empty" ? "UserLocoImg.wsx error (message=" : "UserLocoImg.wsx failed !";
    EXPECT_NE(f.log.Text().find("VK40_LoadXML : LoadXML file=xml\\" + line), std::string::npos) << kind;
    ASSERT_EQ(told.size(), 1u) << kind;
    // rfind at position 0 checks that the message starts with the text and the path.
    EXPECT_EQ(told[0].rfind(Lang(1825) + "\r" + path + "\r", 0), 0u) << told[0];
    // Start-up must not open the FIFO for reading, because that would block until a writer came.
    EXPECT_FALSE(fifo && fifo->ReaderCame()) << kind;
    // Nothing changed: the file stays as it is.
    VK40_Shutdown_Free();
    EXPECT_FALSE(Test_PathExists(path + ".bak")) << kind;
    EXPECT_TRUE(Test_PathExists(path)) << kind;
  }
}

// The user's entries Lok 3, Lok 4 and Lok 5 as a catalogue document.
std::string ThreeEntries() { return Test_UserCatalogue({3, 4, 5}); }

std::vector<std::string> UserNames() { return Test_UserPictureNames(); }

// A user catalogue with one damaged line: the user is told the file, the line and the reason,
// the other entries are shown, and exit leaves the file as it is until the catalogue changes;
// then the old file is kept under a free name as well, which the user is told.
TEST(CatalogueFiles, AUserCatalogueWithADamagedLineShowsTheRestAndStaysUntilChanged) {
  Folder f;
  std::string file = ThreeEntries();
  const size_t damaged = file.find("Name=\"Lok 4\"");
  ASSERT_NE(damaged, std::string::npos);
  // Replaces the 12 characters of Name="Lok 4" with an unescaped less-than sign, which damages
  // that one entry.
  file.replace(damaged, 12, "Name=\"Lok <4\"");
  // The damaged line is the number of line breaks before it plus one, and the message must name
  // that line.
  const long line = long(std::count(file.begin(), file.begin() + long(damaged), '\n')) + 1;
  f.Put("UserLocoImg.wsx", file);
  // A .bak file already exists, so keeping the old file must pick a name that is not taken.
  Test_WriteFile(f.root + "xml/UserLocoImg.wsx.bak", "an older backup");
  VK40_Catalogues_Reset();
  const std::string path = f.root + "xml/UserLocoImg.wsx";

  // Run 0 leaves the entries unchanged at exit; run 1 deletes one and then exits.
  for (int run = 0; run < 2; ++run) {
    const std::vector<std::string> told = Test_MessagesDuring(1, [] { VK40_LoadXML(); });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], Lang(1825) + "\r" + path + "\r" + Lang(1827) + " " + std::to_string(line) +
                           ": " + Lang(1703) + "\r\r" + Lang(1826))
        << "the reason in the program's language";
    EXPECT_EQ(UserNames(), (std::vector<std::string>{"Lok 3", "Lok 5"}));
    // In this fixture the picture colour of entry n is 0x102030 times n, so entry 5's picture is
    // its own.
    EXPECT_EQ(VK40_GetLocoImage(5).argb[0] & 0xFFFFFF, 0x102030u * 5);
    if (run == 1) VK40_LocoImages.pop_back();   // the user deletes an entry
    const std::vector<std::string> atExit = Test_MessagesDuring(1, [] { VK40_Shutdown_Free(); });
    if (run == 0) {
      EXPECT_TRUE(atExit.empty());
      // Without a change, exit leaves the damaged file byte for byte and shows no message.
      EXPECT_EQ(f.Get("UserLocoImg.wsx"), file) << "replaced without a change";
      EXPECT_EQ(f.Get("UserLocoImg.wsx.bak"), "an older backup");
    } else {
      // After a change, the damaged file is kept as .bak2 because .bak is taken, and the user is
      // told that name.
      EXPECT_EQ(atExit, std::vector<std::string>{Lang(1828) + "\r" + path + ".bak2"});
      EXPECT_EQ(f.Get("UserLocoImg.wsx.bak2"), file);
      EXPECT_EQ(f.Get("UserLocoImg.wsx.bak"), "an older backup");
      EXPECT_NE(f.Get("UserLocoImg.wsx").find("Name=\"Lok 3\""), std::string::npos);
      // The new file holds the remaining entry Lok 3 and not the deleted Lok 5.
      EXPECT_EQ(f.Get("UserLocoImg.wsx").find("Name=\"Lok 5\""), std::string::npos);
    }
  }
}

TEST(CatalogueFiles, ExitNeverWritesOverAFileItCouldNotRead) {
  Folder f;
  const std::string broken = "<U><LocoImg Num=\"3\" Name=\"x\"></U>";
  f.Put("UserLocoImg.wsx", broken);
  Test_MessagesDuring(1, [] { VK40_LoadXML(); });
  EXPECT_EQ(VK40_UserFile, VK40_UserFileState::Failed);
  VK40_LocoImage mine;
  mine.Num = 9;
  mine.user = 1;
  // An entry added after a failed read is what makes exit write a new file.
  VK40_LocoImage_Append(mine);   // the user adds an entry
  Test_MessagesDuring(1, [] { VK40_Shutdown_Free(); });
  // The unread file is moved to .bak, and a new catalogue with its own FileInfo header takes its
  // place.
  EXPECT_EQ(f.Get("UserLocoImg.wsx.bak"), broken);
  EXPECT_NE(f.Get("UserLocoImg.wsx").find("<FileInfo Num=\"0\" Code=\"WXA.LocoImg\""), std::string::npos);

  // A viewer, and a program that never read the catalogue, write nothing.
  Folder g;
  g.Put("UserLocoImg.wsx", broken);
  // In viewer mode the load and the exit happen, but the file stays untouched and no backup
  // appears.
  App_State.viewer = 1;
  Test_MessagesDuring(1, [] { VK40_LoadXML(); });
  VK40_LocoImage_Append(mine);
  VK40_Shutdown_Free();
  App_State.viewer = 0;
  EXPECT_EQ(g.Get("UserLocoImg.wsx"), broken);
  EXPECT_FALSE(Test_PathExists(g.root + "xml/UserLocoImg.wsx.bak"));
  // With the catalogues switched off they are never read, so exit writes nothing either.
  Settings.vk40_use = 0;
  VK40_LoadXML();
  VK40_Shutdown_Free();
  Settings.vk40_use = 1;
  EXPECT_EQ(g.Get("UserLocoImg.wsx"), broken);
}

// A damaged entry costs only itself, whatever part of it is damaged: the entries before and
// after it are shown.
TEST(CatalogueFiles, ADamagedEntryCostsOnlyItself) {
  // Each case damages entry 4 in a different place: its name, its start tag, a cut start tag, or
  // its end tag.
  const struct Case {
    const char *what, *from, *to;
  } cases[] = {
      {"a name", "Name=\"Lok 4\"", "Name=\"Lok <4\""},
      {"its start tag", "<LocoImg Num=\"4\"", "<LocoIm Num=\"4\""},
      {"its start tag cut", "<LocoImg Num=\"4\"", "<Loco"},
      {"its end tag", "</LocoImg>\r\n  <LocoImg Num=\"5\"", "</LocoIm>\r\n  <LocoImg Num=\"5\""},
  };
  for (const Case& c : cases) {
    Folder f;
    std::string file = ThreeEntries();
    const size_t at = file.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    file.replace(at, std::string(c.from).size(), c.to);
    f.Put("UserLocoImg.wsx", file);
    Test_MessagesDuring(1, [] { VK40_LoadXML(); });
    // The file counts as failed, so exit rules apply, yet entries 3 and 5 are still shown.
    EXPECT_EQ(VK40_UserFile, VK40_UserFileState::Failed) << c.what;
    EXPECT_EQ(UserNames(), (std::vector<std::string>{"Lok 3", "Lok 5"})) << c.what;
  }
}

// When the user's catalogue cannot be written at exit (a file-size limit, a folder that takes
// no new file), the user is told which file and why, and the old file stays in its place whole:
// the next start shows its entries. So it is for a file that was read in part, too.
TEST(CatalogueFiles, AFailedWriteOfTheUserCatalogueKeepsTheOldFileAndSaysWhy) {
  ASSERT_TRUE(Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/"));
  const struct Case {
    bool damaged, sizeLimit;
    // The message number the failed write must report.
    int reason;
  } cases[] = {{false, true, 1702}, {false, false, 1564}, {true, true, 1702}, {true, false, 1564}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.damaged ? "read in part, " : "read whole, ") + (c.sizeLimit ? "file-size limit" : "read-only folder"));
    Folder f;
    std::string file = ThreeEntries();
    if (c.damaged) file.replace(file.find("Name=\"Lok 4\""), 12, "Name=\"Lok <4\"");
    f.Put("UserLocoImg.wsx", file);
    const std::string path = f.root + "xml/UserLocoImg.wsx";
    Test_MessagesDuring(1, [] { VK40_LoadXML(); });
    VK40_LocoImage mine;   // the user adds a picture
    mine.Num = 9;
    mine.user = 1;
    mine.Name = "Meine";
    VK40_LocoImage_Append(mine);
    std::vector<std::string> told;
    {
      std::unique_ptr<Test_FileSizeLimit> limit;
      std::unique_ptr<Test_ReadOnlyFolder> readOnly;
      // Limits each file to 20000 bytes, or makes the xml folder refuse new files; both are undone
      // at the end of the block.
      if (c.sizeLimit) limit = std::make_unique<Test_FileSizeLimit>(20000);
      else readOnly = std::make_unique<Test_ReadOnlyFolder>(f.root + "xml");
      ASSERT_TRUE(c.sizeLimit || readOnly->Active());
      told = Test_MessagesDuring(1, [] { VK40_Shutdown_Free(); });
    }
    EXPECT_EQ(told, std::vector<std::string>{Lang(1556) + "\r" + path + "\r" + Lang(c.reason)});
    EXPECT_TRUE(f.Get("UserLocoImg.wsx") == file) << "the old file stays whole";
    // Only the original file remains, with no temporary or backup file left beside it.
    EXPECT_EQ(Test_ListFolder(f.root + "xml"), "UserLocoImg.wsx");
    Test_MessagesDuring(1, [] { VK40_LoadXML(); });
    // The reload shows the old file's entries; the added entry "Meine" is lost because the write
    // failed.
    EXPECT_EQ(UserNames(), c.damaged ? (std::vector<std::string>{"Lok 3", "Lok 5"})
                                     : (std::vector<std::string>{"Lok 3", "Lok 4", "Lok 5"}));
  }
}

TEST(CatalogueFiles, CountryListLinesHeaderAndMissingFile) {
  Test_DebugLog log;
  VK40_Countries_Clear();
  // The header line is skipped, and a line with two fields ("Kurz") gets empty codes.
  std::string text = "number,name,code2,code3\r\n276,Deutschland,de,deu\r\n40,\xC3\x96sterreich,at,aut\r\n7,Kurz\r\n";
  // 300 lines ending in LF alone, mixed with lines ending in CR LF, and a last line with no line
  // end.
  for (int i = 0; i < 300; ++i) text += std::to_string(1000 + i) + ",Land " + std::to_string(i) + ",x" + ",xxx\n";
  text += "999,Ohne Zeilenende,zz,zzz";
  VK40_Countries_Parse(text);
  // Slot 0 plus the 3 named lines, the 300 numbered lines and the last line gives 305.
  ASSERT_EQ(CountryCount, 305);
  EXPECT_EQ(Countries[1].number, 276);
  EXPECT_EQ(Countries[1].name, "Deutschland");
  // Codes are stored in upper case whatever case the file uses.
  EXPECT_EQ(Countries[1].code2, "DE");
  EXPECT_EQ(Countries[1].code3, "DEU");
  EXPECT_EQ(Countries[3].name, "Kurz");
  EXPECT_EQ(Countries[3].code2, "");
  EXPECT_EQ(Countries[304].code3, "ZZZ");
  EXPECT_EQ(VK40_CountryIndexByCode("at"), 2);
  EXPECT_EQ(VK40_CountryCodeByName("\xC3\xB6sterreich"), "AT");
  EXPECT_EQ(VK40_CountryCodeByName("deu"), "DE");
  EXPECT_EQ(VK40_CountryCodeByName("Atlantis"), "??");

  const std::string folder = Test_MakeTempFolder() + "/";
  Tools_LoadCountry(1, folder);
  // A missing list leaves only slot 0 and logs the path it looked for.
  EXPECT_EQ(CountryCount, 1);
  EXPECT_NE(log.Text().find("Tools_LoadCountry file '" + folder + "countries/countries_en.csv' not found !"),
            std::string::npos);
  // The shipped lists.
  Tools_LoadCountry(0, std::string(WVT_BUILD_DIR) + "/");
  EXPECT_GT(CountryCount, 50);
  EXPECT_EQ(Countries[size_t(VK40_CountryIndex(276))].code3, "DEU");
  VK40_Countries_Clear();
}

TEST(CatalogueFiles, NumbersAndKeysOfTheLocoImageTable) {
  VK40_Catalogues_Reset();
  // Numbers 6, 7 and 2 take three keys, so the next new key is 4.
  for (int n : {6, 7, 2}) {
    VK40_LocoImage e;
    e.Num = n;
    VK40_LocoImage_Append(e);
  }
  EXPECT_EQ(VK40_LocoImage_NewKey(), 4);
  VK40_LocoImage r;
  r.Num = 5;
  // With numbers 2, 6 and 7 in use, a record holding 5 gets 8, one above the highest, even though
  // 3 is free.
  EXPECT_EQ(VK40_LocoImage_FreeNum(r), 8);  // 3 is free, but lies below
  EXPECT_EQ(r.Num, 8);
  r.Num = 0;
  // A record holding 0 gets 1.
  EXPECT_EQ(VK40_LocoImage_FreeNum(r), 1);
  VK40_LocoImages_Sort();
  EXPECT_EQ(VK40_LocoImages[1].Num, 2);
  // Sorting keeps the placeholder with number 0 in slot 0.
  EXPECT_EQ(VK40_LocoImages[0].Num, 0);
  VK40_LocoImage_Delete(1);
  // Deleting the entry at index 1 frees a key, and NewKey hands out 3 again.
  EXPECT_EQ(VK40_LocoImage_NewKey(), 3);
  r.Num = 9999;
  VK40_LocoImage_Append(r);
  // Once 9999 is in use no number above it is free, so FreeNum returns 0 and leaves the record's
  // number as it was.
  EXPECT_EQ(VK40_LocoImage_FreeNum(r), 0);
  EXPECT_EQ(r.Num, 9999);
  VK40_Catalogues_Reset();
}

// An import appends many records in one pass: numbers and keys as one by one.
TEST(CatalogueFiles, AppendingAllAtOnceNumbersAsOneByOne) {
  // Empty input, duplicates, numbers below 1 or above 9999, numbers near the top, and a mixed
  // order.
  const std::vector<std::vector<int>> cases = {
      {}, {5, 5, 5, 6}, {0, -3, 0, 12000, 12000}, {9998, 9999, 9999, 9999, 7}, {2, 7, 6, 3, 3, 1}};
  const auto start = [] {
    VK40_Catalogues_Reset();
    for (int n : {6, 7, 2, 9999}) {
      VK40_LocoImage e;
      e.Num = n;
      VK40_LocoImage_Append(e);
    }
    // Deleting here makes the starting table hold a gap among its keys.
    VK40_LocoImage_Delete(2);   // key 1 becomes free
  };
  for (const std::vector<int>& nums : cases) {
    std::vector<VK40_LocoImage> records;
    for (int n : nums) {
      VK40_LocoImage r;
      r.Num = n;
      r.Name = "n" + std::to_string(records.size());
      records.push_back(r);
    }
    start();
    for (VK40_LocoImage r : records) {
      // The same rule an import follows: a new number only when the number is taken or lies
      // outside 1 to 9999.
      if (VK40_LocoImage_NumUsed(r) || r.Num < 1 || r.Num > 9999) VK40_LocoImage_FreeNum(r);
      VK40_LocoImage_Append(r);
    }
    const std::vector<VK40_LocoImage> oneByOne = VK40_LocoImages;
    start();
    // AppendAll must give each record the same number, key and place as the one-by-one loop above.
    VK40_LocoImages_AppendAll(records);
    ASSERT_EQ(VK40_LocoImages.size(), oneByOne.size());
    for (size_t i = 0; i < oneByOne.size(); ++i) {
      EXPECT_EQ(VK40_LocoImages[i].Num, oneByOne[i].Num) << i;
      EXPECT_EQ(VK40_LocoImages[i].key, oneByOne[i].key) << i;
      EXPECT_EQ(VK40_LocoImages[i].Name, oneByOne[i].Name) << i;
    }
  }
  VK40_Catalogues_Reset();
}

TEST(CatalogueFiles, ShippedCataloguesLoadAndTheCabDrawsTheirSymbols) {
  // Loads the catalogues shipped in the build folder.
  App_State.program_folder = std::string(WVT_BUILD_DIR) + "/";
  Settings.vk40_use = 1;
  Settings.vk40_lpic_wexa = 1;
  VK40_LoadXML();
  EXPECT_GE(VK40_TachoIndex.size(), 4u);
  EXPECT_GE(VK40_FxIndex.size(), 21u);
  EXPECT_EQ(VK40_FxIndex[1].frames, 2);
  EXPECT_GT(VK40_TachoIndex[1].frames, 2);
  EXPECT_GT(VK40_TachoIcons[1].VMax, 0);
  ASSERT_GE(VK40_LocoImages.size(), 7u);
  EXPECT_EQ(VK40_MakerImagesInfo.version_major, 3);
  for (size_t i = 1; i < VK40_LocoImages.size(); ++i) {
    EXPECT_EQ(VK40_LocoImages[i].image_large.get().width, 279);
    EXPECT_EQ(VK40_LocoImages[i].image_small.get().width, 150);
  }
  // The cab's function button F0 draws symbol 1: its pressed frame is the catalogue's.
  const int image = SoftCab_SymbolImage(VK40_FxIndex[1].Num, 1);
  ASSERT_GE(image, 0);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(gui::GetImagePixels(image, &pixels));
  EXPECT_EQ(pixels, VK40_FxIndex[1].frame_image[1].get().argb);
  EXPECT_NE(pixels, VK40_FxIndex[1].frame_image[0].get().argb);
  SoftCab_Free_Icons();
  // NotTried makes exit skip writing the user catalogue.
  VK40_UserFile = VK40_UserFileState::NotTried;  // never write into the build folder
  VK40_Catalogues_Reset();
}

}  // namespace
