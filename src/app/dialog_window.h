#pragma once
// Opening the frame's modal windows: centred on the main window and owned by it
// (or by the given owner), with a title bar and a close box.

#include <string>

// parent -1: the main window when it exists, else the window is centred on the screen.
int App_OpenDialogWindow(int window, int width, int height, const std::string& title, int parent = -1);
// Opens the address with the desktop's handler; a failure is logged with `what`.
void App_OpenWebPage(const std::string& address, const std::string& what);
