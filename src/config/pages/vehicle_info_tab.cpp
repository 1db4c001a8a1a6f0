#include "config/pages/vehicle_info_tab.h"

#include "base/lang.h"
#include "config/binding/binding_cases.h"
#include "config/pages/collect_order.h"
#include "config/pages/vehicle_info_data.h"
#include "config/pages/vehicle_names.h"
#include "config/pages/vehicle_picture.h"
#include "editor/canvasedit.h"
#include "gui/gui.h"

namespace {

constexpr int kFirstNameGadget = 11353, kLastNameGadget = 11450;

void IdentificationGroup() {
  gui::FrameGadget(11342, 5, 5, 405, 120, Lang(634));
  const std::string captions[4] = {Lang(635) + ":", Lang(634) + ":", Lang(1122) + ":", "ID:"};
  for (int i = 0; i < 4; ++i) {
    gui::TextGadget(11343 + 2 * i, 15, 25 + 20 * i, 70, 18, captions[i]);
    gui::TextGadget(11344 + 2 * i, 85, 25 + 20 * i, 320, 18, "");
  }
}

// Name changes arrive as lost focus of a name field; nothing else of these
// gadgets (nor the description editor) acts before the pages are collected.
void NameChanged(int gadget, int type, BindingWrite& w) {
  w.write = 0;
  if (type != gui::TypeLostFocus || gadget == kVehicleDescription) return;
  const std::string text = gui::GetGadgetText(gadget);
  if (gadget >= kVehicleOutputField && gadget < kVehicleOutputField + kVehicleOutputs)
    VehicleInfo_SetOutputName(gadget - kVehicleOutputField, text, 1);
  else if (gadget >= kVehicleKeyField && gadget < kVehicleKeyField + kVehicleKeys)
    FunctionOverview_SetKeyName(gadget - kVehicleKeyField, text, 1);
  else
    return;
  Gui_RefillNameCombos();
}

}  // namespace

void VehicleInfo_CreateTab() {
  IdentificationGroup();

  gui::FrameGadget(11357, 5, 130, 405, 330, Lang(1226));
  for (int i = 0; i < kVehicleOutputs; ++i) {
    const int y = 150 + 20 * i;
    gui::TextGadget(kVehicleOutputCaption + i, 15, y, 35, 18, VehicleInfo_OutputLabel(i));
    gui::StringGadget(kVehicleOutputField + i, 50, y, 350, 18, "");
  }

  gui::FrameGadget(11355, 5, 465, 405, 125, Lang(1274));
  gui::ImageGadget(kPictureGadget, 15, 485, kPictureWidth, kPictureHeight, -1, gui::ImageBorder);
  const int height = (1000 * kPictureHeight + kPictureWidth / 2) / kPictureWidth;   // 247
  gui::GadgetToolTip(kPictureGadget, Lang(1275) + ": 1000 x " + std::to_string(height) + " Pixel\r" +
                                         Lang(1276));

  gui::FrameGadget(11353, 415, 5, 616, 230, Lang(1227));
  CanvasEdit_Create(kVehicleDescription, 425, 25, 596, 195, 0, -1);

  gui::FrameGadget(11390, 415, 240, 616, 325, Lang(914) + " (" + Lang(1286) + ")");
  for (int j = 0; j < kVehicleKeys; ++j) {
    const int x = j < 15 ? 425 : 733;
    const int y = 260 + 20 * (j < 15 ? j : j - 15);
    gui::TextGadget(kVehicleKeyCaption + j, x, y, 35, 18, VehicleInfo_KeyLabel(j));
    gui::StringGadget(kVehicleKeyField + j, x + 35, y, 253, 18, "");
  }

  gui::ButtonGadget(11162, 950, 570, 80, 20, Lang(1235));
}

void VehicleInfo_RegisterCases() {
  Binding_SetChangeCase(kFirstNameGadget, kLastNameGadget, NameChanged);
  Binding_SetChangeCase(kVehicleDescription, kVehicleDescription, NameChanged);
  Binding_AddCollectStep(kCollectVehicleInfo, VehicleInfo_Collect);
}

void VehicleInfo_Show() {
  for (int i = 0; i < kVehicleOutputs; ++i) {
    gui::SetGadgetText(kVehicleOutputCaption + i, VehicleInfo_OutputLabel(i));
    gui::SetGadgetText(kVehicleOutputField + i, FunctionOverview_GetOutputName(i, 1));
  }
  for (int j = 0; j < kVehicleKeys; ++j) {
    gui::SetGadgetText(kVehicleKeyCaption + j, VehicleInfo_KeyLabel(j));
    gui::SetGadgetText(kVehicleKeyField + j, VehicleInfo_KeyName(j, 1));
  }
  CanvasEdit_SetText(kVehicleDescription, VehicleInfo_Description(1));
  VehiclePicture_Show();
}

void VehicleInfo_Collect() {
  if (!gui::IsGadget(kVehicleOutputField)) return;
  for (int i = 0; i < kVehicleOutputs; ++i)
    VehicleInfo_SetOutputName(i, gui::GetGadgetText(kVehicleOutputField + i), 1);
  for (int j = 0; j < kVehicleKeys; ++j)
    FunctionOverview_SetKeyName(j, gui::GetGadgetText(kVehicleKeyField + j), 1);
  WPR_SetDescription(CanvasEdit_GetText(kVehicleDescription), 1);
}
