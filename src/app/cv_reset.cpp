// A new, empty document with the current family's defaults.

#include "app/cv_reset.h"
#include "config/pages/identify_gui.h"
#include "base/app_state.h"
#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/identify.h"
#include "app/mainwin.h"
#include "frame/messages.h"
#include "config/binding/binding.h"
#include "config/pages/pages.h"
#include "documents/documents.h"
#include "station/cab/cab.h"
#include "config/model/sound_slots.h"
#include "station/core/system.h"

void CV_Reset_All(int ask) {
  if (ask == 1 && WPR_SaveChanges(0, 0, 0) == 0) return;
  Gui_WaitWindow_Open(Lang(3));
  CV_Set_Defaults();
  WPR_AfterLoad();
  VehicleInfo_Init();
  WPP_Script_Clear();
  WPR_ClearSampleInfo();
  CV_Clear_States();
  WPR_ResetDocuments(App_State);
  WPR_ResetProject();
  Sound_Init_SampleNames();
  Sound_Set_SamplesChanged(1);
  Set_Gadgetes(1);
  Decoder_Show_Id();
  FunctionOverview_Rebuild(1);
  // Taken once the refresh has settled the values: the new document is unchanged.
  CV_Set_Reference();
  MainWin_SetTitle();
  Gui_WaitWindow_Close();
}
