#include "documents/doc_state.h"

#include "base/app_state.h"
#include "base/lang.h"
#include "frame/messages.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "config/model/sound_slots.h"
#include "config/pages/vehicle_info_data.h"
#include "documents/wvt_file.h"
#include "documents/documents.h"
#include "platform/atomic_file.h"

int WPR_CSVImportNotice = 0;

int CV_Unchanged() {
  for (int n = 1; n <= kCvMax; ++n)
    if (CV_IsAllowed(n) && CV_Values[n] != CV_RefValues[n]) return 0;
  return 1;
}

int CV_Bank2_Unchanged() {
  if (Decoder_Typ != 1) return 1;
  for (int i = 0; i < kBank2Count; ++i)
    if (CV_Bank2_Present[i] == 1 && CV_Bank2_Values[i] != CV_Bank2_RefValues[i]) return 0;
  return 1;
}

int CV_AllUnchanged() { return CV_Unchanged() && CV_Bank2_Unchanged(); }

DocChangeFlags Doc_ChangeFlags() {
  DocChangeFlags f;
  f.cvs = !CV_Unchanged();
  f.bank2 = !CV_Bank2_Unchanged();
  f.outputs = VehicleInfo_OutputsModified() != 0;
  f.keys = VehicleInfo_KeysModified() != 0;
  f.description = VehicleInfo_DescriptionModified() != 0;
  f.picture = VehicleInfo_PictureModified() != 0;
  f.samples = Sound_SampleNamesChanged != 0;
  return f;
}

int Doc_FileWritable(const std::string& path) { return IsWritableFile(path) ? 1 : 0; }

// Any of the seven kinds of change asks before it is lost (OK goes on).
int WPR_ConfirmDiscard(const std::string& question) {
  if (Doc_ChangeFlags().Any() == 0) return 1;
  return Gui_MessageRequester("", question, 1) == 6;
}

void WPR_ResetDocuments(AppStateRecord& state) {
  state.cvset_open = 0;
  state.project_open = 0;
  state.soundproject_open = 0;
  state.cvset_path.clear();
  state.project_path.clear();
  state.soundproject_path.clear();
  state.title_part3.clear();
  WVT_ForgetCvLines();
}

void WPR_ClearSampleInfo() {
  for (size_t i = 1; i < Sound_SampleEvents.size(); ++i) Sound_SampleEvents[i].fill(0);
}

