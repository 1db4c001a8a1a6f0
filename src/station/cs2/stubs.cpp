// Stand-ins until the CS2/3 station windows are built.
#include "base/stub_log.h"
#include "station/cs2/cs2.h"

void MCS_InfoWindow() { Stub_NotBuilt("MCS_InfoWindow"); }
int MCS_LocoListDialog() {
  Stub_NotBuilt("MCS_LocoListDialog");
  return 0;
}
