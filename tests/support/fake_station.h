#pragma once
// An in-memory decoder behind the command-station layer, for tests.
//
// Installed, it takes every System_ReadCV/System_WriteCV through the test seam
// and marks the station online; the real paging (CV31/CV32), bookkeeping and
// logging of the station layer run unchanged above it. The decoder pages like a
// real one: CV257..512 reach the second bank while CV31 = Wexa_ManufacturerID and CV32 = 0.

#include <functional>
#include <set>
#include <string>
#include <vector>

struct FakeTransfer {
  char op;      // 'R' read, 'W' write
  int cv;       // as sent on the wire
  int value;    // value read or written
  int bank;     // the bank the decoder used (0 first, 1 second)
  int ok;       // 1 when the transfer succeeded
};

struct FakeStation {
  int cv[1025] = {};       // first bank, index = CV
  int bank2[256] = {};     // second bank, index = CV - 257
  std::vector<FakeTransfer> log;
  std::set<int> failRead;    // CVs whose reads fail
  std::set<int> failWrite;   // CVs whose writes fail
  int failNextWrites = 0;    // the next n writes fail, whatever the CV
  int latencyMs = 0;         // each transfer takes this long
  std::function<void(const FakeTransfer&)> during;   // runs inside every transfer

  // Installs the fake (online) with a fresh decoder; Remove() goes offline again.
  static FakeStation& Install();
  static void Remove();
  static FakeStation* Current();

  // Transfers of one kind without the CV31/CV32 page switches.
  std::vector<FakeTransfer> Reads() const;
  std::vector<FakeTransfer> Writes() const;
  int CurrentBank() const;
};
