#pragma once
// The reason a file could not be written or read, as the user is told it: the
// system's error number in the user's language.

#include <string>

// A language text for the usual reasons (no permission or write-protected, a
// read-only drive, a full disk, a name too long, a missing folder); the system's
// own text for any other.
std::string File_ReasonText(int errorNumber);
