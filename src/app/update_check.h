#pragma once
// The check for a newer version of the program on our web server, and the
// window that saves the new installer.

#include <cstdint>
#include <string>

// mode 0 quiet (leaves the update note), 1 interactive. Always 0: a downloaded
// installer is saved for the user and never started by the program.
int App_CheckUpdate(int mode);
// 1 when the last check could not read the published version (no result).
extern int App_UpdateCheckFailed;
// Why the last check failed (for the log).
extern std::string App_UpdateCheckError;

// The update folder's address: WVT_UPDATE_FOLDER when set (development and
// tests), else our web server's folder.
std::string App_UpdateFolder();

// The first three lines of a published version file: version (major * 100 +
// minor), build, installer file name. A line that is no number reads 0; a
// missing line is 0 or empty.
struct PublishedVersion {
  int32_t version = 0;
  int32_t build = 0;
  std::string installer;
};
PublishedVersion Update_ParseVersionFile(const std::string& text);
// 1 when the published version is newer than the program's own.
int Update_IsNewer(int32_t version, int32_t build);
// 1 for a bare file name: not empty, no "/", "\", control character, and not "." or "..".
int Update_IsBareFileName(const std::string& name);
// The title note of a newer version: " - ", text 140, " (4.20.012) !".
std::string Update_NoteText(int32_t version, int32_t build);

// The new-version window: 1 when the installer was saved into download/.
int App_NewVersionDialog(const std::string& versionText, const std::string& fileName, const std::string& page);
// Deletes every file directly inside the folder; subfolders and symbolic links
// to folders stay, a link is removed as a link (never followed).
void Tools_DeleteFolderFiles(const std::string& folder);

// How long each version file may take.
inline constexpr int kUpdateFileTimeoutMs = 2000;
// How long the installer may take (the transfer blocks the program meanwhile).
extern int Update_InstallerTimeoutMs;
