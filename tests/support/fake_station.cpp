/*
 * Sends the station layer's CV reads and writes to one global FakeStation through a backend of two
 * function pointers. Install creates the fake, points System_TestBackend at it and marks the
 * interface online; Remove undoes all three. The backend functions dereference g_fake, so they
 * rely on Install having run. Each transfer sleeps latencyMs, runs the during hook, may fail
 * through the fail sets or counter, and is appended to log whether it succeeded or not.
 */
#include "support/fake_station.h"

#include <chrono>
#include <memory>
#include <thread>

#include "config/model/cv_set.h"
#include "station/core/system.h"
#include "station/core/system_seam.h"

namespace {

std::unique_ptr<FakeStation> g_fake;

int BankOf(const FakeStation& f, int cv) {
  // CV257..512 reach the second bank only while CurrentBank() is 1; for example, CV300 lands in
  // bank2[43].
  return (cv >= 257 && cv <= 512 && f.CurrentBank() == 1) ? 1 : 0;
}

int& Cell(FakeStation& f, int cv) {
  if (BankOf(f, cv) == 1) return f.bank2[cv - 257];
  return f.cv[cv];
}

void Wait(FakeStation& f, const FakeTransfer& t) {
  if (f.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(f.latencyMs));
  if (f.during) f.during(t);
}

int FakeRead(int&, int cv, int& value) {
  FakeStation& f = *g_fake;
  // A CV outside 1..1024 fails at once and leaves no entry in the log.
  if (cv < 1 || cv > 1024) return 0;
  FakeTransfer t{'R', cv, 0, BankOf(f, cv), 0};
  Wait(f, t);
  if (!f.failRead.count(cv)) {
    t.ok = 1;
    t.value = Cell(f, cv);
    value = t.value;
  }
  f.log.push_back(t);
  return t.ok;
}

int FakeWrite(int&, int cv, int value) {
  FakeStation& f = *g_fake;
  if (cv < 1 || cv > 1024) return 0;
  FakeTransfer t{'W', cv, value, BankOf(f, cv), 0};
  Wait(f, t);
  // The failNextWrites counter goes down on every write while it is above 0, even a write that a
  // failWrite entry would fail anyway.
  const bool fail = f.failWrite.count(cv) || f.failNextWrites > 0;
  if (f.failNextWrites > 0) --f.failNextWrites;
  if (!fail) {
    t.ok = 1;
    // Only the low eight bits are stored, so writing 300 leaves 44.
    Cell(f, cv) = value & 255;
  }
  f.log.push_back(t);
  return t.ok;
}

SystemTestBackend g_backend{FakeRead, FakeWrite};

}  // namespace

FakeStation& FakeStation::Install() {
  g_fake = std::make_unique<FakeStation>();
  g_fake->cv[32] = 1;   // a decoder starts on the first bank
  System_TestBackend = &g_backend;
  System_Decoder = DecoderMemory{};   // nothing is known of the new decoder yet
  CS_Interface.online = 1;
  CS_Interface.link_open = 1;
  return *g_fake;
}

void FakeStation::Remove() {
  System_TestBackend = nullptr;
  CS_Interface.online = 0;
  CS_Interface.link_open = 0;
  g_fake.reset();
}

FakeStation* FakeStation::Current() { return g_fake.get(); }

// Install sets CV32 to 1, so a fresh fake reports bank 0 until both CVs are written.
int FakeStation::CurrentBank() const { return (cv[31] == Wexa_ManufacturerID && cv[32] == 0) ? 1 : 0; }

std::vector<FakeTransfer> FakeStation::Reads() const {
  std::vector<FakeTransfer> out;
  // Failed transfers stay in the list; only the page switches are dropped.
  for (const FakeTransfer& t : log)
    if (t.op == 'R' && t.cv != 31 && t.cv != 32) out.push_back(t);
  return out;
}

std::vector<FakeTransfer> FakeStation::Writes() const {
  std::vector<FakeTransfer> out;
  for (const FakeTransfer& t : log)
    if (t.op == 'W' && t.cv != 31 && t.cv != 32) out.push_back(t);
  return out;
}
