// Whatever a web server answers to a download (from a loopback server): only a
// whole 2xx answer may leave a file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/update_check.h"
#include "platform/http.h"
#include "platform/smtp.h"
#include "fuzz/fuzz_support.h"
#include "sim/http_sim.h"
#include "sim/smtp_sim.h"
#include "support/temp_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = Test_MakeTempFolder();
  static HttpSim server;
  const std::string target = folder + "/relm.txt";
  HttpSimAnswer answer;
  answer.raw.assign(reinterpret_cast<const char*>(data), size);
  if (answer.raw.empty()) answer.raw = " ";
  server.Set("/f", answer);
  Http_Download(server.Url("/f"), target, 500, 4096, nullptr);
  Test_ListFolder(folder);
  std::remove(target.c_str());
  return 0;
}
