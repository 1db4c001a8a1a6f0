// The sound-project file: import of a hand-made file, byte-exact write-back,
// and files that are refused without a change.

#include <filesystem>

#include "documents/documents.h"
#include "documents/wpp_file.h"
#include "doc_test_env.h"
#include "wpp_bytes.h"

namespace {

class WppTest : public DocTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    Test_WriteFile(path, bytes);
    return path;
  }
};

TEST_F(WppTest, HandMadeProjectIsImported) {
  const WppFixture f;
  Sound_SampleNamesChanged = 1;   // edits before the import
  Sound_SlotSample[50] = 7;       // left by the last document
  ASSERT_EQ(Import_WPP(Write("a.wpp", f.bytes)), 1);
  EXPECT_EQ(Sound_SampleNamesChanged, 0);
  EXPECT_EQ(Decoder_Typ, 1);                 // type code 0: CV250 = 6 gives the family
  EXPECT_EQ(CV_Values[1], "1");
  EXPECT_EQ(CV_Values[5], "55");
  EXPECT_EQ(CV_Values[250], "6");
  EXPECT_EQ(CV_Values[1024], std::to_string(1024 % 200));
  EXPECT_EQ(WPP_Info.cvImageStart, WppFixture::kCvImage);
  EXPECT_EQ(WPP_Info.number9, 4242);
  EXPECT_EQ(WPP_DataSize, size_t(WppFixture::kSize));
  EXPECT_EQ(Sound_SampleCount, 2);
  EXPECT_EQ(Sound_SampleNames[1], "Horn");
  EXPECT_EQ(Sound_SampleNames[2], "Gl\xC3\xA4nzend");
  EXPECT_EQ(Sound_SampleDisplayNr[1], 10);
  EXPECT_EQ(Sound_SampleDisplayNr[2], 3);
  EXPECT_EQ(Sound_SlotSample[10], 1);
  EXPECT_EQ(Sound_SlotSample[3], 2);
  for (int v : {1, 2, 5, 11, 50, 200, 255})
    EXPECT_EQ(Sound_SlotSample[size_t(v)], 0) << "value " << v << " names no sample of the project";
  EXPECT_EQ(WPP_Info.name1, "");
  EXPECT_EQ(WPP_TitleText, " - BR 218");
  ASSERT_EQ(WPP_Scripts().count, 2);
  EXPECT_EQ(WPP_Scripts().scripts[1].number, 5);
  EXPECT_EQ(WPP_Scripts().scripts[2].name, "Stop");
  ASSERT_EQ(WPP_Scripts().scripts[1].stepCount, 2);
  const WPP_ScriptStep& step = WPP_Scripts().scripts[1].steps[2];
  EXPECT_EQ(step.state, 2);
  EXPECT_EQ(step.command, 8);
  EXPECT_EQ(step.paramCount, 7);
  EXPECT_EQ(step.paramIds[7], 7);
  EXPECT_EQ(step.paramValues[1], 21);
  EXPECT_EQ(WPP_Scripts().scripts[2].steps[1].command, 13);
}

// The extra value of CV5 (77) differs from its image byte (55): it stays until
// the user changes CV5.
TEST_F(WppTest, UnchangedSaveDiffersOnlyInTheTypeByte) {
  const WppFixture f;
  ASSERT_EQ(Import_WPP(Write("a.wpp", f.bytes)), 1);
  const std::string out = Path("b.wpp");
  const auto diffs = [&] {
    EXPECT_EQ(WPP_Write(out), 1);
    const std::string written = Test_ReadFile(out);
    EXPECT_EQ(written.size(), f.bytes.size());
    std::vector<size_t> d;
    for (size_t i = 0; i < std::min(written.size(), f.bytes.size()); ++i)
      if (written[i] != f.bytes[i]) d.push_back(i);
    return d;
  };
  EXPECT_EQ(diffs(), (std::vector<size_t>{4}));
  EXPECT_EQ(Test_ReadFile(out)[4], 6);
  CV_Values[5] = "9";
  EXPECT_EQ(diffs(), (std::vector<size_t>{4, size_t(WppFixture::kCvImage + 4), size_t(WppFixture::kTriples + 2)}));
  EXPECT_EQ(Test_ReadFile(out)[WppFixture::kTriples + 2], 9);
}

TEST_F(WppTest, TypeByteFollowsTheFamily) {
  const WppFixture f;
  ASSERT_EQ(Import_WPP(Write("a.wpp", f.bytes)), 1);
  struct {
    int family;
    const char* cv250;
    char byte4;
  } cases[] = {{1, "140", 6}, {0, "0", char(250)}, {0, "140", char(140)}, {1, "3", 3}};
  for (const auto& c : cases) {
    Decoder_Typ = c.family;
    CV_Values[250] = c.cv250;
    CV_Values[277] = "201";
    ASSERT_EQ(WPP_Write(Path("c.wpp")), 1);
    const std::string written = Test_ReadFile(Path("c.wpp"));
    EXPECT_EQ(written[4], c.byte4) << c.family << "/" << c.cv250;
    EXPECT_EQ(CV_Values[250], std::to_string((unsigned char)c.byte4));
    EXPECT_EQ(Decoder_Typ, c.family);
    EXPECT_EQ((unsigned char)written[WppFixture::kTriples + 5], 201);   // CV277 through (1, 20)
  }
}

// One save that writes the CV set and the sound project: the type the sound project's save
// gives CV250 is in the CV set's file as well, so what counts as saved is what the file holds.
TEST_F(WppTest, ASaveOfTheSetAndTheSoundProjectWritesOneCv250) {
  ASSERT_EQ(Import_WPP(Write("a.wpp", WppFixture().bytes)), 1);
  App_State.soundproject_open = 1;
  App_State.soundproject_path = Path("a.wpp");
  App_State.cvset_open = 1;
  App_State.cvset_path = Write("set.wvt", "old");
  Decoder_Typ = 1;
  CV_Values[250] = "140";   // no type of family 1: the sound project's save makes it 6
  CV_Values[1] = "9";
  ASSERT_EQ(WPR_SaveChanges(1, 0, 1), 1);
  EXPECT_EQ(Test_ReadFile(Path("a.wpp"))[4], 6);
  EXPECT_NE(Test_ReadFile(Path("set.wvt")).find("CV=250:6\r\n"), std::string::npos);
  EXPECT_EQ(CV_RefValues[250], "6");
}

TEST_F(WppTest, BadFilesAreRefusedUnchanged) {
  struct Case {
    const char* name;
    void (*spoil)(WppFixture&);
  } cases[] = {
      {"no magic", [](WppFixture& f) { f.Put(0, 2, 0x5051); }},
      {"table offset", [](WppFixture& f) { f.Put(5, 4, 0x7FFFFFF0); }},
      {"CV image", [](WppFixture& f) { f.Put(WppFixture::kTable + 2183, 2, 60000); }},
      {"triples", [](WppFixture& f) { f.Put(17, 2, 60000); }},
      {"triples in the image", [](WppFixture& f) { f.Put(13, 4, WppFixture::kCvImage); }},
      {"samples", [](WppFixture& f) { f.Put(28, 4, WppFixture::kSize - 3); }},
      {"name", [](WppFixture& f) { f.Put(38, 4, WppFixture::kSize + 10); }},
      {"steps", [](WppFixture& f) { f.Put(WppFixture::kStepTable + 133, 1, 255); }},
      {"short", [](WppFixture& f) { f.bytes.resize(2000); }},
  };
  CV_Values[1] = "77";
  Sound_SampleNames[1] = "Kept";
  Decoder_Typ = 2;
  WPP_TitleText = "kept";
  for (const Case& c : cases) {
    WppFixture f;
    c.spoil(f);
    EXPECT_EQ(Import_WPP(Write("bad.wpp", f.bytes)), 0) << c.name;
    EXPECT_EQ(CV_Values[1], "77") << c.name;
    EXPECT_EQ(Sound_SampleNames[1], "Kept") << c.name;
    EXPECT_EQ(Decoder_Typ, 2) << c.name;
    EXPECT_EQ(WPP_TitleText, "kept") << c.name;
  }
  // Larger than the buffer: refused, not cut.
  const std::string big = Path("big.wpp");
  Test_WriteFile(big, WppFixture().bytes);
  std::filesystem::resize_file(big, kWppDataMax + 1);
  EXPECT_EQ(Import_WPP(big), 0);
  EXPECT_EQ(CV_Values[1], "77");
  // A huge file is refused by its size, not read first.
  std::filesystem::resize_file(big, uint64_t(1) << 40);
  EXPECT_EQ(Import_WPP(big), 0);
  EXPECT_EQ(CV_Values[1], "77");
}

TEST_F(WppTest, StepCountOutsideTheTableGivesNoScripts) {
  WppFixture f;
  f.Put(WppFixture::kStepTable + 127, 2, 20);
  ASSERT_EQ(Import_WPP(Write("a.wpp", f.bytes)), 1);
  EXPECT_EQ(WPP_Scripts().count, 0);
}

}  // namespace
