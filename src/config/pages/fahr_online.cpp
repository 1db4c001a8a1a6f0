// Driving-page buttons that talk to the decoder: the preset speed curves and
// the read of CV135/CV136.

#include <chrono>
#include <thread>

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/pages/fahr.h"
#include "config/pages/page_rows.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {
constexpr int kProgressText = 11943;
constexpr int kDefaultButton = 11148;
}  // namespace

void Fahr_Write_SpeedTable(int gadget) {
  Fahr_Set_SpeedCurve(gadget == kDefaultButton ? 1 : 0);
  Fahr_Update_SpeedTable();
  if (CS_Interface.online != 1) return;
  for (int n = 67; n <= 94; ++n) {
    int address = Loco_State.address;
    if (System_WriteCVPaged(address, n, int(CV_Value(n)), 0) != 1) break;
    gui::SetGadgetText(kProgressText, n % 2 == 0 ? Lang(547) : "");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  gui::SetGadgetText(kProgressText, "");
}

void Fahr_Read_CV135_136() {
  if (CS_Interface.system >= 1 && CS_Interface.system <= 4) {
    for (int cv : {135, 136}) {
      int address = Loco_State.address, value = 0;
      if (System_ReadCVPaged(address, cv, value, 0, 1) != 1) return;
      if (System_Poll(1, 1) == 0) return;
    }
  }
  const long v135 = CV_Value(135);
  Page_ShowNumber(1351, v135 & 63);
  gui::SetGadgetState(1350, int(v135 & 63));
  Page_ShowNumber(1361, CV_Value(136) + (CV_GetBit(135, 6) ? 256 : 0));
}
