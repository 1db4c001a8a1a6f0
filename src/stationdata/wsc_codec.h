#pragma once
// Loco-image lists (.wsc) for the VK40's drive, and the fitting of pictures into
// the station's 279 x 92 frame: pure functions over records and bytes. The lists
// are CR LF text lines in the station's code page (CP850); each entry names two
// BMP files that lie beside the list.

#include <map>
#include <string>
#include <vector>

#include "stationdata/catalogues.h"

// Where a picture of w x h goes inside 279 x 92: scaled to width x height at (x, y).
// A picture at least as wide as 279:92 fills the width and is centred vertically;
// a narrower one fills the height and sits left (placement 0), centred (1) or
// right (2). Integer arithmetic; neither side is ever below 1 pixel.
struct VK40_Fit {
  int width = 0, height = 0, x = 0, y = 0;
};
VK40_Fit VK40_FitPicture(int w, int h, int placement);
// A new 279 x 92 loco image: black, with the given picture fitted in as it shows
// over white (VK40_LocoPicture).
PixelImage VK40_LocoImage_Scale(const PixelImage& picture, int placement);

// The BMP name of a "File=" line and of the file beside the list: the name
// without folder and extension + ".bmp", as the list holds it in the station's
// code page (a blank for a character it lacks).
std::string VK40_WscBmpName(const std::string& file);
// The same name as the user gave it, before the code page: folder and extension
// replaced by ".bmp".
std::string VK40_WscOwnBmpName(const std::string& file);
// A list name usable as a file name: / \ : * ? " < > | and control characters
// become "_"; an empty name becomes "LocoImages".
std::string VK40_WscListName(const std::string& name);
// The numbers a list's entries have: those the editor gives (1..9999).
inline constexpr int kVK40WscMaxId = 9999;
// An entry's number as the list writes it: four digits, held within 1..9999 (a number
// beyond is never cut to its last four digits, which another entry may have).
std::string VK40_WscId(int num);

// One entry of an export and the names of its two BMP files beside the list.
struct VK40_WscExportEntry {
  int index = 0;      // in VK40_LocoImages
  std::string small;  // 150 x 50
  std::string large;  // 279 x 92
};
// What an export of the entries at the given indexes writes: each entry with a picture gets
// file names of its own within the export (VK40_WscBmpName with what a file name or a list
// line cannot hold made "_", its ID where it has no name, a number added where an earlier
// entry took the name, compared without case as the station's drive does); an entry whose
// picture cannot be had is left out and named in `missing`.
struct VK40_WscExport {
  std::vector<VK40_WscExportEntry> entries;
  std::vector<int> missing;
};
VK40_WscExport VK40_WscPlanExport(const std::vector<int>& entries);

// The list's bytes (CP850, CR LF) for the entries, naming their files as given.
std::string VK40_WscDocument(const std::vector<VK40_WscExportEntry>& entries, const std::string& listName,
                             const VK40_CatalogueInfo& maker, const std::string& programVersion);

// One "[Image]" section of a list being imported.
struct VK40_WscRow {
  VK40_LocoImage record;
  int status = 2;  // 0 ready, 1 ready with remarks, 2 not importable
  std::string status_text;
};
// The most rows an import takes: the catalogue numbers its entries 1..9999.
inline constexpr size_t kVK40WscMaxRows = 9999;
// The sections of a list (pictures not yet loaded; every row status 2), at most
// kVK40WscMaxRows of them; *more (when given) tells whether the list holds more.
std::vector<VK40_WscRow> VK40_WscParse(const std::string& bytes, bool* more = nullptr);

// The pictures of one list being imported. Each file is read and decoded once:
// the rows that name it share its pictures, so what a preview holds grows with
// the files the list names, not with its rows.
class VK40_WscPictures {
 public:
  explicit VK40_WscPictures(std::string folder) : folder_(std::move(folder)) {}
  // Loads the row's picture from the list's folder and sets its status and
  // texts. Only bare file names are taken: a name with a folder part stays
  // unloaded.
  void Load(VK40_WscRow& row);
  size_t FilesDecoded() const { return files_.size(); }

 private:
  struct File {
    bool ok = false, scaled = false;
    CataloguePicture small, large;
  };
  std::string folder_;
  std::map<std::string, File> files_;
};
// a + ", " + b, or b when a is empty.
std::string Tools_JoinComma(const std::string& a, const std::string& b);
