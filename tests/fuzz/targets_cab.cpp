// Fuzz entry for the turnout file weichen.ini: the bytes are the file. Every
// address loaded must be one the panel accepts (bad entries load their
// default), and the table written back must read back unchanged.
//
// Plain function, called by the fuzzing driver (libFuzzer's
// LLVMFuzzerTestOneInput or the corpus replay test).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "station/cab/cab.h"

namespace {

std::string ScratchPath(const char* name) {
  const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/wvt_fuzz_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace

int Fuzz_WeichenIni(const uint8_t* data, size_t size) {
  const std::string path = ScratchPath("weichen.ini");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  Weichen_LoadFile(path);
  TurnoutEntry loaded[kTurnoutCount + 1];
  for (int i = 1; i <= kTurnoutCount; i++) {
    if (!Weichen_ValidAddress(Weichen_Table[i].address) || Weichen_Table[i].state != 0) std::abort();
    loaded[i] = Weichen_Table[i];
  }
  const std::string copy = ScratchPath("weichen_copy.ini");
  if (Weichen_SaveFile(copy) && Weichen_LoadFile(copy)) {
    for (int i = 1; i <= kTurnoutCount; i++)
      if (Weichen_Table[i].address != loaded[i].address) std::abort();
  }
  std::remove(path.c_str());
  std::remove(copy.c_str());
  return 0;
}
