#pragma once
// The catalogues the VK40 loco database draws from: the loco images (the maker's
// and the user's), the speedometer and function symbols with their indexes, and
// the country table. The editor, the loco list, the pickers and the cab look
// pictures and countries up here; the catalogue files fill the tables.
//
// Every table keeps a grey placeholder at entry 0 from start-up on, so a lookup
// that finds nothing has a picture or a country to give and never indexes an
// empty table. The counts are the vectors' sizes.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image_pixels.h"

// A picture of a catalogue. Pictures read from a catalogue file are decoded when first
// looked at: the catalogues hold hundreds of them and the program's start needs none.
// Copies share the picture, so it is made once.
class CataloguePicture {
 public:
  CataloguePicture() = default;
  CataloguePicture(PixelImage image);  // a picture at hand
  // A picture that `make` gives when it is first looked at.
  static CataloguePicture Later(std::function<PixelImage()> make);
  const PixelImage& get() const;
  operator const PixelImage&() const { return get(); }
  bool Valid() const { return get().Valid(); }

 private:
  struct Made {
    std::function<PixelImage()> make;  // empty once made
    PixelImage image;
  };
  std::shared_ptr<Made> made_;
};

// The grey of every placeholder picture.
inline constexpr uint32_t kVK40PlaceholderGrey = 0x707070;  // RGB(112, 112, 112)

// Header of one catalogue file (its FileInfo element).
struct VK40_CatalogueInfo {
  int32_t Num = 0;
  std::string Code;
  std::string Name;
  std::string Date;
  std::string Version;
  int32_t version_major = 1;  // the number before the first "." of Version
  int32_t year = 2023;
  int32_t month = 1;
  int32_t day = 1;
};
void VK40_CatalogueInfo_Clear(VK40_CatalogueInfo& info);

extern VK40_CatalogueInfo VK40_MakerImagesInfo;  // the maker's loco-image catalogue
extern VK40_CatalogueInfo VK40_UserImagesInfo;   // the user's loco-image catalogue
extern VK40_CatalogueInfo VK40_SymbolsInfo;      // the symbol catalogue

// One loco image: a picture a loco object refers to by its Num.
struct VK40_LocoImage {
  int32_t key = 0;  // unique: the order of loading, or the smallest free key
  int32_t Num = 0;  // 1..9999; 0 for the blank entry
  std::string Name;
  std::string Group;
  int32_t Epoche = 0;
  std::string Engine;  // traction letter S, E or D
  std::string PartNum;
  std::string File150x50;
  std::string File279x92;
  std::string Country;
  std::string Company;
  std::string Gauge;
  std::string Autor;
  std::string Info01;
  std::string Info02;
  std::string image_type;  // Type of the last Image element read
  CataloguePicture image_small;  // 150 x 50
  CataloguePicture image_large;  // 279 x 92
  int32_t user = 0;        // 1: the user's own entry, written back at exit
};
void VK40_LocoImage_Clear(VK40_LocoImage& record);

// Entry 0 is the blank grey entry.
extern std::vector<VK40_LocoImage> VK40_LocoImages;

// One frame of a speedometer symbol.
struct VK40_TachoIcon {
  int32_t Num = 0;
  int32_t Idx = 0;
  int32_t VMax = 0;
  std::string Name;
  std::string Type;
  CataloguePicture image;  // placeholder 128 x 128
};

// One frame of a function symbol.
struct VK40_FxIcon {
  int32_t Num = 0;
  int32_t Idx = 0;
  std::string Name;
  std::string Type;
  CataloguePicture image;  // placeholder 50 x 30
};

extern std::vector<VK40_TachoIcon> VK40_TachoIcons;
extern std::vector<VK40_FxIcon> VK40_FxIcons;

inline constexpr int kVK40SymbolFrames = 10;

// One symbol: up to ten consecutive icons of the same number.
struct VK40_SymbolIndexEntry {
  int32_t Num = 0;
  int32_t frames = 0;                                      // 1..10
  std::array<int32_t, kVK40SymbolFrames> icon{};           // positions in the icon table
  std::array<CataloguePicture, kVK40SymbolFrames> frame_image;   // 64 x 64 or 50 x 30 copies
};

extern std::vector<VK40_SymbolIndexEntry> VK40_TachoIndex;
extern std::vector<VK40_SymbolIndexEntry> VK40_FxIndex;
// Whether the indexes hold the symbol catalogue's symbols; false while they hold only
// their placeholder (no catalogue read, or a damaged one): nothing can be chosen then.
extern bool VK40_SymbolsRead;

// Names, dates and versions of the maker's loco images and of the symbols, one line.
extern std::string VK40_CatalogueText;

// One country of the country list.
struct CountryEntry {
  int32_t number = 0;  // numeric country code
  std::string name;
  std::string code2;
  std::string code3;
};
// Entry 0 is the unknown country; the list grows with the country file.
// CountryCount is always Countries.size().
extern std::vector<CountryEntry> Countries;
extern int CountryCount;

// The country table back to entry 0 alone (number 0, text 960, "??", "???").
// Call again after the language texts change.
void VK40_Countries_Clear();
// Fills the table from the country list of the language (1 English, else German)
// in the program folder's countries/ folder; a missing file leaves entry 0 alone.
void Tools_LoadCountry(int language, const std::string& programFolder);
// Appends the countries of a list's text: a header line, then "number,name,code2,code3"
// lines (UTF-8, CR LF or LF); the codes are upper-cased.
void VK40_Countries_Parse(const std::string& text);
// Index of the first country whose code2 is the code (any case); 0 when none.
int VK40_CountryIndexByCode(const std::string& code);
// code2 of the first country whose name (any case) or code3 is the text; "??" when none.
std::string VK40_CountryCodeByName(const std::string& text);

// Catalogue operations.
// The smallest key 0, 1, 2 ... that no entry uses.
int VK40_LocoImage_NewKey();
// 1 when an entry other than entry 0 has the record's Num.
int VK40_LocoImage_NumUsed(const VK40_LocoImage& record);
// Gives the record the first number above its Num (from 1 for a Num outside 1..9999), up
// to 9999, that no entry but entry 0 uses, and returns it; 0 (record unchanged) when there
// is none.
int VK40_LocoImage_FreeNum(VK40_LocoImage& record);
// 1 (after a message box: text 990 outside 1..9999, text 984 when an entry has it)
// when num cannot be given to an entry; 0 when it can.
int VK40_LocoImage_CheckNum(int num);
// Entries by Num ascending; entry 0 stays first.
void VK40_LocoImages_Sort();
// A copy of the record at the end of the table with a new key; returns its index.
// AppendAll: the records in their order, each given a new key and, when an entry
// has its Num or it lies outside 1..9999, the number VK40_LocoImage_FreeNum gives (as one
// by one, in one pass).
void VK40_LocoImages_AppendAll(std::vector<VK40_LocoImage> records);
int VK40_LocoImage_Append(const VK40_LocoImage& record);
// Removes entry index (never entry 0).
void VK40_LocoImage_Delete(int index);
// Index of the entry with that key, 0 when none.
int VK40_LocoImage_IndexOfKey(int key);

// Every table back to its start-up state: entry 0 alone (the grey placeholders).
void VK40_Catalogues_Reset();
// The same for the loco-image and symbol tables and headers; the countries stay.
void VK40_Catalogues_ResetImages();

// The small picture of the first loco image numbered num, or entry 0's.
const PixelImage& VK40_GetLocoImage(int num);
// A loco image as it is held, shown (cab, catalogue, editor) and written (BMP files, the
// user's catalogue): opaque, each pixel as it shows over white, in w x h (scaled when its
// size differs). Every picture that becomes a loco image goes through it.
PixelImage VK40_LocoPicture(const PixelImage& picture, int w, int h);
// Position of the first speedometer / function symbol numbered num, 0 when none has it.
int VK40_TachoIndex_Find(int num);
int VK40_FxIndex_Find(int num);
// Position of the first country numbered number, 0 when none has it.
int VK40_CountryIndex(int number);
