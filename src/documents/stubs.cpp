// Stand-ins until the documents are built (each is deleted when its real
// function arrives).
#include "base/log.h"
#include "base/stub_log.h"
#include "documents/documents.h"
#include "documents/project_file.h"

using std::to_string;

void PDF_Export_Data(int format, const std::string& path) {
  Stub_NotBuilt("PDF_Export_Data", to_string(format) + "," + path);
}
