/*
 * Declares the program-wide state record, holding version and folder texts, which documents are
 * open with their paths, report and export paths, page and title parts, the update note and window
 * sizes, plus the main loop's quit flag. App_CheckUpdate clears update_note and fills it when a
 * newer version is found.
 */
#pragma once
// The application state record and the main loop's quit flag.

#include <string>

struct AppStateRecord {
  std::string version;
  std::string program_folder;  // install folder, always ending in "/"
  std::string connection_text;
  int cvset_open = 0;
  std::string cvset_path;
  int project_open = 0;
  std::string project_path;
  int soundproject_open = 0;
  std::string soundproject_path;
  std::string csv_export_path;
  std::string csv_report_path;
  std::string pdf_report_path;
  int page = 0;
  int page_shown = 0;
  int viewer = 0;
  std::string title;
  std::string title_part3;
  std::string title_part4;
  int shortcuts_set = 0;
  int shortcuts_removed = 0;
  std::string update_note;
  int default_width = 0;
  int width = 0;
  int default_height = 0;
  int height = 0;
};

extern AppStateRecord App_State;
extern int App_Quit;

void App_InitState();
