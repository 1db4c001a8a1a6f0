// Stand-ins until the documents are built (each is deleted when its real
// function arrives).
#include "base/log.h"
#include "base/stub_log.h"
#include "documents/documents.h"
#include "documents/project_file.h"

using std::to_string;

int Sound_WPP_Sample_Nr2FNr(long sampleNr) {
  Stub_NotBuilt("Sound_WPP_Sample_Nr2FNr", to_string(sampleNr));
  return 0;
}
int Sound_WPP_Abl_Nr2CV(long ablNr) {
  Stub_NotBuilt("Sound_WPP_Abl_Nr2CV", to_string(ablNr));
  return 573;
}
int WPR_WriteFile_WPR(const std::string& path) {
  Stub_NotBuilt("WPR_WriteFile_WPR", path);
  return 0;
}
// The project's sound sets arrive with the project file.
std::string WPR_CurrentSetName() { return ""; }
