// The support message: the address test, the window's checks, and the mail as
// a local mail server receives it.
#include <functional>

#include "base/log.h"
#include "frame/messages.h"
#include "app/help.h"
#include "app/support.h"
#include "frame_dialog_fixture.h"
#include "platform/base64.h"
#include "platform/clock.h"
#include "sim/smtp_sim.h"
#include "station/core/commlog.h"

namespace {

constexpr int W = 14;
constexpr int kSend = 12080, kCancel = 12081, kName = 12084, kEmail = 12086, kEditor = 12088, kNote = 12089,
              kCopy = 12090;

// The decoded content of the MIME part whose headers hold `marker`.
std::string Part(const std::string& data, const std::string& marker) {
  const size_t h = data.find(marker);
  if (h == std::string::npos) return "<no part " + marker + ">";
  // The part's content starts after the blank line that ends its headers; finding the next
  // boundary line and keeping two more characters keeps the CRLF before it, so a text body of "Hi"
  // comes back as "Hi\r\n", as the expected bodies show.
  const size_t start = data.find("\r\n\r\n", h) + 4;
  const size_t end = data.find("\r\n--", start);
  const std::string raw = data.substr(start, end + 2 - start);
  // Only the text from the marker to that blank line is searched for "base64", so an encoding
  // header is seen only when it follows the marker's line; otherwise the raw text is returned as
  // it stands.
  const size_t headEnd = start;
  if (data.substr(h, headEnd - h).find("base64") == std::string::npos) return raw;
  std::string bytes;
  Base64_Decode(raw, &bytes);
  return bytes;
}

std::string Header(const std::string& data, const std::string& name) {
  const size_t at = data.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "<none>";
  const size_t start = at + name.size() + 4;
  return data.substr(start, data.find("\r\n", start) - start);
}

// Support_CheckEmail gives 1 or -1. The cases accept lower case with dots, hyphens and underscores
// and a two- to four-letter ending. They refuse capitals anywhere, a host without a dot, a
// one-letter or six-letter ending, surrounding space or a newline, a doubled at sign, and the
// empty string.
TEST(SupportAddress, TheRequiredForm) {
  const struct {
    const char* address;
    int result;
  } cases[] = {
      {"ann@example.org", 1},
      {"a.b-c_d@mail.ex-ample.co.info", 1},
      {"Ann@example.org", -1},
      {"ann@Example.org", -1},
      {"ann@localhost", -1},
      {"ann@example.museum", -1},
      {"ann@example.c", -1},
      {" ann@example.org", -1},
      {"ann@@example.org", -1},
      {"ann@example.org\n", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Support_CheckEmail(c.address), c.result) << c.address;
}

TEST(SupportText, BodyAndEditorLines) {
  // "Name  = " has two spaces so its equals sign lines up with "Email = ". A blank line separates
  // these fields from the text, and every line ends in CRLF.
  EXPECT_EQ(Support_Body("Ann", "ann@example.org", {"Hi"}), "Name  = Ann\r\nEmail = ann@example.org\r\n\r\nHi\r\n");
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"Hi", {"Hi"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\n\nb", {"a", "", "b"}},
  };
  // A trailing line break adds no empty line, but a lone "\n" is one empty line and "" is none.
  // CRLF and a bare LF both end a line.
  for (const auto& c : cases) EXPECT_EQ(Support_EditorLines(c.text), c.lines) << c.text;
}

class SupportMessage : public FrameDialogTest {
 protected:
  // Points the support mail at the local server with the account it accepts. It also writes one
  // known line into each log, so the attachments can be compared as text.
  void SetUp() override {
    FrameDialogTest::SetUp();
    Settings.smtp_server = "127.0.0.1";
    Settings.smtp_port = sim.Port();
    Settings.smtp_user = "ann@example.org";
    Settings.smtp_password = "pass-word-13c";
    sim.SetAccount("ann@example.org", "pass-word-13c");
    Log_ResetState();
    Log_Open("", "wvtdebug.log");
    Log_Line("a debug line");
    CommLog_Path = folder + "/wvt.log";
    Test_WriteFile(CommLog_Path, "a comm line\r\n");
  }
  void TearDown() override {
    Log_ResetState();
    CommLog_Path.clear();
    // SendingFailuresShow856 lowers the timeout; restoring it here keeps a short timeout from
    // reaching later tests.
    Support_TimeoutMs = 60000;
    FrameDialogTest::TearDown();
  }
  // Fills the window and presses Send.
  void Write(const std::string& name, const std::string& email, const std::string& text) {
    // These inputs are set up before Support_SendMessage runs, and they act on the window it
    // opens.
    Type(W, kName, name);
    Type(W, kEmail, email);
    Type(W, kEditor, text);
    Press(W, kSend);
  }
  // Both logs are joined so that one search shows the password reached neither of them.
  std::string Logs() { return Test_ReadFile(folder + "/wvtdebug.log") + Test_ReadFile(folder + "/wvt.log"); }
  SmtpSim sim;
};

TEST_F(SupportMessage, RefusedInputKeepsTheWindowWithItsText) {
  const struct {
    const char* what;
    const char* name;
    const char* email;
    const char* text;
    bool server;
    const char* message;
  } cases[] = {
      {"blank name", "   ", "ann@example.org", "Hi", true, "T853"},
      {"blank name and bad address", "   ", "Ann@example.org", "Hi", true, "T853"},
      {"capital letter", "Ann", "Ann@example.org", "Hi", true, "T854"},
      {"no dot after the at sign", "Ann", "ann@example", "Hi", true, "T854"},
      {"empty editor", "Ann", "ann@example.org", "", true, "T855"},
      {"no mail server", "Ann", "ann@example.org", "Hi", false, "T1990"},
  };
  // After each refusal the window stays open: the step captures the name and editor text before
  // Cancel closes it. T853 for a blank name comes first even when the address is also bad.
  for (const auto& c : cases) {
    // An empty server name is the "no mail server" case, which is refused with T1990 before
    // anything is sent.
    Settings.smtp_server = c.server ? "127.0.0.1" : "";
    Test_LastMessage.clear();
    Write(c.name, c.email, c.text);
    std::string kept;
    WhenShown(W, kCancel, [&] { kept = gui::GetGadgetText(kName) + "|" + gui::GetGadgetText(kEditor); });
    Press(W, kCancel);
    Support_SendMessage();
    EXPECT_EQ(Test_LastMessage, c.message) << c.what;
    EXPECT_EQ(kept, std::string(c.name) + "|" + c.text) << c.what;
    EXPECT_TRUE(sim.Mails().empty()) << c.what;
  }
  EXPECT_EQ(Settings.support_name, "") << "a cancelled window stores nothing";
}

TEST_F(SupportMessage, TheMailAsTheServerReceivesIt) {
  // Surrounding spaces in the name and address are trimmed, both in the mail and in the stored
  // settings.
  Write("  Ann Example ", " ann@example.org ", "Hi");
  Support_SendMessage();
  EXPECT_EQ(Test_LastMessage, "T857") << Test_ReadFile(folder + "/wvtdebug.log");
  const auto mails = sim.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const SmtpSimMail& m = mails[0];
  EXPECT_EQ(m.user, "ann@example.org");
  EXPECT_EQ(m.password, "pass-word-13c");
  EXPECT_EQ(m.from, "ann@example.org");
  // With the copy on, the sender is both a recipient and the Cc, and the SMTP user, being an
  // address, is the From.
  EXPECT_EQ(m.rcpt, (std::vector<std::string>{"support@vantor.example", "ann@example.org"}));
  EXPECT_EQ(Header(m.data, "Subject"), "WVT Support-Nachricht");
  EXPECT_EQ(Header(m.data, "Cc"), "ann@example.org");
  EXPECT_EQ(Part(m.data, "Content-Type: text/plain"), "Name  = Ann Example\r\nEmail = ann@example.org\r\n\r\nHi\r\n");
  const std::string debug = Part(m.data, "filename=\"wvtdebug.log\"");
  EXPECT_NE(debug.find("a debug line"), std::string::npos);
  EXPECT_EQ(Part(m.data, "filename=\"wvt.log\""), "a comm line\r\n");
  EXPECT_EQ(m.data.find("wvtdebug_vk40.log"), std::string::npos) << "the station's log is not open";
  EXPECT_EQ(Settings.support_name, "Ann Example");
  EXPECT_EQ(Settings.support_email, "ann@example.org");

  // The debug log stays open after sending, and later lines still land in the same file.
  Log_Line("after sending");
  EXPECT_NE(Test_ReadFile(folder + "/wvtdebug.log").find("after sending"), std::string::npos);
  EXPECT_EQ(Logs().find("pass-word-13c"), std::string::npos);
}

TEST_F(SupportMessage, WithoutCopyAndWithAUserThatIsNoAddress) {
  // A user that is no address cannot be the sender, so the support address becomes the From. With
  // the copy off (Choose ... 0), only support receives the mail.
  Settings.smtp_user = "ann";
  sim.SetAccount("ann", "pass-word-13c");
  Choose(W, kCopy, 0);
  // A single "\n" counts as one empty line, so it passes the empty-editor check that "" fails with
  // T855.
  Write("Ann", "ann@example.org", "\n");
  Support_SendMessage();
  const auto mails = sim.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].from, "support@vantor.example");
  EXPECT_EQ(mails[0].rcpt, std::vector<std::string>{"support@vantor.example"});
  EXPECT_EQ(Header(mails[0].data, "Cc"), "<none>");
  EXPECT_EQ(Header(mails[0].data, "From"), "support@vantor.example");
  EXPECT_EQ(Part(mails[0].data, "Content-Type: text/plain"), "Name  = Ann\r\nEmail = ann@example.org\r\n\r\n\r\n")
      << "one empty line is a message";
}

TEST_F(SupportMessage, SendingFailuresShow856) {
  const struct {
    const char* what;
    std::function<void(SmtpSim&)> script;
  } cases[] = {
      {"login refused", [](SmtpSim& s) { s.SetRefuseAuth(true); }},
      {"hung server", [](SmtpSim& s) { s.SetGreetingDelay(3000); }},
  };
  // 500 ms is below the 3000 ms greeting delay, so the hung server fails on the timeout. It also
  // fails well within the test's run.
  Support_TimeoutMs = 500;
  for (const auto& c : cases) {
    // Each case has its own server, so a refused login or a hung greeting cannot affect the next
    // case.
    SmtpSim server;
    c.script(server);
    Settings.smtp_port = server.Port();
    Test_LastMessage.clear();
    Write("Ann", "ann@example.org", "Hi");
    Support_SendMessage();
    EXPECT_EQ(Test_LastMessage, "T856") << c.what;
    EXPECT_TRUE(server.Mails().empty()) << c.what;
    EXPECT_EQ(Logs().find("pass-word-13c"), std::string::npos) << c.what;
  }
}

// The message goes out while the window stands: its line counts the seconds, its own input
// stands unavailable, and its Cancel ends the send at once, however late the server answers
// (before the greeting, or after the message's end), leaving the window with the user's text.
TEST_F(SupportMessage, CancelEndsALateSendAtOnceAndKeepsTheWindow) {
  const struct {
    const char* what;
    std::function<void(SmtpSim&)> late;
    // "Waiting" means the delayed answer is now being held. For the greeting that is as soon as a
    // connection exists. For the data reply it is once the server has recorded the mail, because
    // it records the mail before it answers.
    std::function<bool(SmtpSim&)> waiting;   // the server holds its answer now
  } cases[] = {
      {"greeting", [](SmtpSim& s) { s.SetGreetingDelay(30000); }, [](SmtpSim& s) { return s.Connections() > 0; }},
      {"answer to the message's end", [](SmtpSim& s) { s.SetDataReplyDelay(30000); },
       [](SmtpSim& s) { return !s.Mails().empty(); }},
  };
  for (const auto& c : cases) {
    SmtpSim server;
    server.SetAccount("ann@example.org", "pass-word-13c");
    c.late(server);
    Settings.smtp_port = server.Port();
    Test_LastMessage.clear();
    Write("Ann", "ann@example.org", "Hi");
    double cancelled = 0, ended = 0;
    bool duringSend = false;
    gui::test::StepWhenShown(W, [&] {
      if (!c.waiting(server)) return false;
      // While sending, the note starts with "T859 " and the seconds. Send and the editor are
      // disabled, and Cancel stays enabled.
      duringSend = gui::GetGadgetText(kNote).rfind("T859 ", 0) == 0 && gui::IsGadgetDisabled(kSend) &&
                   gui::IsGadgetDisabled(kEditor) && !gui::IsGadgetDisabled(kCancel);
      cancelled = Clock_Ms();
      EXPECT_TRUE(gui::test::Click(kCancel)) << c.what;
      return true;
    });
    std::string after;
    // The second step waits until Send is enabled again, which marks the end of the send, and
    // notes when that happened and what the window shows.
    gui::test::StepWhenShown(W, [&] {
      if (gui::IsGadgetDisabled(kSend)) return false;
      ended = Clock_Ms();
      after = gui::GetGadgetText(kNote) + "|" + gui::GetGadgetText(kName) + "|" + gui::GetGadgetText(kEditor);
      return true;
    });
    Press(W, kCancel);
    Support_SendMessage();
    EXPECT_TRUE(duringSend) << c.what;
    // 5000 ms is far below the 30 s delay, so only the cancel, not the server's answer, can have
    // ended the wait.
    EXPECT_LT(ended - cancelled, 5000) << c.what << ": the server would answer after 30 s";
    // T883 is the note after a cancelled send; the name and text the user typed stay in place.
    EXPECT_EQ(after, "T883|Ann|Hi") << c.what;
    EXPECT_EQ(Test_LastMessage, "") << c.what;
    EXPECT_FALSE(gui::IsWindow(W)) << c.what;
  }
}

// A server that answers late still gets the message: the window stands with its line until
// then, a click on its unavailable Send meanwhile sends nothing more, and the end is told.
TEST_F(SupportMessage, ALateSendCompletes) {
  // The one-second delay keeps the window in its sending state after the server already has the
  // mail.
  sim.SetDataReplyDelay(1000);
  Write("Ann", "ann@example.org", "Hi");
  bool standing = false;
  gui::test::StepWhenShown(W, [&] {
    if (sim.Mails().empty()) return false;
    standing = gui::IsWindowVisible(W) && gui::GetGadgetText(kNote).rfind("T859 ", 0) == 0;
    EXPECT_TRUE(gui::test::ClickUnavailable(kSend));
    return true;
  });
  Support_SendMessage();
  EXPECT_TRUE(standing);
  EXPECT_EQ(Test_LastMessage, "T857");
  EXPECT_EQ(sim.Mails().size(), 1u);
  // A single connection and a single mail show that the click on the disabled Send started no
  // second send.
  EXPECT_EQ(sim.Connections(), 1);
  EXPECT_FALSE(gui::IsWindow(W));
}

// Only port 465 asks for TLS from the start; 587 does not.
TEST_F(SupportMessage, Port465MeansTlsFromTheStart) {
  Settings.smtp_port = 465;
  EXPECT_TRUE(Support_Account().implicit_tls);
  Settings.smtp_port = 587;
  EXPECT_FALSE(Support_Account().implicit_tls);
}

TEST_F(SupportMessage, Screenshot) {
  UseRealLanguage(1);
  // The stored name and address fill the fields when the window opens, as the step checks before
  // the screenshot.
  Settings.support_name = "Ann Example";
  Settings.support_email = "ann@example.org";
  Type(W, kEditor, "Reading CV 8 fails on my VK40.");
  WhenShown(W, kSend, [] {
    ExpectShownWhole(W, {kSend, kCancel, kName, kEmail, kEditor, kCopy}, "support_en");
    EXPECT_EQ(gui::GetGadgetText(kName), "Ann Example");
    EXPECT_EQ(gui::GetGadgetText(kEmail), "ann@example.org");
    Screenshot(W, "support_en");
  });
  Press(W, kCancel);
  Support_SendMessage();

  // The delayed reply holds the window in its sending state long enough for the second screenshot.
  sim.SetDataReplyDelay(1000);
  Write("Ann Example", "ann@example.org", "Reading CV 8 fails on my VK40.");
  gui::test::StepWhenShown(W, [&] {
    if (sim.Mails().empty()) return false;
    Screenshot(W, "support_sending_en");
    return true;
  });
  Support_SendMessage();
}

}  // namespace
