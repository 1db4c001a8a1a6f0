// Fuzz entry for the country lists (countries/countries_*.csv).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "stationdata/catalogues.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VK40_Countries_Clear();
  VK40_Countries_Parse(std::string(reinterpret_cast<const char*>(data), size));
  if (CountryCount != int(Countries.size()) || CountryCount < 1) Fuzz_Fail("count and table differ");
  if (Countries[0].code2 != "??") Fuzz_Fail("entry 0 changed");
  for (const CountryEntry& c : Countries) VK40_CountryIndexByCode(c.code2), VK40_CountryCodeByName(c.name);
  return 0;
}
