#include "config/pages/vehicle_picture.h"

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
  Image_Blit(out, Image_Scale(source, fit.width, fit.height), fit.x, fit.y);
  return out;
}

void WPR_Picture_Clear() {
  PixelImage placeholder = Image_Filled(kPictureWidth, kPictureHeight, 0xFFFFFF);
  // The three lines are drawn by the toolkit and taken back as pixels.
  const int image = gui::ImageFromPixels(gui::Any, placeholder.width, placeholder.height, placeholder.argb);
  if (image >= 0 && gui::StartDrawing(gui::ImageOutput(image))) {
    gui::DrawingFont(gui::IsFont(Font_Normal) ? Font_Normal : -1);
    gui::DrawingMode(gui::DrawTransparent);
    const std::string second = WPR_Picture_SizeText();
    const int lineHeight = gui::TextHeight(second);
    const int x = kPictureWidth / 2 - gui::TextWidth(second) / 2;
    const int y = kPictureHeight / 2 - lineHeight / 2 - lineHeight;
    gui::DrawText(x, y, Lang(1278), 0x000000);
    gui::DrawText(x, y + lineHeight, second, 0x000000);
    gui::DrawText(x, y + 2 * lineHeight, Lang(1276), 0x000000);
    gui::StopDrawing();
    std::vector<uint32_t> pixels;
    if (gui::GetImagePixels(image, &pixels) && pixels.size() == placeholder.argb.size())
      placeholder.argb = std::move(pixels);
  }
  if (image >= 0) gui::FreeImage(image);
  VehicleInfo.picture = std::move(placeholder);
  VehicleInfo.pictureModified = 0;
  VehicleInfo.pictureIsEmpty = 1;
  VehicleInfo.pictureLine.clear();
  VehicleInfo.pictureFromLine = PixelImage();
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
  const std::string path = gui::OpenFileRequester(Lang(985), Settings.pic_path, pattern);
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
