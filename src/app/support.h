#pragma once
// The support message: the user's text and the logs, mailed to our support
// mailbox through the mail account of the settings.

#include <string>
#include <vector>

#include "platform/smtp.h"

// 1 when the address has the required form, -1 when not, 0 when the pattern
// cannot be compiled. Capital letters fail.
int Support_CheckEmail(const std::string& address);
// "Name  = <name>\r\nEmail = <address>\r\n\r\n" and every line followed by "\r\n".
std::string Support_Body(const std::string& name, const std::string& email, const std::vector<std::string>& lines);
// The lines of the message editor's text: "" has none, a final line end starts no new line.
std::vector<std::string> Support_EditorLines(const std::string& text);
// The account of the settings (port 465: TLS from the start).
SmtpAccount Support_Account();
// The sender: the account's user name when it is an address, else our mailbox.
std::string Support_Sender();
// How long sending may take before it counts as failed.
extern int Support_TimeoutMs;
