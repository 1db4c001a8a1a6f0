// Fuzz entry for the DIDAZ receive path: the bytes are what the serial port
// delivers. The first byte sets the size of the reads (1..16 bytes, as a port
// hands them over in pieces); the rest goes through the receive accumulator,
// every frame it yields through the decoder and its log text, and every decoded
// answer through the detection and loco-answer readers and the test of which
// request it answers (requests made of its own bytes, so that the names match). Nothing
// may read past an answer, take it for a request of another command, or let the
// accumulator grow beyond its bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "station/core/loco_state.h"
#include "station/wexabin/wexabin_answers.h"
#include "station/wexabin/wexabin_frame.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + (data[0] & 0x0F);
  WexabinRx rx;
  std::vector<uint8_t> frame;
  for (size_t at = 1; at < size;) {
    size_t n = size - at < piece ? size - at : piece;
    at += size_t(rx.Push(data + at, int(n)));
    while (rx.Next(frame)) {
      if (frame.size() > size_t(kWexabinRxCapacity)) std::abort();
      WEXABIN_Answer a;
      if (WEXABIN_DecodeFrame(frame.data(), frame.size(), a) == kWexabinMalformed) continue;
      if (a.count < 0 || a.count > kWexabinRxCapacity) std::abort();
      (void)WEXABIN_FormatFrame(a);
      WexabinDevice dev;
      (void)WEXABIN_ParseDetect(a, dev);
      LocoStateRecord loco;
      (void)WEXABIN_ParseLoco(a, loco);
      const uint8_t* d = a.data;
      const uint8_t command = a.Holds(2) ? d[1] : 0x13;
      for (int length : {3, 4, 6, 7}) {
        WEXABIN_Request asked = WEXABIN_MakeRequest({0x10, command});
        for (int i = 2; i < length; i++) asked.data[asked.length++] = a.Holds(i + 1) ? d[i] : uint8_t(i);
        if (a.Holds(8) && length == 7) asked.data[6] = d[7];
        for (int stage : {kWexabinAck, kWexabinResult})
          if (WEXABIN_Answers(a, asked, stage) && d[1] != command) std::abort();
      }
    }
    if (rx.Size() > kWexabinRxCapacity) std::abort();
  }
  return 0;
}
