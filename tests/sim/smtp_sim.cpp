/*
 * Runs the SMTP simulator's dialogue for each connection. The setters and readers share the script
 * and the records under mu_. Serve copies the script once when a connection is taken, so a change
 * made during a connection applies from the next one. A connection is then refused, played from a
 * raw script, or run through a command loop that records each line and answers the verbs. Each
 * message end stores one mail.
 */
#include "sim/smtp_sim.h"

#include <chrono>

#include "platform/base64.h"

namespace {
std::string Upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Decoded(const std::string& text) {
  std::string out;
  Base64_Decode(text, &out);
  return out;
}
// For example "MAIL FROM:<a@b>" gives "a@b"; a line without a < gives "".
std::string Inside(const std::string& line) {
  const size_t a = line.find('<'), b = line.rfind('>');
  return (a != std::string::npos && b > a) ? line.substr(a + 1, b - a - 1) : "";
}
}  // namespace

void SmtpSim::SetAccount(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> lock(mu_);
  user_ = user;
  password_ = password;
}
void SmtpSim::SetRefuseAuth(bool on) {
  std::lock_guard<std::mutex> lock(mu_);
  refuseAuth_ = on;
}
void SmtpSim::SetGreetingDelay(int ms) {
  std::lock_guard<std::mutex> lock(mu_);
  greetingDelayMs_ = ms;
}
void SmtpSim::SetDataReplyDelay(int ms) {
  std::lock_guard<std::mutex> lock(mu_);
  dataReplyDelayMs_ = ms;
}
int SmtpSim::Connections() {
  std::lock_guard<std::mutex> lock(mu_);
  return connections_;
}
// Sleeps in 5 ms steps and checks Stopping, so Stop is not held up for a whole scripted delay.
void SmtpSim::Wait(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until && !Stopping())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
void SmtpSim::SetRefuseConnection(bool on) {
  std::lock_guard<std::mutex> lock(mu_);
  refuseConnection_ = on;
}
void SmtpSim::SetRawReplies(std::vector<std::string> replies) {
  std::lock_guard<std::mutex> lock(mu_);
  raw_ = std::move(replies);
}
std::vector<SmtpSimMail> SmtpSim::Mails() {
  std::lock_guard<std::mutex> lock(mu_);
  return mails_;
}
std::vector<std::string> SmtpSim::Commands() {
  std::lock_guard<std::mutex> lock(mu_);
  return commands_;
}

// The first chunk goes out at once as the greeting, and each later chunk waits for one client
// line. The connection ends when the client closes or the script is used up.
void SmtpSim::ServeRaw(int fd, std::vector<std::string> replies) {
  std::string line;
  for (size_t i = 0; i < replies.size(); i++) {
    if (i > 0 && !ReadLine(fd, line)) return;
    if (!SendAll(fd, replies[i])) return;
  }
}

void SmtpSim::Serve(int fd) {
  std::string user, password;
  int delay, dataDelay;
  bool refuseAuth, refuseConnection;
  std::vector<std::string> raw;
  {
    // The script is copied under the lock so the dialogue runs without holding mu_ while the test
    // thread calls the setters.
    std::lock_guard<std::mutex> lock(mu_);
    user = user_;
    password = password_;
    delay = greetingDelayMs_;
    dataDelay = dataReplyDelayMs_;
    // Counted before the refusal check, so a refused connection counts too.
    connections_++;
    refuseAuth = refuseAuth_;
    refuseConnection = refuseConnection_;
    raw = raw_;
  }
  // Returning lets Run close the socket before any greeting is sent.
  if (refuseConnection) return;
  if (!raw.empty()) return ServeRaw(fd, raw);
  Wait(delay);
  if (!SendAll(fd, "220 sim ESMTP ready\r\n")) return;

  SmtpSimMail mail;
  std::string line;
  // Every client line is kept, AUTH continuation lines included, in the order received.
  auto note = [&](const std::string& l) {
    std::lock_guard<std::mutex> lock(mu_);
    commands_.push_back(l);
  };
  auto login = [&](const std::string& u, const std::string& p) {
    mail.user = u;
    mail.password = p;
    // A login is accepted only when refusal is off and both the name and the password match the
    // account. mail keeps what the client sent either way.
    const bool ok = !refuseAuth && u == user && p == password;
    SendAll(fd, ok ? "235 2.7.0 accepted\r\n" : "535 5.7.8 authentication failed\r\n");
  };
  while (ReadLine(fd, line)) {
    note(line);
    // The verb is the text before the first space, compared in upper case, so "ehlo x" counts as
    // EHLO.
    const std::string cmd = Upper(line.substr(0, line.find(' ')));
    if (cmd == "EHLO" || cmd == "HELO") {
      SendAll(fd, "250-sim\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
    } else if (cmd == "AUTH") {
      // substr(5) skips "AUTH ", so rest starts with the mechanism name.
      const std::string rest = line.size() > 5 ? line.substr(5) : "";
      const std::string mech = Upper(rest.substr(0, rest.find(' ')));
      std::string arg = rest.find(' ') != std::string::npos ? rest.substr(rest.find(' ') + 1) : "";
      if (mech == "PLAIN") {
        // Without an initial response the server asks for one with an empty 334 and takes the next
        // line as the argument.
        if (arg.empty()) {
          SendAll(fd, "334 \r\n");
          if (!ReadLine(fd, arg)) return;
          note(arg);
        }
        const std::string plain = Decoded(arg);
        // The decoded PLAIN text is authzid NUL user NUL password, and a and b are the two NULs.
        // For example "\0u\0p" logs in as u with p; fewer than two NULs gets a 501 reply.
        const size_t a = plain.find('\0'), b = plain.find('\0', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
          SendAll(fd, "501 bad\r\n");
          continue;
        }
        login(plain.substr(a + 1, b - a - 1), plain.substr(b + 1));
      } else if (mech == "LOGIN") {
        std::string u, p;
        // Each 334 prompt is a fixed challenge, and each answer line is base64-decoded before the
        // check.
        SendAll(fd, "334 VXNlcm5hbWU6\r\n");
        if (!ReadLine(fd, u)) return;
        SendAll(fd, "334 UGFzc3dvcmQ6\r\n");
        if (!ReadLine(fd, p)) return;
        login(Decoded(u), Decoded(p));
      } else {
        SendAll(fd, "504 unknown mechanism\r\n");
      }
    } else if (cmd == "MAIL") {
      mail.from = Inside(line);
      SendAll(fd, "250 ok\r\n");
    } else if (cmd == "RCPT") {
      mail.rcpt.push_back(Inside(line));
      SendAll(fd, "250 ok\r\n");
    } else if (cmd == "DATA") {
      SendAll(fd, "354 go ahead\r\n");
      // The message lines are read until a lone "."; a line starting with ".." loses its first
      // dot, and each line gets CR LF back.
      std::string data;
      while (ReadLine(fd, line) && line != ".") data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
      {
        std::lock_guard<std::mutex> lock(mu_);
        // The mail is stored before the dataDelay wait, so a client that gives up during the delay
        // still leaves a recorded mail.
        mail.data = data;
        mails_.push_back(mail);
      }
      Wait(dataDelay);
      SendAll(fd, "250 queued\r\n");
    } else if (cmd == "QUIT") {
      SendAll(fd, "221 bye\r\n");
      return;
    } else if (cmd == "RSET" || cmd == "NOOP") {
      SendAll(fd, "250 ok\r\n");
    } else {
      // Any other verb gets 502 and the dialogue goes on.
      SendAll(fd, "502 not implemented\r\n");
    }
  }
}
