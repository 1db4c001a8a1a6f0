// The cab's drawn pictures: the function buttons F0..F31 and the direction arrows.

#include <array>
#include <map>

#include "base/lang.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"

namespace {

constexpr int kIconW = 38, kIconH = 33;
constexpr int kReleasedColour = 0xE0E0E0, kPressedColour = 0x00FF00;
// A function whose state nobody knows: lighter than off, its caption grey, a "?" in the corner.
constexpr int kUnknownColour = 0xF4F4F4, kUnknownText = 0x909090;
constexpr int kForwardImage = 11936, kBackwardImage = 11937, kUnknownDirectionImage = 11938;

// A function's three pictures, drawn for the symbol they show (-1: none drawn).
struct FnIcon {
  int released = -1, pressed = -1, unknown = -1;
  int symbol = -1;
};
std::array<FnIcon, 32> SoftCab_FnIcons;

int DrawIcon(int n, int background, int frame, bool unknown = false) {
  const int image = gui::CreateImage(gui::Any, kIconW, kIconH, 24, background);
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return image;
  gui::DrawingMode(gui::DrawTransparent);
  const int text = unknown ? kUnknownText : 0x000000;
  const int symbol = Loco_State.fn_symbol[n];
  const int picture = symbol != 0 ? SoftCab_SymbolImage(symbol, frame) : -1;
  if (picture >= 0) {
    gui::DrawImage(picture, 0, 10, kIconW, 23);
    gui::DrawingFont(Cab_Arial(6));
    gui::DrawText(1, 0, std::to_string(n), text);
  } else {
    const std::string caption = "F" + std::to_string(n);
    gui::DrawingFont(Cab_Arial(10));
    gui::DrawText((kIconW - gui::TextWidth(caption)) / 2, (kIconH - gui::TextHeight(caption)) / 2, caption, text);
  }
  if (unknown) {
    gui::DrawingFont(Cab_Arial(7));
    gui::DrawText(kIconW - gui::TextWidth("?") - 2, 0, "?", 0x000000);
  }
  gui::StopDrawing();
  return image;
}

}  // namespace

int Cab_Arial(int size) {
  static int fonts[32] = {};
  if (size < 1 || size > 31) return -1;
  if (fonts[size] <= 0 || !gui::IsFont(fonts[size])) fonts[size] = gui::LoadFont(gui::Any, "Arial", size);
  return fonts[size];
}

namespace {
// Toolkit images of the catalogue pictures the cab shows, made once each.
std::map<const PixelImage*, int> g_catalogueImages;
int CatalogueImage(const PixelImage* picture) {
  if (!picture || !picture->Valid()) return -1;
  auto it = g_catalogueImages.find(picture);
  if (it != g_catalogueImages.end() && gui::IsImage(it->second)) return it->second;
  const int image = gui::ImageFromPixels(gui::Any, picture->width, picture->height, picture->argb);
  g_catalogueImages[picture] = image;
  return image;
}
int g_shownPicture = -1;
// What the shown picture was made from: the loco's picture number and the catalogue's
// picture (nullptr: none made yet, or to be made anew).
int g_shownNumber = -1;
const PixelImage* g_shownSource = nullptr;

void FreeIcon(FnIcon& icon) {
  for (int image : {icon.released, icon.pressed, icon.unknown})
    if (image >= 0) gui::FreeImage(image);
  icon = {};
}

// The pictures of function n drawn for the loco's symbol, unless they show it already:
// a report of the station about the loco changes no picture, and a toolkit image made
// anew would leave its button a new icon each time.
void DrawFunction(int n) {
  FnIcon& icon = SoftCab_FnIcons[size_t(n)];
  const int symbol = Loco_State.fn_symbol[n];
  if (icon.symbol == symbol) return;
  FreeIcon(icon);
  icon.released = DrawIcon(n, kReleasedColour, 0);
  icon.pressed = DrawIcon(n, kPressedColour, 1);
  icon.unknown = DrawIcon(n, kUnknownColour, 0, true);
  icon.symbol = symbol;
}
}  // namespace

// A symbol missing from the catalogue gives the catalogue's first symbol.
int SoftCab_SymbolImage(int symbol, int frame) {
  if (!Station_Hooks.fx_symbol_picture) return -1;
  return CatalogueImage(Station_Hooks.fx_symbol_picture(symbol, frame));
}

void SoftCab_ShowPicture(int num) {
  const PixelImage* picture = Station_Hooks.loco_picture ? Station_Hooks.loco_picture(num) : nullptr;
  // The picture is made anew for every loco (the catalogue may have changed meanwhile,
  // SoftCab_Free_Icons forgets it), not for every report about the same one.
  if (num == g_shownNumber && picture == g_shownSource && g_shownSource) return;
  const int image = picture && picture->Valid() ? gui::ImageFromPixels(gui::Any, picture->width, picture->height, picture->argb) : -1;
  gui::SetGadgetState(kCabPicture, image);
  if (g_shownPicture >= 0 && gui::IsImage(g_shownPicture)) gui::FreeImage(g_shownPicture);
  g_shownPicture = image;
  g_shownNumber = num;
  g_shownSource = picture;
}

void SoftCab_Free_Icons() {
  for (auto& [picture, image] : g_catalogueImages)
    if (gui::IsImage(image)) gui::FreeImage(image);
  g_catalogueImages.clear();
  for (FnIcon& icon : SoftCab_FnIcons) FreeIcon(icon);
  g_shownSource = nullptr;
}

void SoftCab_BuildFunctionImages() {
  SoftCab_Free_Icons();
  for (int n = 0; n < 32; n++) DrawFunction(n);
}

void Cab_ShowFunction(int n) {
  if (n < 0 || n > 31 || !gui::IsGadget(kCabF0 + n)) return;
  const FnIcon& icon = SoftCab_FnIcons[size_t(n)];
  const int image = Loco_State.fn[n]                        ? icon.pressed
                    : Loco_FunctionUnknown(Loco_State, n) ? icon.unknown
                                                          : icon.released;
  gui::SetGadgetAttribute(kCabF0 + n, gui::AttrButtonImage, image);
}

void SoftCab_UpdateFunctionButtons() {
  for (int n = 0; n < 32; n++) {
    DrawFunction(n);
    Cab_ShowFunction(n);
  }
}

int SoftCab_DirectionArrow(int kind, int width) {
  const int w = width - 2, h = kIconH;
  const int number = kind == 1 ? kForwardImage : kind == 0 ? kBackwardImage : kUnknownDirectionImage;
  const int image = gui::CreateImage(number, w, h, 24, kind == 2 ? kUnknownColour : 0xF0F0F0);
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return image;
  gui::DrawingMode(gui::DrawTransparent);
  gui::DrawingFont(Cab_Arial(18));
  if (kind == 2) {
    gui::DrawText((w - gui::TextWidth("?")) / 2, (h - gui::TextHeight("?")) / 2, "?", 0x000000);
    gui::StopDrawing();
    return image;
  }
  const std::string text = Lang(kind == 1 ? 1077 : 1078);
  const int tw = gui::TextWidth(text), th = gui::TextHeight(text);
  const int arrowW = 26, gap = 4;
  const int total = arrowW + gap + tw, x0 = (w - total) / 2 < 2 ? 2 : (w - total) / 2;
  const int ax = kind == 1 ? x0 : x0 + tw + gap;
  const double cy = h / 2.0;
  // A framed arrow: a box around the shaft and the head.
  gui::DrawingMode(gui::DrawOutlined);
  gui::Box(ax, 4, arrowW, h - 8, 0x606060);
  gui::DrawingMode(gui::DrawTransparent);
  std::vector<std::pair<double, double>> head;
  if (kind == 1)
    head = {{ax + 4.0, cy - 3}, {ax + 14.0, cy - 3}, {ax + 14.0, cy - 8}, {ax + 22.0, cy},
            {ax + 14.0, cy + 8}, {ax + 14.0, cy + 3}, {ax + 4.0, cy + 3}};
  else
    head = {{ax + 22.0, cy - 3}, {ax + 12.0, cy - 3}, {ax + 12.0, cy - 8}, {ax + 4.0, cy},
            {ax + 12.0, cy + 8}, {ax + 12.0, cy + 3}, {ax + 22.0, cy + 3}};
  gui::FillPolygon(head, 0xFF1F6FC0);
  const int tx = kind == 1 ? ax + arrowW + gap : x0;
  gui::DrawText(tx, (h - th) / 2, text, 0x000000);
  gui::StopDrawing();
  return image;
}

void SoftCab_DirectionButton() {
  if (!gui::IsGadget(kCabDirection)) return;
  // A direction nobody knows shows "?", as a function nobody knows does.
  const bool known = Loco_State.drive_known;
  if (gui::IsImage(kUnknownDirectionImage)) {
    const int unknown = kUnknownDirectionImage;
    gui::SetGadgetAttribute(kCabDirection, gui::AttrButtonImage, known ? kForwardImage : unknown);
    gui::SetGadgetAttribute(kCabDirection, gui::AttrButtonPressedImage, known ? kBackwardImage : unknown);
  }
  gui::GadgetToolTip(kCabDirection, Lang(gui::GetGadgetState(kCabDirection) == 1 ? 688 : 687));
}
