// Reading a preferences text with many keys: the time to parse it and to look
// every key up, for growing key counts (the cost per key should stay flat).
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/ini.h"

int main() {
  for (int count : {1000, 10000, 100000}) {
    std::string text = "[wvt]\n";
    for (int i = 0; i < count; ++i) text += "key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    const auto start = std::chrono::steady_clock::now();
    const IniData ini = Ini_Parse(text, "wvt");
    long sum = 0;
    for (int i = 0; i < count; ++i) sum += long(Ini_GetText(ini, "key" + std::to_string(i), "").size());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("ini %6d keys: parse and look up %8.1f ms (%.2f us per key, checksum %ld)\n", count, ms,
                1000.0 * ms / count, sum);
  }
  return 0;
}
