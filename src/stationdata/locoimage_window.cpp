// The loco-image window (window 18) in manage and choose mode.
#include "stationdata/locoimage_window.h"

#include <memory>

#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "platform/number_text.h"
#include "stationdata/loco_objects.h"
#include "stationdata/loco_windows.h"

namespace {

constexpr int kTitleColour = 0xFF00CC;   // the sortable columns
constexpr int kUserRowColour = 0xF0FFF0;
constexpr int kInfoGrey = 0x808080;

int g_mode = 0;
std::unique_ptr<LocoImages> g_images;

std::string OriginText(const VK40_LocoImage& e) { return e.user == 1 ? Lang(980) : "Wexa"; }

std::vector<std::string> RowCells(const VK40_LocoImage& e) {
  return {"", e.Name, VK40_TractionText(VK40_EngineCode(e.Engine)), VK40_EraText(e.Epoche), e.Country, e.PartNum,
          std::to_string(e.Num), e.Autor, OriginText(e), std::to_string(e.key)};
}

void FillGrid() {
  Gui_BusyCursor(1);
  gui::SetGridRedraw(kLocoImageGrid, false);
  gui::ClearGadgetItems(kLocoImageGrid);
  g_images = std::make_unique<LocoImages>();
  for (const VK40_LocoImage& e : VK40_LocoImages) {
    const int row = gui::AddGridRowCells(kLocoImageGrid, RowCells(e));
    gui::SetGridCellImage(kLocoImageGrid, row, 0, g_images->Of(e.image_small));
    if (e.user == 1) gui::SetGadgetItemColor(kLocoImageGrid, row, gui::ColorBack, kUserRowColour, -1);
  }
  gui::SetGridRedraw(kLocoImageGrid, true);
  Gui_BusyCursor(0);
}

int CurrentRow() { return gui::GetGadgetState(kLocoImageGrid); }

int FindRow(int index) {
  if (index < 0 || index >= int(VK40_LocoImages.size())) return 0;
  const std::string key = std::to_string(VK40_LocoImages[size_t(index)].key);
  for (int r = 0; r < gui::CountGadgetItems(kLocoImageGrid); ++r)
    if (gui::GetGadgetItemText(kLocoImageGrid, r, kLocoImageKeyColumn) == key) return r;
  return 0;
}

void RefreshRow() {
  const int row = CurrentRow();
  const int index = VK40_LocoImage_CurrentIndex();
  if (row < 0) return;
  const VK40_LocoImage& e = VK40_LocoImages[size_t(index)];
  const std::vector<std::string> cells = RowCells(e);
  for (int c = 1; c < kLocoImageKeyColumn; ++c) gui::SetGadgetItemText(kLocoImageGrid, row, cells[size_t(c)], c);
  gui::SetGridCellImage(kLocoImageGrid, row, 0, g_images->Of(e.image_small));
}

void UpdateButtons() {
  if (g_mode != 0) return;
  const bool user = VK40_LocoImages[size_t(VK40_LocoImage_CurrentIndex())].user == 1;
  gui::SetGadgetText(kLocoImageEdit, Lang(user ? 981 : 1082));
  gui::DisableGadget(kLocoImageDelete, !user);
}

void MakeCurrent(int row) {
  const int rows = gui::CountGadgetItems(kLocoImageGrid);
  if (row >= rows) row = rows - 1;
  gui::SetGadgetState(kLocoImageGrid, row < 0 ? 0 : row);
}

}  // namespace

int VK40_EngineCode(const std::string& letter) {
  if (letter == "S" || letter == "s") return 1;
  if (letter == "E" || letter == "e") return 2;
  if (letter == "D" || letter == "d") return 3;
  return 0;
}

std::string VK40_EngineLetter(int code) {
  switch (code) {
    case 1: return "S";
    case 2: return "E";
    case 3: return "D";
    default: return "";
  }
}

int VK40_LocoImage_CurrentIndex() {
  const int row = CurrentRow();
  if (row < 0 || !gui::IsGadget(kLocoImageGrid)) return 0;
  const std::string key = gui::GetGadgetItemText(kLocoImageGrid, row, kLocoImageKeyColumn);
  if (key.empty()) return 0;
  return VK40_LocoImage_IndexOfKey(Text_LongValue(key));
}

int VK40_LocoImage_Window(int mode, VK40_LocoObject& object) {
  g_mode = mode;
  const int height = gui::IsWindow(0) ? gui::WindowHeight(0) : 700;
  LocoWindowOwner owner;
  LocoWin_Open(kLocoImageWindow, 820, height, true, "VK40 " + Lang(946), owner);
  gui::GridGadget(kLocoImageGrid, 10, 10, 800, height - 60, gui::GridClickEvent);
  gui::SetGridRowHeight(kLocoImageGrid, 50);
  const struct {
    std::string title;
    int width;
  } columns[] = {{Lang(946), 150}, {Lang(1081), 135}, {Lang(951), 70}, {Lang(952), 100}, {Lang(953), 46},
                 {Lang(959), 80},  {"Id", 40},         {Lang(1000), 60}, {Lang(979), 80},  {"XX", 0}};
  for (const auto& c : columns) gui::AddGridColumn(kLocoImageGrid, c.title, c.width);
  gui::HideGridColumn(kLocoImageGrid, kLocoImageKeyColumn, true);
  for (int c : {1, 4, 6}) {
    gui::SetGridColumnColor(kLocoImageGrid, c, kTitleColour);
    gui::SetGridColumnSort(kLocoImageGrid, c, c == 6 ? gui::GridSortNumber : gui::GridSortText);
  }
  FillGrid();
  int current = 0;
  for (size_t i = 0; i < VK40_LocoImages.size(); ++i) {
    if (VK40_LocoImages[i].Num == object.fzpi) {
      current = int(i);
      break;
    }
  }
  MakeCurrent(current);
  if (Settings.vk40_lpic_wexa == 1) {
    const VK40_CatalogueInfo& m = VK40_MakerImagesInfo;
    gui::TextGadget(kLocoImageInfo, 0, height - 20, 820, 20, "Wexa: " + m.Name + " " + m.Date + " " + m.Version,
                    gui::TextCenter);
    gui::SetGadgetColor(kLocoImageInfo, gui::ColorFront, kInfoGrey);
  }
  const int y = height - 40;
  if (mode == 0) {
    gui::ButtonGadget(kLocoImageOk, 90, y, 90, 20, Lang(617));
    gui::ButtonGadget(kLocoImageNew, 200, y, 90, 20, Lang(4));
    gui::ButtonGadget(kLocoImageEdit, 310, y, 90, 20, Lang(981));
    gui::ButtonGadget(kLocoImageDelete, 420, y, 90, 20, Lang(988));
    gui::ButtonGadget(kLocoImageExport, 530, y, 90, 20, Lang(973));
    gui::ButtonGadget(kLocoImageImport, 640, y, 90, 20, Lang(991) + " WSC");
  } else {
    gui::ButtonGadget(kLocoImageOk, 300, y, 90, 20, Lang(617));
    gui::ButtonGadget(kLocoImageCancel, 430, y, 90, 20, Lang(618));
  }
  UpdateButtons();

  int result = -1;
  while (result < 0) {
    const LocoEvent e = LocoWin_Turn(kLocoImageWindow);
    if (e.close || e.gadget == kLocoImageCancel) result = 0;
    switch (e.gadget) {
      case kLocoImageOk: {
        const VK40_LocoImage& entry = VK40_LocoImages[size_t(VK40_LocoImage_CurrentIndex())];
        object.fzpi = entry.Num;
        object.fzna = entry.Name;
        object.epoc = entry.Epoche;
        object.trac = VK40_EngineCode(entry.Engine);
        result = 1;
        break;
      }
      case kLocoImageNew: {
        int index = 0;
        if (VK40_LocoImage_Edit(1, 0, index) == 1) {
          FillGrid();
          MakeCurrent(FindRow(index));
          UpdateButtons();
        }
        break;
      }
      case kLocoImageEdit: {
        int index = 0;
        if (VK40_LocoImage_Edit(0, VK40_LocoImage_CurrentIndex(), index) == 1) {
          RefreshRow();
          UpdateButtons();
        }
        break;
      }
      case kLocoImageDelete: {
        const int index = VK40_LocoImage_CurrentIndex();
        if (index < 1 || VK40_LocoImages[size_t(index)].user != 1) break;
        if (Gui_MessageRequester("", Lang(989), 4) != 6) break;
        const int row = CurrentRow();
        VK40_LocoImage_Delete(index);
        FillGrid();
        MakeCurrent(row);
        UpdateButtons();
        break;
      }
      case kLocoImageExport:
        VK40_ExportLocoImages();
        break;
      case kLocoImageImport:
        if (VK40_Import_WSC() == 1) {
          FillGrid();
          MakeCurrent(0);
          UpdateButtons();
        }
        break;
      case kLocoImageGrid:
        if (e.type == gui::TypeLeftClick) {
          UpdateButtons();
          Log_Line("VK40_LocoImage_Window row=" + std::to_string(CurrentRow()) +
                   " index=" + std::to_string(VK40_LocoImage_CurrentIndex()));
        }
        break;
      default:
        break;
    }
  }
  g_images.reset();
  LocoWin_Close(kLocoImageWindow, owner);
  return result;
}

void VK40_LocoImage_Manager() {
  VK40_LocoObject empty;
  VK40_LocoImage_Window(0, empty);
}
