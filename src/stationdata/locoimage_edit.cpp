// The loco-image entry editor (window 21).
#include <algorithm>
#include <string>
#include <vector>

#include "base/lang.h"
#include "base/settings.h"
#include "base/tools.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "stationdata/loco_objects.h"
#include "stationdata/loco_windows.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/wsc_codec.h"

namespace {

// Edits one entry of VK40_LocoImages in a modal window. Mode 1 builds a new user entry with a free
// number. Mode 0 edits the entry at index, and it is read-only unless that entry's user is 1. The
// fields are filled from a working copy of the record. A chosen picture file is decoded, scaled to
// the large picture by the chosen placement, then scaled to 150x50 and shown. On OK, Collect reads
// the fields back; a new record is inserted in number order, and an edited one is written over its
// entry.
constexpr int kLabelX = 10, kLabelW = 129, kFieldX = 141, kFieldW = 150;
// The combo width is the widest country text plus the arrow room, clamped to 150..390. A width of
// 200 gives 240, 90 gives 150, and 400 gives 390.
constexpr int kComboArrowRoom = 40, kMaxCountryW = 390;   // the window is 600 wide
constexpr int kGreyText = 0x808080, kRed = 0xFF0000;

void Label(int gadget, int y, const std::string& text) { gui::TextGadget(gadget, kLabelX, y, kLabelW, 20, text); }

void Field(int gadget, int y, const std::string& text, int width = kFieldW) {
  gui::StringGadget(gadget, kFieldX, y, width, 20, text);
}

void CodeField(int gadget, int y, const std::string& text, int x = 301) {
  gui::StringGadget(gadget, x, y, 40, 20, text, gui::StringReadOnly);
  gui::SetGadgetColor(gadget, gui::ColorFront, kGreyText);
}

// The chosen file's own name without its extension: only "/" parts a path here, so a
// backslash is part of the name.
std::string NameWithoutExtension(const std::string& path) {
  // When there is no '/', npos + 1 wraps to 0 and the whole path is kept. For example, "/pics/Br
  // 01.png" gives "Br 01".
  std::string name = path.substr(path.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The catalogue's picture names part a folder from the file with a backslash: one in the
// file's own name is kept as "_", so that no reader takes the name's start for a folder.
std::string CatalogueName(std::string name) {
  // For example, "a\b" becomes "a_b".
  std::replace(name.begin(), name.end(), '\\', '_');
  return name;
}

// The values match Settings.vk40_lpic_opt: 1 is centre, 2 is right, and anything else is left.
int PlacementChosen() {
  if (gui::GetGadgetState(kEntryPlaceCentre) == 1) return 1;
  if (gui::GetGadgetState(kEntryPlaceRight) == 1) return 2;
  return 0;
}

// The fields into the record (its pictures are the editor's working copies).
void Collect(VK40_LocoImage& r) {
  r.Name = gui::GetGadgetText(kEntryName);
  r.Num = LocoWin_Number(kEntryNum);
  // A combo with no choice reports a negative state, which is held at 0 here.
  r.Engine = VK40_EngineLetter(std::max(0, gui::GetGadgetState(kEntryTraction)));
  r.Epoche = std::max(0, gui::GetGadgetState(kEntryEra));
  const int country = gui::GetGadgetState(kEntryCountry);
  r.Country = country > 0 && country < int(Countries.size()) ? Countries[size_t(country)].code2 : "??";
  r.Company = gui::GetGadgetText(kEntryCompany);
  r.Gauge = gui::GetGadgetText(kEntryGauge);
  r.PartNum = gui::GetGadgetText(kEntryPartNum);
  r.Autor = gui::GetGadgetText(kEntryAutor);
  r.Info01 = gui::GetGadgetText(kEntryInfo01);
  r.Info02 = gui::GetGadgetText(kEntryInfo02);
}

}  // namespace

int VK40_LocoImage_Edit(int mode, int index, int& outIndex) {
  outIndex = index;
  // Mode 1 does not use index. Any other mode needs an existing entry, or it returns 0 without
  // opening a window.
  if (mode != 1 && (index < 0 || index >= int(VK40_LocoImages.size()))) return 0;
  const bool readOnly = mode == 0 && VK40_LocoImages[size_t(index)].user != 1;
  LocoWindowOwner owner;
  LocoWin_Open(kEntryWindow, 600, 500, false, mode == 1 ? Lang(946) + " " + Lang(4) : Lang(946), owner);

  VK40_LocoImage r;
  if (mode == 1) {
    r.user = 1;
    VK40_LocoImage_FreeNum(r);
  } else {
    r = VK40_LocoImages[size_t(index)];
  }
  // Kept so that an edit may keep its own number, which CheckNum would report as taken.
  const int originalNum = r.Num;
  // The working picture's toolkit image, made anew for each picture chosen.
  int shown = -1;
  // The new image is set on the gadget before the previous one is freed.
  auto show = [&](const PixelImage& p) {
    const int image = p.Valid() ? gui::ImageFromPixels(gui::Any, p.width, p.height, p.argb) : -1;
    if (gui::IsGadget(kEntryPicture)) gui::SetGadgetState(kEntryPicture, image);
    if (shown >= 0) gui::FreeImage(shown);
    shown = image;
    return image;
  };
  // These are working copies. The record's pictures are replaced only on OK.
  PixelImage small = r.image_small, large = r.image_large;
  // The base name of the last file chosen, used as the requester's starting name.
  std::string lastChosen;

  gui::ImageGadget(kEntryPicture, 10, 20, 150, 50, -1);
  show(small);
  gui::ButtonGadget(kEntryChoose, 180, 20, 152, 20, Lang(1083));
  gui::StringGadget(kEntryFile, 180, 43, 280, 18, r.File150x50, gui::StringReadOnly | gui::StringBorderless);
  gui::SetGadgetColor(kEntryFile, gui::ColorFront, kGreyText);
  gui::TextGadget(kEntryHint, 180, 60, 280, 18, Lang(997));
  gui::SetGadgetColor(kEntryHint, gui::ColorFront, kRed);
  gui::OptionGadget(kEntryPlaceLeft, 468, 20, 130, 20, Lang(1073));
  gui::OptionGadget(kEntryPlaceCentre, 468, 40, 130, 20, Lang(1074));
  gui::OptionGadget(kEntryPlaceRight, 468, 60, 130, 20, Lang(1075));
  const int placement = Settings.vk40_lpic_opt;
  gui::SetGadgetState(placement == 1 ? kEntryPlaceCentre : placement == 2 ? kEntryPlaceRight : kEntryPlaceLeft, 1);

  Label(12894, 100, Lang(149) + ":");
  Field(kEntryName, 100, r.Name);
  Label(12106, 130, "ID:");
  gui::StringGadget(kEntryNum, kFieldX, 130, kFieldW, 20, std::to_string(r.Num), gui::StringNumeric);
  Label(12895, 160, Lang(951) + ":");
  gui::ComboBoxGadget(kEntryTraction, kFieldX, 160, kFieldW, 20);
  for (int c = 0; c < 4; ++c) gui::AddGadgetItem(kEntryTraction, -1, VK40_TractionText(c));
  gui::SetGadgetState(kEntryTraction, VK40_EngineCode(r.Engine));
  CodeField(kEntryTractionCode, 160, r.Engine);
  Label(12896, 190, Lang(952) + ":");
  gui::ComboBoxGadget(kEntryEra, kFieldX, 190, kFieldW, 20);
  for (int c = 0; c < 7; ++c) gui::AddGadgetItem(kEntryEra, -1, VK40_EraText(c));
  // An era outside 0..6 selects nothing, but its code field still shows the stored number.
  gui::SetGadgetState(kEntryEra, r.Epoche >= 0 && r.Epoche < 7 ? r.Epoche : -1);
  CodeField(kEntryEraCode, 190, std::to_string(r.Epoche));
  Label(12350, 220, Lang(953));
  // As wide as its longest name ("Vereinigtes Königreich - GB"), its code field behind it.
  std::vector<std::string> countries;
  int widest = 0;
  for (size_t c = 0; c < Countries.size(); ++c) {
    countries.push_back(c == 0 ? Countries[c].name : Countries[c].name + " - " + Countries[c].code2);
    widest = std::max(widest, gui::MeasureTextWidth(-1, countries.back()));
  }
  const int countryW = std::clamp(widest + kComboArrowRoom, kFieldW, kMaxCountryW);
  gui::ComboBoxGadget(kEntryCountry, kFieldX, 220, countryW, 20);
  for (const std::string& name : countries) gui::AddGadgetItem(kEntryCountry, -1, name);
  gui::SetGadgetState(kEntryCountry, VK40_CountryIndexByCode(r.Country));
  // The code field sits 10 px to the right of the country combo, whatever width the combo took.
  CodeField(kEntryCountryCode, 220, r.Country, kFieldX + countryW + 10);
  Label(12353, 250, Lang(998));
  Field(kEntryCompany, 250, r.Company);
  Label(12355, 280, Lang(999));
  Field(kEntryGauge, 280, r.Gauge);
  Label(12348, 310, Lang(983));
  Field(kEntryPartNum, 310, r.PartNum);
  Label(12357, 340, Lang(1000));
  Field(kEntryAutor, 340, r.Autor);
  Label(12359, 370, Lang(1001) + " 01");
  Field(kEntryInfo01, 370, r.Info01, 300);
  Label(12361, 400, Lang(1001) + " 02");
  Field(kEntryInfo02, 400, r.Info02, 300);
  gui::ButtonGadget(kEntryOk, 190, 460, 90, 20, Lang(617));
  gui::ButtonGadget(kEntryCancel, 320, 460, 90, 20, Lang(618));
  // When read-only, Cancel is hidden and OK only closes the window.
  if (readOnly) {
    gui::HideGadget(kEntryCancel, true);
    gui::DisableGadget(kEntryPicture, true);
    for (int g : {kEntryName, kEntryNum, kEntryTraction, kEntryTractionCode, kEntryEra, kEntryEraCode, kEntryCountry,
                  kEntryCountryCode, kEntryCompany, kEntryGauge, kEntryPartNum, kEntryAutor, kEntryInfo01, kEntryInfo02})
      gui::DisableGadget(g, true);
    for (int g : {kEntryChoose, kEntryPlaceLeft, kEntryPlaceCentre, kEntryPlaceRight}) gui::HideGadget(g, true);
  }

  int result = -1;
  while (result < 0) {
    const LocoEvent e = LocoWin_Turn(kEntryWindow);
    if (e.close || e.gadget == kEntryCancel) result = 0;
    if (e.gadget == kEntryTraction) gui::SetGadgetText(kEntryTractionCode, std::to_string(gui::GetGadgetState(kEntryTraction)));
    if (e.gadget == kEntryEra) gui::SetGadgetText(kEntryEraCode, std::to_string(gui::GetGadgetState(kEntryEra)));
    if (e.gadget == kEntryCountry) {
      const int c = gui::GetGadgetState(kEntryCountry);
      // With no choice (-1), the code field keeps its previous text.
      if (c >= 0 && c < int(Countries.size())) gui::SetGadgetText(kEntryCountryCode, Countries[size_t(c)].code2);
    }
    if (e.gadget == kEntryChoose) {
      const std::string file = gui::OpenFileRequester(
          Lang(985), Settings.vk40_lpic_path + lastChosen, Lang(1002) + " (BMP,PNG,JPG)|*.bmp;*.png;*.jpg");
      // The placement is stored even when the requester was cancelled.
      Settings.vk40_lpic_opt = PlacementChosen();
      if (!file.empty()) {
        Settings.vk40_lpic_path = Tools_GetPathPart(file);
        lastChosen = NameWithoutExtension(file);
        // Both catalogue names come from one base: "Br 01" gives "Br 01.1.bmp" for the 150x50
        // picture and "Br 01.2.bmp" for the large one.
        r.File150x50 = CatalogueName(lastChosen) + ".1.bmp";
        r.File279x92 = CatalogueName(lastChosen) + ".2.bmp";
        std::string bytes;
        PixelImage picture;
        // The file is read up to kReadFileMaxBytes. The small picture is scaled from the large
        // one, not from the file.
        if (ReadFileUpTo(file, kReadFileMaxBytes, bytes) == FileRead::Ok && Image_Decode(bytes, &picture)) {
          large = VK40_LocoImage_Scale(picture, Settings.vk40_lpic_opt);
          small = Image_Scale(large, 150, 50);
          show(small);
          gui::SetGadgetText(kEntryFile, r.File279x92);
        } else {
          Gui_MessageRequester("", Lang(986), 0);
        }
      }
    }
    if (e.gadget == kEntryOk && readOnly) result = 0;
    if (e.gadget == kEntryOk && !readOnly) {
      Collect(r);
      Settings.vk40_lpic_opt = PlacementChosen();
      r.image_small = small;
      r.image_large = large;
      if (mode == 1) {
        // A new entry needs a large picture. Without one, a message is shown and the loop goes on.
        if (!large.Valid()) {
          Gui_MessageRequester("", Lang(1041), 0);
        } else if (VK40_LocoImage_CheckNum(r.Num) == 0) {
          r.key = VK40_LocoImage_NewKey();
          // The search starts after the first entry. The record goes before the first entry with a
          // larger number, so with 5 and 9 listed, 7 goes before 9. outIndex then points at the
          // record.
          auto at = std::find_if(VK40_LocoImages.begin() + 1, VK40_LocoImages.end(),
                                 [&](const VK40_LocoImage& x) { return x.Num > r.Num; });
          at = VK40_LocoImages.insert(at, r);
          outIndex = int(at - VK40_LocoImages.begin());
          result = 1;
        }
      } else if (r.Num == originalNum || VK40_LocoImage_CheckNum(r.Num) == 0) {
        VK40_LocoImages[size_t(index)] = r;
        result = 1;
      }
    }
  }
  LocoWin_Close(kEntryWindow, owner);
  // The last picture shown is freed only after its window has closed.
  if (shown >= 0) gui::FreeImage(shown);
  return result;
}
