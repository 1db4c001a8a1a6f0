#include "config/pages/vehicle_info_data.h"

#include "base/lang.h"
#include "config/pages/vehicle_picture.h"

VehicleInfoRecord VehicleInfo;

namespace {

// Sets a name in edit (mode 1) or load mode and keeps the list's flag.
void SetName(VehicleInfoRow& row, const std::string& text, int mode, int& modified) {
  if (mode == 1) {
    if (text != row.savedName) modified = 1;
  } else {
    row.savedName = text;
    modified = 0;
  }
  row.name = text;
}

std::string GetName(VehicleInfoRow& row, int mode, int& modified) {
  if (mode != 1) {
    row.savedName = row.name;
    modified = 0;
  }
  return row.name;
}

}  // namespace

void VehicleInfo_Init() {
  for (int i = 0; i <= kVehicleOutputs; ++i) {
    VehicleInfoRow& row = VehicleInfo.outputs[i];
    row = VehicleInfoRow{};
    row.number = i;
    if (i == 0) row.label = Lang(1224);
    else if (i == 1) row.label = Lang(1225);
    else if (i < kVehicleOutputs) row.label = Lang(1223) + std::to_string(i - 1);
  }
  for (int j = 0; j <= kVehicleKeys; ++j) {
    VehicleInfoRow& row = VehicleInfo.keys[j];
    row = VehicleInfoRow{};
    row.number = j;
    if (j < kVehicleKeys) row.label = Lang(1273) + std::to_string(j);
  }
  VehicleInfo.outputNamesModified = 0;
  VehicleInfo.keyNamesModified = 0;
  VehicleInfo.description.clear();
  VehicleInfo.savedDescription.clear();
  VehicleInfo.descriptionModified = 0;
  WPR_Picture_Clear();
}

std::string VehicleInfo_OutputLabel(int n) {
  return n >= 0 && n <= kVehicleOutputs ? VehicleInfo.outputs[n].label : std::string();
}
std::string VehicleInfo_KeyLabel(int n) {
  return n >= 0 && n <= kVehicleKeys ? VehicleInfo.keys[n].label : std::string();
}
long VehicleInfo_OutputNumber(int n) { return n >= 0 && n <= kVehicleOutputs ? VehicleInfo.outputs[n].number : 0; }
long VehicleInfo_KeyNumber(int n) { return n >= 0 && n <= kVehicleKeys ? VehicleInfo.keys[n].number : 0; }

std::string FunctionOverview_GetOutputName(int n, int mode) {
  if (n < 0 || n >= kVehicleOutputs) return {};
  return GetName(VehicleInfo.outputs[n], mode, VehicleInfo.outputNamesModified);
}
std::string VehicleInfo_KeyName(int n, int mode) {
  if (n < 0 || n >= kVehicleKeys) return {};
  return GetName(VehicleInfo.keys[n], mode, VehicleInfo.keyNamesModified);
}
void VehicleInfo_SetOutputName(int n, const std::string& text, int mode) {
  if (n < 0 || n >= kVehicleOutputs) return;
  SetName(VehicleInfo.outputs[n], text, mode, VehicleInfo.outputNamesModified);
}
void FunctionOverview_SetKeyName(int n, const std::string& text, int mode) {
  if (n < 0 || n >= kVehicleKeys) return;
  SetName(VehicleInfo.keys[n], text, mode, VehicleInfo.keyNamesModified);
}

std::string VehicleInfo_Description(int mode) {
  if (mode != 1) {
    VehicleInfo.savedDescription = VehicleInfo.description;
    VehicleInfo.descriptionModified = 0;
  }
  return VehicleInfo.description;
}

void WPR_SetDescription(const std::string& text, int mode) {
  if (mode == 1) {
    if (text != VehicleInfo.savedDescription) VehicleInfo.descriptionModified = 1;
  } else {
    VehicleInfo.savedDescription = text;
    VehicleInfo.descriptionModified = 0;
  }
  VehicleInfo.description = text;
}

void VehicleInfo_SetPicture(PixelImage image, std::string fileLine) {
  VehicleInfo.pictureFromLine = fileLine.empty() ? PixelImage() : image;
  VehicleInfo.pictureLine = std::move(fileLine);
  VehicleInfo.picture = std::move(image);
  VehicleInfo.pictureIsEmpty = 0;
}

std::string VehicleInfo_KeptPictureLine() {
  const VehicleInfoRecord& v = VehicleInfo;
  const bool untouched = v.pictureIsEmpty ? !v.pictureFromLine.Valid()
                                          : v.picture.width == v.pictureFromLine.width &&
                                                v.picture.height == v.pictureFromLine.height &&
                                                v.picture.argb == v.pictureFromLine.argb;
  return untouched ? v.pictureLine : std::string();
}

const PixelImage& VehicleInfo_TakePicture() {
  VehicleInfo.pictureModified = 0;
  return VehicleInfo.picture;
}

int VehicleInfo_OutputsModified() { return VehicleInfo.outputNamesModified; }
int VehicleInfo_KeysModified() { return VehicleInfo.keyNamesModified; }
int VehicleInfo_DescriptionModified() { return VehicleInfo.descriptionModified; }
int VehicleInfo_PictureModified() { return VehicleInfo.pictureModified; }
int VehicleInfo_PictureIsEmpty() { return VehicleInfo.pictureIsEmpty; }
