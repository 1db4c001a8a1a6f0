#pragma once
// Help viewer, about window and the support message.

#include <string>
#include <vector>

// Shows our help page (in data/help/de or en by the language; "" = index.htm) in the
// help viewer, which stays open beside the program. Links to other pages open in
// the viewer, web links in the desktop's browser; a missing page shows a note.
// The viewer belongs to the window that asked for it (-1: the main window): it stays above
// that window, also when the user clicks the window. It opens where it leaves the owner's
// title bar, menu bar and `buttons` (gadget numbers; for the main window its page buttons)
// free, and an open viewer handed to another owner moves when it covers any of them.
void App_OpenHelp(const std::string& page, int owner = -1, const std::vector<int>& buttons = {});
// A window that opened the help viewer calls this before it closes: the viewer stays open
// and belongs to the main window again.
void App_HelpOwnerCloses(int window);
// 1 while the help viewer is open.
int App_HelpIsOpen();
// Closes the help viewer when it was opened.
void App_CloseHelp();
// The about window: picture, version, the system's and the program's bitness, home page.
void App_About();
// "OS=64bit Program=64bit": the bitness of the running system and of this program.
std::string App_BitnessText();
void Support_SendMessage();
