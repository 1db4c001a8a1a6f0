#pragma once
// Which parts of a CV set to load over an open project or sound project.

#include "documents/wvt_file.h"

// true when accepted (the record is filled), false when cancelled.
bool WPR_CVSetParts_Dialog(WPR_CVSetParts& parts);
