#pragma once
// The CV-set file (.wvt): the CVs, the family, the second bank, the vehicle
// information and the sample user names, as Windows-1252 text with CR LF.

#include <string>
#include <utility>
#include <vector>

#include "platform/image_pixels.h"

// Which parts of a CV-set file a read takes (1 take, 0 leave). All = 1 takes
// everything and also empties the scripts and the sample event records.
struct WPR_CVSetParts {
  int All = 1;
  int CVs = 1;
  int OutputNames = 1;
  int KeyNames = 1;
  int Description = 1;
  int Picture = 1;
};

// One entry of the second-bank section for CV257..512.
struct WvtBank2Entry {
  int cv = 0;
  bool taken = false;   // its value is a byte: the reader takes it (else the line is ignored)
  int value = 0;        // when taken
  std::string line;
};

// What a CV-set file holds, read into temporaries before anything is stored.
struct WvtContent {
  std::vector<std::string> cvs;                       // 1025 texts, "" = no line
  std::vector<std::string> cvLines;                   // the line each CV came from, "" = none
  int family = 0;
  std::vector<WvtBank2Entry> bank2;                   // in file order
  // The section's entries as a save writes them back while the family does not
  // use them (a line holding a word the reader searches for gets the plain form
  // of its entry, or is left out).
  std::vector<std::string> bank2Section;
  std::vector<std::pair<int, std::string>> outputNames;
  std::vector<std::pair<int, std::string>> keyNames;
  bool hasDescription = false;
  std::string description;
  bool hasPicture = false;                             // a picture that decoded
  PixelImage picture;
  // The line of that picture, or the last picture line when none decoded (too large
  // for the memory budget, or damaged): it goes back into the file as it came while
  // the picture is not changed. "" when there is none, or when it holds a word the
  // reader searches for.
  std::string pictureLine;
  std::vector<std::string> sampleUserNames;           // 257 texts, index 1..256
};

// The CV lines of the CV-set file read last, each with the text the CV took from
// it: a save writes the line of a CV that still holds that text as the file had
// it ("CV=5:007" stays), the others in the plain form. Reading another document
// forgets them.
struct WvtKeptLine {
  std::string held, line;
};
extern std::vector<WvtKeptLine> WVT_KeptCvLines;     // index = CV, empty when none was read
extern std::vector<WvtKeptLine> WVT_KeptBank2Lines;  // index = CV - kBank2First, the same rule
// A family other than the sound decoders' does not use the second bank: its
// section goes back as the file had it, never as zeros the file did not hold,
// while the family still does not use it and the second bank is as the read
// left it.
struct WvtKeptSection {
  bool kept = false;
  std::vector<std::string> lines;
  std::vector<int> values;   // the second bank as the read left it
};
extern WvtKeptSection WVT_KeptBank2Section;
void WVT_ForgetCvLines();

// Every word the reader searches lines for: the separator mark, the end of the
// CVs, the section tags and their end tags. No line the writer writes holds one
// where the reader does not expect it: a kept CV line holding one is written in
// the plain form, a text gets them escaped (Doc_EscapeWords).
const std::vector<std::string>& WVT_SearchedWords();

// Reads the file for the chosen parts; false (logged) when it is not a CV set.
bool WvtFile_Parse(const std::string& path, const WPR_CVSetParts& parts, WvtContent* out);
// Stores what was read into the CV set, the vehicle information and the samples.
void WvtFile_Apply(const WvtContent& content, const WPR_CVSetParts& parts);
// Parse and apply; a failed read changes nothing.
bool WPR_ReadFile_WVT(const std::string& path, WPR_CVSetParts& parts);

// A value line in the plain form: "CV=" number ":" value.
std::string WVT_CvLine(long number, const std::string& value);
// The file's text (UTF-8, CR LF) for the current document.
std::string WvtFile_Build();
// Writes the file. On success empty CVs hold "0" and the vehicle names, the
// description, the picture and the sample names count as saved. 0 on failure
// (reported; nothing is marked saved).
int WPR_WriteFile_WVT(const std::string& path);
