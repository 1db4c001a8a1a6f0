// Export of loco-image lists to a removable drive or a folder, and their import
// after a preview (both window 21).
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "base/app_state.h"
#include "base/file_error.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "documents/doc_held.h"
#include "platform/codepage.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "platform/drives.h"
#include "stationdata/loco_windows.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/wsc_codec.h"

namespace {

constexpr int kExportDriveOption = 12572, kExportDrives = 12569, kExportFolderOption = 12573,
              kExportFolder = 12570, kExportFolderButton = 12571, kExportAll = 12575, kExportUser = 12576,
              kExportMaker = 12577, kExportSelected = 12578, kExportProgress = 12574;
constexpr int kImportGrid = 12579;
constexpr int kOk = 11800, kCancel = 11801;
constexpr int kTextTooManyRows = 1882;  // the list holds more rows than an import takes
constexpr int kTextPictureFile = 1773;   // a picture file of an entry
constexpr int kTextFilesNotWritten = 1459;  // "%1 files"
constexpr int kTextWithoutPicture = 1821;   // entries left out of an export: they have no picture
constexpr int kTextMoreEntries = 1822;      // "+ n" more entries than the message lists
constexpr int kTextExportedOtherwise = 1823, kTextExportAnyway = 1824;   // the question before an export
constexpr int kTextReplacesFile = 1558;     // a file the export writes that already lies in the folder

// Each name on a line of its own, the first dozen; a line says how many more there are.
std::string ListedNames(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < 12; ++i) out += "\r" + names[i];
  if (names.size() > 12) out += "\r+ " + std::to_string(names.size() - 12) + " " + Lang(kTextMoreEntries);
  return out;
}

std::string Gigabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(bytes) / (1024.0 * 1024.0 * 1024.0));
  return text;
}

std::string DriveText(const Drive_Info& d) {
  std::string text = d.root;
  if (d.total > 0)
    text += " [" + d.label + " - " + Lang(1079) + "=" + Gigabytes(d.total) + " GB  " + Lang(1080) + "=" +
            Gigabytes(d.free) + " GB]";
  return text;
}

void WriteOne(const std::string& path, const std::string& bytes, VK40_ExportResult& r) {
  std::string error;
  int errorNumber = 0;
  if (WriteFileAtomic(path, bytes, &error, 0666, InPlace::Never, &errorNumber)) return;
  Log_Line("VK40_ExportToFolder : " + path + " not written (" + error + ")");
  if (r.failed++ > 0) return;
  r.first_failed = path;
  r.first_reason = File_ReasonText(errorNumber);
}

// Whether an export of the given scope takes entry i: all, the user's, the maker's, the selected.
bool Takes(int scope, int selected, int i) {
  const VK40_LocoImage& e = VK40_LocoImages[size_t(i)];
  return scope == 0 || (scope == 1 && e.user == 1) || (scope == 2 && e.user == 0) || (scope == 3 && i == selected);
}

std::vector<int> ExportEntries(int scope, int selected) {
  std::vector<int> entries;
  for (int i = 1; i < int(VK40_LocoImages.size()); ++i)
    if (Takes(scope, selected, i)) entries.push_back(i);
  return entries;
}

// A file the export writes: as the export names it, and said so where a file of that name
// already lies in the folder (the folder's own rule decides, without case on the station's stick).
DocText WrittenFile(const std::string& what, const std::string& own, const std::string& written,
                    const std::string& folder) {
  if (!PathExists(folder + written)) return {what, own, written};
  return {what, own, written + " (" + Lang(kTextReplacesFile) + ")"};
}

// The texts typed into the entries that the list writes, each named by its entry and field,
// each held as the station's code page holds it; the picture files as the export names them,
// and the files of the folder that the export replaces.
std::vector<DocText> ExportTexts(const VK40_WscExport& plan, const std::string& listName, const std::string& folder) {
  std::vector<DocText> texts{{Lang(974), listName, ""}};
  std::vector<DocText> files;
  if (!plan.entries.empty()) files.push_back(WrittenFile(Lang(974), listName + ".wsc", listName + ".wsc", folder));
  for (const VK40_WscExportEntry& x : plan.entries) {
    const VK40_LocoImage& e = VK40_LocoImages[size_t(x.index)];
    const std::string id = " (ID " + std::to_string(e.Num) + ")";
    const std::pair<std::string, const std::string*> fields[] = {
        {Lang(149), &e.Name},          {Lang(998), &e.Company},       {Lang(999), &e.Gauge},
        {Lang(983), &e.PartNum},       {Lang(1000), &e.Autor},        {Lang(1001) + " 01", &e.Info01},
        {Lang(1001) + " 02", &e.Info02}};
    for (const auto& [label, text] : fields) texts.push_back({label + id, *text, ""});
    // The entry's own name as a BMP, and the file the export writes for it.
    const std::pair<const std::string*, const std::string*> names[] = {{&e.File150x50, &x.small},
                                                                       {&e.File279x92, &x.large}};
    for (const auto& [file, written] : names)
      files.push_back(WrittenFile(Lang(kTextPictureFile) + id, VK40_WscOwnBmpName(*file), *written, folder));
  }
  for (DocText& t : texts) t.held = CodePage_Convert(CodePage::Cp850, t.typed, ' ').held;
  texts.insert(texts.end(), files.begin(), files.end());
  return texts;
}

std::string ExportListName(int scope, const std::string& selectedName) {
  return VK40_WscListName(scope == 3 ? selectedName : VK40_MakerImagesInfo.Name);
}

// The list is written in the station's code page and each picture under a name of its own:
// texts it cannot hold, names that change and files of the folder that are replaced are named,
// with what the export holds instead, and the user decides (1: export, 0: not now).
bool ListHoldsItsTexts(int scope, int selected, const std::string& selectedName, const std::string& folder) {
  const VK40_WscExport plan = VK40_WscPlanExport(ExportEntries(scope, selected));
  return Doc_AskHeldTexts(ExportTexts(plan, ExportListName(scope, selectedName), folder), kTextExportedOtherwise,
                           kTextExportAnyway) == 1;
}

int ChosenScope() {
  return gui::GetGadgetState(kExportUser) == 1       ? 1
         : gui::GetGadgetState(kExportMaker) == 1    ? 2
         : gui::GetGadgetState(kExportSelected) == 1 ? 3
                                                     : 0;
}

}  // namespace

VK40_ExportResult VK40_ExportToFolder(const std::string& folder, int scope, int selected, const std::string& listName,
                                 const std::function<void()>& afterEntry) {
  VK40_ExportResult result;
  const VK40_WscExport plan = VK40_WscPlanExport(ExportEntries(scope, selected));
  auto next = plan.entries.begin();
  for (int i = 1; i < int(VK40_LocoImages.size()); ++i) {
    if (next != plan.entries.end() && next->index == i) {
      const VK40_LocoImage& e = VK40_LocoImages[size_t(i)];
      WriteOne(folder + next->small, Image_EncodeBmp24(e.image_small), result);
      WriteOne(folder + next->large, Image_EncodeBmp24(e.image_large), result);
      ++next;
    }
    if (afterEntry) afterEntry();
  }
  for (int i : plan.missing) {
    const VK40_LocoImage& e = VK40_LocoImages[size_t(i)];
    result.without_picture.push_back("ID " + std::to_string(e.Num) + " " + e.Name);
  }
  if (!plan.entries.empty())
    WriteOne(folder + listName + ".wsc", VK40_WscDocument(plan.entries, listName, VK40_MakerImagesInfo, App_State.version),
             result);
  return result;
}

void VK40_ExportLocoImages() {
  int users = 0, makers = 0;
  for (size_t i = 1; i < VK40_LocoImages.size(); ++i) (VK40_LocoImages[i].user == 1 ? users : makers)++;
  const int selected = VK40_LocoImage_CurrentIndex();
  const std::string selectedName = selected > 0 ? VK40_LocoImages[size_t(selected)].Name : "-";
  const std::vector<Drive_Info> drives = Drives_Removable();
  if (!Settings.vk40_export_path2.empty() && !Tools_DirExists(Settings.vk40_export_path2))
    Settings.vk40_export_path2.clear();

  LocoWindowOwner owner;
  LocoWin_Open(kEntryWindow, 480, 340, false, Lang(974), owner);
  gui::FrameGadget(12567, 20, 15, 440, 80, "");
  gui::OptionGadget(kExportDriveOption, 40, 35, 125, 20, Lang(976) + ":");
  gui::OptionGadget(kExportFolderOption, 40, 65, 125, 20, Lang(1066) + ":");
  gui::ComboBoxGadget(kExportDrives, 165, 31, 250, 20);
  for (size_t d = 0; d < drives.size(); ++d) {
    gui::AddGadgetItem(kExportDrives, -1, DriveText(drives[d]));
    if (drives[d].root == Settings.vk40_export_path) gui::SetGadgetState(kExportDrives, int(d));
  }
  if (!drives.empty() && gui::GetGadgetState(kExportDrives) < 0) gui::SetGadgetState(kExportDrives, 0);
  gui::StringGadget(kExportFolder, 165, 65, 210, 20, Settings.vk40_export_path2, gui::StringReadOnly);
  gui::ButtonGadget(kExportFolderButton, 385, 65, 40, 20, ">");
  gui::FrameGadget(12568, 20, 115, 440, 120, Lang(1087));
  const int total = int(VK40_LocoImages.size()) - 1;
  gui::OptionGadget(kExportAll, 40, 135, 415, 20, Lang(1016) + " (" + std::to_string(total) + ")");
  gui::OptionGadget(kExportUser, 40, 157, 415, 20, Lang(1017) + " (" + std::to_string(users) + ")");
  gui::OptionGadget(kExportMaker, 40, 179, 415, 20, Lang(1018) + " (" + std::to_string(makers) + ")");
  gui::OptionGadget(kExportSelected, 40, 201, 415, 20, Lang(1086) + " (" + selectedName + ")");
  gui::ProgressBarGadget(kExportProgress, 30, 255, 420, 20, 1, std::max<int>(1, int(VK40_LocoImages.size())));
  gui::ButtonGadget(kOk, 130, 300, 90, 20, Lang(617));
  gui::ButtonGadget(kCancel, 260, 300, 90, 20, Lang(618));

  int target = Settings.vk40_export_opt_path == 1 ? 1 : 0;
  if (target == 0 && drives.empty()) target = Settings.vk40_export_opt_path = 1;
  gui::SetGadgetState(target == 0 ? kExportDriveOption : kExportFolderOption, 1);
  int scope = Settings.vk40_export_opt;
  if (scope < 0 || scope > 3) scope = 0;
  if (selected < 1) {
    gui::DisableGadget(kExportSelected, true);
    if (scope == 3) scope = 0;
  }
  if (Settings.vk40_lpic_wexa == 0) {
    gui::DisableGadget(kExportAll, true);
    gui::DisableGadget(kExportMaker, true);
    if (scope == 0 || scope == 2) scope = 1;
  }
  const int scopeOptions[4] = {kExportAll, kExportUser, kExportMaker, kExportSelected};
  gui::SetGadgetState(scopeOptions[scope], 1);

  std::string folder;
  bool go = false;
  for (bool done = false; !done;) {
    const LocoEvent e = LocoWin_Turn(kEntryWindow);
    if (e.close || e.gadget == kCancel) done = true;
    if (e.gadget == kExportFolderButton) {
      const std::string chosen = Gui_PathRequester(LangTitle(1067), Settings.vk40_export_path2);
      if (!chosen.empty()) {
        Settings.vk40_export_path2 = chosen.back() == '/' ? chosen : chosen + "/";
        gui::SetGadgetText(kExportFolder, Settings.vk40_export_path2);
        gui::SetGadgetState(kExportFolderOption, 1);
        Settings.vk40_export_opt_path = 1;
      }
    }
    if (e.gadget == kOk) {
      const bool toDrive = gui::GetGadgetState(kExportDriveOption) == 1;
      const int drive = gui::GetGadgetState(kExportDrives);
      const bool driveChosen = drive >= 0 && size_t(drive) < drives.size();
      const std::string typed = gui::GetGadgetText(kExportFolder);
      const std::string target = toDrive ? (driveChosen ? drives[size_t(drive)].root : "")
                                         : (typed.empty() || typed.back() == '/' ? typed : typed + "/");
      if (toDrive && !driveChosen) {
        Gui_MessageRequester("", Lang(977), 0);
      } else if (!toDrive && typed.empty()) {
        Gui_MessageRequester("", Lang(1068), 0);
      } else if (gui::GetGadgetState(kExportUser) == 1 && users == 0) {
        Gui_MessageRequester("", Lang(1042), 0);
      } else if (!ListHoldsItsTexts(ChosenScope(), selected, selectedName, target)) {
        // The user keeps the dialog to change the texts first, to export fewer or elsewhere.
      } else {
        Settings.vk40_export_opt_path = toDrive ? 0 : 1;
        (toDrive ? Settings.vk40_export_path : Settings.vk40_export_path2) = toDrive ? target : typed;
        folder = target;
        go = done = true;
      }
    }
  }
  if (go) {
    scope = ChosenScope();
    Settings.vk40_export_opt = scope;
    for (int g : {kExportDriveOption, kExportDrives, kExportFolderOption, kExportFolder, kExportFolderButton, kExportAll,
                  kExportUser, kExportMaker, kExportSelected})
      gui::DisableGadget(g, true);
    gui::HideGadget(kOk, true);
    gui::HideGadget(kCancel, true);
    const std::string listName = ExportListName(scope, selectedName);
    int done = 1;
    // The export only writes files of this machine: its progress turns serve the window and
    // the link as any dialog's loop does, so the cab drives and stops beside it at once.
    const VK40_ExportResult result = VK40_ExportToFolder(folder, scope, selected, listName, [&] {
      gui::SetGadgetState(kExportProgress, ++done);
      LocoWin_Turn(kEntryWindow);
    });
    std::string text = Lang(Settings.vk40_export_opt_path == 0 ? 978 : 1141);
    if (result.failed > 0)
      text = Lang(1960) + "\r" + result.first_failed + "\r" + result.first_reason + "\r" +
             Lang(kTextFilesNotWritten, {std::to_string(result.failed)});
    if (!result.without_picture.empty()) text += "\r\r" + Lang(kTextWithoutPicture) + ListedNames(result.without_picture);
    Gui_MessageRequester("", text, 0);
  }
  LocoWin_Close(kEntryWindow, owner);
}

int VK40_Import_WSC() {
  LocoWindowOwner owner = LocoWindowOwner::Active();
  const std::string file = gui::OpenFileRequester(LangTitle(992), Settings.vk40_wsc_path, "WSC (*.wsc)|*.wsc");
  if (file.empty()) return 0;
  Settings.vk40_wsc_path = Tools_GetPathPart(file);
  // A file that cannot be read (or holds nothing) opens no import window.
  std::string bytes;
  if (ReadFileUpTo(file, kReadFileMaxBytes, bytes) != FileRead::Ok || bytes.empty()) {
    Log_Line("VK40_Import_WSC file=" + file + " cannot be read !");
    Gui_MessageRequester("", File_NotLoadedText(file), 0);
    return 0;
  }

  LocoWin_Open(kEntryWindow, 620, 400, false, Lang(991), owner);
  Gui_BusyCursor(1);
  gui::GridGadget(kImportGrid, 10, 10, 600, 320);
  gui::SetGridRowHeight(kImportGrid, 50);
  gui::AddGridColumn(kImportGrid, Lang(946), 150);
  gui::AddGridColumn(kImportGrid, Lang(1081), 135);
  gui::AddGridColumn(kImportGrid, "Id", 40);
  gui::AddGridColumn(kImportGrid, Lang(993), 250);
  gui::ButtonGadget(kOk, 200, 360, 90, 20, Lang(617));
  gui::ButtonGadget(kCancel, 330, 360, 90, 20, Lang(618));

  bool more = false;
  std::vector<VK40_WscRow> rows = VK40_WscParse(bytes, &more);
  bytes.clear();
  LocoImages images;
  VK40_WscPictures pictures(Settings.vk40_wsc_path);
  for (VK40_WscRow& row : rows) {
    pictures.Load(row);
    const int r = gui::AddGridRowCells(kImportGrid, {"", row.record.Name, std::to_string(row.record.Num), row.status_text});
    gui::SetGridCellImage(kImportGrid, r, 0, images.Of(row.record.image_small));
    const int colour = row.status == 0 ? 0xB7FF88 : row.status == 1 ? 0xFFB857 : 0xFFC9C9;
    gui::SetGadgetItemColor(kImportGrid, r, gui::ColorBack, colour, -1);
  }
  Gui_BusyCursor(0);
  if (more) Gui_MessageRequester("", Lang(kTextTooManyRows), 0);

  int result = -1;
  while (result < 0) {
    const LocoEvent e = LocoWin_Turn(kEntryWindow);
    if (e.close || e.gadget == kCancel) result = 0;
    if (e.gadget == kOk) result = 1;
  }
  if (result == 1) {
    Gui_BusyCursor(1);
    std::vector<VK40_LocoImage> records;
    for (VK40_WscRow& row : rows)
      if (row.status != 2) records.push_back(std::move(row.record));
    VK40_LocoImages_AppendAll(std::move(records));
    VK40_LocoImages_Sort();
    Gui_BusyCursor(0);
  }
  LocoWin_Close(kEntryWindow, owner);
  return result;
}
