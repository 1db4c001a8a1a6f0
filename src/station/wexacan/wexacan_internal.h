#pragma once
// Helpers shared by the files of the WEXACAN link.

#include "station/wexacan/wexacan_message.h"

// 1 when the message carries at least `need` data bytes; else a log line and 0.
int WEXACAN_HasData(const WEXACAN_Message& m, int need);
// Sends the request and waits for the answer of its group and command.
int WEXACAN_Ask(WEXACAN_Message& request, int timeoutMs, WEXACAN_Message& answer);
// The state byte of the programming information for the CV access in progress (0 until
// one came; 0xF0 and above: the station refused the try).
extern int WEXACAN_CvInfoState;
// The request of the CV access in progress (its programming information names it).
extern WEXACAN_Message WEXACAN_CvAsked;
