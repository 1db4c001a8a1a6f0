// Gadget numbers to CVs, identification texts and maker names.

#include <gtest/gtest.h>

#include "config/model/cv_set.h"
#include "config/model/gadget_number.h"
#include "config/model/identify.h"

namespace {

TEST(GadgetNumber, Decoding) {
  struct Case {
    int gadget, bound, cv, bank, element, rowCV;
  } cases[] = {
      {42951, 1, 29, 0, 51, 29},   {20670, 1, 67, 0, 0, 2067},  {52620, 1, 262, 1, 0, 262},
      {11085, 0, 0, 0, 0, 0},      {620, 1, 62, 0, 0, 62},      {621, 1, 62, 0, 1, 62},
      {10, 1, 1, 0, 0, 1},         {9, 0, 0, 0, 0, 0},          {10249, 1, 1024, 0, 9, 1024},
      {10250, 0, 0, 0, 0, 0},      {30240, 1, 1024, 0, 0, 3024}, {30250, 0, 0, 0, 0, 0},
      {55130, 0, 0, 0, 0, 0},      {52569, 0, 0, 0, 0, 0},      {55129, 1, 512, 1, 9, 512},
      {40051, 0, 0, 0, 0, 0},      {14025, 0, 0, 0, 0, 0},      {-1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GadgetCV r;
    ASSERT_EQ(Gadget_DecodeCV(c.gadget, &r), c.bound) << c.gadget;
    if (!c.bound) continue;
    EXPECT_EQ(r.cv, c.cv) << c.gadget;
    EXPECT_EQ(r.bank, c.bank) << c.gadget;
    EXPECT_EQ(r.element, c.element) << c.gadget;
    EXPECT_EQ(r.rowCV, c.rowCV) << c.gadget;
    EXPECT_EQ(CV_FromRowCV(r.rowCV), c.cv);
  }
}

TEST(Identification, AddressesAndMakers) {
  EXPECT_EQ(Decoder_LongAddress(192, 200), 200);
  EXPECT_EQ(Decoder_AddressFromValues(5, 231, 15, 38), 9999);
  EXPECT_EQ(Decoder_AddressFromValues(5, 231, 15, 6), 5);
  EXPECT_EQ(Decoder_MakerName(0), "-");
  EXPECT_EQ(Decoder_MakerName(3), "unknown manufacturer");
  EXPECT_EQ(Decoder_MakerName(16), "unknown manufacturer");
  EXPECT_EQ(Decoder_MakerName(97), "Doehler & Haass");
  EXPECT_EQ(Decoder_MakerName(238), "NMRA Reserved (for extended ID #'s)");
  int known = 0;
  for (int id = 0; id <= 255; ++id)
    known += Decoder_MakerName(id) != "unknown manufacturer" && id != 0;
  EXPECT_EQ(known, 160);
}

TEST(Identification, TextsFromTheCvSet) {
  CV_CreateTables();
  struct Case {
    const char *cv8, *cv7, *cv65, *cv250;
    const char *maker, *version, *typeRow;
    bool modelKnown;
  } cases[] = {
      {"0", "0", "0", "", "- (ID=0)", "?", "", false},
      {"97", "3", "1", "", "Doehler & Haass (ID=97)", "3", "", false},
      {"13", "2", "7", "5", "Public Domain & Do-It-Yourself Decoders (ID=13)", "2.7", "5.1.2.3",
       true},
  };
  for (const Case& c : cases) {
    CV_Values[8] = c.cv8, CV_Values[7] = c.cv7, CV_Values[65] = c.cv65;
    CV_Values[250] = c.cv250, CV_Values[251] = "1", CV_Values[252] = "2", CV_Values[253] = "3";
    const DecoderIdTexts t = Decoder_IdTexts();
    EXPECT_EQ(t.maker, c.maker);
    EXPECT_EQ(t.version, c.version);
    EXPECT_EQ(t.typeRow, c.typeRow);
    if (c.modelKnown)
      EXPECT_EQ(t.model.rfind("VS-05", 0), 0u) << t.model;
    else
      EXPECT_EQ(t.model, "?");
  }
}

}  // namespace
