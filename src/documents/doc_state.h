#pragma once
// What changed in the loaded data since it was loaded or saved, and the state
// of the documents' files.

#include <string>

struct DocChangeFlags {
  int cvs = 0;          // a CV the family admits differs from its reference
  int bank2 = 0;        // a present second-bank value differs (sound decoders only)
  int outputs = 0;      // output names
  int keys = 0;         // key names
  int description = 0;
  int picture = 0;
  int samples = 0;      // sample user names
  int Any() const { return cvs | bank2 | outputs | keys | description | picture | samples; }
};

int CV_Unchanged();
int CV_Bank2_Unchanged();
int CV_AllUnchanged();
DocChangeFlags Doc_ChangeFlags();

// 1 when the file exists and is not write-protected.
int Doc_FileWritable(const std::string& path);
