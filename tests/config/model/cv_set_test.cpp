// CV set, families and defaults, address arithmetic.

#include <gtest/gtest.h>

#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"

namespace {

// Decoder_Typ, Mapping_CV61Is97 and Settings.susi_cv are globals, so each case starts from family
// 0 with both switches off. Defaults sets the family before CV_Set_Defaults fills CV_Values.
class CvSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV_CreateTables();
    Decoder_Typ = 0;
    Mapping_CV61Is97 = 0;
    Settings.susi_cv = 0;
  }
  void Defaults(int family) {
    Decoder_Typ = family;
    CV_Set_Defaults();
  }
};

TEST_F(CvSetTest, FamilyDefaults) {
  struct Case {
    int family, cv;
    const char* text;
  } cases[] = {
      {0, 1, "3"},    {0, 29, "14"},  {0, 9, "55"},   {0, 94, "252"}, {0, 67, "4"},
      {0, 15, "2"},   {0, 12, "0"},   {0, 41, "4"},   {0, 163, "205"}, {0, 177, "10"},
      {0, 337, "60"}, {0, 283, "255"}, {0, 201, "0"}, {0, 1024, "0"},
      {1, 201, "44"}, {1, 202, "44"}, {1, 203, "22"}, {1, 204, "33"}, {1, 12, "117"},
      {1, 148, "10"}, {1, 15, "2"},
      {2, 69, "1"},   {2, 70, "2"},   {2, 71, "4"},   {2, 72, "8"},   {2, 73, "2"},
      {2, 74, "4"},   {2, 75, "8"},   {2, 76, "16"},  {2, 67, "0"},   {2, 94, "0"},
      {2, 15, "3"},   {2, 41, "0"},   {2, 112, "2"},  {2, 9, "55"},
      {3, 9, "0"},    {3, 29, "14"},  {3, 70, "13"},  {3, 15, "0"},   {3, 1, "3"},
      {3, 41, "4"},   {3, 134, "0"},
  };
  // Each case refills the defaults for its own family, so the result does not depend on the order
  // of the cases.
  for (const Case& c : cases) {
    Defaults(c.family);
    EXPECT_EQ(CV_Values[c.cv], c.text) << "family " << c.family << " CV" << c.cv;
  }
}

TEST_F(CvSetTest, Cv61ChoiceChangesMatrixDefaultsExceptFamily2) {
  Mapping_CV61Is97 = 1;
  Decoder_Typ = 0;
  // CV_DefaultValue reads Decoder_Typ at call time. For family 0 the switch moves CV41's default
  // from 4 to 0, while family 2 keeps its own values.
  EXPECT_EQ(CV_DefaultValue(37), 16);
  EXPECT_EQ(CV_DefaultValue(40), 128);
  EXPECT_EQ(CV_DefaultValue(41), 0);
  Decoder_Typ = 2;
  EXPECT_EQ(CV_DefaultValue(37), 2);
  EXPECT_EQ(CV_DefaultValue(70), 2);
}

TEST_F(CvSetTest, SpeedCurves) {
  EXPECT_EQ(Fahr_SpeedCurve_Value(1, 94), 252);
  EXPECT_EQ(Fahr_SpeedCurve_Value(0, 94), 252);
  EXPECT_EQ(Fahr_SpeedCurve_Value(0, 68), 14);
  EXPECT_EQ(Fahr_SpeedCurve_Value(1, 95), 0);
}

TEST_F(CvSetTest, DefaultsMarkSecondBankAndKeepStates) {
  CV_State[5] = kCvStateFailed;
  CV_Bank2_Present[300 - kBank2First] = 1;
  Defaults(1);
  int present = 0;
  for (int i = 0; i < kBank2Count; ++i) {
    present += CV_Bank2_Present[i];
    if (CV_Bank2_Present[i]) { EXPECT_EQ(CV_Bank2_Values[i], 0); }
  }
  // Family 1 marks 24 second-bank CVs present, each holding 0, including 505. The earlier mark on
  // 300 is cleared, the failed state of CV5 survives, and CV_RefValues becomes a copy of
  // CV_Values.
  EXPECT_EQ(present, 24);
  EXPECT_EQ(CV_Bank2_Present[300 - kBank2First], 0);
  EXPECT_EQ(CV_Bank2_Present[505 - kBank2First], 1);
  EXPECT_EQ(CV_State[5], kCvStateFailed);
  EXPECT_EQ(CV_RefValues, CV_Values);
}

TEST_F(CvSetTest, IsAllowedPerFamilyAndSusi) {
  struct Case {
    int cv, susi;
    int allowed[4];
  } cases[] = {
      {200, 0, {0, 0, 0, 1}}, {201, 0, {0, 1, 0, 1}}, {248, 0, {0, 1, 0, 1}},
      {205, 0, {0, 0, 0, 1}}, {196, 0, {1, 1, 1, 1}}, {250, 0, {1, 1, 1, 1}},
      {900, 0, {0, 0, 0, 0}}, {900, 1, {1, 1, 1, 1}}, {896, 0, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Settings.susi_cv = c.susi;
    for (int family = 0; family < 4; ++family) {
      Decoder_Typ = family;
      // Both Settings.susi_cv and Decoder_Typ are read at each call. CV200 is allowed only in
      // family 3, and CV201 and CV248 in families 1 and 3. CV900 needs susi_cv in every family,
      // while 896 is allowed without it.
      EXPECT_EQ(CV_IsAllowed(c.cv), c.allowed[family]) << "CV" << c.cv << " family " << family;
    }
  }
}

TEST_F(CvSetTest, BitsAndNumbers) {
  EXPECT_EQ(CV_GetBit(29, 5), 0);
  CV_SetBit(29, 5, 1);
  EXPECT_EQ(CV_Values[29], "32");
  // 37 lands on bit 5, which is already set, so the text stays 32.
  CV_SetBit(29, 37, 1);   // bit numbers wrap at 32
  EXPECT_EQ(CV_Values[29], "32");
  CV_SetBit(29, 5, 0);
  EXPECT_EQ(CV_Values[29], "0");
  CV_Values[7] = "abc";
  EXPECT_EQ(CV_GetValue(7, 0), 0);
  CV_Bank2_Values[262 - kBank2First] = 77;
  EXPECT_EQ(CV_GetValue(262, 1), 77);
}

TEST_F(CvSetTest, ByteCutsAtBothEnds) {
  const struct {
    long number, byte;
  } cases[] = {{-300, 0}, {-1, 0}, {0, 0}, {7, 7}, {255, 255}, {256, 255}, {100000, 255}};
  for (const auto& c : cases) EXPECT_EQ(CV_Byte(c.number), c.byte) << c.number;
}

TEST_F(CvSetTest, AddressArithmetic) {
  struct Case {
    const char *cv17, *cv18, *cv29, *cv1;
    long address;
  } reads[] = {
      {"192", "3", "38", "5", 3}, {"231", "15", "38", "5", 9999}, {"231", "15", "6", "5", 5},
  };
  // 38 has bit 5 set, so CV17 and CV18 count: (192 - 192) * 256 + 3 = 3, and (231 - 192) * 256 +
  // 15 = 9999. With 6 the bit is clear, so CV1's 5 is the address.
  for (const Case& c : reads) {
    CV_Values[17] = c.cv17, CV_Values[18] = c.cv18, CV_Values[29] = c.cv29, CV_Values[1] = c.cv1;
    EXPECT_EQ(CV_GetLocoAddress(), c.address);
  }
  struct Write {
    long address;
    const char *high, *low;
    long readBack;
  } writes[] = {{3000, "203", "184", 3000}, {20000, "255", "255", 16383}, {0, "0", "0", 0},
                {128, "192", "128", 128}};
  for (const Write& w : writes) {
    CV_SetLongAddress(17, 18, w.address);
    EXPECT_EQ(CV_Values[17], w.high) << w.address;
    EXPECT_EQ(CV_Values[18], w.low) << w.address;
    EXPECT_EQ(CV_GetLongAddress(17, 18), w.readBack);
  }
}

TEST_F(CvSetTest, ConsistAddressKeepsFlagsAndLimit) {
  struct Case {
    long address;
    const char *cv19, *cv20;
    long readBack;
  } cases[] = {{250, "178", "130", 250}, {13000, "227", "255", 12799}, {0, "128", "128", 0}};
  for (const Case& c : cases) {
    CV_Values[19] = "128";   // direction flag
    CV_Values[20] = "128";
    CV_SetConsistAddress(c.address);
    EXPECT_EQ(CV_Values[19], c.cv19) << c.address;
    EXPECT_EQ(CV_Values[20], c.cv20) << c.address;
    EXPECT_EQ(CV_GetConsistAddress(), c.readBack);
  }
}

TEST_F(CvSetTest, ChangeDetectionComparesTexts) {
  // The change is judged against the CV_RefValues copy that the defaults made.
  CV_Set_Defaults();
  CV_Values[3] = "02";
  EXPECT_EQ(CV_IsChanged(3), 1);
  EXPECT_EQ(CV_IsChanged(4), 0);
  CV_Bank2_Values[270 - kBank2First] = 5;
  EXPECT_EQ(CV_Bank2_IsChanged(270), 1);
}

TEST_F(CvSetTest, TypeCatalogue) {
  int found[4] = {};
  // All codes from 0 to 255 are tried, and each entry found must have a model name and lie in its
  // family's code range.
  for (int code = 0; code <= 255; ++code) {
    std::string model;
    int family = -1;
    if (Decoder_CatalogueEntry(code, &model, &family)) {
      ++found[family];
      EXPECT_FALSE(model.empty());
      if (family == 1) { EXPECT_TRUE(code >= 1 && code <= 10); }
      if (family == 0) { EXPECT_TRUE(code >= 130 && code <= 254); }
      if (family == 2) { EXPECT_TRUE(code >= 158 && code <= 248); }
    }
  }
  EXPECT_EQ(found[0], 71);
  EXPECT_EQ(found[1], 10);
  EXPECT_EQ(found[2], 26);

  Decoder_Typ = 2;
  // An unknown code gives "?!?" and drops Decoder_Typ to 0.
  Decoder_TypeName(11, 1);
  EXPECT_EQ(Decoder_ModelName, "?!?");
  EXPECT_EQ(Decoder_Typ, 0);
  Decoder_Typ = 2;
  // With 0 as the second argument, Decoder_Typ stays 2, although code 5 lies in family 1's range.
  Decoder_TypeName(5, 0);
  EXPECT_NE(Decoder_ModelName, "?!?");
  EXPECT_EQ(Decoder_Typ, 2);
}

}  // namespace
