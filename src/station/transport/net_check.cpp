#include "base/lang.h"
#include "frame/messages.h"
#include "station/transport/net.h"

int Net_CheckIPThirdByte(uint32_t address) {
  if (((address >> 16) & 0xFF) < 128) return 1;
  Gui_MessageRequester("", Lang(1164), 0);
  return 0;
}
