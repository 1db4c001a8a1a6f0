// CSV export and import of the CV table ("CV;Value" lines).

#include "base/file_error.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "base/tools.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "documents/doc_text.h"
#include "documents/documents.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "station/core/system.h"

namespace {

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a digit text, held at a limit above any CV or value.
long DigitsValue(const std::string& s) {
  long v = 0;
  for (char c : s) {
    v = v * 10 + (c - '0');
    if (v > 1000000) return 1000000;
  }
  return v;
}

}  // namespace

void WPR_Export_CSV(const std::string& path) {
  Pages_CollectTyped();
  std::string out = "WVT CSV Export " + Doc_DateTimeText() + "\r\nCV;Value\r\n";
  for (int n = 1; n <= kCvMax; ++n) {
    const std::string value = CV_Values[n].empty() ? std::string("0") : CV_Values[n];
    out += CodePage_FromUtf8(CodePage::Windows1252, std::to_string(n) + ";" + value + ";" + CV_NameText(n));
    out += "\r\n";
  }
  // A CV without a value is written as 0, as readers of the file expect a number, but it
  // stays empty in the set: an export is no edit.
  Doc_WriteFile(path, out, "WPR_Export_CSV filename=" + path + " write FAILED !");
}

int WPR_Import_CSV(const std::string& path) {
  Pages_CollectTyped();
  if (path.empty()) {
    Log_Line("WPR_Import_CSV: filename fn empty");
    return 0;
  }
  std::string bytes;
  // An empty file holds no header: nothing to import, and it says so.
  if (!ReadFileWhole(path, bytes) || bytes.empty()) {
    Log_Line("WPR_Import_CSV: ReadFile fails");
    return 0;
  }
  for (const std::string& line : Doc_SplitLines(CodePage_ToUtf8(CodePage::Windows1252, bytes))) {
    if (line.empty()) break;
    const size_t p1 = line.find(';');
    if (p1 == std::string::npos || p1 == 0) continue;
    const size_t p2 = line.find(';', p1 + 1);
    const std::string cvText = line.substr(0, p1);
    const std::string valueText = line.substr(p1 + 1, (p2 == std::string::npos ? line.size() : p2) - p1 - 1);
    if (!IsDigits(cvText) || !IsDigits(valueText)) continue;
    const long cv = DigitsValue(cvText), value = DigitsValue(valueText);
    if (cv >= 1 && cv <= kCvMax && value <= 255) CV_Values[size_t(cv)] = std::to_string(value);
  }
  return 1;
}

int WPR_CSV_ImportDialog() {
  if (WPR_CSVImportNotice == 1) {
    WPR_CSVImportNotice = 0;
    const std::string notice = Lang(142) + "\r" + Lang(143) + "\r" + Lang(144) + "\r" + Lang(145);
    if (Gui_MessageRequester("", notice, 4) != 6) return 0;
  }
  // Starts in the folder last used for a document, and is remembered as a document's is.
  std::string path = gui::OpenFileRequester(LangTitle(141), Settings.file_path, "WVT (*.csv)|*.csv");
  if (path.empty()) return 0;
  Settings.file_path = Tools_GetPathPart(path);
  path = Tools_SetExtension(path, "csv");
  if (WPR_Import_CSV(path) == 1) {
    WPR_AfterLoad();
    return 1;
  }
  Gui_MessageRequester("", File_NotLoadedText(path), 0);
  return 0;
}
