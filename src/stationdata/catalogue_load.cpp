// Loading the symbol and loco-image catalogues at start-up.
#include <algorithm>
#include <functional>
#include <set>
#include <string_view>

#include "base/app_state.h"
#include "base/base_hooks.h"
#include "base/file_error.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/base64.h"
#include "stationdata/catalogue_files.h"

VK40_UserFileState VK40_UserFile = VK40_UserFileState::NotTried;

std::string VK40_CatalogueFilePath(const char* file) {
  std::string rel = file;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  return App_State.program_folder + rel;
}

namespace {

constexpr int kTextUserCatalogueInPart = 1825;   // the user catalogue could not be read whole (then the file)
constexpr int kTextUserCatalogueKept = 1826;     // ... what could be read is shown, the file stays
constexpr int kTextLine = 1827;                  // "line" of a file, before its number
constexpr int kTextCatalogueNotRead = 1467;      // a maker or symbol catalogue (then the file)

int32_t Number(const std::string* text) { return text ? Text_LongValue(*text) : 0; }

std::string Text(const XmlElement& e, const char* name) {
  const std::string* v = e.Attr(name);
  return v ? *v : std::string();
}

bool DecodePicture(const std::string& base64, PixelImage& out) {
  std::string bytes;
  if (!Base64_Decode(base64, &bytes)) return false;
  PixelImage image;
  if (!Image_Decode(bytes, &image)) return false;
  out = std::move(image);
  return true;
}

PixelImage Fitted(PixelImage image, int w, int h) {
  if (image.width == w && image.height == h) return image;
  return Image_Scale(image, w, h);
}

// The loco image of a Base64 text, made when first looked at; `otherwise` when the text
// holds no picture.
CataloguePicture LaterPicture(std::string base64, int w, int h, CataloguePicture otherwise) {
  return CataloguePicture::Later([base64 = std::move(base64), w, h, otherwise] {
    PixelImage picture;
    if (!DecodePicture(base64, picture)) return PixelImage(otherwise.get());
    return VK40_LocoPicture(picture, w, h);
  });
}

void ReadInfo(const XmlElement& e, VK40_CatalogueInfo& info) {
  info.Num = Number(e.Attr("Num"));
  info.Code = Text(e, "Code");
  info.Name = Text(e, "Name");
  info.Date = Text(e, "Date");
  info.Version = Text(e, "Version");
  info.version_major = Number(&info.Version);
}

void ReadLayoutA(const XmlElement& e, VK40_LocoImage& r) {
  r.Num = Number(e.Attr("Num"));
  r.Epoche = Number(e.Attr("Epoche"));
  r.Name = Text(e, "Name");
  r.Engine = Text(e, "Engine");
  r.PartNum = Text(e, "PartNum");
  r.Country = Text(e, "Country");
  r.Company = Text(e, "Company");
  r.Gauge = Text(e, "Gauge");
  r.Autor = Text(e, "Autor");
  r.File150x50 = Text(e, "File150x50");
  r.File279x92 = Text(e, "File279x92");
  r.Info01 = Text(e, "Info01");
  r.Info02 = Text(e, "Info02");
  const XmlElement* image = e.FirstChild();
  if (!image || image->name != "Image" || image->attributes.empty() || image->attributes[0].first != "Image")
    return;
  const CataloguePicture large = LaterPicture(image->attributes[0].second, 279, 92, r.image_large);
  r.image_large = large;
  r.image_small = CataloguePicture::Later([large, before = r.image_small] {
    return large.Valid() ? Image_Scale(large.get(), 150, 50) : PixelImage(before.get());
  });
}

std::string AfterLastBackslash(const std::string& path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

void ReadLayoutB(const XmlElement& e, VK40_LocoImage& r) {
  r.Num = Number(e.Attr("Num"));
  r.Epoche = Number(e.Attr("Epoche"));
  r.Name = Text(e, "Name");
  r.Group = Text(e, "Group");
  r.Engine = Text(e, "Engine");
  r.PartNum = Text(e, "PartNum");
  r.Autor = Text(e, "Source");
  for (const XmlElement& image : e.children) {
    if (image.name != "Image") continue;
    for (const auto& [name, value] : image.attributes) {
      const bool small = r.image_type == "Png150x050";
      if (name == "Type") {
        r.image_type = value;
      } else if (name == "File") {
        (small ? r.File150x50 : r.File279x92) = AfterLastBackslash(value);
      } else if (name == "Png64") {
        // A text that holds no picture leaves the one read before.
        if (small) r.image_small = LaterPicture(value, 150, 50, r.image_small);
        else r.image_large = LaterPicture(value, 279, 92, r.image_large);
      }
    }
  }
}

// A symbol frame's picture, decoded when first shown; the grey placeholder of the
// symbol's size when it turns out damaged.
CataloguePicture FramePicture(std::string bytes, bool tacho, int32_t num, int32_t idx) {
  return CataloguePicture::Later([bytes = std::move(bytes), tacho, num, idx] {
    PixelImage picture;
    if (Image_Decode(bytes, &picture)) return picture;
    Log_Line("VK40_LoadXML : symbol " + std::to_string(num) + " frame " + std::to_string(idx) +
             " picture damaged !");
    return tacho ? Image_Filled(128, 128, kVK40PlaceholderGrey) : Image_Filled(50, 30, kVK40PlaceholderGrey);
  });
}

// A copy of a picture fitted to w x h, made when first looked at.
CataloguePicture FittedLater(const CataloguePicture& image, int w, int h) {
  return CataloguePicture::Later([image, w, h] { return Fitted(image.get(), w, h); });
}

template <typename Icon>
void ReadFrames(const XmlElement& icon, int32_t num, std::vector<Icon>& table, bool tacho) {
  for (const XmlElement& frame : icon.children) {
    if (frame.name != "Frame") continue;
    Icon record;
    record.Num = num;
    record.Idx = Number(frame.Attr("Idx"));
    if constexpr (requires { record.VMax; }) record.VMax = Number(frame.Attr("VMax"));
    const XmlElement* file = frame.FirstChild();
    if (!file || file->name != "File") continue;
    record.Name = Text(*file, "Name");
    record.Type = Text(*file, "Type");
    const XmlElement* image = file->FirstChild();
    if (!image || image->name != "Image" || image->attributes.empty() || image->attributes[0].first != "Png64")
      continue;
    // A frame without a picture is left out; one whose picture turns out damaged when it
    // is first shown shows the grey placeholder.
    std::string bytes;
    if (!Base64_Decode(image->attributes[0].second, &bytes) || !Image_KnownFormat(bytes)) continue;
    record.image = FramePicture(std::move(bytes), tacho, num, record.Idx);
    table.push_back(std::move(record));
  }
}

template <typename Icon>
void BuildIndex(const std::vector<Icon>& icons, std::vector<VK40_SymbolIndexEntry>& index, int w, int h) {
  index.clear();
  VK40_SymbolIndexEntry current;
  for (size_t i = 0; i < icons.size(); ++i) {
    const Icon& icon = icons[i];
    if (current.frames > 0 && current.Num == icon.Num) {
      if (current.frames >= kVK40SymbolFrames) continue;
    } else {
      if (current.frames > 0) index.push_back(std::move(current));
      current = VK40_SymbolIndexEntry();
      current.Num = icon.Num;
    }
    current.icon[size_t(current.frames)] = int32_t(i);
    current.frame_image[size_t(current.frames)] = FittedLater(icon.image, w, h);
    ++current.frames;
  }
  if (current.frames > 0) index.push_back(std::move(current));
}

// Reads and parses one catalogue file; logs as the start-up log shows it.
// 1 parsed, 0 missing or unreadable, -1 parse error (bytes hold the file, error says why).
int ReadCatalogue(const char* file, XmlElement& root, std::string& bytes, XmlError& error) {
  if (ReadFileUpTo(VK40_CatalogueFilePath(file), kReadFileMaxBytes, bytes) != FileRead::Ok) {
    Log_Line(std::string("VK40_LoadXML : LoadXML file=") + file + " failed !");
    return 0;
  }
  if (!Xml_Parse(bytes, root, error)) {
    Log_Line(std::string("VK40_LoadXML : LoadXML file=") + file + " error (message=" + error.message +
             " line=" + std::to_string(error.line) + " char=" + std::to_string(error.column) + ")");
    return -1;
  }
  Log_Line(std::string("VK40_LoadXML : LoadXML file=") + file + " ok !");
  return 1;
}

}  // namespace

void VK40_CatalogueInfo_SplitDate(VK40_CatalogueInfo& info) {
  const std::string& d = info.Date;
  const size_t a = d.find('.');
  const size_t b = a == std::string::npos ? std::string::npos : d.find('.', a + 1);
  const std::string p1 = d.substr(0, a);
  const std::string p2 = a == std::string::npos ? std::string() : d.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  const std::string p3 = b == std::string::npos ? std::string() : d.substr(b + 1);
  const int32_t n1 = Number(&p1), n2 = Number(&p2), n3 = Number(&p3);
  if (info.version_major > 2) {
    info.day = n1;
    info.month = n2;
    info.year = n3;
  } else {
    info.year = n1;
    info.month = n2;
    info.day = n3;
  }
}

void VK40_ReadLocoImages(const XmlElement& root, int user, VK40_CatalogueInfo& info) {
  std::vector<VK40_LocoImage> added;
  int key = 0;
  for (const VK40_LocoImage& e : VK40_LocoImages) key = std::max(key, e.key + 1);
  for (const XmlElement& e : root.children) {
    if (e.name == "LocoImg") {
      VK40_LocoImage r;
      r.key = key++;
      if (user || info.version_major == 1) ReadLayoutA(e, r);
      else ReadLayoutB(e, r);
      r.user = user ? 1 : 0;
      added.push_back(std::move(r));
    } else if (e.name == "FileInfo") {
      ReadInfo(e, info);
    }
  }
  VK40_CatalogueInfo_SplitDate(info);
  for (VK40_LocoImage& r : added) VK40_LocoImages.push_back(std::move(r));
}

void VK40_ReadSymbols(const XmlElement& root, VK40_CatalogueInfo& info) {
  for (const XmlElement& e : root.children) {
    if (e.name == "Icon") {
      const std::string* type = e.Attr("Type");
      if (!type) continue;
      const int32_t num = Number(e.Attr("Num"));
      if (*type == "Tacho") ReadFrames(e, num, VK40_TachoIcons, true);
      else if (*type == "Fx") ReadFrames(e, num, VK40_FxIcons, false);
    } else if (e.name == "FileInfo") {
      ReadInfo(e, info);
    }
  }
}

void VK40_BuildSymbolIndexes() {
  BuildIndex(VK40_TachoIcons, VK40_TachoIndex, 64, 64);
  BuildIndex(VK40_FxIcons, VK40_FxIndex, 50, 30);
  VK40_SymbolsRead = true;
}

std::vector<XmlElement> VK40_ReadableLocoImages(const std::string& bytes) {
  constexpr std::string_view kStart = "<LocoImg", kEnd = "</LocoImg>";
  // Each entry is read in the encoding the file's declaration names.
  std::string head;
  if (bytes.compare(0, 5, "<?xml") == 0 && bytes.find("?>") != std::string::npos) head = bytes.substr(0, bytes.find("?>") + 2);
  std::vector<XmlElement> entries;
  for (size_t at = bytes.find(kStart); at != std::string::npos;) {
    const size_t next = bytes.find(kStart, at + 1);
    std::string piece = bytes.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // An entry holds no other entry: it ends at its first end tag. What follows up to the next
    // start tag is another entry whose start was damaged, which must not take this one along.
    const size_t end = piece.find(kEnd);
    if (end != std::string::npos) piece.erase(end + kEnd.size());
    XmlElement entry;
    XmlError error;
    if (Xml_Parse(head + piece, entry, error) && entry.name == "LocoImg") entries.push_back(std::move(entry));
    at = next;
  }
  return entries;
}

namespace {

// The user catalogue as exit would write it, as a number: exit replaces a file that was not
// read whole only when the catalogue changed since.
size_t UserCatalogueNow() { return std::hash<std::string>{}(VK40_UserLocoImagesDocument("")); }

// Why a catalogue file that stands could not be read: the line where its content is refused
// (the XML reader's own words, in English, go to the debug log), or the file's own problem.
std::string NotReadReason(const std::string& path, int read, const XmlError& error) {
  if (read == -1) return Lang(kTextLine) + " " + std::to_string(error.line) + ": " + File_ReadReasonText(path);
  return File_ReasonText(FileReadProblem(path));
}

// A maker or symbol catalogue that stands but could not be read is named to the user once per
// run (which file, and why): its pictures or symbols are missing from the windows and the cab.
void TellNotRead(const char* file, int read, const XmlError& error) {
  const std::string path = VK40_CatalogueFilePath(file);
  if (read == 1 || (read == 0 && !PathExists(path))) return;
  static std::set<std::string> told;
  if (!told.insert(path).second || !Base_Hooks.tell_user) return;
  Base_Hooks.tell_user(Lang(kTextCatalogueNotRead) + "\r" + path + "\r" + NotReadReason(path, read, error));
}

// The user is told once, when the catalogue is loaded, that its file was not read whole.
void TellReadInPart(const std::string& path, const std::string& reason) {
  if (Base_Hooks.tell_user)
    Base_Hooks.tell_user(Lang(kTextUserCatalogueInPart) + "\r" + path + "\r" + reason + "\r\r" + Lang(kTextUserCatalogueKept));
}

// What start-up read of a user catalogue it could not read whole.
size_t g_userCatalogueAsRead = 0;

}  // namespace

void VK40_LoadLocoImages(int which, VK40_CatalogueInfo& info) {
  const char* file = which == 1 ? kVK40MakerImageFile : kVK40UserImageFile;
  const std::string path = VK40_CatalogueFilePath(file);
  XmlElement root;
  std::string bytes;
  XmlError error;
  const int read = ReadCatalogue(file, root, bytes, error);
  if (read == 1) VK40_ReadLocoImages(root, which == 1 ? 0 : 1, info);
  if (which == 1) {
    TellNotRead(file, read, error);
    return;
  }
  // A file that is there but could not be read whole is kept from being overwritten at exit
  // unless the user changes the catalogue; one damaged entry costs only that entry.
  if (read == 1 || (read == 0 && !PathExists(path))) {
    VK40_UserFile = VK40_UserFileState::Read;
    return;
  }
  VK40_UserFile = VK40_UserFileState::Failed;
  if (read == -1) {
    XmlElement readable;
    readable.children = VK40_ReadableLocoImages(bytes);
    VK40_ReadLocoImages(readable, 1, info);
  }
  TellReadInPart(path, NotReadReason(path, read, error));
}

bool VK40_UserCatalogueChanged() { return UserCatalogueNow() != g_userCatalogueAsRead; }

void VK40_LoadXML() {
  VK40_Catalogues_ResetImages();
  VK40_UserFile = VK40_UserFileState::NotTried;
  if (Settings.vk40_use == 0) return;
  if (Settings.vk40_lpic_wexa == 1) VK40_LoadLocoImages(1, VK40_MakerImagesInfo);
  VK40_LoadLocoImages(0, VK40_UserImagesInfo);
  VK40_LocoImages_Sort();
  // What was read of a file that was not read whole, in the order the table keeps.
  if (VK40_UserFile == VK40_UserFileState::Failed) g_userCatalogueAsRead = UserCatalogueNow();
  const VK40_CatalogueInfo& m = VK40_MakerImagesInfo;
  VK40_CatalogueText = m.Name + " " + m.Date + " " + m.Version + " / ";

  XmlElement root;
  std::string bytes;
  XmlError error;
  const int read = ReadCatalogue(kVK40SymbolFile, root, bytes, error);
  TellNotRead(kVK40SymbolFile, read, error);
  if (read == 1) {
    VK40_ReadSymbols(root, VK40_SymbolsInfo);
    const VK40_CatalogueInfo& s = VK40_SymbolsInfo;
    VK40_CatalogueText += s.Name + " " + s.Date + " " + s.Version;
  }
  // Without a readable symbol file (or after a parse error) the indexes keep their placeholder.
  if (read == 1) VK40_BuildSymbolIndexes();
}
