#pragma once
// Test seam of the CV transfers: when System_TestBackend is set, System_ReadCV
// and System_WriteCV hand the transfer to it instead of the active protocol.
// The paging (CV31/CV32), the CV set bookkeeping and the logging stay with the
// caller, so a test sees exactly what a decoder would receive.

struct SystemTestBackend {
  int (*read)(int& addr, int cv, int& value);   // 1 read, 0 failed
  int (*write)(int& addr, int cv, int value);   // 1 written, 0 failed
};

extern SystemTestBackend* System_TestBackend;
