#pragma once
// Whole-file reading and writing. Every file the program writes goes through
// WriteFileAtomic: a temporary file in the same folder is written, synced and
// renamed over the target, so a failed write leaves the old file as it was.
// Every file the program reads goes through ReadFileUpTo, which opens nothing
// but a regular file, so a FIFO or a device can never block the program.

#include <string>

// How a write may reach a file whose folder takes no new entry (a read-only
// install folder) while the file itself may be written.
enum class InPlace {
  Never,          // documents: only the temporary file and its rename, all or nothing
  WhenFolderRefuses,  // settings: the file's own bytes are rewritten (space reserved first)
};

// The error number of a file refused because what stands at its path is neither a
// regular file nor a folder (a FIFO, a device, a socket): the system has no number
// for it, so it lies below the system's numbers. A folder gives EISDIR.
constexpr int kErrorNotRegularFile = -1;

// Returns true when the file is in place; on failure *error (when given) says why
// and *errorNumber (when given) holds the system's error number (EACCES for a
// write-protected file, which is never replaced). Anything at the path but a
// regular file (a folder, a FIFO, a device) is left alone: EISDIR or
// kErrorNotRegularFile.
// mode: the permission bits of a new file (before the umask); 0600 keeps it to its
// owner. A file that is replaced keeps its own permission bits. A symbolic link under
// the name is followed as any write follows it: the file it names is replaced (or
// made), the link stays; links in a circle give ELOOP.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error,
                     unsigned mode = 0666, InPlace inPlace = InPlace::Never, int* errorNumber = nullptr);

// Gives the file at `path` a second name `copy` beside it (a name that must not exist yet),
// leaving the file itself in place: a hard link where the drive has them, else a copy of its
// bytes. Returns false, with *errorNumber set, when neither could be made.
bool KeepFileAlsoAs(const std::string& path, const std::string& copy, int* errorNumber);

// The error number WriteFileAtomic(path, ..., inPlace) would meet before it writes a
// byte: what stands at the path (EISDIR, kErrorNotRegularFile), a write-protected file
// (EACCES), a folder that takes no new entry (its error number, unless inPlace lets the
// existing file be rewritten and it may be opened for writing); 0 when the write may go
// ahead. Nothing is changed: the trial file made in the folder is removed at once. What
// only the write itself finds (a full disk) is not foreseen.
int FileWriteProblem(const std::string& path, InPlace inPlace);

// The name of the temporary file for `path` (attempt n): beside the target, and no
// longer than the target's own name where the usual suffix would make it too long
// for the file system (nameMax: the folder's longest name).
std::string AtomicFile_TempName(const std::string& path, unsigned n, size_t nameMax);

// True when the path names a regular file (after symbolic links); a FIFO, a
// device, a socket or a folder is none. Nothing is opened.
bool IsRegularFile(const std::string& path);
// True for a regular file with a write permission bit: one the program may replace.
bool IsWritableFile(const std::string& path);
// True when anything at all stands at the path (after symbolic links). Nothing is opened.
bool PathExists(const std::string& path);

// The most any of the program's files (CV sets, CSV, language and settings
// files, pictures) may hold; a larger file or an endless stream is refused.
constexpr size_t kReadFileMaxBytes = size_t(64) << 20;

// Why a file could not be read, found after the fact: the system's error number
// (ENOENT, EACCES, ...), EISDIR for a folder, kErrorNotRegularFile for a FIFO or a
// device, EFBIG for a file larger than `limit`; 0 when it is a regular file that
// could be read (so its content was refused). Nothing but a regular file is opened.
int FileReadProblem(const std::string& path, size_t limit = kReadFileMaxBytes);

// Reads a whole file of at most kReadFileMaxBytes; returns false when it cannot
// be opened or read or is larger (bytes is then empty).
bool ReadFileWhole(const std::string& path, std::string& bytes);

enum class FileRead { Ok, Failed, TooLarge };
// Reads a regular file of at most `limit` bytes. A larger file is refused
// (TooLarge) by its size, without reading it. Anything but a regular file (a FIFO,
// a device, a folder) is refused (Failed) before it is opened, so it never blocks.
// bytes is empty unless the result is Ok.
FileRead ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes);
