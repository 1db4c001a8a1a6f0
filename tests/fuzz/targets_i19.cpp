// Fuzz entry points for the update check's version files and for what the web
// and mail servers answer. Plain functions: the fuzzing build calls each from
// its own driver; seeds lie in corpus/version_file, corpus/http_answer and
// corpus/smtp_replies.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/update_check.h"
#include "platform/http.h"
#include "platform/smtp.h"
#include "sim/http_sim.h"
#include "sim/smtp_sim.h"
#include "support/temp_folder.h"

// A published version file: the first three lines are read, the name is judged.
int Fuzz_VersionFile(const uint8_t* data, size_t size) {
  const PublishedVersion v = Update_ParseVersionFile(std::string(reinterpret_cast<const char*>(data), size));
  Update_IsNewer(v.version, v.build);
  const int bare = Update_IsBareFileName(v.installer);
  if (bare && (v.installer.find('/') != std::string::npos || v.installer.find("..") != std::string::npos))
    __builtin_trap();
  return 0;
}

// Whatever a web server answers to a download: only a whole 2xx answer may leave a file.
int Fuzz_HttpAnswer(const uint8_t* data, size_t size) {
  static const std::string folder = Test_MakeTempFolder();
  static HttpSim server;
  const std::string target = folder + "/relm.txt";
  HttpSimAnswer answer;
  answer.raw.assign(reinterpret_cast<const char*>(data), size);
  if (answer.raw.empty()) answer.raw = " ";
  server.Set("/f", answer);
  Http_Download(server.Url("/f"), target, 500, nullptr);
  Test_ListFolder(folder);
  std::remove(target.c_str());
  return 0;
}

// Whatever a mail server replies: the input's chunks, separated by an empty line
// ("\n\n"), are the replies, the first on connect, each next one after a line the
// client writes. Sending must end (success or failure) within its limit.
int Fuzz_SmtpReplies(const uint8_t* data, size_t size) {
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
