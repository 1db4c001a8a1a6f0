// Fuzz entry for the turnout file weichen.ini: the bytes are the file. Every
// address loaded must be one the panel accepts (a bad entry loads its default),
// positions are never loaded, and the table written back reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "station/cab/cab.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Weichen_LoadFile(Fuzz_WriteFile("weichen.ini", data, size));
  TurnoutEntry loaded[kTurnoutCount + 1];
  for (int i = 1; i <= kTurnoutCount; i++) {
    if (!Weichen_ValidAddress(Weichen_Table[i].address))
      Fuzz_Fail("turnout " + std::to_string(i) + " loaded address " + std::to_string(Weichen_Table[i].address));
    if (Weichen_Table[i].state != 0) Fuzz_Fail("turnout " + std::to_string(i) + " loaded a position");
    loaded[i] = Weichen_Table[i];
  }
  const std::string copy = Fuzz_Folder() + "weichen_copy.ini";
  if (!Weichen_SaveFile(copy) || !Weichen_LoadFile(copy)) Fuzz_Fail("the table could not be written and read back");
  for (int i = 1; i <= kTurnoutCount; i++)
    if (Weichen_Table[i].address != loaded[i].address) Fuzz_Fail("turnout " + std::to_string(i) + " read back changed");
  return 0;
}
