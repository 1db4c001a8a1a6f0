#include <gtest/gtest.h>
#include <functional>

#include "platform/base64.h"
#include "platform/clock.h"
#include "platform/smtp.h"
#include "sim/smtp_sim.h"

namespace {

SmtpMail Mail(const std::string& body) {
  SmtpMail m;
  m.from = "sender@example.org";
  m.to = {"support@vantor.example"};
  m.subject = "WVT Support-Nachricht";
  m.body = body;
  return m;
}

// The part of a message between "\r\n\r\n" after `header` and the next boundary line.
std::string PartAfter(const std::string& message, const std::string& header) {
  const size_t h = message.find(header);
  if (h == std::string::npos) return "<no part>";
  const size_t start = message.find("\r\n\r\n", h) + 4;
  const size_t end = message.find("\r\n--", start);
  return message.substr(start, end + 2 - start);
}

SmtpAccount PlainAccount(const SmtpSim& sim) {
  return SmtpAccount{"127.0.0.1", sim.Port(), false, "user@example.org", "secret"};
}

}  // namespace

TEST(SmtpMessage, AsciiTextStaysByteForByteOtherTextIsBase64) {
  const std::string ascii = "Name  = Ann\r\nEmail = ann@example.org\r\n\r\nHi\r\n";
  const std::string ms = Smtp_BuildMessage(Mail(ascii), "B", "Mon, 14 Dec 2026 09:00:00 +0000");
  EXPECT_EQ(PartAfter(ms, "Content-Type: text/plain; charset=UTF-8"), ascii);
  EXPECT_NE(ms.find("Content-Transfer-Encoding: 7bit"), std::string::npos);

  for (const std::string& body : {std::string("Grüße aus Köln\r\n"), "long " + std::string(1200, 'x') + "\r\n"}) {
    const std::string m = Smtp_BuildMessage(Mail(body), "B", "d");
    std::string decoded;
    ASSERT_TRUE(Base64_Decode(PartAfter(m, "Content-Transfer-Encoding: base64"), &decoded));
    EXPECT_EQ(decoded, body);
    for (size_t pos = 0, end; pos < m.size(); pos = end + 2) {
      end = m.find("\r\n", pos);
      if (end == std::string::npos) end = m.size();
      EXPECT_LE(end - pos, 998u);
    }
  }
}

TEST(SmtpMessage, HeadersAttachmentsAndCopy) {
  SmtpMail mail = Mail("Hi\r\n");
  mail.cc = {"ann@example.org"};
  mail.attachments = {{"wvtdebug.log", std::string("log\0bytes", 9)}, {"we\"ird\r\n.log", "x"}};
  const std::string m = Smtp_BuildMessage(mail, "BOUND", "d");
  EXPECT_EQ(m.rfind("Date: d\r\nFrom: sender@example.org\r\nTo: support@vantor.example\r\nCc: ann@example.org\r\n"
                    "Subject: WVT Support-Nachricht\r\n", 0), 0u) << m;
  std::string decoded;
  ASSERT_TRUE(Base64_Decode(PartAfter(m, "filename=\"wvtdebug.log\""), &decoded));
  EXPECT_EQ(decoded, std::string("log\0bytes", 9));
  EXPECT_NE(m.find("filename=\"weird.log\""), std::string::npos) << "quotes and line breaks leave a name";
  EXPECT_EQ(m.substr(m.size() - 11), "--BOUND--\r\n");
  EXPECT_EQ(Smtp_BuildMessage(Mail("Hi\r\n"), "B", "d").find("Cc:"), std::string::npos);
}

TEST(SmtpSend, DeliversWithLoginEnvelopeAndDotStuffing) {
  SmtpSim sim;
  SmtpMail mail = Mail("Hi\r\n.\r\n..two\r\n");
  mail.cc = {"ann@example.org"};
  std::string error;
  ASSERT_EQ(Smtp_Send(PlainAccount(sim), mail, 5000, &error), 1) << error;
  const auto mails = sim.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].user, "user@example.org");
  EXPECT_EQ(mails[0].password, "secret");
  EXPECT_EQ(mails[0].from, "sender@example.org");
  EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"support@vantor.example", "ann@example.org"}));
  EXPECT_EQ(PartAfter(mails[0].data, "Content-Type: text/plain"), "Hi\r\n.\r\n..two\r\n");
}

TEST(SmtpSend, FailuresAreReportedWithoutThePassword) {
  struct Case {
    const char* what;
    std::function<void(SmtpSim&)> script;
    bool implicitTls;
  } cases[] = {
      {"login refused", [](SmtpSim& s) { s.SetRefuseAuth(true); }, false},
      {"wrong password", [](SmtpSim& s) { s.SetAccount("user@example.org", "other"); }, false},
      {"connection closed", [](SmtpSim& s) { s.SetRefuseConnection(true); }, false},
      {"TLS from the start to a plain server", [](SmtpSim&) {}, true},
  };
  for (const auto& c : cases) {
    SmtpSim sim;
    c.script(sim);
    SmtpAccount account = PlainAccount(sim);
    account.implicit_tls = c.implicitTls;
    std::string error;
    EXPECT_EQ(Smtp_Send(account, Mail("Hi\r\n"), 3000, &error), 0) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find("secret"), std::string::npos) << c.what;
    EXPECT_TRUE(sim.Mails().empty()) << c.what;
  }
}

TEST(SmtpSend, AHungServerEndsAtTheTimeLimit) {
  SmtpSim sim;
  sim.SetGreetingDelay(3000);
  const double start = Clock_Ms();
  std::string error;
  EXPECT_EQ(Smtp_Send(PlainAccount(sim), Mail("Hi\r\n"), 500, &error), 0);
  EXPECT_LT(Clock_Ms() - start, 2000);
}

// A refused command makes the client say goodbye; a server that never finishes its answer
// to that must not hold the sender for the library's own two-minute reply wait.
TEST(SmtpSend, AServerThatNeverAnswersTheGoodbyeEndsSoon) {
  SmtpSim sim;
  // The answer to the goodbye has no final line, and the server keeps the line open for a
  // command that never comes.
  sim.SetRawReplies({"220 ready\r\n", "250 OK\r\n", "334 \r\n", "2250 no final line\r\n", "250 OK\r\n"});
  const double start = Clock_Ms();
  std::string error;
  EXPECT_EQ(Smtp_Send(PlainAccount(sim), Mail("Hi\r\n"), 500, &error), 0);
  EXPECT_FALSE(error.empty());
  EXPECT_LT(Clock_Ms() - start, 5000);
}

TEST(SmtpSend, AddressesOfTheAccount) {
  EXPECT_EQ(Smtp_Url({"mail.example.org", 465, true, "", ""}), "smtps://mail.example.org:465");
  EXPECT_EQ(Smtp_Url({"mail.example.org", 587, false, "", ""}), "smtp://mail.example.org:587");
  EXPECT_EQ(Smtp_Url({"::1", 25, false, "", ""}), "smtp://[::1]:25");
}
