#pragma once
// CV names and bit meanings from the five description files of the install
// folder, in German and English, with a second variant for sound decoders.

#include <string>
#include <vector>

struct CV_InfoEntry {
  int hasName = 0;
  std::string nameDe, nameEn;
  int hasNameVS = 0;
  std::string nameVSDe, nameVSEn;
  int hasBits = 0;
  std::string bitDe[8], bitEn[8];
  int hasBitsVS = 0;
  std::string bitVSDe[8], bitVSEn[8];
};

// Empty until the files are read: every program part's start would otherwise build and free
// some fifty thousand empty texts, whether it shows a CV name or not.
extern std::vector<CV_InfoEntry> CV_Info;        // 1025 entries once read, index = CV
extern std::vector<CV_InfoEntry> CV_Bank2_Info;  // 514 entries once read, index = CV (257..512 used)

// Loads the five files from the install folder; a missing file only writes a log line.
void CVList_Read_CV_Data();
// The same from another folder (ending in "/").
void CVList_Read_CV_Data_From(const std::string& folder);

// The entry of CV n, or null before the files are read or beyond the table.
const CV_InfoEntry* CV_InfoOf(int n);

std::string CV_Label(int n);
std::string CV_LabelVS(int n);
std::string CV_Bank2_Label(int n);
std::string CV_NameText(int n);
std::string CV_BitTextLine(int n, int b);
std::string CV_BitCaption(int n, int b);
