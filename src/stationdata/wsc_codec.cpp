// Loco-image lists: writing, reading, and the picture fitting they share with the editor.
#include "stationdata/wsc_codec.h"

#include <algorithm>
#include <set>

#include "base/lang.h"
#include "base/tools.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/codepage.h"

VK40_Fit VK40_FitPicture(int w, int h, int placement) {
  VK40_Fit f;
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (int64_t(92) * w >= int64_t(279) * h) {
    f.width = 279;
    f.height = int(std::max<int64_t>(1, int64_t(279) * h / w));
    f.x = 0;
    f.y = 46 - f.height / 2;
  } else {
    f.height = 92;
    f.width = int(std::max<int64_t>(1, int64_t(92) * w / h));
    f.y = 0;
    f.x = placement == 1 ? 139 - f.width / 2 : placement == 2 ? 279 - f.width : 0;
  }
  return f;
}

PixelImage VK40_LocoImage_Scale(const PixelImage& picture, int placement) {
  // The frame around a picture of another shape is black; the picture's own
  // transparent pixels show white (VK40_LocoPicture).
  PixelImage out = Image_Filled(279, 92, 0x000000);
  if (!picture.Valid()) return out;
  const VK40_Fit f = VK40_FitPicture(picture.width, picture.height, placement);
  Image_Blit(out, VK40_LocoPicture(picture, f.width, f.height), f.x, f.y);
  return out;
}

std::string VK40_WscOwnBmpName(const std::string& file) {
  std::string name = Tools_GetFilePart(file);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".bmp";
}

std::string VK40_WscBmpName(const std::string& file) {
  // The list names the file in the station's code page: the file on disk is named
  // as the list holds it, so that the import finds it.
  return CodePage_Convert(CodePage::Cp850, VK40_WscOwnBmpName(file), ' ').held;
}

namespace {

constexpr int kTextNumberOutside = 1557;   // import remark: a number outside 1..9999, renumbered

// Names compared as a drive without case (the station's FAT stick) compares them: every
// letter as code page 850 upper-cases it (a-z, the accented letters of Latin-1, the dotless i).
std::string Folded(const std::string& name) {
  std::u32string out = Utf8_Decode(name);
  for (char32_t& c : out) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
    else if (c == 0x131) c = U'I';
  }
  return Utf8_Encode(out);
}

// A name a FAT drive takes as a file name and a list line holds whole: control characters
// (a line break among them) and / \ : * ? " < > | become "_".
std::string FileSafe(const std::string& name) {
  std::string out;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7F || std::string("/\\:*?\"<>|").find(c) != std::string::npos) ? '_' : c;
  }
  return out;
}

// The name `wanted` where the export has not given it yet, else the first free one with a
// number added before ".bmp" ("lok.1_2.bmp"); the name is taken.
std::string FreeName(const std::string& wanted, std::set<std::string>& taken) {
  const std::string stem = wanted.substr(0, wanted.size() - 4);
  std::string name = wanted;
  for (int n = 2; !taken.insert(Folded(name)).second; ++n) name = stem + "_" + std::to_string(n) + ".bmp";
  return name;
}

// What the entry's picture file would be called if no other took the name: its own name, or
// its ID and size mark where it has none (an empty or blank name would write a hidden ".bmp").
std::string WantedName(const std::string& file, int num, const char* size) {
  const std::string name = FileSafe(VK40_WscBmpName(file));
  if (name.find_first_not_of(' ') < name.size() - 4) return name;
  return VK40_WscId(num) + "." + size + ".bmp";
}

}  // namespace

VK40_WscExport VK40_WscPlanExport(const std::vector<int>& entries) {
  VK40_WscExport plan;
  std::set<std::string> taken;
  for (int i : entries) {
    if (i < 1 || i >= int(VK40_LocoImages.size())) continue;
    const VK40_LocoImage& e = VK40_LocoImages[size_t(i)];
    if (!e.image_small.Valid() || !e.image_large.Valid()) {
      plan.missing.push_back(i);
      continue;
    }
    plan.entries.push_back({i, FreeName(WantedName(e.File150x50, e.Num, "1"), taken),
                            FreeName(WantedName(e.File279x92, e.Num, "2"), taken)});
  }
  return plan;
}

std::string VK40_WscListName(const std::string& name) {
  const std::string out = FileSafe(name);
  return out.empty() ? std::string("LocoImages") : out;
}

std::string VK40_WscId(int num) { return Tools_DecimalDigits(4, std::clamp(num, 1, kVK40WscMaxId)); }

namespace {
std::string FirstChars(const std::string& text, size_t n) {
  std::u32string u = Utf8_Decode(text);
  if (u.size() > n) u.resize(n);
  return Utf8_Encode(u);
}
}  // namespace

std::string VK40_WscDocument(const std::vector<VK40_WscExportEntry>& entries, const std::string& listName,
                             const VK40_CatalogueInfo& maker, const std::string& programVersion) {
  std::string out;
  Tools_WriteLineCP(out, "// Fahrzeug Bilder");
  Tools_WriteLineCP(out, "// generiert mit WVT " + programVersion);
  Tools_WriteLineCP(out, "[FileInfo]");
  Tools_WriteLineCP(out, "Content=Image.Loco");
  Tools_WriteLineCP(out, "Version=03.02.0002");
  Tools_WriteLineCP(out, "Date=" + std::to_string(maker.day) + "." + std::to_string(maker.month) + "." +
                             std::to_string(maker.year));
  Tools_WriteLineCP(out, "Name=" + listName);
  Tools_WriteLineCP(out, "[/FileInfo]");
  for (const VK40_WscExportEntry& x : entries) {
    if (x.index < 1 || x.index >= int(VK40_LocoImages.size())) continue;
    const VK40_LocoImage& e = VK40_LocoImages[size_t(x.index)];
    Tools_WriteLineCP(out, "[Image]");
    Tools_WriteLineCP(out, "Id=" + VK40_WscId(e.Num));
    Tools_WriteLineCP(out, "Name=" + FirstChars(e.Name, 24));
    Tools_WriteLineCP(out, "Engine=" + e.Engine);
    Tools_WriteLineCP(out, "Epoche=" + std::to_string(e.Epoche));
    Tools_WriteLineCP(out, "PartNum=" + e.PartNum);
    Tools_WriteLineCP(out, "Country=" + e.Country);
    Tools_WriteLineCP(out, "Company=" + e.Company);
    Tools_WriteLineCP(out, "Gauge=" + e.Gauge);
    Tools_WriteLineCP(out, "Autor=" + e.Autor);
    Tools_WriteLineCP(out, "Info=01|" + e.Info01);
    Tools_WriteLineCP(out, "Info=02|" + e.Info02);
    Tools_WriteLineCP(out, "File=1|" + x.small);
    Tools_WriteLineCP(out, "File=2|" + x.large);
    Tools_WriteLineCP(out, "[/Image]");
  }
  return out;
}

std::string Tools_JoinComma(const std::string& a, const std::string& b) {
  return a.empty() ? b : a + ", " + b;
}

namespace {

bool StartsWith(const std::string& line, const char* key, std::string& value) {
  const size_t n = std::char_traits<char>::length(key);
  if (line.compare(0, n, key) != 0) return false;
  value = line.substr(n);
  return true;
}

// One line of an image section into the record (keys are the line's start).
void TakeLine(const std::string& line, VK40_LocoImage& r) {
  std::string v;
  if (StartsWith(line, "Id=", v)) r.Num = Text_LongValue(v);
  else if (StartsWith(line, "Name=", v)) r.Name = v;
  else if (StartsWith(line, "Engine=", v)) r.Engine = Utf8_Decode(v).size() >= 2 ? std::string() : v;
  else if (StartsWith(line, "Epoche=", v)) r.Epoche = Text_LongValue(v);
  else if (StartsWith(line, "Country=", v)) r.Country = Utf8_Decode(v).size() >= 3 ? VK40_CountryCodeByName(v) : v;
  else if (StartsWith(line, "Company=", v)) r.Company = v;
  else if (StartsWith(line, "Gauge=", v)) r.Gauge = v;
  else if (StartsWith(line, "Autor=", v)) r.Autor = v;
  else if (StartsWith(line, "PartNum=", v)) r.PartNum = v;
  else if (StartsWith(line, "File=1|", v)) r.File150x50 = v;
  else if (StartsWith(line, "File=2|", v)) r.File279x92 = v;
  else if (StartsWith(line, "Info=01|", v)) r.Info01 = v;
  else if (StartsWith(line, "Info=02|", v)) r.Info02 = v;
}

}  // namespace

std::vector<VK40_WscRow> VK40_WscParse(const std::string& bytes, bool* more) {
  std::vector<VK40_WscRow> rows;
  if (more) *more = false;
  enum { Outside, FileInfo, Image } where = Outside;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();  // the end of the file ends the last line
    std::string raw = bytes.substr(start, end - start);
    start = end + 1;
    raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
    if (raw.empty()) continue;
    const std::string line = CodePage_ToUtf8(CodePage::Cp850, raw);
    if (where == Outside) {
      if (line.find("[FileInfo]") != std::string::npos) {
        where = FileInfo;
      } else if (line.find("[Image]") != std::string::npos) {
        if (rows.size() == kVK40WscMaxRows) {
          if (more) *more = true;
          break;
        }
        where = Image;
        rows.emplace_back();
        rows.back().record.user = 1;
      }
    } else if (where == FileInfo) {
      if (line.find("[/FileInfo]") != std::string::npos) where = Outside;
    } else if (line.find("[/Image]") != std::string::npos) {
      where = Outside;
    } else {
      TakeLine(line, rows.back().record);
    }
  }
  return rows;
}

void VK40_WscPictures::Load(VK40_WscRow& row) {
  VK40_LocoImage& r = row.record;
  const std::string& name = r.File279x92;
  const bool bare = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  File* file = nullptr;
  if (bare) {
    auto [it, fresh] = files_.try_emplace(name);
    file = &it->second;
    std::string bytes;
    PixelImage picture;
    if (fresh && ReadFileUpTo(folder_ + name, kReadFileMaxBytes, bytes) == FileRead::Ok &&
        Image_Decode(bytes, &picture)) {
      file->ok = true;
      file->scaled = picture.width != 279 || picture.height != 92;
      picture = VK40_LocoPicture(picture, 279, 92);
      file->small = Image_Scale(picture, 150, 50);
      file->large = std::move(picture);
    }
  }
  if (!file || !file->ok) {
    row.status = 2;
    row.status_text = Tools_JoinComma(row.status_text, Lang(995));
    return;
  }
  row.status = 0;
  if (file->scaled) {
    row.status = 1;
    row.status_text = Tools_JoinComma(row.status_text, Lang(994));
  }
  r.image_small = file->small;
  r.image_large = file->large;
  const bool outside = r.Num < 1 || r.Num > kVK40WscMaxId;
  if (outside || VK40_LocoImage_NumUsed(r)) {
    row.status = 1;
    row.status_text = Tools_JoinComma(row.status_text, Lang(outside ? kTextNumberOutside : 996));
  }
}
