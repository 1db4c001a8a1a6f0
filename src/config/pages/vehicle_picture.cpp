#include "config/pages/vehicle_picture.h"

#include <algorithm>

#include "frame/fonts.h"
#include "base/lang.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/pages/vehicle_info_data.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"

namespace {

int shownImage = -1;   // the toolkit image the picture gadget shows
PixelImage shownPicture;   // the pixels it was made from

}  // namespace

// The recommended height for a width of 1000, rounded (246.75 shows as 247).
std::string WPR_Picture_SizeText() {
  const int height = (1000 * kPictureHeight + kPictureWidth / 2) / kPictureWidth;
  return Lang(1275) + ": 1000 x " + std::to_string(height) + " Pixel";
}

PictureFit WPR_Picture_FitRect(int w, int h) {
  PictureFit fit;
  if (w <= 0 || h <= 0) return fit;
  // Wider than the frame (or as wide): full width, centred vertically.
  if (int64_t(w) * kPictureHeight >= int64_t(kPictureWidth) * h) {
    fit.width = kPictureWidth;
    fit.height = int(int64_t(kPictureWidth) * h / w);
    if (fit.height < 1) fit.height = 1;
    fit.y = kPictureHeight / 2 - fit.height / 2;
  } else {
    fit.height = kPictureHeight;
    fit.width = int(int64_t(kPictureHeight) * w / h);
    if (fit.width < 1) fit.width = 1;
    fit.x = kPictureWidth / 2 - fit.width / 2;
  }
  return fit;
}

PixelImage WPR_Picture_Fit(const PixelImage& source) {
  PixelImage out = Image_Filled(kPictureWidth, kPictureHeight, 0xFFFFFF);
  const PictureFit fit = WPR_Picture_FitRect(source.width, source.height);
  if (!source.Valid() || fit.width <= 0) return out;
  Image_Blit(out, Image_ScaledOverWhite(source, fit.width, fit.height), fit.x, fit.y);
  return out;
}

namespace {

// A 385 x 95 white picture with three lines of text, the block centred on its widest
// line; the toolkit draws them and they are taken back as pixels.
PixelImage PlaceholderWithLines(const std::string (&lines)[3]) {
  PixelImage placeholder = Image_Filled(kPictureWidth, kPictureHeight, 0xFFFFFF);
  const int image = gui::ImageFromPixels(gui::Any, placeholder.width, placeholder.height, placeholder.argb);
  if (image >= 0 && gui::StartDrawing(gui::ImageOutput(image))) {
    gui::DrawingFont(gui::IsFont(Font_Normal) ? Font_Normal : -1);
    gui::DrawingMode(gui::DrawTransparent);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, gui::TextWidth(line));
    const int lineHeight = gui::TextHeight(lines[1]);
    const int x = kPictureWidth / 2 - widest / 2;
    const int y = kPictureHeight / 2 - lineHeight / 2 - lineHeight;
    for (int i = 0; i < 3; ++i) gui::DrawText(x, y + i * lineHeight, lines[i], 0x000000);
    gui::StopDrawing();
    std::vector<uint32_t> pixels;
    if (gui::GetImagePixels(image, &pixels) && pixels.size() == placeholder.argb.size())
      placeholder.argb = std::move(pixels);
  }
  if (image >= 0) gui::FreeImage(image);
  return placeholder;
}

// The placeholder stands in for the picture, which counts as empty and unchanged.
void ShowPlaceholder(PixelImage placeholder, std::string fileLine) {
  VehicleInfo.picture = std::move(placeholder);
  VehicleInfo.pictureModified = 0;
  VehicleInfo.pictureIsEmpty = 1;
  VehicleInfo.pictureLine = std::move(fileLine);
  VehicleInfo.pictureFromLine = PixelImage();
}

}  // namespace

void WPR_Picture_Clear() {
  ShowPlaceholder(PlaceholderWithLines({Lang(1278), WPR_Picture_SizeText(), Lang(1276)}), "");
}

void WPR_Picture_KeepUnshown(std::string fileLine) {
  if (fileLine.empty()) {
    WPR_Picture_Clear();
    return;
  }
  ShowPlaceholder(PlaceholderWithLines({Lang(kTextFilePictureNotShown), Lang(kTextFilePictureKept), Lang(1276)}),
                  std::move(fileLine));
}

void VehiclePicture_Show() {
  if (!gui::IsGadget(kPictureGadget)) return;
  const PixelImage& pic = VehicleInfo.picture;
  // Only the image made here for this gadget is ours (a gadget made anew shows none).
  const int old = gui::GetGadgetState(kPictureGadget);
  const bool ours = old >= 0 && old == shownImage && gui::IsImage(old);
  // Every full refresh shows the picture; most of them did not change it.
  if (ours && pic.width == shownPicture.width && pic.height == shownPicture.height && pic.argb == shownPicture.argb)
    return;
  const int image = gui::ImageFromPixels(gui::Any, pic.width, pic.height, pic.argb);
  gui::SetGadgetState(kPictureGadget, image);
  if (ours && old != image) gui::FreeImage(old);
  shownImage = image;
  shownPicture = pic;
}

void WPR_Picture_Pick() {
  if (gui::EventType() != gui::TypeLeftClick) return;
  const std::string pattern = Lang(1002) + " (BMP,PNG,JPG)|*.bmp;*.png;*.jpg";
  const std::string path = gui::OpenFileRequester(LangTitle(985), Settings.pic_path, pattern);
  if (path.empty()) return;
  Settings.pic_path = Tools_GetPathPart(path);
  std::string bytes;
  PixelImage picture;
  if (!ReadFileWhole(path, bytes) || !Image_Decode(bytes, &picture)) {
    Gui_MessageRequester("", Lang(986), 0);
    return;
  }
  VehicleInfo_SetPicture(WPR_Picture_Fit(picture));
  VehicleInfo.pictureModified = 1;
  VehiclePicture_Show();
}
