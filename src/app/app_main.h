#pragma once

// The program's entry: start-up, main loop, exit sequence. Returns the exit code.
int App_Main(int argc, char** argv);
