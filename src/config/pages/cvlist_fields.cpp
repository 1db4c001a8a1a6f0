// The CV list's fields and the CV set: showing the set (only what changed is
// touched), colours by transfer state, reading typed values back, the write of
// one field and leaving the page.

#include <vector>

#include "base/app_state.h"
#include "base/field_number.h"
#include "base/lang.h"
#include "config/binding/binding.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/pages.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

int CV_FocusGadget = -1;
int CVList_CurrentCV = 0;
int CVList_CurrentBank = 0;
long CVList_EntryAddress = 0;

namespace {

using std::string;
using std::to_string;

constexpr int kBlack = 0x000000;
constexpr int kTextEmptyCV8 = 1524;
constexpr int kTextByteRange = 1937;

// The colours the fields and labels show, so a refresh touches only what changed.
// A new field is drawn black on white, a new label black. Index: CV for the first
// bank, 1025 + index for the second.
std::vector<int> g_back, g_label;

size_t Slot(int bank, int cv) { return bank == 1 ? size_t(kCvMax + 1 + cv - kBank2First) : size_t(cv); }

void EnsureCache() {
  const size_t n = size_t(kCvMax + 1 + kBank2Count);
  if (g_back.size() != n) {
    g_back.assign(n, kCVListStateColour[0]);
    g_label.assign(n, kBlack);
  }
}

bool InBank(int bank, int cv) {
  return bank == 1 ? cv >= kBank2First && cv < kBank2First + kBank2Count : cv >= 1 && cv <= kCvMax;
}

int LabelOf(int bank, int cv) { return bank == 1 ? kCVListBank2Label + cv - kBank2First : kCVListLabel + cv; }

void ShowText(int field, const string& text) {
  if (gui::GetGadgetText(field) != text) gui::SetGadgetText(field, text);
}

bool PageBuilt() { return gui::IsGadget(kCVListField + 1); }

// What a field shows of its CV once nothing typed is in it.
string HeldText(int bank, int cv) {
  return bank == 1 ? to_string(CV_Bank2_Values[size_t(cv - kBank2First)]) : CV_NormalizeText(cv);
}

}  // namespace

void CVList_ForgetColours() {
  g_back.clear();
  g_label.clear();
}

std::string CV_NormalizeText(int n) {
  const std::string& text = CV_Values[size_t(n)];
  return text.empty() ? text : to_string(CV_TextValue(text));
}

int CVList_FieldOf(int bank, int cv) {
  if (!InBank(bank, cv)) return -1;
  const int field = bank == 1 ? kCVListBank2Field + cv - kBank2First : kCVListField + cv;
  return gui::IsGadget(field) ? field : -1;
}

namespace {

// Whether a field's text is a value a CV can take as typed: empty (stored as 0
// where the CV holds a value) or a byte.
// The message for fields whose text is no byte, naming their CVs.
string ByteRangeText(const std::vector<int>& cvs) {
  string names;
  for (int cv : cvs) names += (names.empty() ? "CV" : ", CV") + to_string(cv);
  return names + ": " + Lang(kTextByteRange);
}

bool TakesTyped(const string& typed) {
  bool given = false;
  const long value = Text_Number(typed, &given);
  return given ? value >= 0 && value <= 255 : typed.empty();
}

}  // namespace

int CVList_FieldValue(int field) {
  return TakesTyped(gui::GetGadgetText(field)) ? int(Page_FieldHeld(field)) : -1;
}

namespace {

// The CV of a field takes its number through the one store of the value fields;
// the field then shows what the CV holds. A text that is no byte is never cut to
// one: the CV keeps its value, the field shows it again, and false tells the
// caller to say so.
bool StoreField(int bank, int cv) {
  const int field = CVList_FieldOf(bank, cv);
  if (field < 0) return true;
  if (!TakesTyped(gui::GetGadgetText(field))) {
    ShowText(field, HeldText(bank, cv));
    return false;
  }
  if (bank == 1)
    Page_StoreBank2Field(cv, field);
  else
    Page_StoreField(cv, field);
  return true;
}

}  // namespace

void CVList_Color_Field(int bank, int cv) {
  const int field = CVList_FieldOf(bank, cv);
  if (field < 0) return;
  EnsureCache();
  const int state = bank == 1 ? CV_Bank2_State[size_t(cv - kBank2First)] : CV_State[size_t(cv)];
  int& shown = g_back[Slot(bank, cv)];
  if (state < 0 || state > 3 || shown == kCVListStateColour[state]) return;
  shown = kCVListStateColour[state];
  gui::SetGadgetColor(field, gui::ColorBack, shown);
}

void CVList_Mark_Changed(int bank, int cv) {
  if (!InBank(bank, cv) || !gui::IsGadget(LabelOf(bank, cv))) return;
  EnsureCache();
  const int changed = bank == 1 ? CV_Bank2_IsChanged(cv) : CV_IsChanged(cv);
  const int colour = changed ? kCVListChangedColour : kBlack;
  int& shown = g_label[Slot(bank, cv)];
  if (shown == colour) return;
  shown = colour;
  gui::SetGadgetColor(LabelOf(bank, cv), gui::ColorFront, colour);
}

void CVList_Refresh_CV(int cv) {
  if (!InBank(0, cv) || !PageBuilt()) return;
  ShowText(kCVListField + cv, CV_NormalizeText(cv));
  CVList_Mark_Changed(0, cv);
  CVList_Color_Field(0, cv);
}

void CVList_Refresh() {
  if (!PageBuilt()) return;
  for (int n = 1; n <= kCvMax; ++n) {
    CVList_Mark_Changed(0, n);
    ShowText(kCVListField + n, CV_NormalizeText(n));
    CVList_Color_Field(0, n);
  }
  for (int k = 0; k < kBank2Count; ++k) {
    const int cv = kBank2First + k;
    if (CV_Bank2_Present[size_t(k)] != 1 || CVList_FieldOf(1, cv) < 0) continue;
    CVList_Mark_Changed(1, cv);
    ShowText(kCVListBank2Field + k, to_string(CV_Bank2_Values[size_t(k)]));
    CVList_Color_Field(1, cv);
  }
  CVList_Update_Hints();
}

void CVList_Update_Hints() {
  string text = Lang(561);
  if (CS_Interface.online == 1) text += ", " + Lang(686);
  for (int hint : kCVListHint)
    if (gui::IsGadget(hint) && gui::GetGadgetText(hint) != text) gui::SetGadgetText(hint, text);
}

void CVList_OnField(int gadget) {
  CVList_CurrentCV = gadget - kCVListField;
  CVList_CurrentBank = 0;
  if (gui::EventType() == gui::TypeFocus) CV_FocusGadget = gadget;
  if (gui::EventType() == gui::TypeLostFocus) CV_FocusGadget = -1;
}

void CVList_OnBank2Field(int gadget) {
  CVList_CurrentCV = kBank2First + gadget - kCVListBank2Field;
  CVList_CurrentBank = 1;
  if (gui::EventType() == gui::TypeFocus) CV_FocusGadget = gadget;
  if (gui::EventType() == gui::TypeLostFocus) CV_FocusGadget = -1;
}

void CVList_OnContext(int gadget) {
  if (gadget > kCVListField && gadget <= kCVListField + kCvMax) {
    CVList_CurrentCV = gadget - kCVListField;
    CVList_CurrentBank = 0;
  } else if (gadget >= kCVListBank2Field && gadget < kCVListBank2Field + kBank2Count) {
    CVList_CurrentCV = kBank2First + gadget - kCVListBank2Field;
    CVList_CurrentBank = 1;
  } else {
    return;
  }
  CV_FocusGadget = gadget;
}

void CVList_FocusedCVNumber() {
  if (CV_FocusGadget > kCVListField && CV_FocusGadget <= kCVListField + kCvMax) {
    CVList_CurrentCV = CV_FocusGadget - kCVListField;
    CVList_CurrentBank = 0;
  } else if (CV_FocusGadget >= kCVListBank2Field && CV_FocusGadget < kCVListBank2Field + kBank2Count) {
    CVList_CurrentCV = kBank2First + CV_FocusGadget - kCVListBank2Field;
    CVList_CurrentBank = 1;
  }
}

void CVList_Get_Values() {
  if (!PageBuilt()) return;
  // Only a field whose text differs from what the list shows of the CV was
  // typed into: the others leave their CV as it is (an empty one stays empty).
  // Fields that hold no byte are told once for the lot, by their CVs, and show
  // what their CVs hold again; while a transfer runs the message waits for its
  // end, so the station is not held under it.
  std::vector<int> refused;
  for (int n = 1; n <= kCvMax; ++n)
    if (gui::GetGadgetText(kCVListField + n) != CV_NormalizeText(n) && !StoreField(0, n)) refused.push_back(n);
  for (int k = 0; k < kBank2Count; ++k) {
    const int field = CVList_FieldOf(1, kBank2First + k);
    if (CV_Bank2_Present[size_t(k)] != 1 || field < 0) continue;
    if (gui::GetGadgetText(field) != to_string(CV_Bank2_Values[size_t(k)]) && !StoreField(1, kBank2First + k))
      refused.push_back(kBank2First + k);
  }
  if (!refused.empty()) System_TellAfterTransfer("", ByteRangeText(refused));
}

void CVList_RefuseTyped(int bank, int cv) {
  const int field = CVList_FieldOf(bank, cv);
  if (field >= 0) ShowText(field, HeldText(bank, cv));
  Gui_MessageRequester("", ByteRangeText({cv}), 0);
}

void CVList_Write_CV() {
  if (CS_Interface.online != 1 || App_State.page_shown != kPageCVList || CV_FocusGadget == -1) return;
  const int cv = CVList_CurrentCV, bank = CVList_CurrentBank;
  const int field = CVList_FieldOf(bank, cv);
  if (field < 0) return;
  // Any value in CV8 may reset the decoder: an empty field sends nothing, not 0. A value
  // that is no byte is refused, never sent as another one.
  const string typed = gui::GetGadgetText(field);
  bool given = false;
  Text_Number(typed, &given);
  if (bank == 0 && cv == 8 && !given) {
    Gui_MessageRequester("", Lang(kTextEmptyCV8), 0);
    return;
  }
  if (!TakesTyped(typed)) {
    CVList_RefuseTyped(bank, cv);
    return;
  }
  const SystemTransfer transfer("CV list write");
  if (transfer.Refused()) {
    CVList_WriteRefused(field);
    return;
  }
  StoreField(bank, cv);
  const string sent = gui::GetGadgetText(field);
  const long stored = bank == 1 ? CV_Bank2_Values[size_t(cv - kBank2First)] : CV_Value(cv);
  int address = Loco_State.address;
  if (System_WriteCVPaged(address, cv, int(stored), bank) == 1 && bank == 0 &&
      (cv == 1 || cv == 17 || cv == 18 || cv == 29))
    Loco_FollowDecoder(CV_GetLocoAddress());
  // The write stores the value, also where an empty field over an empty CV sent 0. What the
  // user typed into the field while it was written stays there, to be taken as any typing
  // is (by the next write, or when the list is left).
  if (gui::GetGadgetText(field) == sent) ShowText(field, HeldText(bank, cv));
  CVList_Mark_Changed(bank, cv);
  CVList_Color_Field(bank, cv);
}

void CVList_WriteRefused(int field) {
  int bank = 0, cv = 0;
  if (field > kCVListField && field <= kCVListField + kCvMax) {
    cv = field - kCVListField;
  } else if (field >= kCVListBank2Field && field < kCVListBank2Field + kBank2Count) {
    bank = 1;
    cv = kBank2First + field - kCVListBank2Field;
  }
  if (cv == 0 || CVList_FieldOf(bank, cv) != field) return;
  ShowText(field, HeldText(bank, cv));
}

void CVList_Leave(int ask) {
  if (!PageBuilt()) return;
  CVList_Get_Values();
  const long address = CV_GetLocoAddress();
  // Only an address that changed while the list was shown is offered, and only while the
  // cab drives another one: a write or read of the address CVs has moved the cab already,
  // and a station's list loco is not asked about again on every visit. Address 0 names no
  // loco.
  const bool offer = address != CVList_EntryAddress && Loco_IsAddress(address) && !Loco_DrivesAddress(address);
  CVList_EntryAddress = address;
  const bool asked = offer && ask == 1 && CS_Interface.online == 1;
  bool take = offer;
  if (asked) {
    // The cab's loco as the cab shows it: a list loco's number alone would read as the new address.
    const string cab = to_string(Loco_State.address) + (Loco_State.name.empty() ? "" : " - " + Loco_State.name);
    const string text = Lang(874) + "\r" + Lang(875) + ": " + cab + "\r" + Lang(876) + ": " + to_string(address);
    take = Gui_MessageRequester("", text, 4) != 7;
  }
  Set_Gadgetes(0);
  if (!take) return;
  // The user's Yes takes the address in place of a list loco too; without a question the
  // cab follows the set as after any other change of it.
  if (asked)
    Loco_ChooseDecoder(address);
  else
    Loco_FollowDecoder(address);
}
