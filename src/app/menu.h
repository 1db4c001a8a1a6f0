#pragma once
// The menu bar with its icons, the recent-file lists and the menu states.

#include <string>
#include <vector>

inline constexpr int kMainMenu = 0;            // the menu bar of the main window
inline constexpr int kIconCount = 26;          // entries 1..20 are the menu icons
// Images of the menu icons (Tools_Icons[i]); entry 0 and a missing icon hold the placeholder.
extern std::vector<int> Tools_Icons;

// The icon name of entry 1..20 ("" outside).
std::string Tools_IconName(int index);
void Tools_LoadIcons();
void Menu_ItemIcon(int item, const std::string& text, int icon);
void Menu_ItemImage(const std::string& text, int icon);
void Menu_Build();
void MainWin_UpdateMenus();
void MainWin_UpdateListMenu();
void MainWin_ProgMode();
void Menu_UpdateListItems();
void SoftCab_Update_AdrMenu();
// After a CV set, project or sound project was loaded or saved under `path`.
void Menu_Recent_WVT(const std::string& path);
void Menu_Recent_WPR(const std::string& path);
void Menu_Recent_WPP(const std::string& path);
