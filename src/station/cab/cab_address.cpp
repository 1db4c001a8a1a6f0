// The cab's loco address: the field, the address pop-up, and its coupling with
// the address gadgets of the configuration page.

#include "base/field_number.h"
#include "base/tools.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/cab/cab_internal.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

constexpr int kShortField = 10, kLongField = 180, kConsistField = 190, kConsistBit = 197;
constexpr int kShortOption = 42950, kLongOption = 42951;
constexpr int kFurtherOption = 21120, kFurtherField1 = 20640, kFurtherField2 = 20670;
constexpr int kTakeLoco = 11157, kTakeConsist = 11158, kTakeFurther = 11159;
constexpr int kIdentifyButton = 11160, kReadCv135Button = 11177;
constexpr int kFurtherItem = 11093;
constexpr int kGreen = 0xB7FF88, kBlue = 0x66CCFF, kYellow = 0xFFFF99, kRed = 0xFFC9C9;
// A set without a drivable address (0) has nothing to compare the cab's address with.
constexpr int kNoSetAddress = 0xFFFFFF;

bool Selected(int gadget) { return gui::IsGadget(gadget) && gui::GetGadgetState(gadget) == 1; }
int FurtherField() { return Selected(kFurtherOption) ? kFurtherField1 : kFurtherField2; }

void Colour(int gadget, int colour) {
  if (gui::IsGadget(gadget)) gui::SetGadgetColor(gadget, gui::ColorBack, colour);
}
void Show(int gadget, bool visible) {
  if (gui::IsGadget(gadget)) gui::HideGadget(gadget, !visible);
}

// The address the user chose in the cab becomes its loco through the one selection. The
// same number leaves a station's list loco only where the user says so (Return, the
// address write of the pop-up menu).
void ChooseAddress(int a, bool leavesListLoco) {
  if (a != Loco_State.address || (leavesListLoco && Loco_IsListLoco(Loco_State))) SoftCab_SelectLoco(1, a);
}

}  // namespace

long SoftCab_ReadAddressField() { return Field_Number(Selected(kShortOption) ? kShortField : kLongField); }

int Cab_FieldAddress() {
  const std::string text = gui::GetGadgetText(kCabAddressField);
  const int a = int(Tools_ClampLocoAddress(Field_Number(kCabAddressField)));
  if (text != std::to_string(a)) gui::SetGadgetText(kCabAddressField, std::to_string(a));
  return a;
}

void SoftCab_SelectLoco(int select, int address) {
  if (select == 1) Loco_TakeAddress(Loco_State, address);
  System_GetLoco();
  Loco_State.display_dirty = 1;
  if (SoftCab_IsOpen) SoftCab_BuildFunctionImages();
  SoftCab_Update_Status();
}

void SoftCab_AddressEntered(int fromShortcut) {
  if (!SoftCab_IsOpen) return;
  if (!fromShortcut) {
    const gui::Event& e = gui::LastEvent();
    if (e.gadget != kCabAddressField || e.type != gui::TypeLostFocus) return;
    // A leave during a transfer is the transfer's (the held field gave the focus up): what the
    // field holds stays there for Return or the user's next leave, and no loco is asked for late.
    if (System_TransferRuns()) return;
  }
  const int a = Cab_FieldAddress();
  // A new number is taken however the field is left. The same number leaves a station's
  // list loco only by Return: the focus also leaves the field with the first click into the
  // cab after the list loco was chosen, and that click is meant for the list loco.
  ChooseAddress(a, fromShortcut != 0);
  SoftCab_AddressColour();
}

void SoftCab_TakeAddress(int item) {
  long value = 0;
  switch (item) {
    case 11091:
    case kTakeLoco: value = SoftCab_ReadAddressField(); break;
    case 11092:
    case kTakeConsist: value = Field_Number(kConsistField); break;
    case 11093:
    case kTakeFurther: value = Field_Number(FurtherField()); break;
    default: return;
  }
  if (value == 0) return;
  SoftCab_SelectLoco(1, int(Tools_ClampLocoAddress(value)));
  if (gui::IsWindow(kCabWindow)) gui::SetActiveWindow(kCabWindow);
}

void SoftCab_AddressToCVs() {
  // Refused as the address write itself would be, before the set and the cab change.
  if (!SoftCab_IsOpen || System_TransferRuns()) return;
  const int a = Cab_FieldAddress();
  // The address to write is the one the user chose in the cab: the cab takes it as its loco.
  ChooseAddress(a, true);
  if (a < 128) {
    CV_SetValue(1, a);
    CV_SetBit(29, 5, 0);
  } else {
    CV_SetValue(17, (a >> 8) + 192);
    CV_SetValue(18, a & 255);
    CV_SetBit(29, 5, 1);
  }
  // The page shows the new CVs: the address write collects the page first.
  for (int cv : {1, 17, 18, 29}) Page_SetCV(cv, 0);
  if (gui::IsGadget(kShortOption)) {
    gui::SetGadgetState(kShortOption, a < 128 ? 1 : 0);
    gui::SetGadgetState(kLongOption, a < 128 ? 0 : 1);
  }
  System_WriteAddressCVs();
}

void SoftCab_AddressColour() {
  if (!gui::IsGadget(kCabAddressField)) return;
  const long a = Field_Number(kCabAddressField) & 0xFFFF;
  const long decoder = SoftCab_ReadAddressField();
  int colour = Loco_IsAddress(decoder) ? kRed : kNoSetAddress;
  // A station's list loco is none of the set's addresses, whatever number it shows.
  if (!Loco_IsListLoco(Loco_State)) {
    if (a == (decoder & 0xFFFF))
      colour = kGreen;
    else if (a == (Field_Number(kConsistField) & 0xFFFF))
      colour = kBlue;
    else if (Decoder_Typ == 2 && a == (Field_Number(FurtherField()) & 0xFFFF))
      colour = kYellow;
  }
  Colour(kCabAddressField, colour);
}

void SoftCab_Set_AdrGadgets(int open) {
  // The page's fields show the address CVs (CV1, CV17/18, CV19/20, CV29 bit 5).
  for (int cv : {1, 17, 19, 29}) Page_SetCV(cv, 0);
  const bool family2 = Decoder_Typ == 2;
  for (int g : {kIdentifyButton, kReadCv135Button, kTakeLoco, kTakeConsist}) Show(g, open == 1);
  Show(kTakeFurther, open == 1 && family2);
  if (gui::IsMenu(kCabAddressMenu)) gui::DisableMenuItem(kCabAddressMenu, kFurtherItem, !(open == 1 && family2));
  if (open == 1) {
    Colour(kShortField, kGreen);
    Colour(kLongField, kGreen);
    Colour(kConsistField, kBlue);
    Colour(kFurtherField1, kYellow);
    Colour(kFurtherField2, kYellow);
  } else {
    for (int g : {kShortField, kLongField, kConsistField, kFurtherField1, kFurtherField2}) Colour(g, -1);
  }
}
