// Driving-page buttons that talk to the decoder: the preset speed curves and
// the read of CV135/CV136.

#include <chrono>
#include <thread>

#include "base/lang.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/pages/cv_batch.h"
#include "config/pages/fahr.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {
constexpr int kProgressText = 11943;
constexpr int kDefaultButton = 11148;
constexpr int kFirstCV = 67, kLastCV = 94;   // the speed table
}  // namespace

// The page shows the new curve whatever the station takes: a CV it does not take is
// counted, the others are still written, and the end says what was not.
void Fahr_Write_SpeedTable(int gadget) {
  const SystemTransfer transfer("Speed table write");
  if (transfer.Refused()) return;
  Fahr_Set_SpeedCurve(gadget == kDefaultButton ? 1 : 0);
  Fahr_Update_SpeedTable();
  if (CS_Interface.online != 1) return;
  CvBatch batch;
  batch.write = 1;
  batch.pause = 0;
  System_UserAbort = 0;
  for (int n = kFirstCV; n <= kLastCV && !batch.aborted; ++n) {
    CvBatch_Transfer(batch, n, 0);
    gui::SetGadgetText(kProgressText, n % 2 == 0 ? Lang(547) : "");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  gui::SetGadgetText(kProgressText, "");
  CvBatch_TellIncomplete(batch, kLastCV - kFirstCV + 1, Lang(645));
}

// Shows what was read, also when the second read failed or was aborted: a CV
// read into the set but not shown would be put back by the next collection.
void Fahr_Read_CV135_136() {
  const SystemTransfer transfer("CV135/136 read");
  if (transfer.Refused()) return;
  int read = 2;   // without a system the table's values are shown
  if (CS_Interface.system >= 1 && CS_Interface.system <= 4) {
    read = 0;
    for (int cv : {135, 136}) {
      int address = Loco_State.address, value = 0;
      if (System_ReadCVPaged(address, cv, value, 0, 1) != 1) break;
      ++read;
      if (System_Poll(1, 1) == 0) break;
    }
  }
  if (read >= 1) Page_SetCV(135, 0);
  if (read >= 2) Page_SetCV(136, 0);
}
