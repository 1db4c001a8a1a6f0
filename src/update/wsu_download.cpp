// The maker's version file and the download of the collection it names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/app_state.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "frame/dialog_loop.h"
#include "platform/atomic_file.h"
#include "platform/http.h"
#include "update/update_dialog.h"
#include "update/update_files.h"
#include "update/web_addresses.h"
#include "update/wsu_file.h"

namespace {

constexpr size_t kVersionFileMaxBytes = 64 * 1024;

// Each step of the update dialog's downloads: the windows beside it act meanwhile, and its close
// box or the main window's ends the download as a Cancel does.
bool DownloadStep() { return Dialog_DownloadStep(update_dialog::kUpdateWindow); }

int64_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}

}  // namespace

std::string Update_WsuFolder() {
  const char* env = std::getenv("WVT_WSU_FOLDER");
  return env && *env ? env : kWsuServerFolder;
}

std::string Update_WsuDir() {
  // Beside every other file the program keeps: wherever it was started from.
  const std::string folder = App_State.program_folder + "wsu/";
  if (!Tools_DirExists(folder) && ::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    Log_Line("Update_WsuDir cannot make " + folder + ": " + std::strerror(errno));
  return folder;
}

int64_t Update_HttpContentLength(const std::string& url) {
  return Http_ContentLength(url, {"Content-Type: plaintext", "UserAgent: Firefox 54.0"}, kWsuVersionTimeoutMs,
                            DownloadStep);
}

void Update_GetVersionFile() {
  Update_VersionFile = UpdateVersionFile{};
  const std::string local = Update_WsuDir() + kWsuVersionFileName;
  std::string error;
  if (!Http_Download(Update_WsuFolder() + kWsuVersionFileName, local, kWsuVersionTimeoutMs, kVersionFileMaxBytes, &error,
                     DownloadStep)) {
    Log_Line("Update_GetVersionFile failed: " + error);
    return;
  }
  std::string text;
  if (ReadFileUpTo(local, kVersionFileMaxBytes, text) != FileRead::Ok) {
    Log_Line("Update_GetVersionFile cannot read " + local);
    return;
  }
  Update_VersionFile = Update_ParseMakerVersion(text);
  Update_CompareVersion();
}

int Update_DownloadWSU() {
  const std::string name = Update_VersionFile.datei;
  const std::string url = Update_VersionFile.location + name;
  // The version file names a file of the wsu folder and an address on our server;
  // anything else is neither fetched nor allowed to replace a file.
  if (!Update_IsCollectionName(name)) {
    Log_Line("Update_DownloadWSU refused: file name '" + name + "'");
    return 0;
  }
  const std::string host = Http_UrlHost(url);
  if (!Http_IsAllowedUrl(url) || host.empty() || host != Http_UrlHost(Update_WsuFolder())) {
    Log_Line("Update_DownloadWSU refused: address '" + url + "'");
    return 0;
  }
  const std::string dir = Update_WsuDir();
  const std::string temp = dir + "tmp_" + name;
  ::unlink(temp.c_str());
  const int64_t expected = Update_HttpContentLength(url);
  std::string error;
  if (!Http_Download(url, temp, kWsuDownloadTimeoutMs, kWsuMaxBytes, &error, DownloadStep)) {
    Log_Line("Update_DownloadWSU " + url + " failed: " + error);
    Update_VersionFile.status = 2;
    return 0;
  }
  const int64_t got = FileSize(temp);
  std::string bytes;
  UpdateCollection check;
  std::string why;
  if (got != expected) {
    why = "size " + std::to_string(got) + " instead of " + std::to_string(expected);
  } else if (ReadFileUpTo(temp, kWsuMaxBytes, bytes) != FileRead::Ok) {
    why = "cannot read the download";
  } else if (!Update_ParseWSU(bytes, &check, &why)) {
    why = "not a collection (" + why + ")";
  }
  if (!why.empty()) {
    ::unlink(temp.c_str());
    Log_Line("Update_DownloadWSU " + url + ": " + why);
    return 0;
  }
  if (::rename(temp.c_str(), (dir + name).c_str()) != 0) {
    ::unlink(temp.c_str());
    Log_Line("Update_DownloadWSU cannot replace " + dir + name);
    return 0;
  }
  Settings.wsu_vk = name;
  Update_VersionFile.status = 0;
  Log_Line("Update_DownloadWSU " + url + " stored as " + dir + name);
  return 1;
}
