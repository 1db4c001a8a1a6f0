// Switching the decoder family of the open document.

#include "app/family_switch.h"
#include "app/buttons.h"
#include "app/cv_reset.h"
#include "config/pages/identify_gui.h"
#include "base/app_state.h"
#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "app/mainwin.h"
#include "frame/messages.h"
#include "config/binding/binding.h"
#include "config/pages/pages.h"
#include "documents/documents.h"
#include "station/cab/cab.h"
#include "gui/gui.h"
#include "station/core/system.h"

void Decoder_Fill_FamilyCombo(int combo) {
  for (int family = 0; family <= 3; ++family)
    gui::AddGadgetItem(combo, -1, Decoder_FamilyName(family));
}

// Returns 0 when nothing changes or the save step is refused, and 1 after the switch. With
// fromCombo 1 the combo's choice replaces the family argument.
int Decoder_Set_Family(int fromCombo, int ask, int family) {
  Pages_CollectTyped();
  const int old = Decoder_Typ;
  int next = family;
  if (fromCombo == 1) {
    next = gui::GetGadgetState(kFamilyCombo);
    if (next == old || next < 0) return 0;
  }
  // Only a real change to or from another maker's decoder discards the document.
  const bool otherMaker = next != old && (next == 3 || old == 3);
  if (otherMaker && ask == 1 && WPR_SaveChanges(0, 0, 0) == 0) {
    // The combo goes back to the current family, since the refused switch leaves Decoder_Typ as it
    // was.
    gui::SetGadgetState(kFamilyCombo, Decoder_Typ);
    return 0;
  }
  Decoder_Typ = next;
  gui::SetGadgetState(kFamilyCombo, Decoder_Typ);
  // A switch to or from family 3 starts a fresh document: old 0 to next 3 resets everything, while
  // old 1 to next 2 keeps the CVs.
  if (otherMaker) CV_Reset_All(0);
  Decoder_ClearWhatFamilyLacks(old, next);
  Set_Gadgetes(1);
  FunctionOverview_Rebuild(1);
  WPR_AfterLoad();
  MainWin_FocusPage(App_State.page);
  MainWin_SetTitle();
  return 1;
}

void Decoder_SetFamily_FromCVs() {
  // When CV 8 holds the maker's ID, CV 250 chooses the family; any other maker gives family 3.
  if (CV_Value(8) == Wexa_ManufacturerID)
    Decoder_TypeName(int(CV_Value(250)), 1);
  else
    Decoder_Typ = 3;
  Decoder_Show_Id();
}
