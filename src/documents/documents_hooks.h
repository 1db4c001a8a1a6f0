#pragma once
// What the documents call in the main window above them: the program sets these
// at start-up (App_SetHooks).

#include <functional>
#include <string>

struct DocumentsHooksRecord {
  std::function<void()> set_title;       // MainWin_SetTitle
  std::function<void(int n)> show_page;  // MainWin_ShowPage
  // A CV set, project or sound project was loaded or saved under path: the
  // recent-file menus follow.
  std::function<void(const std::string& path)> recent_wvt;
  std::function<void(const std::string& path)> recent_wpr;
  std::function<void(const std::string& path)> recent_wpp;
};

extern DocumentsHooksRecord Documents_Hooks;
