#pragma once
// The vehicle information of the open document: user names of the 15 function
// outputs and the 29 function keys, the description and the picture, each with a
// saved copy or modified flag so that the save step can tell what changed.
//
// Accessor modes: 1 is an edit (a difference from the saved copy sets the list's
// modified flag, which is never cleared by an edit); any other mode is a load or
// a save (text and saved copy become equal, the flag is cleared).

#include <string>

#include "platform/image_pixels.h"

inline constexpr int kVehicleOutputs = 15;   // rows 0..14 in use
inline constexpr int kVehicleKeys = 29;      // F0..F28

struct VehicleInfoRow {
  long number = 0;
  std::string label;
  std::string unused;
  std::string name;
  std::string savedName;
};

struct VehicleInfoRecord {
  VehicleInfoRow outputs[kVehicleOutputs + 1];   // row 15 is never filled
  VehicleInfoRow keys[kVehicleKeys + 1];         // row 29 is never filled
  int outputNamesModified = 0;
  int keyNamesModified = 0;
  std::string description;                       // line breaks as "<NL>"
  std::string savedDescription;
  int descriptionModified = 0;
  PixelImage picture;                            // 385 x 95, or the placeholder
  int pictureModified = 0;
  int pictureIsEmpty = 1;
  // The picture's line as its file had it, written back as it stands while the
  // picture is the one read from it (pictureFromLine): a save changes no picture the
  // user did not change. A picture the file held but that could not be shown (beyond
  // the memory budget, or damaged) keeps its line with an empty pictureFromLine while
  // the placeholder stands in for it. "" when there is none.
  std::string pictureLine;
  PixelImage pictureFromLine;
};

extern VehicleInfoRecord VehicleInfo;

void VehicleInfo_Init();
std::string VehicleInfo_OutputLabel(int n);
std::string VehicleInfo_KeyLabel(int n);
long VehicleInfo_OutputNumber(int n);
long VehicleInfo_KeyNumber(int n);

std::string FunctionOverview_GetOutputName(int n, int mode);
std::string VehicleInfo_KeyName(int n, int mode);
void VehicleInfo_SetOutputName(int n, const std::string& text, int mode);
void FunctionOverview_SetKeyName(int n, const std::string& text, int mode);
std::string VehicleInfo_Description(int mode);
void WPR_SetDescription(const std::string& text, int mode);

// The picture: set by the readers (clears the placeholder flag) with the file's line
// it came from ("" for none), taken by the writers (clears the modified flag).
void VehicleInfo_SetPicture(PixelImage image, std::string fileLine = "");
// The file's picture line while the picture is the one read from it, or one that
// could not be shown; "" once the picture was changed, or when there is no such line.
std::string VehicleInfo_KeptPictureLine();
const PixelImage& VehicleInfo_TakePicture();
inline const PixelImage& VehicleInfo_GetPicture() { return VehicleInfo_TakePicture(); }

int VehicleInfo_OutputsModified();
int VehicleInfo_KeysModified();
int VehicleInfo_DescriptionModified();
int VehicleInfo_PictureModified();
int VehicleInfo_PictureIsEmpty();
