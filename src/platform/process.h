#pragma once
// Starting other programs. Arguments go to the program as they are: no shell
// ever sees them.

#include <string>
#include <vector>

// Starts program with the arguments (argv[1..]) in workFolder (empty: the current
// folder). A program name without "/" is looked up on PATH. The program runs on
// its own; the call does not wait for it. Returns 1 when it was started, else 0
// with the reason in *error.
int Process_Start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workFolder, std::string* error);

// The desktop's opener program (found on the PATH).
std::string Process_DefaultOpener();
// Opens a URL or a file with the desktop's default handler (xdg-open); 0 when it cannot start.
int Process_OpenDefault(const std::string& urlOrFile, std::string* error);
