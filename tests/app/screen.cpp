// The whole program with its cab and turnout panel docked beside the main window: a screen
// with room for all three (docked windows are kept on the screen).
#include "support/test_screen.h"

const TestScreen kAppTestsScreen("large_96dpi.json");
