// Stand-ins until the command station's data management is built (each is
// deleted when its real function arrives).
#include "base/stub_log.h"
#include "stationdata/catalogues.h"
#include "stationdata/stationdata.h"

using std::to_string;

void VK40_LocoImage_Manager() { Stub_NotBuilt("VK40_LocoImage_Manager"); }
int VK40_LocoImage_Window(int mode, VK40_LocoObject&) {
  Stub_NotBuilt("VK40_LocoImage_Window", to_string(mode));
  return 0;
}
