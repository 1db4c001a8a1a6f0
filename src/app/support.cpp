// The support message window and the sending of the mail.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "app/support.h"

#include <pcre2.h>

#include <functional>

#include "app/dialog_window.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "app/help.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "base/tools.h"
#include "app/web_addresses.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "station/core/commlog.h"
#include "station/wexacan/wexacan.h"

// Passed to Smtp_Send for each message as its time limit in milliseconds; 60000 gives one minute.
int Support_TimeoutMs = 60000;

namespace {

constexpr int kSupportWindow = 14;
enum {
  kSend = 12080, kCancel = 12081, kPrivacy = 12082, kNameLabel = 12083, kName = 12084, kEmailLabel = 12085,
  kEmail = 12086, kTextLabel = 12087, kEditor = 12088, kNote = 12089, kCopy = 12090,
};
constexpr int kTextNoAccount = 1990;
constexpr int kTextSending = 859, kTextStopped = 883;
const char* const kSubject = "WVT Support-Nachricht";

// Filled by CheckInput from the window's fields and read by Send, so a send uses the values as
// they stood when Send was pressed.
struct SupportInput {
  std::string name, email;
  std::vector<std::string> lines;
  bool copy = false;
};

void BuildWindow() {
  App_OpenDialogWindow(kSupportWindow, 600, 300, LangTitle(845));
  gui::ButtonGadget(kSend, 190, 260, 100, 20, Lang(846));
  gui::ButtonGadget(kCancel, 310, 260, 100, 20, Lang(847));
  gui::ButtonGadget(kPrivacy, 490, 260, 100, 20, Lang(848));
  gui::TextGadget(kNameLabel, 10, 10, 110, 20, Lang(849));
  gui::StringGadget(kName, 120, 10, 470, 20, Settings.support_name);
  gui::TextGadget(kEmailLabel, 10, 40, 110, 20, Lang(850));
  gui::StringGadget(kEmail, 120, 40, 470, 20, Settings.support_email);
  gui::TextGadget(kTextLabel, 10, 70, 110, 20, Lang(851));
  gui::EditorGadget(kEditor, 120, 70, 470, 120, gui::EditorWordWrap);
  gui::TextGadget(kNote, 120, 200, 470, 20, Lang(852));
  gui::CheckBoxGadget(kCopy, 120, 225, 200, 20, Lang(868));
  // The copy box starts ticked, so by default the user's own address goes into the mail's copy
  // list.
  gui::SetGadgetState(kCopy, 1);
}

// The send button: 1 when the input may go out; else the reason is shown.
int CheckInput(SupportInput& in) {
  // The address is read and checked before the other fields, but the messages below follow a fixed
  // order: a missing name is reported before a bad address, then empty text, then a missing mail
  // server.
  in.email = Tools_TrimBlanks(gui::GetGadgetText(kEmail));
  Gui_BusyCursor(1);
  // The busy cursor covers the pattern check; any result other than 1 (0 when the pattern cannot
  // be built, -1 on no match) counts as a bad address.
  const int emailOk = Support_CheckEmail(in.email);
  Gui_BusyCursor(0);
  in.name = Tools_TrimBlanks(gui::GetGadgetText(kName));
  in.lines = Support_EditorLines(gui::GetGadgetText(kEditor));
  in.copy = gui::GetGadgetState(kCopy) == 1;
  int text = 0;
  if (in.name.empty()) text = 853;
  else if (emailOk != 1) text = 854;
  else if (in.lines.empty()) text = 855;
  else if (Settings.smtp_server.empty()) text = kTextNoAccount;
  if (text) Gui_MessageRequester("", Lang(text), 0);
  return text == 0 ? 1 : 0;
}

void Attach(SmtpMail& mail, const std::string& path, const std::string& name) {
  std::string bytes;
  // A log that cannot be read is left out and logged; the mail still goes with whatever else was
  // attached.
  if (ReadFileUpTo(path, kReadFileMaxBytes, bytes) == FileRead::Ok)
    mail.attachments.push_back({name, bytes});
  else
    Log_Line("Support_SendMessage cannot attach " + path);
}

int Send(const SupportInput& in, const std::function<bool()>& eachStep) {
  SmtpMail mail;
  mail.from = Support_Sender();
  mail.to = {kAppSupportMailbox};
  if (in.copy) mail.cc = {in.email};
  mail.subject = kSubject;
  mail.body = Support_Body(in.name, in.email, in.lines);
  // The logs write each line through to disk: the files are complete as they stand.
  Attach(mail, Log_FilePath().empty() ? "wvtdebug.log" : Log_FilePath(), "wvtdebug.log");
  Attach(mail, CommLog_Path.empty() ? "wvt.log" : CommLog_Path, "wvt.log");
  if (WEXACAN_DebugLogIsOpen()) Attach(mail, "wvtdebug_vk40.log", "wvtdebug_vk40.log");
  std::string error;
  // eachStep is handed to Smtp_Send so the window can take events and stop the send during it.
  const int ok = Smtp_Send(Support_Account(), mail, Support_TimeoutMs, &error, eachStep);
  Log_Line(ok ? "Support_SendMessage sent" : "Support_SendMessage failed: " + error);
  return ok;
}

}  // namespace

int Support_CheckEmail(const std::string& address) {
  static const char* const kPattern =
      "^([_a-z0-9-]+)(\\.[_a-z0-9-]+)*@([a-z0-9-]+)(\\.[a-z0-9-]+)*(\\.[a-z]{2,4})$";
  int err = 0;
  PCRE2_SIZE offset = 0;
  // "$" only at the very end: an address with a line break after it is no address.
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED, PCRE2_DOLLAR_ENDONLY,
                                 &err, &offset, nullptr);
  if (!re) return 0;
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
  // When the match data cannot be made, rc is -1 and the address counts as not matching.
  const int rc = md ? pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(address.data()), address.size(), 0, 0, md, nullptr)
                    : -1;
  if (md) pcre2_match_data_free(md);
  pcre2_code_free(re);
  return rc >= 0 ? 1 : -1;
}

std::vector<std::string> Support_EditorLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  // A text ending in a line break gives no empty last line: "a\r\nb\n" yields {"a", "b"}, while
  // "\n" alone yields one empty line, and only an empty text yields none.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

std::string Support_Body(const std::string& name, const std::string& email, const std::vector<std::string>& lines) {
  std::string body = "Name  = " + name + "\r\nEmail = " + email + "\r\n\r\n";
  for (const auto& line : lines) body += line + "\r\n";
  return body;
}

SmtpAccount Support_Account() {
  // The third field is true only when the port is 465; server, user and password come straight
  // from the record.
  return SmtpAccount{Settings.smtp_server, Settings.smtp_port, Settings.smtp_port == 465, Settings.smtp_user,
                     Settings.smtp_password};
}

std::string Support_Sender() {
  const std::string& user = Settings.smtp_user;
  const size_t at = user.find('@');
  // The user name serves as sender only when it has text on both sides of an '@' and holds no
  // blank, line break, angle bracket, comma, semicolon or quote; anything else falls back to the
  // support mailbox.
  const bool address = at != std::string::npos && at > 0 && at + 1 < user.size() &&
                       user.find_first_of(" \t\r\n<>,;\"") == std::string::npos;
  return address ? user : kAppSupportMailbox;
}

namespace {

// What the user gives in the window; it stands unavailable while the message goes out.
constexpr int kOwnInput[] = {kSend, kPrivacy, kName, kEmail, kEditor, kCopy};
void DisableOwnInput(bool disable) {
  for (int g : kOwnInput) gui::DisableGadget(g, disable);
}

// How a send from the window ended: the window's Cancel leaves the window standing, its close
// box (or the main window's, or Exit) closes it.
enum class Sent { Done, Failed, Cancelled, Closed };

// Sends while the window stands: its own input stands unavailable, the note line counts the
// seconds, and its Cancel or close box ends the send at once; the windows beside act meanwhile.
Sent SendFromWindow(const SupportInput& in) {
  DisableOwnInput(true);
  gui::SetGadgetColor(kNote, gui::ColorFront, 0xFF0000);
  const int64_t start = Clock_MsInt();
  int64_t shown = -1;
  Sent stop = Sent::Done;
  // Called by Smtp_Send during the send: it rewrites the note only when the whole seconds change,
  // lets other windows handle one event, and returns false to stop the send once Cancel or the
  // close box was seen.
  const auto step = [&] {
    const int64_t seconds = (Clock_MsInt() - start) / 1000;
    if (seconds != shown) gui::SetGadgetText(kNote, Lang(kTextSending) + " " + std::to_string(shown = seconds) + " s");
    const gui::Event e = Dialog_TransferStep(kSupportWindow);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kSupportWindow) stop = Sent::Closed;
    if (e.kind == gui::EventKind::Gadget && e.gadget == kCancel) stop = Sent::Cancelled;
    return stop == Sent::Done;
  };
  const int ok = Send(in, step);
  // A stop wins over the send's own result, so a send cut short is never reported as failed or
  // done.
  if (stop != Sent::Done) return stop;
  return ok ? Sent::Done : Sent::Failed;
}

}  // namespace

void Support_SendMessage() {
  gui::SetActiveWindow(kMainWindow);
  gui::DisableWindow(kMainWindow, true);
  BuildWindow();
  SupportInput in;
  // Starting at Cancelled means a window closed without any send shows no message afterwards.
  Sent sent = Sent::Cancelled;
  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kSupportWindow, -1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kSupportWindow) done = true;   // as Cancel
    if (e.kind != gui::EventKind::Gadget) continue;
    if (e.gadget == kSend && CheckInput(in)) {
      Settings.support_name = in.name;
      // Name and address go into the record before sending, so they stay filled in next time even
      // when the send fails or is stopped.
      Settings.support_email = in.email;
      sent = SendFromWindow(in);
      // Only Cancelled keeps the window open; Closed, Done and Failed all end the loop.
      done = sent != Sent::Cancelled;
      if (!done) {
        // Stopped by its Cancel: the window is the user's again, its line says what happened.
        gui::SetGadgetText(kNote, Lang(kTextStopped));
        DisableOwnInput(false);
      }
    }
    if (e.gadget == kCancel) done = true;
    if (e.gadget == kPrivacy) App_OpenWebPage(kAppPrivacyPage, "Support_SendMessage privacy page");
  }
  gui::DisableWindow(kMainWindow, false);
  gui::CloseWindow(kSupportWindow);
  // The outcome message comes after the window is closed and the main window enabled again; a
  // stopped or closed send shows none.
  if (sent == Sent::Done || sent == Sent::Failed) Gui_MessageRequester("", Lang(sent == Sent::Done ? 857 : 856), 0);
}
