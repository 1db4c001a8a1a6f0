#pragma once
// Running a command line from a test.

#include <string>

// Runs the command through the shell and gives what it wrote to its standard output.
std::string Test_Shell(const std::string& command);
