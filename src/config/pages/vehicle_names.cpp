#include "config/pages/vehicle_names.h"

#include <algorithm>

#include "base/lang.h"
#include "frame/makers.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/vehicle_info_data.h"
#include "gui/gui.h"

std::vector<NameGadget> VehicleInfo_OutputGadgets;
std::vector<NameGadget> VehicleInfo_KeyGadgets;

namespace {

std::string Caption(const std::string& label, const std::string& name) {
  return name.empty() ? label : label + " - " + name;
}

// The texts of an output combo in item order.
std::vector<std::string> OutputItems(const NameGadget& e) {
  std::vector<std::string> items;
  if (e.flag1) items.push_back(Lang(691));
  if (e.flag2) items.push_back(VehicleInfo_OutputCaption(0));
  if (e.flag3) items.push_back(VehicleInfo_OutputCaption(1));
  for (int i = 2; i <= e.count + 1; ++i) items.push_back(VehicleInfo_OutputCaption(i));
  if (e.flag4) items.push_back(Lang(656));
  return items;
}

// The texts of a key combo in item order, without the closing "MAN".
std::vector<std::string> KeyItems(const NameGadget& e) {
  std::vector<std::string> items{"--"};
  for (int j = e.flag1 ? 0 : 1; j < e.count; ++j) items.push_back(VehicleInfo_KeyCaption(j));
  return items;
}

}  // namespace

std::string VehicleInfo_OutputCaption(int i) {
  return Caption(VehicleInfo_OutputLabel(i), FunctionOverview_GetOutputName(i, 1));
}

std::string VehicleInfo_KeyCaption(int j) {
  return Caption(VehicleInfo_KeyLabel(j), VehicleInfo_KeyName(j, 1));
}

int VehicleInfo_OutputCaptionWidth() {
  int w = 0;
  for (int i = 0; i < kVehicleOutputs; ++i) w = std::max(w, gui::MeasureTextWidth(-1, VehicleInfo_OutputCaption(i)));
  return w;
}

int VehicleInfo_KeyCaptionWidth() {
  int w = 0;
  for (int j = 0; j < kVehicleKeys; ++j) w = std::max(w, gui::MeasureTextWidth(-1, VehicleInfo_KeyCaption(j)));
  return w;
}

// The toolkit opens a combo's list at least as wide as the box and wide enough
// for its longest entry, which is what the pages ask for; nothing to set here.
void Gui_SetComboDropWidth(int, int) {}

void Gui_FillOutputCombo(int gadget, int count, int withNone, int withOut0, int withOut1, int withEnd) {
  NameGadget e{gadget, 1, count, withNone, withOut0, withOut1, withEnd, 0};
  VehicleInfo_OutputGadgets.push_back(e);
  Gui_SetComboDropWidth(gadget, VehicleInfo_OutputCaptionWidth());
  for (const std::string& text : OutputItems(e)) gui::AddGadgetItem(gadget, -1, text);
}

void Gui_FillKeyCombo(int gadget, int count, int fromF0, int withMan) {
  NameGadget e{gadget, 1, count, fromF0, withMan, 0, 0, 0};
  VehicleInfo_KeyGadgets.push_back(e);
  Gui_SetComboDropWidth(gadget, VehicleInfo_KeyCaptionWidth());
  for (const std::string& text : KeyItems(e)) gui::AddGadgetItem(gadget, -1, text);
  if (withMan == 1) gui::AddGadgetItem(gadget, -1, "MAN");
}

void Gui_RefillNameCombos() {
  for (const NameGadget& e : VehicleInfo_OutputGadgets) {
    if (!gui::IsGadget(e.gadget)) continue;
    if (e.kind == 0) {
      gui::GadgetToolTip(e.gadget, VehicleInfo_OutputCaption(e.index));
      continue;
    }
    Gui_SetComboDropWidth(e.gadget, VehicleInfo_OutputCaptionWidth());
    const std::vector<std::string> items = OutputItems(e);
    for (int i = 0; i < int(items.size()); ++i) gui::SetGadgetItemText(e.gadget, i, items[size_t(i)]);
  }
  for (const NameGadget& e : VehicleInfo_KeyGadgets) {
    if (!gui::IsGadget(e.gadget)) continue;
    if (e.kind == 0) {
      gui::GadgetToolTip(e.gadget, VehicleInfo_KeyCaption(e.index));
      continue;
    }
    Gui_SetComboDropWidth(e.gadget, VehicleInfo_KeyCaptionWidth());
    const std::vector<std::string> items = KeyItems(e);
    for (int i = 0; i < int(items.size()); ++i) gui::SetGadgetItemText(e.gadget, i, items[size_t(i)]);
  }
}

void Page_Create_KeyComboRow(int cv, int x, int y) {
  const int combo = cv * 10;
  Gui_ComboBoxGadget(combo, x, y, 60, 20, "CV" + std::to_string(cv) + ": " + CV_NameText(cv), 0);
  Gui_FillKeyCombo(combo, 29, 0, 0);
  gui::SetGadgetState(combo, int(CV_Value(cv)));
}

void VehicleInfo_OutputNameGadget(int gadget, int x, int y, int width, int height, int output) {
  const int made = gui::StringGadget(gadget, x, y, width, height, VehicleInfo_OutputLabel(output),
                                    gui::StringReadOnly | gui::StringBorderless);
  if (made < 0) return;
  gui::GadgetToolTip(made, VehicleInfo_OutputCaption(output));
  VehicleInfo_OutputGadgets.push_back(NameGadget{made, 0, 0, 0, 0, 0, 0, output});
}

void VehicleInfo_KeyNameGadget(int gadget, int x, int y, int width, int height, int key,
                               const std::string& suffix) {
  const int made = gui::StringGadget(gadget, x, y, width, height, VehicleInfo_KeyLabel(key) + suffix,
                                    gui::StringReadOnly | gui::StringBorderless);
  if (made < 0) return;
  gui::GadgetToolTip(made, VehicleInfo_KeyCaption(key));
  VehicleInfo_KeyGadgets.push_back(NameGadget{made, 0, 0, 0, 0, 0, 0, key});
}
