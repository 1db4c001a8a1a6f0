#pragma once
// Resetting the whole CV set, its documents and the pages (ask 1: the save step first).

void CV_Reset_All(int ask);
