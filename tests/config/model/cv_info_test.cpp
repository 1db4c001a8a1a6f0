// CV description tables: reading the five files and the caption lookups.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/log.h"
#include "base/settings.h"
#include "config/model/cv_info.h"
#include "support/temp_folder.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CvInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: ctest runs the cases of this suite side by side.
    logPath_ = Test_MakeTempFolder() + "/cv_info_test.log";
    Log_Open("cv info test", logPath_);
    CVList_Read_CV_Data_From(std::string(WVT_TEST_FIXTURES) + "/cv_texts/");
    Log_Close();
    log_ = ReadAll(logPath_);
    Settings.language = 1;
  }
  std::string logPath_;
  std::string log_;
};

TEST_F(CvInfoTest, LabelsInBothLanguages) {
  EXPECT_EQ(CV_Label(29), "CV 29: Configuration E");   // a later row overwrites
  EXPECT_EQ(CV_Label(5), "CV  5: Top speed");
  EXPECT_EQ(CV_NameText(5), "Top speed");
  EXPECT_EQ(CV_LabelVS(5), "CV  5: Volume");
  Settings.language = 0;
  EXPECT_EQ(CV_Label(5), "CV  5: H\xC3\xB6" "chstgeschwindigkeit");   // Windows-1252 to UTF-8
  EXPECT_EQ(CV_LabelVS(5), "CV  5: Lautst\xC3\xA4rke");
  EXPECT_EQ(CV_Label(1000), "CV1000");
  EXPECT_EQ(CV_NameText(6), "");
}

TEST_F(CvInfoTest, SecondBankNamesStayApart) {
  EXPECT_EQ(CV_Bank2_Label(262), "CV262: Bank two");
  EXPECT_EQ(CV_LabelVS(262), "CV262");
  EXPECT_EQ(CV_Bank2_Label(300), "CV300");
}

TEST_F(CvInfoTest, BitCaptions) {
  EXPECT_EQ(CV_BitCaption(29, 5), "CV 29: Configuration E\r       Bit 5: Long address");
  EXPECT_EQ(CV_BitCaption(29, 3), "CV 29: Configuration E - Bit 3");
  EXPECT_EQ(CV_BitCaption(29, 0), "CV 29: Configuration E - Bit 0");   // bit 9 was skipped
  EXPECT_EQ(CV_BitTextLine(13, 2), "       Bit 2: Only English");
  Settings.language = 0;
  EXPECT_EQ(CV_BitTextLine(13, 2), "");
  EXPECT_EQ(CV_BitCaption(13, 2), "CV 13 - Bit 2");
}

TEST_F(CvInfoTest, BadRowsAndMissingFileOnlyLog) {
  EXPECT_NE(log_.find("CVList_Read_CV_Data file 'CV_Bit_Texte_VS.csv' not found !"),
            std::string::npos);
  // CV 1025, a non-number, a row with too few fields, bit 9, bit -1, a first-bank
  // CV in the second-bank file: each skipped with a line.
  size_t skipped = 0;
  for (size_t at = log_.find("skipped !"); at != std::string::npos;
       at = log_.find("skipped !", at + 1))
    ++skipped;
  EXPECT_EQ(skipped, 6u);
  EXPECT_EQ(CV_Info[0].hasName, 0);
  EXPECT_EQ(CV_Info[7].hasName, 0);
  EXPECT_EQ(CV_Bank2_Info[100].hasNameVS, 0);
}

TEST(CvInfoShipped, DataFilesReadWithoutComplaint) {
  const std::string logPath = Test_MakeTempFolder() + "/cv_info_data.log";
  Log_Open("cv data", logPath);
  CVList_Read_CV_Data_From(std::string(WVT_BUILD_DIR) + "/");
  Log_Close();
  const std::string log = ReadAll(logPath);
  EXPECT_EQ(log.find("CVList_Read_CV_Data"), std::string::npos) << log;
  Settings.language = 1;
  EXPECT_EQ(CV_Label(29), "CV 29: Configuration data 1");
  EXPECT_EQ(CV_BitCaption(29, 5), "CV 29: Configuration data 1\r       Bit 5: Extended address");
}

}  // namespace
