#pragma once
// The vehicle picture: fitting a picture into 385 x 95, the empty placeholder,
// choosing a picture file and showing the picture in its gadget.

#include <string>

#include "platform/image_pixels.h"

inline constexpr int kPictureWidth = 385;
inline constexpr int kPictureHeight = 95;
inline constexpr int kPictureGadget = 11356;

// Where the scaled source goes inside the 385 x 95 frame.
struct PictureFit {
  int x = 0, y = 0, width = 0, height = 0;
};
PictureFit WPR_Picture_FitRect(int sourceWidth, int sourceHeight);
// A new 385 x 95 white picture with the source fitted into it.
PixelImage WPR_Picture_Fit(const PixelImage& source);
// The placeholder's middle line: the recommended picture size.
std::string WPR_Picture_SizeText();
// Makes the placeholder the vehicle picture (picture flags: not modified, empty).
void WPR_Picture_Clear();
// A picture the file holds but that cannot be shown: its own placeholder says so and that
// it is kept; the file's line stays until another picture is chosen or the picture is
// cleared ("" makes it the empty placeholder).
void WPR_Picture_KeepUnshown(std::string fileLine);
inline constexpr int kTextFilePictureNotShown = 1951;
inline constexpr int kTextFilePictureKept = 1952;
// Left click on the picture gadget: choose a file and make it the picture.
void WPR_Picture_Pick();
// Shows the vehicle picture in its gadget when that gadget exists.
void VehiclePicture_Show();
