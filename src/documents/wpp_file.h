#pragma once
// The sound-project file (.wpp): a big-endian header, the CV image, extra CV
// values, samples, names and scripts, then the sound data. It is held whole in
// memory; saving writes the kept bytes back with the current CVs patched in.

#include <cstdint>
#include <string>
#include <vector>

#include "config/pages/scripts_data.h"

inline constexpr size_t kWppDataMax = 20000001;   // the largest sound project held
inline constexpr int kWppSampleMax = 256;

struct WppInfo {
  long magic = 0, number2 = 0, typeCode = 0, tableOffset = 0, number9 = 0;
  long tripleOffset = 0, tripleCount = 0, number20 = 0, number24 = 0;
  long sampleOffset = 0, sampleCount = 0, name1Offset = 0, name2Offset = 0;
  long cvImageStart = 0, scriptNameOffset = 0, scriptNameCount = 0;
  long number2311 = 0, number2326 = 0, number2331 = 0;
  std::string name1, name2;   // UTF-8; "unknown" is held empty
};

extern std::string WPP_Data;       // the file's bytes
extern size_t WPP_DataSize;
extern WppInfo WPP_Info;
extern std::string WPP_TitleText;  // " - name1 name2", or "" without names

struct WppSample {
  long number = 0;     // the decoder's sample number
  std::string name;
};

// A sound project decoded into temporaries.
struct WppContent {
  WppInfo info;
  std::string title;
  std::vector<uint8_t> cvImage;        // CV1..1024
  std::vector<WppSample> samples;      // at most 256
  WPP_ScriptTable scripts;
};

// Decodes the bytes; false (with the reason in *why) for a file that is not a
// sound project or whose offsets and counts leave the bytes.
bool WppFile_Parse(const std::string& bytes, WppContent* out, std::string* why);
// Reads and imports a sound project; 1 on success, 0 (logged, nothing changed) otherwise.
int Import_WPP(const std::string& path);

// The bytes a save writes: the kept file with type byte, CV image and extra CV
// values from the current CV set. *cv250 receives the CV250 value written.
std::string WppFile_Build(long* cv250);
// Writes the kept sound project with the current CVs; 0 on failure (reported).
int WPP_Write(const std::string& path);
