#pragma once
// Help viewer, about window and the support message.

#include <string>

void App_OpenHelp(const std::string& page);
// Closes the help viewer when it was opened.
void App_CloseHelp();
void App_About();
void Support_SendMessage();
