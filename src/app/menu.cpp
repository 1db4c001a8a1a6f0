// The menu bar of the main window, its icons, the recent-file lists and the rules
// that enable items and set check marks.
#include "app/menu.h"

#include <initializer_list>

#include "base/app_state.h"
#include "base/field_number.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/core/system.h"

// One image handle per icon index, -1 until Tools_LoadIcons fills it. Menu_ItemIcon and
// Menu_ItemImage look icons up here and check the index against kIconCount first.
std::vector<int> Tools_Icons(kIconCount, -1);

namespace {

// Index 0 has no file: Tools_LoadIcons gives it the placeholder image, and Tools_IconName returns
// "" for it. Each other name is a PNG file in the program's icons folder.
constexpr const char* kIconNames[21] = {
    "",           "application_go", "page_find", "page_save", "door_in",           "help",
    "www",        "information",    "keyboard",  "new",       "folder_page_white", "disk",
    "cog",        "star",           "table",     "world_go",  "cross",             "sound",
    "thloco",     "thcons",         "thsec"};

// Colour of the 16x16 image that takes the place of an icon whose file fails to load, so that
// every index holds an image.
constexpr int kPlaceholderColour = 0xF0F0F0;

// The decoder update through the maker's external tool.
constexpr int kTextExternalUpdate = 1970;

// Firmware versions of the VK40 from which its menu items work.
constexpr uint64_t kFwParameters = 0x011C001E;
// Compared with CS_Interface.firmware by >=. At or above this value item 11024 reads text 1021;
// below it, text 935.
constexpr uint64_t kFwLocoList = 0x011D0012;
constexpr uint64_t kFwEditLoco = 0x011C0131;
constexpr uint64_t kFwObjectViewer = 0x01230006;

// First item of each ten-entry recent list, so WVT uses 11037..11046, WPR 11048..11057 and WPP
// 11059..11068.
constexpr int kRecentWVT = 11037, kRecentWPR = 11048, kRecentWPP = 11059;

// Set by StationMenus on each Menu_Build. Enable reads them so it never touches items of a menu
// that was not built.
bool g_wexaMenu = false;       // the "Wexa" menu was built (vk40_use was 1)
bool g_maerklinMenu = false;   // the "Märklin" menu was built (mcs_use was 1)

// Item numbers that exist only in the Wexa menu.
bool IsWexaItem(int item) { return (item >= 11070 && item <= 11072) || item == 11024 || (item >= 11029 && item <= 11031); }
bool IsMaerklinItem(int item) { return item == 11073 || item == 11074; }

// Lets the state rules below name every item whatever the settings: items of an unbuilt menu are
// skipped. The toolkit call takes "disabled", hence the negation.
void Enable(int item, bool on) {
  if ((IsWexaItem(item) && !g_wexaMenu) || (IsMaerklinItem(item) && !g_maerklinMenu)) return;
  gui::DisableMenuItem(kMainMenu, item, !on);
}

void EnableAll(std::initializer_list<int> items, bool on) {
  for (int item : items) Enable(item, on);
}

// Unlike Enable, this has no guard for unbuilt menus; only items of the always-built menus are
// checked.
void Check(int item, bool on) { gui::SetMenuItemState(kMainMenu, item, on ? 1 : 0); }

// Reading on the main track (CS_PoM 1) needs the interface's can_read_on_main; on the programming
// track this is always false.
bool CannotReadOnMain() { return CS_PoM == 1 && CS_Interface.can_read_on_main != 1; }

// In this file, interface system 2 counts as the VK40.
bool IsVK40() { return CS_Interface.system == 2; }

// One document kind's block of the files menu: open, recent list, save, save as.
void DocumentBlock(const std::string& kind, int open, int firstRecent, const std::string (&recent)[10],
                   int save, int saveAs) {
  Menu_ItemIcon(open, kind + " " + Lang(665), 10);
  Menu_ItemImage(kind + " " + Lang(627), 10);
  for (int n = 0; n < 10; ++n) Menu_ItemIcon(firstRecent + n, Recent_MenuText(n + 1, recent[n]), 10);
  gui::CloseSubMenu();
  Menu_ItemIcon(save, kind + " " + Lang(666), 11);
  Menu_ItemIcon(saveAs, kind + " " + Lang(667), 11);
  gui::MenuBar();
}

// The three document blocks come first, each ending with its separator; the item 11012 comes last.
void FilesMenu() {
  gui::MenuTitle(Lang(1));
  DocumentBlock("WVT", 11034, kRecentWVT, Settings.lastfile_WVT, 11035, 11036);
  DocumentBlock("WPR", 11006, kRecentWPR, Settings.lastfile_WPR, 11004, 11005);
  DocumentBlock("WPP", 11015, kRecentWPP, Settings.lastfile_WPP, 11016, 11017);
  Menu_ItemIcon(11007, Lang(4), 9);
  gui::MenuBar();
  Menu_ItemIcon(11025, Lang(14), 11);
  Menu_ItemIcon(11026, Lang(141), 11);
  gui::MenuBar();
  Menu_ItemIcon(11027, Lang(1216) + " CSV", 11);
  Menu_ItemIcon(11028, Lang(1216) + " PDF", 11);
  gui::MenuBar();
  Menu_ItemIcon(11012, Lang(5), 4);
}

// Builds two menu titles; DecoderMenus gives the second the fixed name "Decoder".
void DecoderMenus() {
  gui::MenuTitle(Lang(6));
  Menu_ItemIcon(11952, Lang(602), 1);
  Menu_ItemIcon(11001, Lang(7), 1);

  gui::MenuTitle("Decoder");
  Menu_ItemIcon(11831, Lang(103), 2);
  Menu_ItemIcon(11832, Lang(104), 3);
  gui::MenuBar();
  Menu_ItemIcon(11021, Lang(717), 16);
  gui::MenuBar();
  gui::MenuItem(11023, Lang(1051));
  gui::MenuBar();
  Menu_ItemIcon(11010, Lang(1118), 1);
  Menu_ItemIcon(11009, Lang(1117), 1);
  gui::MenuBar();
  Menu_ItemIcon(11008, Lang(kTextExternalUpdate), 1);
}

// The flags are set before any items are built, and they stay valid until the next Menu_Build.
void StationMenus() {
  g_wexaMenu = Settings.vk40_use == 1;
  if (g_wexaMenu) {
    gui::MenuTitle("Wexa");
    Menu_ItemIcon(11070, Lang(888), 12);
    Menu_ItemIcon(11071, "VK52 " + Lang(926), 12);
    Menu_ItemIcon(11072, "Kolvi " + Lang(926), 12);
    gui::MenuBar();
    Menu_ItemIcon(11024, "VK40 " + Lang(1021), 13);
    gui::MenuBar();
    Menu_ItemIcon(11029, "VK40 " + Lang(942), 12);
    Menu_ItemIcon(11030, "VK40 " + Lang(972), 12);
    gui::MenuBar();
    Menu_ItemIcon(11031, "VK40 " + Lang(1029), 12);
  }
  g_maerklinMenu = Settings.mcs_use == 1;
  if (g_maerklinMenu) {
    gui::MenuTitle("Märklin");
    Menu_ItemIcon(11073, Lang(1227), 7);
    Menu_ItemIcon(11074, Lang(1021), 13);
  }
}

// The two submenus share the texts from 1047 on: three items for the cab modes and four for the
// switch modes. CheckMarks keeps one mark in each group.
void WindowAndHelpMenus() {
  gui::MenuTitle(Lang(1046));
  gui::OpenSubMenu(Lang(628));
  for (int i = 0; i < 3; ++i) gui::MenuItem(11075 + i, Lang(1047 + i));
  gui::CloseSubMenu();
  gui::OpenSubMenu(Lang(884));
  for (int i = 0; i < 4; ++i) gui::MenuItem(11078 + i, Lang(1047 + i));
  gui::CloseSubMenu();
  gui::MenuBar();
  gui::MenuItem(11082, Lang(1064));
  Menu_ItemIcon(11083, Lang(1065), 13);

  gui::MenuTitle(Lang(8));
  Menu_ItemIcon(11833, Lang(619), 12);
  gui::MenuBar();
  Menu_ItemIcon(11000, Lang(10), 5);
  Menu_ItemIcon(11020, Lang(21), 6);
  Menu_ItemIcon(11018, Lang(531), 15);
  Menu_ItemIcon(11019, Lang(845), 5);
  gui::MenuBar();
  Menu_ItemIcon(11011, Lang(9), 7);
}

// A project enables only its own save items and 11001. The sound project's save items need a sound
// project with no project open, so an open project takes precedence.
void DocumentStates() {
  const bool project = App_State.project_open == 1;
  const bool soundOnly = !project && App_State.soundproject_open == 1;
  EnableAll({11004, 11005, 11001}, project);
  EnableAll({11016, 11017}, soundOnly);
}

// For example, firmware 0x011C0100 is at least kFwParameters, which enables 11070. It is below
// kFwEditLoco, so 11029 stays disabled, and it is below kFwLocoList, so 11024 reads text 935.
void OnlineStates() {
  const uint64_t fw = CS_Interface.firmware;
  EnableAll({11008, 11009, 11010}, false);
  Enable(11831, !CannotReadOnMain());
  EnableAll({11832, 11021}, true);
  EnableAll({11833, 11019}, false);
  Enable(11070, fw >= kFwParameters);
  EnableAll({11071, 11072}, false);
  Enable(11024, IsVK40());
  if (IsVK40() && g_wexaMenu)
    gui::SetMenuItemText(kMainMenu, 11024, "VK40 " + Lang(fw >= kFwLocoList ? 1021 : 935));
  Enable(11029, IsVK40() && fw >= kFwEditLoco);
  Enable(11031, IsVK40() && fw >= kFwObjectViewer);
  EnableAll({11026, 11082, 11083}, false);
  EnableAll({11073, 11074}, true);
}

// Sets every item that OnlineStates sets, so a switch between the two leaves no state behind.
void OfflineStates() {
  Enable(11008, true);
  Enable(11009, App_State.soundproject_open == 1 && Settings.com_use == 1);
  Enable(11010, (Decoder_Typ == 0 || Decoder_Typ == 2) && Settings.com_use == 1);
  EnableAll({11831, 11832, 11021, 11024, 11029}, false);
  EnableAll({11833, 11019}, true);
  EnableAll({11070, 11071, 11072, 11031}, false);
  EnableAll({11026, 11082, 11083}, true);
  EnableAll({11073, 11074}, false);
}

// All seven mode items are cleared first. A mode outside its range then leaves its group with no
// mark at all.
void CheckMarks() {
  for (int item = 11075; item <= 11081; ++item) Check(item, false);
  if (Settings.cab_mode >= 0 && Settings.cab_mode <= 2) Check(11075 + Settings.cab_mode, true);
  if (Settings.weichen_mode >= 0 && Settings.weichen_mode <= 3) Check(11078 + Settings.weichen_mode, true);
  Check(11082, Settings.win_resize == 1);
  Check(11023, Settings.susi_cv == 1);
}

// All ten texts are rewritten, because an insert can shift every entry.
void RecentTexts(int firstItem, const std::string (&list)[10]) {
  for (int n = 0; n < 10; ++n) gui::SetMenuItemText(kMainMenu, firstItem + n, Recent_MenuText(n + 1, list[n]));
}

// Settings.file_path takes the folder of the file just used.
void Recent(const std::string& path, std::string (&list)[10], int firstItem) {
  Recent_Insert(path, list);
  RecentTexts(firstItem, list);
  Settings.file_path = Tools_GetPathPart(path);
}

}  // namespace

// Only indices 1..20 have names; 0 and anything out of range give "".
std::string Tools_IconName(int index) { return index >= 1 && index <= 20 ? kIconNames[index] : ""; }

// A file that fails to load is logged and replaced by the placeholder, so later lookups never find
// -1 for indices 0..20.
void Tools_LoadIcons() {
  for (int i = 0; i <= 20; ++i) {
    int image = -1;
    if (i > 0) {
      image = gui::LoadImage(gui::Any, App_State.program_folder + "icons/" + kIconNames[i] + ".png");
      if (image < 0)
        Log_Line("Tools_LoadIcons i=" + std::to_string(i) + " fn=" + kIconNames[i] + " - LoadImage failed !");
    }
    if (image < 0) image = gui::CreateImage(gui::Any, 16, 16, 24, kPlaceholderColour);
    Tools_Icons[size_t(i)] = image;
  }
}

// An index out of range or a handle that is no image gives an item without an image; the item
// itself is always made.
void Menu_ItemIcon(int item, const std::string& text, int icon) {
  const int image = icon >= 0 && icon < kIconCount ? Tools_Icons[size_t(icon)] : -1;
  gui::MenuItem(item, text, gui::IsImage(image) ? image : -1);
}

void Menu_ItemImage(const std::string& text, int icon) {
  const int image = icon >= 0 && icon < kIconCount ? Tools_Icons[size_t(icon)] : -1;
  gui::OpenSubMenu(text, gui::IsImage(image) ? image : -1);
}

// The icons must exist before the items that use them. The states are applied last, once every
// item exists.
void Menu_Build() {
  Tools_LoadIcons();
  gui::CreateMenu(kMainMenu, kMainWindow);
  FilesMenu();
  DecoderMenus();
  StationMenus();
  WindowAndHelpMenus();
  MainWin_UpdateMenus();
}

// Returns at once until Menu_Build has made the menu. Document states come first, then the online
// or offline rules. The viewer's list comes after both, so it disables items that those rules may
// have enabled; the check marks come last.
void MainWin_UpdateMenus() {
  if (!gui::IsMenu(kMainMenu)) return;
  DocumentStates();
  if (CS_Interface.online == 1)
    OnlineStates();
  else
    OfflineStates();
  if (App_State.viewer)
    EnableAll({11035, 11036, 11004, 11005, 11016, 11017, 11008, 11009, 11010, 11833, 11018, 11019,
               11025, 11026, 11027, 11028, 11030, 11082},
              false);
  CheckMarks();
}

// Reading (11087) is disabled offline, and also when the main track cannot be read; 11088 is
// disabled only offline.
void Menu_UpdateListItems() {
  if (!gui::IsMenu(kCvListMenu)) return;
  const bool online = CS_Interface.online == 1;
  gui::DisableMenuItem(kCvListMenu, 11087, !online || CannotReadOnMain());
  gui::DisableMenuItem(kCvListMenu, 11088, !online);
}

void MainWin_UpdateListMenu() {
  if (gui::IsMenu(kCvGadgetMenu)) gui::DisableMenuItem(kCvGadgetMenu, kCvGadgetMenuRead, CannotReadOnMain());
}

// Gadget 11873 set to 1 means the main track. System_DecoderMayHaveChanged runs only when the mode
// really changes, and it runs before CS_PoM takes the new value.
void MainWin_ProgMode() {
  const bool onMain = gui::IsGadget(11873) && gui::GetGadgetState(11873) == 1;
  // The other track holds another decoder (on the main: the cab's loco).
  if (CS_PoM != (onMain ? 1 : 0)) System_DecoderMayHaveChanged();
  CS_PoM = onMain ? 1 : 0;
  const bool identify = !onMain || !CannotReadOnMain();
  if (gui::IsMenu(kCabAddressMenu)) {
    gui::DisableMenuItem(kCabAddressMenu, 11094, !identify);
    gui::DisableMenuItem(kCabAddressMenu, 11095, onMain);
  }
  // The address buttons talk to the decoder: shown only while connected.
  const bool online = CS_Interface.online == 1;
  if (gui::IsGadget(11160)) gui::HideGadget(11160, !online || !identify);
  if (gui::IsGadget(11161)) gui::HideGadget(11161, !online || onMain);
}

// For example, a consist number of 0 leaves text 1166 bare, and 12 gives it " [12]". The accessory
// number is added only for Decoder_Typ 2, and gadget 21120 picks which of the two fields supplies
// it.
void SoftCab_Update_AdrMenu() {
  if (CS_Interface.online != 1 || !gui::IsMenu(kCabAddressMenu)) return;
  const bool shortAddress = gui::IsGadget(42950) && gui::GetGadgetState(42950) == 1;
  const long address = Field_Number(shortAddress ? 10 : 180);
  gui::SetMenuItemText(kCabAddressMenu, 11091, Lang(1165) + " [" + std::to_string(address) + "]");
  std::string consist = Lang(1166);
  if (const long n = Field_Number(190); n > 0) consist += " [" + std::to_string(n) + "]";
  gui::SetMenuItemText(kCabAddressMenu, 11092, consist);
  std::string accessory = Lang(1167);
  if (Decoder_Typ == 2) {
    const bool first = gui::IsGadget(21120) && gui::GetGadgetState(21120) == 1;
    if (const long n = Field_Number(first ? 20640 : 20670); n > 0) accessory += " [" + std::to_string(n) + "]";
  }
  gui::SetMenuItemText(kCabAddressMenu, 11093, accessory);
}

// Each wrapper ties one document kind to its list in Settings and to its first menu item.
void Menu_Recent_WVT(const std::string& path) { Recent(path, Settings.lastfile_WVT, kRecentWVT); }
void Menu_Recent_WPR(const std::string& path) { Recent(path, Settings.lastfile_WPR, kRecentWPR); }
void Menu_Recent_WPP(const std::string& path) { Recent(path, Settings.lastfile_WPP, kRecentWPP); }
