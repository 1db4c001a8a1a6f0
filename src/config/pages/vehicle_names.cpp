#include "config/pages/vehicle_names.h"


#include "base/lang.h"
#include "frame/makers.h"
#include "config/binding/rows.h"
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

// The texts of an output combo in item order; caption(i) gives output i's caption.
template <class Caption>
std::vector<std::string> OutputItems(const NameGadget& e, const Caption& caption) {
  std::vector<std::string> items;
  if (e.flag1) items.push_back(Lang(691));
  if (e.flag2) items.push_back(caption(0));
  if (e.flag3) items.push_back(caption(1));
  for (int i = 2; i <= e.count + 1; ++i) items.push_back(caption(i));
  if (e.flag4) items.push_back(Lang(656));
  return items;
}

// The texts of a key combo in item order, without the closing "MAN".
template <class Caption>
std::vector<std::string> KeyItems(const NameGadget& e, const Caption& caption) {
  std::vector<std::string> items{"--"};
  for (int j = e.flag1 ? 0 : 1; j < e.count; ++j) items.push_back(caption(j));
  return items;
}

// Captions made once and looked up by every combo of a refill.
class CaptionCache {
 public:
  CaptionCache(std::string (*make)(int), int count) : make_(make) {
    for (int i = 0; i < count; ++i) texts_.push_back(make(i));
  }
  std::string operator()(int i) const {
    return i >= 0 && i < int(texts_.size()) ? texts_[size_t(i)] : make_(i);
  }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::string (*make_)(int);
  std::vector<std::string> texts_;
};

// The captions the name gadgets show since the last refill; a gadget made
// after it may show others.
struct Refilled {
  bool valid = false;
  std::vector<std::string> outputs, keys;
};
Refilled g_refilled;

}  // namespace

void VehicleInfo_AddNameGadget(std::vector<NameGadget>& list, const NameGadget& e) {
  list.push_back(e);
  g_refilled.valid = false;
}

std::string VehicleInfo_OutputCaption(int i) {
  return Caption(VehicleInfo_OutputLabel(i), FunctionOverview_GetOutputName(i, 1));
}

std::string VehicleInfo_KeyCaption(int j) {
  return Caption(VehicleInfo_KeyLabel(j), VehicleInfo_KeyName(j, 1));
}

// The toolkit opens a combo's list at least as wide as the box and wide enough
// for its longest entry, which is what the pages ask for; nothing to set here
// (so the name combos measure no captions for it).
void Gui_SetComboDropWidth(int, int) {}

void Gui_FillOutputCombo(int gadget, int count, int withNone, int withOut0, int withOut1, int withEnd) {
  NameGadget e{gadget, 1, count, withNone, withOut0, withOut1, withEnd, 0};
  VehicleInfo_AddNameGadget(VehicleInfo_OutputGadgets, e);
  for (const std::string& text : OutputItems(e, VehicleInfo_OutputCaption)) gui::AddGadgetItem(gadget, -1, text);
}

void Gui_FillKeyCombo(int gadget, int count, int fromF0, int withMan) {
  NameGadget e{gadget, 1, count, fromF0, withMan, 0, 0, 0};
  VehicleInfo_AddNameGadget(VehicleInfo_KeyGadgets, e);
  for (const std::string& text : KeyItems(e, VehicleInfo_KeyCaption)) gui::AddGadgetItem(gadget, -1, text);
  if (withMan == 1) gui::AddGadgetItem(gadget, -1, "MAN");
}

void Gui_RefillNameCombos() {
  const CaptionCache outputs(VehicleInfo_OutputCaption, kVehicleOutputs);
  const CaptionCache keys(VehicleInfo_KeyCaption, kVehicleKeys);
  // No name changed and no name gadget was made since the last refill: every
  // gadget shows these captions already.
  if (g_refilled.valid && g_refilled.outputs == outputs.Texts() && g_refilled.keys == keys.Texts()) return;
  for (const NameGadget& e : VehicleInfo_OutputGadgets) {
    if (!gui::IsGadget(e.gadget)) continue;
    if (e.kind == 0) {
      gui::GadgetToolTip(e.gadget, outputs(e.index));
      continue;
    }
    const std::vector<std::string> items = OutputItems(e, outputs);
    for (int i = 0; i < int(items.size()); ++i) gui::SetGadgetItemText(e.gadget, i, items[size_t(i)]);
  }
  for (const NameGadget& e : VehicleInfo_KeyGadgets) {
    if (!gui::IsGadget(e.gadget)) continue;
    if (e.kind == 0) {
      gui::GadgetToolTip(e.gadget, keys(e.index));
      continue;
    }
    const std::vector<std::string> items = KeyItems(e, keys);
    for (int i = 0; i < int(items.size()); ++i) gui::SetGadgetItemText(e.gadget, i, items[size_t(i)]);
  }
  g_refilled = Refilled{true, outputs.Texts(), keys.Texts()};
}

void Page_Create_KeyComboRow(int cv, int x, int y) {
  const int combo = cv * 10;
  Gui_ComboBoxGadget(combo, x, y, 60, 20, "CV" + std::to_string(cv) + ": " + CV_NameText(cv), 0);
  Gui_FillKeyCombo(combo, 29, 0, 0);
  Page_ShowCVEntry(combo, cv, 28);
}

void VehicleInfo_OutputNameGadget(int gadget, int x, int y, int width, int height, int output) {
  const int made = gui::StringGadget(gadget, x, y, width, height, VehicleInfo_OutputLabel(output),
                                    gui::StringReadOnly | gui::StringBorderless);
  if (made < 0) return;
  gui::GadgetToolTip(made, VehicleInfo_OutputCaption(output));
  VehicleInfo_AddNameGadget(VehicleInfo_OutputGadgets, NameGadget{made, 0, 0, 0, 0, 0, 0, output});
}

void VehicleInfo_KeyNameGadget(int gadget, int x, int y, int width, int height, int key,
                               const std::string& suffix) {
  const int made = gui::StringGadget(gadget, x, y, width, height, VehicleInfo_KeyLabel(key) + suffix,
                                    gui::StringReadOnly | gui::StringBorderless);
  if (made < 0) return;
  gui::GadgetToolTip(made, VehicleInfo_KeyCaption(key));
  VehicleInfo_AddNameGadget(VehicleInfo_KeyGadgets, NameGadget{made, 0, 0, 0, 0, 0, 0, key});
}
