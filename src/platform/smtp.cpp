#include "platform/smtp.h"

#include <curl/curl.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <random>

#include "platform/base64.h"
#include "platform/curl_steps.h"
#include "platform/http.h"

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsPlainText(const std::string& text) {
  size_t lineLength = 0;
  for (unsigned char c : text) {
    if (c >= 0x80 || c == 0) return false;
    lineLength = (c == '\n') ? 0 : lineLength + 1;
    if (lineLength > 998) return false;
  }
  return true;
}

// Base64 in lines of 76 characters.
std::string Base64Lines(const std::string& bytes) {
  const std::string all = Base64_Encode(bytes);
  std::string out;
  for (size_t at = 0; at < all.size(); at += 76) out += all.substr(at, 76) + "\r\n";
  return out;
}

// A header value never carries a line break of its own.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string JoinAddresses(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& a : list) out += (out.empty() ? "" : ", ") + OneLine(a);
  return out;
}

// A file name inside a quoted MIME parameter: quotes, backslashes and control
// characters are left out.
std::string QuotedName(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    if (c >= 0x20 && c != '"' && c != '\\' && c != 0x7F) out += char(c);
  return out;
}

std::string NowRfc2822() {
  char buf[64];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday], tm.tm_mday,
                kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

struct Reader {
  const std::string* text;
  size_t at = 0;
};

size_t ReadMessage(char* out, size_t size, size_t count, void* user) {
  auto* r = static_cast<Reader*>(user);
  const size_t n = std::min(size * count, r->text->size() - r->at);
  std::copy_n(r->text->data() + r->at, n, out);
  r->at += n;
  return n;
}

}  // namespace

std::string Smtp_BuildMessage(const SmtpMail& mail, const std::string& boundary, const std::string& date) {
  std::string m;
  m += "Date: " + date + "\r\n";
  m += "From: " + OneLine(mail.from) + "\r\n";
  m += "To: " + JoinAddresses(mail.to) + "\r\n";
  if (!mail.cc.empty()) m += "Cc: " + JoinAddresses(mail.cc) + "\r\n";
  m += "Subject: " + OneLine(mail.subject) + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "--" + boundary + "\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\n";
  if (IsPlainText(mail.body)) {
    m += "Content-Transfer-Encoding: 7bit\r\n\r\n" + mail.body;
    if (mail.body.size() < 2 || mail.body.compare(mail.body.size() - 2, 2, "\r\n") != 0) m += "\r\n";
  } else {
    m += "Content-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(mail.body);
  }
  for (const auto& a : mail.attachments) {
    const std::string name = QuotedName(a.name);
    m += "--" + boundary + "\r\n";
    m += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
    m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(a.bytes);
  }
  m += "--" + boundary + "--\r\n";
  return m;
}

std::string Smtp_Url(const SmtpAccount& account) {
  const std::string host = account.server.find(':') != std::string::npos ? "[" + account.server + "]" : account.server;
  return (account.implicit_tls ? "smtps://" : "smtp://") + host + ":" + std::to_string(account.port);
}

int Smtp_Send(const SmtpAccount& account, const SmtpMail& mail, int timeoutMs, std::string* error,
              const std::function<bool()>& eachStep) {
  GlobalInit();
  std::mt19937_64 random{std::random_device{}()};
  const std::string boundary = "wvt-" + std::to_string(random());
  const std::string text = Smtp_BuildMessage(mail, boundary, NowRfc2822());
  Reader reader{&text};

  CURL* easy = curl_easy_init();
  if (!easy) {
    if (error) *error = "cannot start the transfer";
    return 0;
  }
  curl_slist* rcpt = nullptr;
  for (const auto& a : mail.to) rcpt = curl_slist_append(rcpt, a.c_str());
  for (const auto& a : mail.cc) rcpt = curl_slist_append(rcpt, a.c_str());
  const std::string url = Smtp_Url(account);
  const std::string envelopeFrom = "<" + mail.from + ">";
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // The connection ends with this handle, so that its goodbye heeds this transfer's limits and
  // stop rather than a later clean-up's defaults.
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!account.implicit_tls)
    curl_easy_setopt(easy, CURLOPT_USE_SSL, Net_IsLoopbackHost(account.server) ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
  if (!account.user.empty()) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, account.password.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_MAIL_FROM, envelopeFrom.c_str());
  curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, ReadMessage);
  curl_easy_setopt(easy, CURLOPT_READDATA, &reader);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(text.size()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(timeoutMs));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
  // Some waits for a server reply (the goodbye after a failed command among them) heed only
  // the reply time-out, two minutes unless set; it counts in whole seconds.
  curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, (timeoutMs + 999) / 1000)));
  std::string why;
  const CURLcode rc = Curl_RunInSteps(easy, timeoutMs, eachStep, why);
  long answer = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(easy);
  if (!why.empty()) {
    if (error) *error = (rc != CURLE_OK ? std::string(curl_easy_strerror(rc)) : why) +
                        (answer ? " (server answer " + std::to_string(answer) + ")" : "");
    return 0;
  }
  return 1;
}
