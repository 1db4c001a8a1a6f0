#pragma once
// What the frame uses of the documents: the open and save commands, the save
// step before data is discarded, CSV import and export and the data report.

#include <string>

struct AppStateRecord;

// 1 at start-up: the CSV import shows its notice once per run.
extern int WPR_CSVImportNotice;

void WPR_ResetDocuments(AppStateRecord& state);
void WPR_ResetProject();
void WPR_ClearSampleInfo();

// The save step: 1 when the caller may go on, 0 when the user cancelled or a
// file could not be written.
int WPR_SaveChanges(int explicitSave, int saveAs, int cvSetKind);
// 1 to go on although changes would be lost.
int WPR_ConfirmDiscard(const std::string& question);

// The open commands: from a menu (0, menu item, "") or the start file (1, 0, path).
// 1 when the document was loaded.
int WPR_Open_CVSet(int startFile, int menuItem, const std::string& path);
int WPR_Open_Project(int startFile, int menuItem, const std::string& path);
int WPR_Open_SoundProject(int startFile, int menuItem, const std::string& path);

// 1 when CVs were imported.
int WPR_CSV_ImportDialog();
int WPR_Import_CSV(const std::string& path);
void WPR_Export_CSV(const std::string& path);
// The data report. format: 0 CSV, 1 PDF. 1 when the file was written; on
// failure the user is told (the old file stays) and the result is 0.
int PDF_Export_Data(int format, const std::string& path);

// Project samples: the decoder sample number of a project sample number (0 when
// none has it), and the sample CV of an "Abl" record number.
int Sound_WPP_Sample_Nr2FNr(long sampleNr);
int Sound_WPP_Abl_Nr2CV(long ablNr);

// The window-title text of the open sound project (" - " and its names, or "").
extern std::string WPP_TitleText;

// 1 when the open project's sound-tool version carries the project information.
int WPR_Info_HasProjectInfo();

void WPR_FileTypes_Window();

// Name of the chosen sound set of the loaded project; "" when it has no sound sets.
std::string WPR_CurrentSetName();
