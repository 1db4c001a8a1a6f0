/*
 * Clears the log state, opens the log on a fresh scratch file, and clears that state again on
 * destruction.
 */
#include "support/debug_log.h"

#include "base/log.h"
#include "support/temp_folder.h"

Test_DebugLog::Test_DebugLog() : path(Test_MakeTempFolder() + "/wvtdebug.log") {
  Log_ResetState();
  Log_Open("test", path);
}

Test_DebugLog::~Test_DebugLog() { Log_ResetState(); }

std::string Test_DebugLog::Text() const { return Test_ReadFile(path); }
