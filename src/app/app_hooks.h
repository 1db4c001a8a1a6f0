#pragma once
// Wires the calls that run upward: every layer below the frame keeps a record of
// the few functions it needs from the layers above it, and the program fills
// them here before anything else runs (start-up, and each test program's main).

void App_SetHooks();
