#pragma once
// Sending one e-mail over SMTP (libcurl). Qt-free. The message text is built
// here (MIME, UTF-8 text part, attachments in Base64), so its bytes can be
// checked without a server.
//
// Security: with implicit_tls (port 465) TLS starts with the connection; else the
// server must offer STARTTLS, except a server on this machine, which may also
// be spoken to in plain text. Certificates and host names are always verified.
// The password goes only to the server: never into an error text.

#include <functional>
#include <string>
#include <vector>

struct SmtpAccount {
  std::string server;
  int port = 465;
  bool implicit_tls = true;   // TLS from the start (port 465); else STARTTLS
  std::string user;
  std::string password;
};

struct SmtpAttachment {
  std::string name;   // bare file name shown to the receiver
  std::string bytes;
};

struct SmtpMail {
  std::string from;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string subject;       // ASCII
  std::string body;          // UTF-8, CR LF line ends
  std::vector<SmtpAttachment> attachments;
};

// The whole message as it goes over the wire (before dot-stuffing). The text
// part is sent as it stands when it is ASCII with lines of at most 998 bytes,
// else in Base64; both declare charset UTF-8.
std::string Smtp_BuildMessage(const SmtpMail& mail, const std::string& boundary, const std::string& date);

// Sends the mail; returns 1 on success, else 0 with the reason in *error.
// The whole transfer ends after timeoutMs at the latest. `eachStep`, when given, runs in
// every step of the transfer (the caller's work that must go on meanwhile, at least every
// 100 ms); when it returns false the transfer ends there as a failed one ("stopped").
int Smtp_Send(const SmtpAccount& account, const SmtpMail& mail, int timeoutMs, std::string* error,
              const std::function<bool()>& eachStep = {});

// The address libcurl is given: "smtps://server:port" or "smtp://server:port".
std::string Smtp_Url(const SmtpAccount& account);
