// The catalogue tables with their placeholders, and the lookups over them.
#include "stationdata/catalogues.h"

#include "base/lang.h"

VK40_CatalogueInfo VK40_MakerImagesInfo;
VK40_CatalogueInfo VK40_UserImagesInfo;
VK40_CatalogueInfo VK40_SymbolsInfo;
std::vector<VK40_LocoImage> VK40_LocoImages;
std::vector<VK40_TachoIcon> VK40_TachoIcons;
std::vector<VK40_FxIcon> VK40_FxIcons;
std::vector<VK40_SymbolIndexEntry> VK40_TachoIndex;
std::vector<VK40_SymbolIndexEntry> VK40_FxIndex;
bool VK40_SymbolsRead = false;
std::string VK40_CatalogueText;
std::vector<CountryEntry> Countries;
int CountryCount = 1;

CataloguePicture::CataloguePicture(PixelImage image)
    : made_(std::make_shared<Made>(Made{nullptr, std::move(image)})) {}

CataloguePicture CataloguePicture::Later(std::function<PixelImage()> make) {
  CataloguePicture p;
  p.made_ = std::make_shared<Made>(Made{std::move(make), PixelImage{}});
  return p;
}

const PixelImage& CataloguePicture::get() const {
  static const PixelImage kNone;
  if (!made_) return kNone;
  if (made_->make) {
    // Taken out first: a picture made from another one never runs this one twice.
    const std::function<PixelImage()> make = std::move(made_->make);
    made_->make = nullptr;
    made_->image = make();
  }
  return made_->image;
}

void VK40_CatalogueInfo_Clear(VK40_CatalogueInfo& info) { info = VK40_CatalogueInfo{}; }

void VK40_LocoImage_Clear(VK40_LocoImage& record) { record = VK40_LocoImage{}; }

namespace {

VK40_SymbolIndexEntry PlaceholderSymbol(int width, int height) {
  VK40_SymbolIndexEntry entry;
  entry.frames = 1;
  entry.frame_image[0] = Image_Filled(width, height, kVK40PlaceholderGrey);
  return entry;
}

// Before main: the tables must never be empty, whoever looks first.
// The language texts live in another file and may not exist yet, so the
// country name of entry 0 waits for the country list, read after them.
void ResetTables(const std::string& unknownCountry);
const bool kTablesReady = [] {
  ResetTables(std::string());
  return true;
}();

void ClearCountries(const std::string& unknownCountry) {
  CountryEntry blank;
  blank.name = unknownCountry;
  blank.code2 = "??";
  blank.code3 = "???";
  Countries.assign(1, blank);
  CountryCount = 1;
}

}  // namespace

void VK40_Countries_Clear() { ClearCountries(LangText[960]); }

void VK40_Catalogues_Reset() { ResetTables(LangText[960]); }

void VK40_Catalogues_ResetImages() {
  VK40_CatalogueInfo_Clear(VK40_MakerImagesInfo);
  VK40_CatalogueInfo_Clear(VK40_UserImagesInfo);
  VK40_CatalogueInfo_Clear(VK40_SymbolsInfo);

  VK40_LocoImage blank;
  blank.image_small = Image_Filled(150, 50, kVK40PlaceholderGrey);
  blank.image_large = Image_Filled(279, 92, kVK40PlaceholderGrey);
  VK40_LocoImages.assign(1, blank);

  VK40_TachoIcon tacho;
  tacho.image = Image_Filled(128, 128, kVK40PlaceholderGrey);
  VK40_TachoIcons.assign(1, tacho);
  VK40_FxIcon fx;
  fx.image = Image_Filled(50, 30, kVK40PlaceholderGrey);
  VK40_FxIcons.assign(1, fx);

  VK40_TachoIndex.assign(1, PlaceholderSymbol(64, 64));
  VK40_FxIndex.assign(1, PlaceholderSymbol(50, 30));
  VK40_SymbolsRead = false;
  VK40_CatalogueText.clear();
}

namespace {
void ResetTables(const std::string& unknownCountry) {
  VK40_Catalogues_ResetImages();
  ClearCountries(unknownCountry);
}
}  // namespace

PixelImage VK40_LocoPicture(const PixelImage& picture, int w, int h) { return Image_ScaledOverWhite(picture, w, h); }

const PixelImage& VK40_GetLocoImage(int num) {
  for (const VK40_LocoImage& entry : VK40_LocoImages)
    if (entry.Num == num) return entry.image_small;
  return VK40_LocoImages.front().image_small;
}

namespace {
int FindSymbol(const std::vector<VK40_SymbolIndexEntry>& index, int num) {
  for (size_t i = 0; i < index.size(); ++i)
    if (index[i].Num == num) return int(i);
  return 0;
}
}  // namespace

int VK40_TachoIndex_Find(int num) { return FindSymbol(VK40_TachoIndex, num); }
int VK40_FxIndex_Find(int num) { return FindSymbol(VK40_FxIndex, num); }

int VK40_CountryIndex(int number) {
  for (int i = 0; i < int(Countries.size()); ++i)
    if (Countries[i].number == number) return i;
  return 0;
}
