#pragma once
// A small SMTP server on 127.0.0.1 for the support-message tests. It offers
// AUTH PLAIN and LOGIN (no STARTTLS), checks the scripted account, and records
// each delivered mail (envelope, login, message text without dot-stuffing).
// Faults: a delay before the greeting or before the answer to the message's end (the
// mail is recorded on its end, before that answer), a refused connection, a refused login,
// or a raw script of reply bytes sent whatever the client says.

#include <mutex>
#include <string>
#include <vector>

#include "sim/loopback_server.h"

struct SmtpSimMail {
  std::string from;                 // MAIL FROM address (inside < >)
  std::vector<std::string> rcpt;    // RCPT TO addresses
  std::string user, password;       // as the client logged in ("" when it did not)
  std::string data;                 // message text, CR LF line ends
};

class SmtpSim : public LoopbackServer {
 public:
  SmtpSim() { Start(); }
  ~SmtpSim() override { Stop(); }

  // Script (set before the client connects).
  void SetAccount(const std::string& user, const std::string& password);
  void SetRefuseAuth(bool on);
  void SetGreetingDelay(int ms);
  void SetDataReplyDelay(int ms);
  // Connections taken so far.
  int Connections();
  void SetRefuseConnection(bool on);
  // Replies sent as they stand, one chunk per client line (the first on connect).
  void SetRawReplies(std::vector<std::string> replies);

  std::vector<SmtpSimMail> Mails();
  // Every command line received (the AUTH lines included), for checks.
  std::vector<std::string> Commands();

 protected:
  void Serve(int fd) override;

 private:
  void ServeRaw(int fd, std::vector<std::string> replies);
  void Wait(int ms);
  std::mutex mu_;
  std::string user_ = "user@example.org", password_ = "secret";
  bool refuseAuth_ = false, refuseConnection_ = false;
  int greetingDelayMs_ = 0, dataReplyDelayMs_ = 0, connections_ = 0;
  std::vector<std::string> raw_;
  std::vector<SmtpSimMail> mails_;
  std::vector<std::string> commands_;
};
