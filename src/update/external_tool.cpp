// The maker's own update programs in the sound tool's folder.
#include <sys/stat.h>
#include <unistd.h>

#include "base/lang.h"
#include "base/log.h"
#include "frame/messages.h"
#include "platform/process.h"
#include "station/core/system.h"
#include "update/update.h"

namespace {

bool IsProgram(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

void Update_StartExternalTool() {
  const std::string folder = Gui_SoundToolFolder("");
  if (folder.empty()) return;
  const std::string first = folder + "WEXA_Firmware_Flasher.exe";
  for (const std::string& path : {first, folder + "WEXA_Decoder_Update.exe"}) {
    if (!IsProgram(path)) continue;
    std::string error;
    if (Process_Start(path, {}, folder, &error)) {
      Log_Line("Update_StartExternalTool started " + path);
      // The program loads the decoder on its own, and when it ends is not known here.
      System_DecoderMayHaveChanged();
      return;
    }
    Log_Line("Update_StartExternalTool " + path + " failed: " + error);
    Gui_MessageRequester("", Lang(1980) + "\r" + path, 0);
    return;
  }
  Log_Line("Update_StartExternalTool: no update program in '" + folder + "'");
  Gui_MessageRequester("", Lang(1980) + "\r" + first, 0);
}
