// The CV-set file: reading a hand-made file, writing and reading back, and
// failed reads and writes that must leave everything as it was.

#include <fstream>

#include "frame/messages.h"
#include "config/model/family.h"
#include "documents/doc_text.h"
#include "documents/documents.h"
#include "config/pages/vehicle_picture.h"
#include "documents/wvt_file.h"
#include "doc_test_env.h"
#include "platform/base64.h"
#include "platform/image_pixels.h"
#include "support/debug_log.h"
#include "support/png_with_alpha.h"
#include "support/when_shown.h"

namespace {

class WvtTest : public DocTest {};

int LineCount(const std::string& text) {
  int n = 0;
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++n;
  return n;
}

TEST_F(WvtTest, HandMadeFileIsReadExactly) {
  Sound_SampleNamesChanged = 1;   // edits before the open
  WPR_CVSetParts parts;
  ASSERT_TRUE(WPR_ReadFile_WVT(Fixture("handmade.wvt"), parts));
  struct {
    int cv;
    const char* text;
  } cvs[] = {{1, "3"}, {5, "0"}, {29, "12"}, {30, "31"}, {31, "0"}, {40, "5"}, {2, ""}, {1024, ""}};
  for (const auto& c : cvs) EXPECT_EQ(CV_Values[c.cv], c.text) << "CV" << c.cv;
  EXPECT_EQ(CV_Values[0], "");
  EXPECT_EQ(Decoder_Typ, 1);
  EXPECT_EQ(CV_Bank2_Values[262 - 257], 17);
  EXPECT_EQ(CV_Bank2_Values[263 - 257], 0);   // 300 is no byte
  EXPECT_EQ(CV_Bank2_Values[258 - 257], 0);   // not a CV of the second bank
  EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), "Headlight");
  EXPECT_EQ(FunctionOverview_GetOutputName(3, 1), "Cab light");
  EXPECT_EQ(VehicleInfo_KeyName(2, 1), "Horn: long");
  EXPECT_EQ(VehicleInfo_KeyName(28, 1), "Bremsger\xC3\xA4usch");
  EXPECT_EQ(VehicleInfo_Description(1), "Class 218: red<NL>Depot = Nord");
  EXPECT_EQ(Sound_SampleUserNames[1], "Whistle");
  EXPECT_EQ(Sound_SampleUserNames[256], "Last");
  EXPECT_EQ(Sound_SampleUserNames[2], "");
  EXPECT_EQ(VehicleInfo_PictureIsEmpty(), 1);
  EXPECT_EQ(VehicleInfo.picture.width, kPictureWidth);
  EXPECT_EQ(VehicleInfo_OutputsModified() + VehicleInfo_KeysModified() + VehicleInfo_DescriptionModified() +
                VehicleInfo_PictureModified(),
            0);
  EXPECT_EQ(Sound_SampleNamesChanged, 0);   // the file's sample names count as saved
}

TEST_F(WvtTest, WriteThenReadGivesTheSameState) {
  Decoder_Typ = 1;
  CV_Values[7] = "";
  CV_Values[8] = "13";
  CV_Bank2_Values[262 - 257] = 99;
  VehicleInfo_SetOutputName(4, "Smoke\r\nNR=5:injected", 1);
  FunctionOverview_SetKeyName(1, "Bell: short", 1);
  WPR_SetDescription("First: line<NL>second=line", 1);
  Sound_SampleUserNames[3] = "Steam";
  Sound_SampleNamesChanged = 1;
  PixelImage source = Image_Filled(200, 100, 0x3366CC);
  VehicleInfo_SetPicture(WPR_Picture_Fit(source));
  VehicleInfo.pictureModified = 1;

  const std::string path = Path("set.wvt");
  ASSERT_EQ(WPR_WriteFile_WVT(path), 1);
  const std::string text = Test_ReadFile(path);
  int present = 0;
  for (int p : CV_Bank2_Present) present += p == 1;
  EXPECT_EQ(LineCount(text), 1105 + present + int(Sound_SampleCount) + 4);
  EXPECT_EQ(text.substr(text.size() - 24), "//********************\r\n");
  EXPECT_NE(text.find("NR=4:Smoke NR=5:injected\r\n"), std::string::npos);
  EXPECT_EQ(CV_Values[7], "0");   // an empty CV is written and held as 0
  EXPECT_EQ(VehicleInfo_OutputsModified() + VehicleInfo_KeysModified() + VehicleInfo_DescriptionModified() +
                VehicleInfo_PictureModified() + Sound_SampleNamesChanged,
            0);

  const std::vector<std::string> cvs = CV_Values;
  const std::vector<int> bank2 = CV_Bank2_Values;
  const PixelImage picture = VehicleInfo.picture;
  Decoder_Typ = 0;
  CV_Set_Defaults();
  Sound_Init_SampleNames();
  WPR_CVSetParts parts;
  ASSERT_TRUE(WPR_ReadFile_WVT(path, parts));
  EXPECT_EQ(CV_Values, cvs);
  EXPECT_EQ(CV_Bank2_Values, bank2);
  EXPECT_EQ(Decoder_Typ, 1);
  EXPECT_EQ(FunctionOverview_GetOutputName(4, 1), "Smoke NR=5:injected");
  EXPECT_EQ(FunctionOverview_GetOutputName(5, 1), "");
  EXPECT_EQ(VehicleInfo_KeyName(1, 1), "Bell: short");
  EXPECT_EQ(VehicleInfo_Description(1), "First: line<NL>second=line");
  EXPECT_EQ(Sound_SampleUserNames[3], "Steam");
  EXPECT_EQ(VehicleInfo_PictureIsEmpty(), 0);
  EXPECT_EQ(VehicleInfo.picture.argb, picture.argb);
}

TEST_F(WvtTest, OtherFamiliesWriteTheSecondBankButDoNotReadIt) {
  CV_Bank2_Values[262 - 257] = 42;
  const std::string path = Path("vk.wvt");
  ASSERT_EQ(WPR_WriteFile_WVT(path), 1);
  EXPECT_NE(Test_ReadFile(path).find("CV=262:42\r\n"), std::string::npos);
  WPR_CVSetParts parts;
  ASSERT_TRUE(WPR_ReadFile_WVT(path, parts));
  EXPECT_EQ(CV_Bank2_Values[262 - 257], 0);
}

TEST_F(WvtTest, FailedReadsChangeNothing) {
  const std::string full = Test_ReadFile(Fixture("handmade.wvt"));
  std::string noSecondSeparator = full;
  noSecondSeparator.erase(noSecondSeparator.find("Info=01|") + 10, 24);
  struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"one separator", noSecondSeparator},                                           // Eof 2
      {"no end of the CVs", full.substr(0, full.find("[/Config]"))},                // Eof 3
      {"missing file", ""},
  };
  CV_Values[1] = "77";
  VehicleInfo_SetOutputName(0, "Kept", 0);
  Sound_SampleUserNames[1] = "Kept";
  WPP_Scripts().count = 3;
  const std::vector<std::string> before = CV_Values;
  for (const auto& c : cases) {
    const std::string path = Path(std::string(c.name) + ".wvt");
    if (!c.text.empty()) Test_WriteFile(path, c.text);
    WPR_CVSetParts parts;
    EXPECT_FALSE(WPR_ReadFile_WVT(path, parts)) << c.name;
    EXPECT_EQ(CV_Values, before) << c.name;
    EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), "Kept") << c.name;
    EXPECT_EQ(Sound_SampleUserNames[1], "Kept") << c.name;
    EXPECT_EQ(WPP_Scripts().count, 3) << c.name;
  }
}

TEST_F(WvtTest, KeyNamesOnlyStillReplaceTheSampleNames) {
  CV_Values[1] = "77";
  Sound_SampleUserNames[5] = "Old";
  WPR_CVSetParts parts;
  parts.All = parts.CVs = parts.OutputNames = parts.Description = parts.Picture = 0;
  ASSERT_TRUE(WPR_ReadFile_WVT(Fixture("handmade.wvt"), parts));
  EXPECT_EQ(CV_Values[1], "77");
  EXPECT_EQ(VehicleInfo_KeyName(2, 1), "Horn: long");
  EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), "");
  EXPECT_EQ(Sound_SampleUserNames[5], "");
  EXPECT_EQ(Sound_SampleUserNames[1], "Whistle");
}

TEST_F(WvtTest, PictureFitting) {
  struct {
    int w, h, x, y, fw, fh;
  } cases[] = {{1000, 100, 0, 28, 385, 38}, {200, 100, 97, 0, 190, 95}, {385, 95, 0, 0, 385, 95},
               {10, 1000, 192, 0, 1, 95}, {8000, 1, 0, 47, 385, 1}};
  for (const auto& c : cases) {
    const PictureFit f = WPR_Picture_FitRect(c.w, c.h);
    EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(f.width, c.fw) << c.w << "x" << c.h;
    EXPECT_EQ(f.height, c.fh) << c.w << "x" << c.h;
  }
  const PixelImage fitted = WPR_Picture_Fit(Image_Filled(1000, 100, 0xFF0000));
  ASSERT_EQ(fitted.width, 385);
  EXPECT_EQ(fitted.argb[27 * 385 + 10] & 0xFFFFFF, 0xFFFFFFu);   // above the picture
  EXPECT_EQ(fitted.argb[28 * 385 + 10] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(fitted.argb[65 * 385 + 10] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(fitted.argb[66 * 385 + 10] & 0xFFFFFF, 0xFFFFFFu);   // below it
}

// A picture in the file is kept at most at the frame's size: a larger one is
// fitted into the frame, one that fits stays as it is.
TEST_F(WvtTest, PictureIsKeptAtTheFramesSize) {
  const std::string full = Test_ReadFile(Fixture("handmade.wvt"));
  struct Case {
    int w, h, keptW, keptH;
  } cases[] = {{1000, 100, 385, 95}, {385, 95, 385, 95}, {100, 50, 100, 50}, {200, 400, 385, 95}};
  for (const Case& c : cases) {
    const std::string picture = Image_EncodeBmp24(Image_Filled(c.w, c.h, 0xFF0000));
    const std::string path = Path("pic.wvt");
    Test_WriteFile(path, full + "[Pic]\r\nPIC=0:" + Base64_Encode(picture) + "\r\n[/Pic]\r\n");
    WPR_CVSetParts parts;
    ASSERT_TRUE(WPR_ReadFile_WVT(path, parts));
    EXPECT_EQ(VehicleInfo_PictureIsEmpty(), 0);
    EXPECT_EQ(VehicleInfo.picture.width, c.keptW) << c.w << "x" << c.h;
    EXPECT_EQ(VehicleInfo.picture.height, c.keptH) << c.w << "x" << c.h;
    EXPECT_EQ(VehicleInfo.picture.argb[size_t(c.keptH / 2) * c.keptW + c.keptW / 2] & 0xFFFFFF, 0xFF0000u);
  }
}

// Files whose pictures show the same (a pale red left part, the rest transparent)
// hold the same fitted picture, whatever colour the transparent pixels carry: the
// picture is composed over white before it is scaled, so the edge pixel that
// mixes red and transparent is pale red with white, never with the hidden colour.
TEST_F(WvtTest, ALargerPictureShowsAlikeWhateverItsTransparentPixelsCarry) {
  const std::string full = Test_ReadFile(Fixture("handmade.wvt"));
  std::vector<PixelImage> held;
  for (uint32_t hidden : {0x00000000u, 0x000000FFu, 0x00FFFFFFu}) {
    SCOPED_TRACE(hidden);
    PixelImage drawn = Image_Filled(770, 190, 0xEDB4B4);
    for (int y = 0; y < 190; ++y)
      for (int x = 385; x < 770; ++x) drawn.argb[size_t(y) * 770 + size_t(x)] = hidden;
    const std::string path = Path("transparent.wvt");
    Test_WriteFile(path, full + "[Pic]\r\nPIC=0:" + Base64_Encode(Test_PngWithAlpha(drawn)) + "\r\n[/Pic]\r\n");
    WPR_CVSetParts parts;
    ASSERT_TRUE(WPR_ReadFile_WVT(path, parts));
    ASSERT_EQ(VehicleInfo.picture.width, 385);
    ASSERT_EQ(VehicleInfo.picture.height, 95);
    const size_t row = 47 * 385;
    EXPECT_EQ(VehicleInfo.picture.argb[row + 191], 0xFFEDB4B4u);
    EXPECT_EQ(VehicleInfo.picture.argb[row + 192], 0xFFF6DADAu) << "pale red mixed with white";
    EXPECT_EQ(VehicleInfo.picture.argb[row + 193], 0xFFFFFFFFu);
    held.push_back(VehicleInfo.picture);
  }
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[1].argb, held[0].argb);
  EXPECT_EQ(held[2].argb, held[0].argb);
}

TEST_F(WvtTest, PlaceholderNamesTheRoundedSize) {
  EXPECT_EQ(WPR_Picture_SizeText(), "T1275: 1000 x 247 Pixel");   // 1000 x 95 / 385 = 246.75
}

// The start file is opened before anything could be edited: no unsaved-changes
// question, even when the pages' values differ from the reference.
TEST_F(WvtTest, StartFileOpensWithoutSaveStep) {
  CV_Values[1] = "77";
  gui::test::ClickWhenShown(11774);   // Cancel, were the question asked
  ASSERT_EQ(WPR_Open_CVSet(1, 0, Fixture("handmade.wvt")), 1);
  EXPECT_EQ(gui::test::PendingSteps(), 1) << "no question was asked";
  EXPECT_EQ(CV_Values[1], "3");
  EXPECT_EQ(App_State.cvset_open, 1);
  EXPECT_EQ(App_State.cvset_path, Fixture("handmade.wvt"));
  gui::ClearEvents();
}

// A CV line whose value the user did not change goes back as the file had it;
// a changed CV gets the plain form. Another document's read forgets the lines.
TEST_F(WvtTest, UntouchedCVLinesGoBackAsTheyCame) {
  WPR_CVSetParts parts;
  ASSERT_TRUE(WPR_ReadFile_WVT(Fixture("handmade.wvt"), parts));
  const char* kept[] = {"CV=1:3", "CV=5:300", "CV=29:12abc", "CV=30:$1F", "CV=31:-4", "CV=40:%101"};
  const std::string path = Path("set.wvt");
  ASSERT_EQ(WPR_WriteFile_WVT(path), 1);
  std::string text = Test_ReadFile(path);
  for (const char* line : kept) EXPECT_NE(text.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;
  EXPECT_NE(text.find("\r\nCV=2:0\r\n"), std::string::npos);

  CV_Values[29] = "7";
  ASSERT_EQ(WPR_WriteFile_WVT(path), 1);
  text = Test_ReadFile(path);
  EXPECT_NE(text.find("\r\nCV=29:7\r\n"), std::string::npos);
  EXPECT_EQ(text.find("12abc"), std::string::npos);
  EXPECT_NE(text.find("\r\nCV=5:300\r\n"), std::string::npos);

  // Read back, the set is the same.
  const std::vector<std::string> before = CV_Values;
  ASSERT_TRUE(WPR_ReadFile_WVT(path, parts));
  EXPECT_EQ(CV_Values, before);

  // A new document forgets them.
  WPR_ResetDocuments(App_State);
  ASSERT_EQ(WPR_WriteFile_WVT(path), 1);
  EXPECT_NE(Test_ReadFile(path).find("\r\nCV=5:0\r\n"), std::string::npos);
}

// The hand-made file with lines replaced (each `from` line by `to`, which may
// hold several lines) or added before a line.
std::string Handmade(const std::vector<std::pair<std::string, std::string>>& replace) {
  std::string text = Test_ReadFile(std::string(WVT_TEST_FIXTURES) + "/documents/handmade.wvt");
  for (const auto& [from, to] : replace) {
    const size_t at = text.find("\r\n" + from + "\r\n");
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at + 2, from.size() + 2, to);
  }
  return text;
}

// What a CV-set file gives the document.
struct WvtHeld {
  std::vector<std::string> cvs;
  std::vector<int> bank2;
  std::vector<std::string> outputs, keys, samples;
  std::string description;
  static WvtHeld Now() {
    WvtHeld h{CV_Values, CV_Bank2_Values, {}, {}, Sound_SampleUserNames, VehicleInfo_Description(1)};
    for (int k = 0; k < kVehicleOutputs; ++k) h.outputs.push_back(FunctionOverview_GetOutputName(k, 1));
    for (int k = 0; k < kVehicleKeys; ++k) h.keys.push_back(VehicleInfo_KeyName(k, 1));
    return h;
  }
};

void ExpectSameWvtHeld(const WvtHeld& a, const WvtHeld& b, const std::string& name) {
  EXPECT_EQ(a.cvs, b.cvs) << name;
  EXPECT_EQ(a.bank2, b.bank2) << name;
  EXPECT_EQ(a.outputs, b.outputs) << name;
  EXPECT_EQ(a.keys, b.keys) << name;
  EXPECT_EQ(a.samples, b.samples) << name;
  EXPECT_EQ(a.description, b.description) << name;
}

class WvtRoundTrip : public WvtTest {
 protected:
  // Reads the text, saves, reads the saved file and saves again: the document
  // and the file stay the same. Gives the first saved text.
  std::string ReadSaveRead(const std::string& text, const std::string& name) {
    const std::string in = Path("in.wvt"), once = Path("once.wvt"), twice = Path("twice.wvt");
    Test_WriteFile(in, text);
    WPR_CVSetParts parts;
    EXPECT_TRUE(WPR_ReadFile_WVT(in, parts)) << name;
    EXPECT_EQ(WPR_WriteFile_WVT(once), 1) << name;
    const WvtHeld read = WvtHeld::Now();   // empty CVs now hold 0
    VehicleInfo_Init();
    EXPECT_TRUE(WPR_ReadFile_WVT(once, parts)) << name;
    ExpectSameWvtHeld(read, WvtHeld::Now(), name);
    EXPECT_EQ(WPR_WriteFile_WVT(twice), 1) << name;
    EXPECT_TRUE(Test_ReadFile(once) == Test_ReadFile(twice)) << name << ": the second save differs";
    return Test_ReadFile(once);
  }
};

// Every sample name the reader takes (1..256) is written back, also beyond the
// samples a project listed.
TEST_F(WvtRoundTrip, EverySampleNameReadIsWrittenBack) {
  const struct {
    long count;   // the samples listed
    int index;
  } cases[] = {{255, 256}, {10, 200}, {255, 255}, {10, 3}};
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.index) + " of " + std::to_string(c.count);
    Sound_Init_SampleNames();
    Sound_SampleCount = c.count;
    const std::string text =
        ReadSaveRead(Handmade({{"NR=256:Last", "NR=" + std::to_string(c.index) + ":Kept\r\n"}}), name);
    EXPECT_EQ(Sound_SampleUserNames[size_t(c.index)], "Kept") << name;
    EXPECT_NE(text.find("\r\nNR=" + std::to_string(c.index) + ":Kept\r\n"), std::string::npos) << name;
  }
}

// A CV line that holds a word the reader searches for is written in the plain
// form: kept as it came, in CV order, it would open or close a section on the
// next read (here the second bank's, after CV11 and up to CV12).
TEST_F(WvtRoundTrip, AKeptLineHoldsNoWordTheReaderSearches) {
  const struct {
    const char* line;
    const char* plain;
  } cases[] = {{"CV=12:1 [/P13]", "CV=12:1"},         {"CV=11:2 [P13]", "CV=11:2"},
               {"CV=13:3 [FA_Info]", "CV=13:3"},       {"CV=14:4 [/USample]", "CV=14:4"},
               {"CV=15:5 //**", "CV=15:5"},            {"CV=16:006 [Info]x", "CV=16:6"}};
  std::string lines;
  for (const auto& c : cases) lines += std::string(c.line) + "\r\n";
  const std::string text = ReadSaveRead(Handmade({{"CV=1:3", "CV=1:3\r\n" + lines}}), "section words");
  EXPECT_EQ(CV_Bank2_Values[262 - kBank2First], 17) << "the second bank reads";
  EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), "Headlight");
  for (const auto& c : cases) {
    EXPECT_EQ(text.find(c.line), std::string::npos) << c.line;
    EXPECT_NE(text.find(std::string("\r\n") + c.plain + "\r\n"), std::string::npos) << c.plain;
  }
  EXPECT_NE(text.find("\r\nCV=29:12abc\r\n"), std::string::npos) << "a line without such a word stays";
}

// Names and the description read back as typed, whatever words they hold; a
// text without such words is written as it always was.
TEST_F(WvtRoundTrip, TypedTextsReadBackAsTyped) {
  const struct {
    std::string typed, written;
  } cases[] = {
      {"Class 218", "Class 218"},
      {"a [/Info] b", "a [\\/Info] b"},
      {"[Info][/Info]", "[\\Info][\\/Info]"},
      {"[\\/Info]", "[\\\\/Info]"},
      {"[/FA_Info]", "[\\/FA_Info]"},
      {"[FT_Info] //** [Pic]", "[\\FT_Info] /\\/** [\\Pic]"},
      {"[USample] \\ [/P13]", "[\\USample] \\ [\\/P13]"},
      {"C:\\Loks\\[x]", "C:\\Loks\\[x]"},
      {"/Config", "/\\Config"},
  };
  for (const auto& c : cases) {
    Sound_Init_SampleNames();
    VehicleInfo_Init();
    VehicleInfo_SetOutputName(0, c.typed, 1);
    FunctionOverview_SetKeyName(3, c.typed, 1);
    WPR_SetDescription(c.typed, 1);
    Sound_SampleUserNames[7] = c.typed;
    ASSERT_EQ(WPR_WriteFile_WVT(Path("typed.wvt")), 1);
    const std::string text = ReadSaveRead(Test_ReadFile(Path("typed.wvt")), c.typed);
    EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), c.typed);
    EXPECT_EQ(VehicleInfo_KeyName(3, 1), c.typed);
    EXPECT_EQ(VehicleInfo_Description(1), c.typed);
    EXPECT_EQ(Sound_SampleUserNames[7], c.typed);
    for (const std::string& line : {"NR=0:" + c.written, "NR=3:" + c.written, "INFO=0:" + c.written,
                                    "NR=7:" + c.written})
      EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  }
}

// A CR before the CR LF, or a lone CR, ends a line: the texts hold no line end
// and come back the same after a save.
TEST_F(WvtRoundTrip, EveryLineEndIsTakenWhole) {
  const struct {
    const char* name;
    std::string from, to;
    int output;
    std::string text;   // what output `output` holds, or the description for -1
  } cases[] = {
      {"CR CR LF after a name", "NR=0:Headlight", "NR=0:Headlight\r\r\n", 0, "Headlight"},
      {"CR CR LF after the description", "INFO=0:Class 218: red<NL>Depot = Nord", "INFO=0:Class 218\r\r\n", -1,
       "Class 218"},
      {"lone CR inside a name", "NR=3:Cab light", "NR=3:Cab\rlight\r\n", 3, "Cab"},
      {"lone CR ends a line", "NR=0:Headlight", "NR=0:Head\rNR=1:light\r\n", 1, "light"},
  };
  for (const auto& c : cases) {
    ReadSaveRead(Handmade({{c.from, c.to}}), c.name);
    EXPECT_EQ(c.output < 0 ? VehicleInfo_Description(1) : FunctionOverview_GetOutputName(c.output, 1), c.text)
        << c.name;
  }
}

// A value that is no plain number 0..255 is held as 0 (or as the number in
// front), and the reader names its line in the debug log: the first 20 of a
// read, then how many more there were.
TEST_F(WvtTest, ValuesThatAreNoPlainByteAreNamedInTheLog) {
  const struct {
    std::string line, held;
  } cases[] = {{"CV=50:300", "0"}, {"CV=51:-3", "0"}, {"CV=52:256", "0"}, {"CV=53:4294967301", "0"},
               {"CV=54:007", "7"}, {"CV=55:12abc", "12"}, {"CV=263:300", "0"}};
  std::string lines;
  for (const auto& c : cases) lines += c.line + "\r\n";
  for (int n = 60; n < 80; ++n) lines += "CV=" + std::to_string(n) + ":999\r\n";
  Test_WriteFile(Path("odd.wvt"), Handmade({{"CV=1:3", "CV=1:3\r\n" + lines}}));
  const Test_DebugLog debugLog;
  WPR_CVSetParts parts;
  ASSERT_TRUE(WPR_ReadFile_WVT(Path("odd.wvt"), parts));
  const std::string log = debugLog.Text();
  EXPECT_EQ(CV_Values[50], "0");
  EXPECT_EQ(CV_Values[53], "0");
  EXPECT_EQ(CV_Values[54], "7");
  for (size_t i = 0; i + 1 < std::size(cases); ++i)
    EXPECT_NE(log.find("WPR_ReadFile_WVT: line " + cases[i].line + " holds no plain number 0..255, taken as " +
                       cases[i].held),
              std::string::npos)
        << cases[i].line;
  EXPECT_EQ(log.find("line CV=1:3 "), std::string::npos) << "a plain value is not named";
  // These 7 and 20 lines of 999, the file's own 5 in the first bank and 1 in
  // the second: 33, the first 20 named.
  EXPECT_NE(log.find("WPR_ReadFile_WVT: 13 more lines without a plain number 0..255, not named"), std::string::npos)
      << log;
}

}  // namespace

namespace {

// The text between the second bank's tags of a saved file.
std::string Bank2Section(const std::string& text) {
  const size_t open = text.find("[P13]\r\n"), close = text.find("[/P13]");
  if (open == std::string::npos || close == std::string::npos || close < open) return "no section";
  return text.substr(open + 7, close - open - 7);
}

// A second-bank CV given more than once holds the value of the last line the
// reader takes (a byte), and that line goes back into the file; a line it
// ignores is kept only while no line of its CV was taken (read again, it leaves
// the CV at 0 once more).
TEST_F(WvtRoundTrip, TheKeptSecondBankLineIsTheOneWhoseValueWasTaken) {
  const struct {
    std::string lines;
    int value;
    std::string saved;
  } cases[] = {
      {"CV=263:5\r\nCV=263:300\r\n", 5, "CV=263:5"},   {"CV=263:300\r\nCV=263:5\r\n", 5, "CV=263:5"},
      {"CV=263:007\r\nCV=263:-1\r\n", 7, "CV=263:007"}, {"CV=263:5\r\nCV=263:6\r\n", 6, "CV=263:6"},
      {"CV=263:300\r\n", 0, "CV=263:300"},              {"CV=263:300\r\nCV=263:$FF\r\n", 255, "CV=263:$FF"},
  };
  for (const auto& c : cases) {
    const std::string text = ReadSaveRead(Handmade({{"CV=263:300", c.lines}}), c.lines);
    EXPECT_EQ(CV_Bank2_Values[263 - kBank2First], c.value) << c.lines;
    const std::string section = "\r\n" + Bank2Section(text);
    EXPECT_NE(section.find("\r\n" + c.saved + "\r\n"), std::string::npos) << c.lines;
    EXPECT_EQ(section.find("\r\nCV=263:"), section.rfind("\r\nCV=263:")) << c.lines << ": one line for CV263";
  }
}

// Only the sound decoders use the second bank: for the other families an
// untouched save gives the file's section back as it came (never zeros the
// file did not hold), and the sound decoders' save writes their values.
TEST_F(WvtRoundTrip, ASecondBankTheFamilyDoesNotUseGoesBackAsItCame) {
  const std::string fileSection = "CV=262:17\r\nCV=263:300\r\nCV=258:5\r\n";
  std::string soundSection;
  for (int cv : kBank2DefinedCVs)
    soundSection += cv == 262 ? "CV=262:17\r\n" : cv == 263 ? "CV=263:300\r\n" : "CV=" + std::to_string(cv) + ":0\r\n";
  const struct {
    int family;
    std::vector<std::pair<std::string, std::string>> edits;   // of the hand-made file
    std::string section;                                      // as saved
    int cv262;
  } cases[] = {
      {0, {}, fileSection, 0},
      {2, {}, fileSection, 0},
      {3, {}, fileSection, 0},
      {1, {}, soundSection, 17},
      // The entries are kept, nothing else; a line holding a word the reader
      // searches for gets the plain form of its entry, or is left out when it
      // has none.
      {0,
       {{"CV=258:5", "CV=258:5\r\n; note\r\nCV=264:9 [FA_Info]\r\nCV=265:300 [FT_Info]\r\nx //**\r\n"}},
       fileSection + "CV=264:9\r\n",
       0},
      // A section without its end tag keeps its entries only.
      {3, {{"[/P13]", "CV=264:3\r\n"}}, fileSection + "CV=264:3\r\n", 0},
      // A file without the section gets an empty one.
      {2, {{"[P13]", "[X13]\r\n"}, {"[/P13]", "[/X13]\r\n"}}, "", 0},
  };
  for (const auto& c : cases) {
    const std::string name = "family " + std::to_string(c.family) + " " + std::to_string(c.edits.size());
    auto edits = c.edits;
    edits.emplace_back("Typ=1", "Typ=" + std::to_string(c.family) + "\r\n");
    const std::string text = ReadSaveRead(Handmade(edits), name);
    EXPECT_EQ(Decoder_Typ, c.family) << name;
    EXPECT_EQ(Bank2Section(text), c.section) << name;
    EXPECT_EQ(CV_Bank2_Values[262 - kBank2First], c.cv262) << name;
  }
}

// The kept section stands only while the family does not use the second bank
// and the second bank is as the read left it: a switch to the sound decoders
// or a changed value writes the values.
TEST_F(WvtTest, TheKeptSecondBankYieldsToTheFamilyAndToAChange) {
  Test_WriteFile(Path("vk.wvt"), Handmade({{"Typ=1", "Typ=0\r\n"}}));
  WPR_CVSetParts parts;
  ASSERT_TRUE(WPR_ReadFile_WVT(Path("vk.wvt"), parts));
  Decoder_Typ = 1;
  ASSERT_EQ(WPR_WriteFile_WVT(Path("vs.wvt")), 1);
  std::string section = Bank2Section(Test_ReadFile(Path("vs.wvt")));
  EXPECT_NE(section.find("CV=262:0\r\n"), std::string::npos) << section;
  EXPECT_EQ(section.find("CV=258:5"), std::string::npos) << section;

  Decoder_Typ = 0;
  ASSERT_EQ(WPR_WriteFile_WVT(Path("vk2.wvt")), 1);
  EXPECT_EQ(Bank2Section(Test_ReadFile(Path("vk2.wvt"))), "CV=262:17\r\nCV=263:300\r\nCV=258:5\r\n");

  CV_Bank2_Values[264 - kBank2First] = 9;
  ASSERT_EQ(WPR_WriteFile_WVT(Path("vk3.wvt")), 1);
  section = Bank2Section(Test_ReadFile(Path("vk3.wvt")));
  EXPECT_NE(section.find("CV=264:9\r\n"), std::string::npos) << section;
  EXPECT_NE(section.find("CV=262:0\r\n"), std::string::npos) << section;

  // Another document forgets the section.
  CV_Bank2_Values[264 - kBank2First] = 0;
  WPR_ResetDocuments(App_State);
  ASSERT_EQ(WPR_WriteFile_WVT(Path("vk4.wvt")), 1);
  EXPECT_EQ(Bank2Section(Test_ReadFile(Path("vk4.wvt"))).find("CV=262:17"), std::string::npos);
}

// A picture beyond the decoders' memory budget (2100 x 2100 pixels) is not
// shown: the user is told, the placeholder stands in for it, and an untouched
// save writes its line back as it came. A picture chosen afterwards replaces it.
TEST_F(WvtTest, APictureTooLargeToShowStaysInTheFileAndTheUserIsTold) {
  PixelImage big;
  big.width = big.height = 2100;
  big.argb.assign(size_t(big.width) * size_t(big.height), 0xFF2060C0u);
  const std::string picLine = "PIC=0:" + Base64_Encode(Image_EncodePng24(big));
  const std::string path = Path("big.wvt");
  Test_WriteFile(path, Handmade({{"[USample]", "[Pic]\r\n" + picLine + "\r\n[/Pic]\r\n//********************\r\n[USample]\r\n"}}));

  std::string message;
  Test_WhenShown(kMessageWindow, kMessageText, [&] { message = gui::GetGadgetText(kMessageText); });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  ASSERT_EQ(WPR_Open_CVSet(1, 0, path), 1);
  EXPECT_EQ(gui::test::PendingSteps(), 0) << "the message was shown and answered";
  EXPECT_EQ(message, Lang(1949) + "\r" + Lang(1950));
  EXPECT_EQ(VehicleInfo_PictureIsEmpty(), 1);
  EXPECT_EQ(VehicleInfo_PictureModified(), 0);

  ASSERT_EQ(WPR_SaveChanges(1, 0, 1), 1);
  std::string text = Test_ReadFile(path);
  EXPECT_NE(text.find("\r\n[Pic]\r\n" + picLine + "\r\n[/Pic]\r\n"), std::string::npos);

  // Opened again, it is still the file's picture; a chosen one replaces it.
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  ASSERT_EQ(WPR_Open_CVSet(1, 0, path), 1);
  EXPECT_EQ(VehicleInfo.pictureLine, picLine);
  VehicleInfo_SetPicture(WPR_Picture_Fit(Image_Filled(200, 100, 0x3366CC)));
  VehicleInfo.pictureModified = 1;
  ASSERT_EQ(WPR_SaveChanges(1, 0, 1), 1);
  text = Test_ReadFile(path);
  EXPECT_EQ(text.find(picLine), std::string::npos);
  EXPECT_NE(text.find("\r\nPIC=0:" + Base64_Encode(Image_EncodeBmp24(VehicleInfo.picture)) + "\r\n"),
            std::string::npos);
  gui::ClearEvents();
}

// A picture stored as a PNG with transparent pixels shows over white, as a chosen one
// does; a save that did not change it writes its line back as it stood, and a changed
// one is written in 24 bits showing what the screen showed.
TEST_F(WvtTest, AnUntouchedPictureGoesBackAsItsLineStood) {
  PixelImage drawn = Image_Filled(40, 20, 0x2060C0);
  drawn.argb[0] = 0x00000000u;   // transparent black
  drawn.argb[1] = 0x80FF0000u;   // red covering half
  const std::string picLine = "PIC=0:" + Base64_Encode(Test_PngWithAlpha(drawn));
  Test_WriteFile(Path("alpha.wvt"),
                 Handmade({{"[USample]", "[Pic]\r\n" + picLine + "\r\n[/Pic]\r\n//********************\r\n[USample]\r\n"}}));
  WPR_CVSetParts parts;
  ASSERT_TRUE(WPR_ReadFile_WVT(Path("alpha.wvt"), parts));
  ASSERT_EQ(VehicleInfo_PictureIsEmpty(), 0);
  ASSERT_EQ(VehicleInfo.picture.width, 40);
  EXPECT_EQ(VehicleInfo.picture.argb[0], 0xFFFFFFFFu);
  EXPECT_EQ(VehicleInfo.picture.argb[1], 0xFFFF7F7Fu);
  EXPECT_EQ(VehicleInfo.picture.argb[2], 0xFF2060C0u);

  CV_Values[1] = "4";   // an edit elsewhere
  ASSERT_EQ(WPR_WriteFile_WVT(Path("kept.wvt")), 1);
  EXPECT_NE(Test_ReadFile(Path("kept.wvt")).find("\r\n[Pic]\r\n" + picLine + "\r\n[/Pic]\r\n"), std::string::npos);

  // The same picture chosen again is a change: written anew, white where it was transparent.
  VehicleInfo_SetPicture(WPR_Picture_Fit(drawn));
  VehicleInfo.pictureModified = 1;
  ASSERT_EQ(WPR_WriteFile_WVT(Path("changed.wvt")), 1);
  EXPECT_EQ(Test_ReadFile(Path("changed.wvt")).find(picLine), std::string::npos);
  ASSERT_TRUE(WPR_ReadFile_WVT(Path("changed.wvt"), parts));
  ASSERT_EQ(VehicleInfo.picture.width, 385);
  const PictureFit fit = WPR_Picture_FitRect(40, 20);
  EXPECT_EQ(VehicleInfo.picture.argb[size_t(fit.y) * 385 + size_t(fit.x)], 0xFFFFFFFFu);
  EXPECT_EQ(VehicleInfo.picture.argb[size_t(fit.y + fit.height / 2) * 385 + size_t(fit.x + fit.width / 2)], 0xFF2060C0u);
}

}  // namespace

namespace {

// Texts the file's code page cannot hold: before the save the user is told
// which texts change and what the file holds of them; saved (Yes), the document
// holds that and reads it back the same; No leaves the file unwritten and the
// texts as typed. A text the code page holds asks nothing.
TEST_F(WvtTest, TextsTheFileCannotHoldAreNamedBeforeTheSave) {
  const struct {
    std::string typed, held;
  } cases[] = {{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "?\xC3\xB3" "d?"},          // Łódź
               {"\xD0\x9B\xD0\xBE\xD0\xBA 1", "??? 1"},                       // Лок 1
               {"Lok \xF0\x9F\x9A\x82", "Lok ?"}};                             // an emoji
  for (const auto& c : cases) {
    VehicleInfo_Init();
    Sound_Init_SampleNames();
    VehicleInfo_SetOutputName(0, c.typed, 1);
    FunctionOverview_SetKeyName(3, c.typed, 1);
    WPR_SetDescription(c.typed + "<NL>2", 1);
    Sound_SampleUserNames[7] = c.typed;
    Sound_SampleNamesChanged = 1;
    std::string message;
    Test_WhenShown(kMessageWindow, kMessageText, [&] { message = gui::GetGadgetText(kMessageText); });
    Test_ClickWhenShown(kMessageWindow, kMessageButton1);
    const std::string path = Path("held.wvt");
    ASSERT_EQ(WPR_WriteFile_WVT(path), 1) << c.typed;
    EXPECT_EQ(gui::test::PendingSteps(), 0) << c.typed << ": the question was shown and answered";
    const std::string arrow = " \xE2\x86\x92 ", open = "\"", close = "\"";
    const auto listed = [&](const std::string& what, const std::string& typed, const std::string& held) {
      return "\r" + what + ": " + open + typed + close + arrow + open + held + close;
    };
    EXPECT_EQ(message, Lang(1583) + "\r" + listed(Lang(1586) + " " + Lang(1224), c.typed, c.held) +
                           listed(Lang(1587) + " " + Lang(1273) + "3", c.typed, c.held) +
                           listed(Lang(1588), c.typed + "<NL>2", c.held + "<NL>2") +
                           listed(Lang(1589) + " 7", c.typed, c.held) + "\r\r" + Lang(1584));
    // Saved, the document holds what the file holds; nothing counts as changed.
    EXPECT_EQ(FunctionOverview_GetOutputName(0, 1), c.held);
    EXPECT_EQ(VehicleInfo_KeyName(3, 1), c.held);
    EXPECT_EQ(VehicleInfo_Description(1), c.held + "<NL>2");
    EXPECT_EQ(Sound_SampleUserNames[7], c.held);
    EXPECT_EQ(VehicleInfo_OutputsModified() + VehicleInfo_KeysModified() + VehicleInfo_DescriptionModified() +
                  Sound_SampleNamesChanged, 0);
    const WvtHeld saved = WvtHeld::Now();
    VehicleInfo_Init();
    WPR_CVSetParts parts;
    ASSERT_TRUE(WPR_ReadFile_WVT(path, parts));
    ExpectSameWvtHeld(saved, WvtHeld::Now(), c.typed);
  }

  // No: the file is not written, the texts stay as typed and changed.
  VehicleInfo_Init();
  VehicleInfo_SetOutputName(2, cases[0].typed, 1);
  Test_ClickWhenShown(kMessageWindow, kMessageButton2);
  EXPECT_EQ(WPR_WriteFile_WVT(Path("no.wvt")), 0);
  EXPECT_EQ(gui::test::PendingSteps(), 0);
  EXPECT_FALSE(std::ifstream(Path("no.wvt")).good());
  EXPECT_EQ(FunctionOverview_GetOutputName(2, 1), cases[0].typed);
  EXPECT_EQ(VehicleInfo_OutputsModified(), 1);

  // What Windows-1252 holds is written without a question.
  const std::string kept = "Zug\xC3\xA4nge? 5 \xE2\x82\xAC \xE2\x80\x93 \xC5\xA0";   // Zugänge? 5 € – Š
  VehicleInfo_SetOutputName(2, kept, 1);
  Test_ClickWhenShown(kMessageWindow, kMessageButton2);
  EXPECT_EQ(WPR_WriteFile_WVT(Path("kept.wvt")), 1);
  EXPECT_EQ(gui::test::PendingSteps(), 1) << "no question";
  gui::test::ClearSteps();
  EXPECT_EQ(FunctionOverview_GetOutputName(2, 1), kept);
  EXPECT_NE(Test_ReadFile(Path("kept.wvt")).find("\r\nNR=2:Zug\xE4nge? 5 \x80 \x96 \x8A\r\n"), std::string::npos);

  // A change far into a long text shows where it is, with some context either side,
  // on both sides of the arrow; a letter typed with a combining accent is the accented
  // letter the file holds, and asks nothing.
  VehicleInfo_Init();
  std::string filler;
  for (int i = 0; i < 20; ++i) filler += "Abschnitt " + std::to_string(i) + ", ";
  WPR_SetDescription("\u0141ok " + filler + "Ende \u015Bwiat", 1);   // Łok ... Ende świat
  VehicleInfo_SetOutputName(1, "Cafe\u0301", 1);
  std::string message;
  Test_WhenShown(kMessageWindow, kMessageText, [&] { message = gui::GetGadgetText(kMessageText); });
  Test_ClickWhenShown(kMessageWindow, kMessageButton1);
  ASSERT_EQ(WPR_WriteFile_WVT(Path("long.wvt")), 1);
  EXPECT_EQ(message, Lang(1583) + "\r\r" + Lang(1588) +
                         ": \"\u0141ok Abschnitt\u2026tt 19, Ende \u015Bwiat\" \u2192 \"?ok Abschnitt\u2026tt 19, Ende ?wiat\"" +
                         "\r\r" + Lang(1584));
  EXPECT_NE(Test_ReadFile(Path("long.wvt")).find("\r\nNR=1:Caf\xE9\r\n"), std::string::npos);

  // The question in both languages, with a long description and more texts than it lists.
  for (int language : {0, 1}) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    VehicleInfo_Init();   // the labels in the language
    VehicleInfo_SetOutputName(0, cases[0].typed, 1);
    for (int k = 0; k < 11; ++k) FunctionOverview_SetKeyName(k, cases[2].typed, 1);
    WPR_SetDescription("Baureihe 218 \xE2\x80\x93 \xD0\x9B\xD0\xBE\xD0\xBA 1<NL>rot, Depot Nord, mit Rauchgenerator", 1);
    Sound_SampleUserNames[4] = cases[1].typed;
    Test_WhenShown(kMessageWindow, kMessageText, [language] {
      EXPECT_TRUE(gui::test::GrabWindow(kMessageWindow, std::string(WVT_PICTURE_DIR) + "/wvt_not_held_" +
                                                            (language == 0 ? "de" : "en") + ".png"));
    });
    Test_ClickWhenShown(kMessageWindow, kMessageButton2);
    EXPECT_EQ(WPR_WriteFile_WVT(Path("shown.wvt")), 0);
    EXPECT_EQ(gui::test::PendingSteps(), 0);
  }
}

// The save question shows the description as typed ("<NL>" typed as text is "<NL>"), and the
// context it shows around a change never ends inside a "<NL>".
TEST_F(WvtTest, TheSaveQuestionShowsTheDescriptionAsTyped) {
  WPR_SetDescription("ab<NL>cde<\\NL>jk\u0141mnopqrstuvw<NL>xyz", 1);
  std::string message;
  Test_WhenShown(kMessageWindow, kMessageText, [&] { message = gui::GetGadgetText(kMessageText); });
  Test_ClickWhenShown(kMessageWindow, kMessageButton2);
  EXPECT_EQ(WPR_WriteFile_WVT(Path("asked.wvt")), 0);
  EXPECT_EQ(message, Lang(1583) + "\r\r" + Lang(1588) +
                         ": \"\u2026<NL>cde<NL>jk\u0141mnopqrstuvw<NL>\u2026\" \u2192 "
                         "\"\u2026<NL>cde<NL>jk?mnopqrstuvw<NL>\u2026\"\r\r" + Lang(1584));
}

}  // namespace
