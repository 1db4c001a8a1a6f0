#pragma once
// The main window's size, opening and placement (start-up and the window menu).

#include "app/app_main.h"

// Steps 13/14: fills the used and default sizes of App_State; returns the place.
AppWindowGeometry App_SizeMainWindow();
// Opens main window 0 with the base title and sets the full title; 0 on failure.
int App_OpenMainWindow(const AppWindowGeometry& g);
// Applies the placement kept in the settings when win_restore is 1.
void App_RestorePlacement();
// Sets the main window back to the used size, keeping its position.
void App_MainWindowToUsedSize();
// The main window's normal (restored) rectangle; 0 when there is no main window.
// Read just before the rectangle is saved.
int MainWin_GetNormalRect(int& left, int& top, int& right, int& bottom);
