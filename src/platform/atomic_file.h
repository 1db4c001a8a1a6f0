#pragma once
// Whole-file reading and writing. Every file the program writes goes through
// WriteFileAtomic: a temporary file in the same folder is written, synced and
// renamed over the target, so a failed write leaves the old file as it was.

#include <string>

// Returns true when the file is in place; on failure *error (when given) says why.
// mode: the permission bits of the new file (before the umask); 0600 keeps it to its owner.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error,
                     unsigned mode = 0666);

// The most any of the program's files (CV sets, CSV, language and settings
// files, pictures) may hold; a larger file or an endless stream is refused.
constexpr size_t kReadFileMaxBytes = size_t(64) << 20;

// Reads a whole file of at most kReadFileMaxBytes; returns false when it cannot
// be opened or read or is larger (bytes is then empty).
bool ReadFileWhole(const std::string& path, std::string& bytes);

enum class FileRead { Ok, Failed, TooLarge };
// Reads a file of at most `limit` bytes. A larger file is refused (TooLarge)
// without reading it whole: a regular file by its size, anything else (a FIFO,
// a device) after limit + 1 bytes. bytes is empty unless the result is Ok.
FileRead ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes);
