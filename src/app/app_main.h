#pragma once
// The program's life: start-up, the main loop and the exit sequence.

#include <string>

// The program's entry: start-up, main loop, exit sequence. Returns the exit code.
int App_Main(int argc, char** argv);

// The parts of App_Main, in the order it runs them.
// Start-up up to the main loop; 0 when the program must end (no language file).
int App_Startup(int argc, char** argv);
// The main loop until App_Quit is set (mainloop.cpp).
void App_Run();
// The exit sequence; runs once, later calls do nothing.
void App_Exit();

// Start-up steps 4..33, 34..42 and 44..53.
int App_Init();
void App_BuildPages();
void App_Start();
// Makes the exit sequence run again at the next App_Exit (each start-up does).
void App_ArmExit();

// What the user must be told while the program starts (settings or turnouts that
// cannot be kept) waits until the main window stands with its pages: a message
// window opened earlier would run the event loop inside the page build. Before
// App_ShowStartupMessages a text joins the queue (once, however often it comes);
// afterwards it is shown at once. App_HoldStartupMessages (the start of App_Startup)
// empties the queue and holds texts again.
void App_HoldStartupMessages();
void App_TellUser(const std::string& text);
void App_ShowStartupMessages();

// The parameter a restart passes. Only the whole parameter counts, so no
// document name can stand for it (none ends in these letters either).
inline constexpr const char* kAppRestartParameter = "RESTART";
// How long a restarted instance waits for the old one to free the lock.
inline constexpr int kAppRestartLockWaitMs = 2000;

// Starts this program again with the single parameter kAppRestartParameter.
void App_Restart();
// 1 when another instance holds the single-instance lock (or it cannot be
// taken within waitMs): this instance is then a viewer. 0 when this instance
// now holds it.
int App_SingleInstance(int waitMs);
// The first command-line parameter, empty when there is none.
std::string App_GetParameter();
// The current folder when the program was started.
std::string App_StartFolder();

// The usable screen size.
int Tools_ScreenWidth();
int Tools_ScreenHeight();

// Main-window size and place for a usable screen: the default size, each side
// cut to the screen, centred.
struct AppWindowGeometry {
  int x, y, width, height;
};
AppWindowGeometry App_WindowGeometry(int screenWidth, int screenHeight);

// Start screen.
void App_StartProgress(const std::string& stepName);
void App_StartHide();
void App_StartPicture();
