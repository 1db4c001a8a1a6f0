// Whatever a mail server replies (from a loopback server): sending must end,
// with success or failure, within its limit.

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
  std::vector<std::string> replies;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t pos = 0;
  while (pos < text.size() && replies.size() < 64) {
    size_t end = text.find("\n\n", pos);
    if (end == std::string::npos) end = text.size();
    replies.push_back(text.substr(pos, end - pos) + "\n");
    pos = end + 2;
  }
  if (replies.empty()) replies.push_back("220 x\r\n");
  SmtpSim server;
  server.SetRawReplies(replies);
  SmtpMail mail;
  mail.from = "a@example.org";
  mail.to = {"b@example.org"};
  mail.subject = "s";
  mail.body = "Hi\r\n";
  Smtp_Send(SmtpAccount{"127.0.0.1", server.Port(), false, "u", "p"}, mail, 500, nullptr);
  return 0;
}
