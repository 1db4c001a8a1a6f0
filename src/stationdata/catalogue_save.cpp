// Writing the user's loco-image catalogue, and the catalogues' end at exit.
#include <cstdio>
#include <ctime>

#include "base/app_state.h"
#include "base/base_hooks.h"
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

bool VK40_SaveUserLocoImages() {
  const std::string path = VK40_CatalogueFilePath(kVK40UserImageFile);
  std::string error;
  if (!WriteFileAtomic(path, VK40_UserLocoImagesDocument(Today()), &error)) {
    Log_Line("VK40_SaveUserLocoImages : " + path + " not written (" + error + ")");
    return false;
  }
  return true;
}

namespace {

constexpr int kTextOldCatalogueKept = 1828;   // the changed catalogue was saved, the old file lies here

// A name beside `path` that nothing holds yet: path.bak, else path.bak2, path.bak3, ...
std::string FreeBackupName(const std::string& path) {
  std::string name = path + ".bak";
  for (int n = 2; PathExists(name) && n < 1000; ++n) name = path + ".bak" + std::to_string(n);
  return name;
}

}  // namespace

// The user's catalogue goes back to its file only from the instance that owns
// the settings (never from a viewer), and only when start-up tried to read it.
// A file that was not read whole stays as it is unless the user changed the
// catalogue; then it is first moved aside under a free name, which the user is
// told, so entries the program could not show are never lost.
void VK40_Shutdown_Free() {
  if (!App_State.viewer && VK40_UserFile == VK40_UserFileState::Read) VK40_SaveUserLocoImages();
  if (!App_State.viewer && VK40_UserFile == VK40_UserFileState::Failed && VK40_UserCatalogueChanged()) {
    const std::string path = VK40_CatalogueFilePath(kVK40UserImageFile);
    const std::string backup = FreeBackupName(path);
    if (std::rename(path.c_str(), backup.c_str()) != 0) {
      Log_Line("VK40_Shutdown_Free : " + path + " not kept as " + backup + ", left unwritten");
    } else if (VK40_SaveUserLocoImages() && Base_Hooks.tell_user) {
      Base_Hooks.tell_user(Lang(kTextOldCatalogueKept) + "\r" + backup);
    }
  }
  VK40_UserFile = VK40_UserFileState::NotTried;
  VK40_Catalogues_ResetImages();
}
