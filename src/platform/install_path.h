#pragma once
// The install folder: where the program's data files live.

#include <string>

// $WVT_INSTALL_PATH when set, else the folder of the running executable.
// Returns 1 with the folder in out (without a trailing "/"), or 0 with the reason
// in error; out is then left unchanged.
int Platform_InstallPath(std::string& out, std::string& error);

// The running executable's full path; empty when it cannot be found.
std::string Platform_ExecutablePath();
