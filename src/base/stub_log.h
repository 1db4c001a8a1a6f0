#pragma once
// Stand-ins for functions whose subsystem is not built yet: each call writes
// "<name> not built" to the debug log and is kept in a short call list, so the
// frame can be driven and checked before every subsystem exists.

#include <string>
#include <vector>

void Stub_NotBuilt(const std::string& name, const std::string& args = "");

// The most recent stand-in calls, oldest first, each "name(args)".
extern std::vector<std::string> Stub_Calls;
