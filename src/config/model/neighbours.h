#pragma once
// What the CV model calls in the rest of the program. The owners' headers come
// first; the functions whose owners declare them nowhere yet follow below.

#include <string>

#include "app/mainwin.h"
#include "frame/messages.h"
#include "config/binding/binding.h"
#include "config/pages/pages.h"
#include "documents/documents.h"
#include "station/cab/cab.h"

// Project file (documents): the decoder number of a project sample (0 when the
// project has none) and the sample CV of an "Abl" record number.
int Sound_WPP_Sample_Nr2FNr(long sampleNr);
int Sound_WPP_Abl_Nr2CV(long ablNr);
