#pragma once
// What the DIDAZ's answers mean, as pure functions over a decoded answer. Each
// checks that the answer holds every byte it reads: a short answer is a wrong
// answer, never a read past its end.

#include <string>

#include "station/core/loco_state.h"
#include "station/wexabin/wexabin_frame.h"

struct WexabinDevice {
  int type = 0;          // 4: the VKRB
  int firmware = 0;      // major x 65536 + minor x 256 + build
  std::string name;      // "VKRB"
  std::string description;  // name, version and date as the title shows them
};

enum WexabinDetect { kDetectVkrb = 1, kDetectWrongAnswer = 0, kDetectOtherDevice = -1 };
// The detect answer: a CRC-16 answer to command 0D whose D2 gives the offset n
// (low four bits - 1, at least 1) of the device block.
WexabinDetect WEXABIN_ParseDetect(const WEXABIN_Answer& a, WexabinDevice& device);

// Whether `a` answers `asked`. The device repeats the command in D1; where an answer's layout
// carries the fields that name what was asked, they must be the request's: the power answer
// its state (D2), the loco answer the address (D2, D3), the CV result the address and the CV
// (D2..D5; the short error result D2..D4) and, for a write the device reports done, the value
// written (D7). A field the answer does not hold is not compared: a cut answer is a wrong
// answer, never a value. A CV request has two answers, its acknowledgement (D0 10, `stage` 0)
// and its result (D0 20, `stage` 1). The acknowledgements of a CV request and of a drive, and
// the track query's answer, name no more than the command.
enum WexabinStage { kWexabinAck = 0, kWexabinResult = 1 };
int WEXABIN_Answers(const WEXABIN_Answer& a, const WEXABIN_Request& asked, int stage = kWexabinAck);

// The get-loco answer into the record (speed, stop, MAN, direction, steps,
// F0..F28; F13..F28 only from the 14-byte form). 0: wrong answer, nothing set.
int WEXABIN_ParseLoco(const WEXABIN_Answer& a, LocoStateRecord& loco);
