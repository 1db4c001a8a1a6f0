#pragma once
// The main loop: serve the connected system, take one window event, dispatch it.

// One turn of the loop; returns App_Quit.
int App_LoopTurn();
