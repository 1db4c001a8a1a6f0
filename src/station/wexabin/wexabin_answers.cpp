#include "station/wexabin/wexabin_answers.h"

WexabinDetect WEXABIN_ParseDetect(const WEXABIN_Answer& a, WexabinDevice& dev) {
  dev = WexabinDevice{};
  const uint8_t* d = a.data;
  if (!a.Holds(3) || !(d[0] & 0x80) || d[1] != 0x0D) return kDetectWrongAnswer;
  const int n = (d[2] & 0x0F) - 1;
  if (n < 1 || !a.Holds(n + 3)) return kDetectWrongAnswer;
  dev.type = d[n + 2];
  if (dev.type != 4) return kDetectOtherDevice;
  if (!a.Holds(n + 15)) return kDetectWrongAnswer;
  dev.name = "VKRB";
  dev.firmware = d[n + 7] * 65536 + d[n + 8] * 256 + d[n + 14];
  // The year's two halves are written as they come: 20 and 3 give "203".
  const std::string date = std::to_string(d[n + 11]) + std::to_string(d[n + 12]) + "-" +
                           WEXABIN_Fmt2Digits(d[n + 10]) + "-" + WEXABIN_Fmt2Digits(d[n + 9]);
  dev.description = dev.name + " " + WEXABIN_Fmt2Digits(d[n + 7]) + "." + WEXABIN_Fmt2Digits(d[n + 8]) + "." +
                    WEXABIN_Fmt2Digits(d[n + 14]) + " (" + date + ")";
  return kDetectVkrb;
}

int WEXABIN_ParseLoco(const WEXABIN_Answer& a, LocoStateRecord& loco) {
  const uint8_t* d = a.data;
  if (!a.Holds(10) || d[1] != 0x08) return 0;
  loco.speed = (d[6] & 0x7F) * 8;
  loco.stop = (d[6] >> 7) & 1;
  loco.man = (d[7] >> 7) & 1;
  loco.direction = (d[7] >> 5) & 1;
  loco.drive_known = 1;
  Loco_FunctionKnown(loco, 0, (d[7] >> 4) & 1);
  switch ((d[7] >> 2) & 3) {
    case 1: loco.steps_code = 0; break;
    case 2: loco.steps_code = 2; break;
    default: loco.steps_code = 3; break;
  }
  for (int i = 0; i < 8; i++) Loco_FunctionKnown(loco, 1 + i, (d[8] >> i) & 1);
  for (int i = 0; i < 4; i++) Loco_FunctionKnown(loco, 9 + i, (d[9] >> i) & 1);
  // An answer with 14 data bytes carries F13..F28. The bytes received decide:
  // the length field counts them differently under CRC-8 and CRC-16. A shorter
  // answer leaves them as the cab knew them.
  if (a.Holds(14)) {
    for (int i = 0; i < 8; i++) {
      Loco_FunctionKnown(loco, 13 + i, (d[12] >> i) & 1);
      Loco_FunctionKnown(loco, 21 + i, (d[13] >> i) & 1);
    }
  }
  return 1;
}

namespace {

// D(i) of the answer is `value`, or the answer does not hold it.
bool Same(const WEXABIN_Answer& a, int i, uint8_t value) { return !a.Holds(i + 1) || a.data[i] == value; }

}  // namespace

int WEXABIN_Answers(const WEXABIN_Answer& a, const WEXABIN_Request& asked, int stage) {
  const uint8_t* q = asked.data;
  const uint8_t* d = a.data;
  if (asked.length < 2 || !a.Holds(2) || d[1] != q[1]) return 0;
  switch (q[1]) {
    case 0x02: return Same(a, 2, q[2]);
    case 0x08: return Same(a, 2, q[2]) && Same(a, 3, q[3]);
    case 0x13: {
      if ((d[0] & 0x7F) != (stage == kWexabinResult ? 0x20 : 0x10)) return 0;
      if (stage != kWexabinResult) return 1;
      for (int i = 2; i <= 4; i++)
        if (!Same(a, i, q[i])) return 0;
      // The long result names the CV's low byte too, and the value a write left.
      if (!a.Holds(9)) return 1;
      const bool writeDone = asked.length > 6 && d[8] == 0;
      return d[5] == q[5] && (!writeDone || d[7] == q[6]);
    }
    default: return 1;
  }
}
