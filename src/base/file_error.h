#pragma once
// The reason a file could not be written or read, as the user is told it: the
// system's error number in the user's language.

#include <string>

// A language text for each reason a user may meet (no permission or
// write-protected, a read-only drive, a full disk, a name too long, a missing
// folder, a folder or a FIFO under the name, a drive error, ...); any other is
// "system error no." with the system's number and its symbolic name, never the
// system's English sentence.
std::string File_ReasonText(int errorNumber);
// Why the file at `path` could not be read, found by looking at it again (missing,
// a folder, no permission, too large, ...); when it can be read, its content was
// what was refused.
std::string File_ReadReasonText(const std::string& path);
// The message of a load that failed: the failure, the file and the reason, one a line.
std::string File_NotLoadedText(const std::string& path);
