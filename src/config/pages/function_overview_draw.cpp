// The overview's two images (keys on tab 4, outputs on tab 5 of the general
// page) and the rebuild that fills the lists and draws both.

#include "base/app_state.h"
#include "base/lang.h"
#include "frame/fonts.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/pages/function_overview.h"
#include "config/pages/konfig.h"
#include "config/pages/pages.h"
#include "config/pages/vehicle_info_data.h"
#include "gui/gui.h"

using std::string;

namespace {

constexpr int kWidth = 1025, kHeight = 592;
constexpr int kBackground = 0xF0F0F0, kBlack = 0x000000, kRed = 0xFF0000;
constexpr int kFirstRow = 24, kRowStep = 19, kLegendY = 578, kNameX = 825;

// The image each gadget shows; replaced by every drawing.
int g_keyImage = -1, g_outputImage = -1;

// Opens a fresh image in the overview's frame, drawing in the normal font.
int BeginImage() {
  const int image = gui::CreateImage(gui::Any, kWidth, kHeight, 24, kBackground);
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return -1;
  gui::DrawingFont(Font_Normal);
  gui::DrawingMode(gui::DrawTransparent);
  gui::Box(0, 0, kWidth, kHeight, kBackground);
  return image;
}

// Ends the drawing, shows the image in its gadget and frees the one it replaces.
// Only an image the gadget still shows is freed: after the gadgets were made anew
// the number may belong to another image by now.
void EndImage(int gadget, int image, int& shown) {
  gui::StopDrawing();
  const bool replaced = shown >= 0 && shown != image && gui::GetGadgetState(gadget) == shown;
  gui::SetGadgetState(gadget, image);
  if (replaced) gui::FreeImage(shown);
  shown = image;
}

// A black line across the image under text of height h that stands at y.
void LineUnder(int y, int h, int gap) { gui::LineXY(5, y + h + gap, kWidth, y + h + gap, kBlack); }

using ItemOf = FunctionOverviewItem (*)(int, int);

// One row: the label at labelX, n's items from itemsX, the user's name and the row line. The
// items keep left of the name's column (in a row without a name, of the image's edge); where they
// do not all fit, an ellipsis after the last one that does says so (the report lists them all).
void Row(int y, int labelX, const string& label, int itemsX, int count, ItemOf item, int n, const string& name) {
  static const string kMore = "\u2026";
  gui::DrawText(labelX, y, label, kBlack);
  const int end = (name.empty() ? kWidth : kNameX) - 6, moreWidth = gui::TextWidth(kMore) + 4;
  for (int i = 0, x = itemsX; i < count; ++i) {
    const FunctionOverviewItem it = item(n, i);
    // The item's box ends a pixel right of its text; all but the last leave room for the ellipsis.
    const int boxEnd = x + gui::TextWidth(it.text) + 1;
    if (boxEnd > (i + 1 < count ? end - moreWidth : end)) {
      gui::DrawText(x, y, kMore, kBlack);
      break;
    }
    x = FunctionOverview_DrawItem(x, y, it);
  }
  if (!name.empty()) gui::DrawText(kNameX, y, name, kBlack);
  LineUnder(y, gui::TextHeight(label), 3);
}

}  // namespace

string FunctionOverview_MappingText(int key) {
  long v = CV_Value(400 + key);
  if (v == 254) return Lang(1287);
  if (v == 255) return Lang(1288);
  string inverted, direction;
  if (v >= 100) {
    inverted = "i";
    v -= 100;
  }
  if (v >= 59) {
    v -= 58;
    direction = Lang(1290);
  } else if (v >= 30 && v <= 58) {
    v -= 29;
    direction = Lang(1289);
  }
  if (v == 0) return VehicleInfo_KeyLabel(key);
  return Lang(1273) + std::to_string(v == 29 ? 0 : v) + inverted + direction;
}

int FunctionOverview_DrawItem(int x, int y, const FunctionOverviewItem& item) {
  const FunctionOverviewStyle style = FunctionOverview_Style(item.kind);
  const int w = gui::TextWidth(item.text), h = gui::TextHeight(item.text);
  gui::Box(x - 1, y - 1, w + 2, h + 2, style.box);
  gui::DrawText(x, y, item.text, style.text, style.box);
  return x + w + 4;
}

void FunctionOverview_Legend(int y) {
  gui::DrawText(5, y, Lang(1447) + ":", kBlack);
  int x = 90;
  for (int kind : FunctionOverview_LegendKinds())
    x = FunctionOverview_DrawItem(x, y, {kind, Lang(FunctionOverview_Style(kind).legendText)});
}

void FunctionOverview_Draw() {
  const int image = BeginImage();
  if (image < 0) return;
  const bool mappingColumn = Decoder_Typ != 2;
  if (mappingColumn) gui::DrawText(5, 5, Lang(1285), kBlack);
  gui::DrawText(45, 5, Lang(1286), kBlack);
  LineUnder(5, gui::TextHeight(Lang(1286)), 1);
  for (int key = 0; key < kOverviewKeys; ++key) {
    const int y = kFirstRow + kRowStep * key;
    if (mappingColumn)
      gui::DrawText(5, y, FunctionOverview_MappingText(key), CV_Value(400 + key) == 0 ? kBlack : kRed);
    Row(y, 45, VehicleInfo_KeyLabel(key), 90, FunctionOverview_KeyItemCount(key), FunctionOverview_KeyItem, key,
        VehicleInfo_KeyName(key, 1));
  }
  FunctionOverview_Legend(kLegendY);
  EndImage(kOverviewKeyImage, image, g_keyImage);
}

void FunctionOverview_Image() {
  const int image = BeginImage();
  if (image < 0) return;
  gui::DrawText(5, 5, Lang(657), kBlack);
  LineUnder(5, gui::TextHeight(Lang(657)), 1);
  for (int output = 0; output < kOverviewOutputs; ++output)
    Row(kFirstRow + kRowStep * output, 5, VehicleInfo_OutputLabel(output), 45, FunctionOverview_OutputItemCount(output),
        FunctionOverview_OutputItem, output, FunctionOverview_GetOutputName(output, 1));
  FunctionOverview_Legend(kLegendY);
  EndImage(kOverviewOutputImage, image, g_outputImage);
}

void FunctionOverview_Rebuild(int force) {
  if (!force) {
    const int tab = gui::GetGadgetState(kKonfigPanel);
    if (App_State.page != 0 || (tab != 4 && tab != 5)) return;
  }
  FunctionOverview_Clear();
  Pages_CollectTyped();
  FunctionOverview_KonfigItems();
  FunctionOverview_CV309Item();
  FunctionOverview_Mapping();
  FunctionOverview_Effects();
  FunctionOverview_Servos();
  FunctionOverview_SpecialCVs();
  FunctionOverview_Scripts();
  Sound_SampleGrid_Fill();
  FunctionOverview_Draw();
  FunctionOverview_Image();
}
