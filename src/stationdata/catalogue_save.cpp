// Writing the user's loco-image catalogue, and the catalogues' end at exit.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/app_state.h"
#include "base/base_hooks.h"
#include "base/file_error.h"
#include "base/lang.h"
#include "base/log.h"
#include "platform/atomic_file.h"
#include "platform/base64.h"
#include "stationdata/catalogue_files.h"

namespace {

void Attribute(std::string& out, const char* name, const std::string& value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += Xml_EscapeAttribute(value);
  out += '"';
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[48];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

}  // namespace

std::string VK40_UserLocoImagesDocument(const std::string& date) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RIRARIVAVE>\r\n  <FileInfo";
  Attribute(out, "Num", "0");
  Attribute(out, "Code", "WXA.LocoImg");
  Attribute(out, "Name", "User Loco Images");
  Attribute(out, "Date", date);
  Attribute(out, "Version", "03.02.0002");
  out += "/>\r\n";
  for (size_t i = 1; i < VK40_LocoImages.size(); ++i) {
    const VK40_LocoImage& e = VK40_LocoImages[i];
    if (e.user != 1) continue;
    out += "  <LocoImg";
    Attribute(out, "Num", std::to_string(e.Num));
    Attribute(out, "Name", e.Name);
    Attribute(out, "Epoche", std::to_string(e.Epoche));
    Attribute(out, "Engine", e.Engine);
    Attribute(out, "PartNum", e.PartNum);
    Attribute(out, "Country", e.Country);
    Attribute(out, "Company", e.Company);
    Attribute(out, "Gauge", e.Gauge);
    Attribute(out, "Autor", e.Autor);
    Attribute(out, "File150x50", e.File150x50);
    Attribute(out, "File279x92", e.File279x92);
    Attribute(out, "Info01", e.Info01);
    Attribute(out, "Info02", e.Info02);
    out += ">\r\n    <Image";
    Attribute(out, "Image", e.image_large.Valid() ? Base64_Encode(Image_EncodeBmp24(e.image_large)) : std::string());
    out += "/>\r\n  </LocoImg>\r\n";
  }
  out += "</RIRARIVAVE>\r\n";
  return out;
}

namespace {

constexpr int kTextOldCatalogueKept = 1828;   // the changed catalogue was saved, the old file lies here
constexpr int kTextCatalogueNotSaved = 1556;  // the catalogue could not be saved (then the file and the reason)

void TellNotSaved(const std::string& path, int errorNumber) {
  if (Base_Hooks.tell_user)
    Base_Hooks.tell_user(Lang(kTextCatalogueNotSaved) + "\r" + path + "\r" + File_ReasonText(errorNumber));
}

}  // namespace

bool VK40_SaveUserLocoImages() {
  const std::string path = VK40_CatalogueFilePath(kVK40UserImageFile);
  std::string error;
  int errorNumber = 0;
  if (!WriteFileAtomic(path, VK40_UserLocoImagesDocument(Today()), &error, 0666, InPlace::Never, &errorNumber)) {
    Log_Line("VK40_SaveUserLocoImages : " + path + " not written (" + error + ")");
    TellNotSaved(path, errorNumber);
    return false;
  }
  return true;
}

namespace {

// A name beside `path` that nothing holds yet: path.bak, else path.bak2, path.bak3, ...
std::string FreeBackupName(const std::string& path) {
  std::string name = path + ".bak";
  for (int n = 2; PathExists(name) && n < 1000; ++n) name = path + ".bak" + std::to_string(n);
  return name;
}

}  // namespace

// The user's catalogue goes back to its file only from the instance that owns
// the settings (never from a viewer), and only when start-up tried to read it.
// Without a file and without an entry of the user's there is nothing to keep: no
// empty catalogue is made (nor a failure to make one told). A file that was not read whole stays as it is unless the user changed the
// catalogue; then it is first kept under a free name as well, which the user is
// told, so entries the program could not show are never lost. The file stays in
// its place until the new catalogue stands there.
void VK40_Shutdown_Free() {
  const bool anything = PathExists(VK40_CatalogueFilePath(kVK40UserImageFile)) ||
                        std::any_of(VK40_LocoImages.begin(), VK40_LocoImages.end(),
                                    [](const VK40_LocoImage& e) { return e.user == 1; });
  if (!App_State.viewer && VK40_UserFile == VK40_UserFileState::Read && anything) VK40_SaveUserLocoImages();
  if (!App_State.viewer && VK40_UserFile == VK40_UserFileState::Failed && VK40_UserCatalogueChanged()) {
    const std::string path = VK40_CatalogueFilePath(kVK40UserImageFile);
    const std::string backup = FreeBackupName(path);
    int errorNumber = 0;
    if (!KeepFileAlsoAs(path, backup, &errorNumber)) {
      Log_Line("VK40_Shutdown_Free : " + path + " not kept as " + backup + ", left unwritten");
      TellNotSaved(path, errorNumber);
    } else if (!VK40_SaveUserLocoImages()) {
      std::remove(backup.c_str());   // the old file still stands under its own name
    } else if (Base_Hooks.tell_user) {
      Base_Hooks.tell_user(Lang(kTextOldCatalogueKept) + "\r" + backup);
    }
  }
  VK40_UserFile = VK40_UserFileState::NotTried;
  VK40_Catalogues_ResetImages();
}
