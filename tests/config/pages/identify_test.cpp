// Reading a decoder's identity and address from the fake station.

#include <gtest/gtest.h>

#include <vector>

#include "config/pages/identify_gui.h"
#include "base/settings.h"
#include "config/binding/binding_cases.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "support/fake_station.h"

namespace {

// Each test starts from the default set of family 0, with CV detection on, a fake station whose
// reads are recorded, and loco address 3; TearDown removes the station again and puts CS_PoM back
// to 0.
class IdentifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Binding_ClearCases();
    CV_CreateTables();
    Decoder_Typ = 0;
    CV_Set_Defaults();
    Settings.detect_cv = 1;
    CS_PoM = 1;   // the shorter pause between two reads
    // The fixture keeps only this pointer: the station's decoder CVs, reads and writes are reached
    // through it.
    fake_ = &FakeStation::Install();
    Loco_State.address = 3;
  }
  void TearDown() override {
    FakeStation::Remove();
    CS_PoM = 0;
  }
  // Fills the fake decoder as one of the maker's own: CV8 holds Wexa_ManufacturerID, CV29 38 has
  // bit 5 set, so CV17/18 give the address, and typeCode goes to CV250, where 5 gives family 1 and
  // 130 family 0.
  void MakerDecoder(int typeCode) {
    fake_->cv[1] = 4, fake_->cv[17] = 200, fake_->cv[18] = 100, fake_->cv[29] = 38;
    fake_->cv[7] = 2, fake_->cv[8] = Wexa_ManufacturerID, fake_->cv[65] = 9;
    fake_->cv[250] = typeCode, fake_->cv[251] = 1, fake_->cv[12] = 5, fake_->cv[144] = 6;
  }
  // The CV numbers the identify read, in the order the station saw them.
  std::vector<int> ReadList() const {
    std::vector<int> out;
    for (const FakeTransfer& t : fake_->Reads()) out.push_back(t.cv);
    return out;
  }
  FakeStation* fake_ = nullptr;
};

// Mode 0 reads only CV1, 17, 18 and 29; mode 1 adds the identity CVs and ends on CV12 or CV144,
// depending on the type code in CV250.
TEST_F(IdentifyTest, ReadsTheListOfItsModeAndSetsTheFamily) {
  struct Case {
    int mode, typeCode, family;
    std::vector<int> reads;
  } cases[] = {
      {0, 5, 0, {1, 17, 18, 29}},
      {1, 5, 1, {1, 17, 18, 29, 7, 8, 65, 250, 251, 252, 253, 12}},
      {1, 130, 0, {1, 17, 18, 29, 7, 8, 65, 250, 251, 252, 253, 144}},
  };
  for (const Case& c : cases) {
    // A TEST_F runs SetUp and TearDown once, so each case calls them itself to start on a new
    // station and set.
    SetUp();
    MakerDecoder(c.typeCode);
    Decoder_Identify(c.mode);
    EXPECT_EQ(ReadList(), c.reads) << "mode " << c.mode << " code " << c.typeCode;
    EXPECT_EQ(Decoder_Typ, c.family);
    // CV17 200 minus 192 is 8, times 256 plus CV18 100 gives 2148.
    EXPECT_EQ(Loco_State.address, 8 * 256 + 100);   // long address from CV17/18, CV29 bit 5
    EXPECT_EQ(CV_Values[17], "200");
    EXPECT_TRUE(fake_->Writes().empty());
    TearDown();
  }
}

// CV8 97 is not the maker's ID, so reading ends there; the "55" put into CV65 is gone afterwards,
// and the address comes from CV1 because CV29 6 has bit 5 clear.
TEST_F(IdentifyTest, OtherMakerStopsAfterCv8) {
  Decoder_Typ = 3;   // already another maker's: no family change, no save question
  CV_Set_Defaults();
  fake_->cv[1] = 7, fake_->cv[29] = 6, fake_->cv[7] = 33, fake_->cv[8] = 97, fake_->cv[65] = 4;
  CV_Values[65] = "55";
  Decoder_Identify(1);
  EXPECT_EQ(ReadList(), (std::vector<int>{1, 17, 18, 29, 7, 8}));
  EXPECT_EQ(Decoder_Typ, 3);
  EXPECT_EQ(Decoder_ModelName, "?");
  EXPECT_EQ(Decoder_IdVersion, "33");
  EXPECT_EQ(Decoder_IdMaker, "Doehler & Haass (ID=97)");
  EXPECT_EQ(CV_Values[65], "0");   // CV65 keeps its default
  EXPECT_EQ(Loco_State.address, 7);
}

// With detect_cv off, the identify reads but leaves every value and every state of the set as it
// was, even for CV1, which it read.
TEST_F(IdentifyTest, WithoutDetectCvTheSetStaysUntouched) {
  Settings.detect_cv = 0;
  MakerDecoder(5);
  CV_State[29] = kCvStateWritten;
  const std::vector<std::string> before = CV_Values;
  Decoder_Identify(0);
  EXPECT_EQ(CV_Values, before);
  EXPECT_EQ(CV_State[29], kCvStateWritten);
  EXPECT_EQ(CV_State[1], kCvStateNone);
}

TEST_F(IdentifyTest, WithoutDetectCvCv144KeepsItsOwnState) {
  Settings.detect_cv = 0;
  MakerDecoder(130);   // a loco decoder: CV144 is read last, not CV12
  CV_State[12] = kCvStateNone;
  CV_State[144] = kCvStateWritten;
  Decoder_Identify(1);
  ASSERT_EQ(ReadList().back(), 144);
  EXPECT_EQ(CV_State[144], kCvStateWritten);
  EXPECT_EQ(CV_State[12], kCvStateNone);
}

// A failed read of CV18 ends the list there and leaves the set and address alone; maker and model
// show "-".
TEST_F(IdentifyTest, FailedReadingKeepsSetAndAddress) {
  MakerDecoder(5);
  fake_->failRead.insert(18);
  CV_Values[1] = "44";
  const std::vector<std::string> before = CV_Values;
  Loco_State.address = 12;
  Decoder_Identify(1);
  EXPECT_EQ(ReadList(), (std::vector<int>{1, 17, 18}));
  EXPECT_EQ(CV_Values, before);
  EXPECT_EQ(Loco_State.address, 12);
  EXPECT_EQ(Decoder_IdMaker, "-");
  EXPECT_EQ(Decoder_ModelName, "-");
}

}  // namespace
