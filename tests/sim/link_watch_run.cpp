/*
 * Drives the station link watch on the fake clock and checks when it declares a link lost.
 * Test_ForEachLinkFault runs one case per fault under a trace name. Test_RunLinkWatch advances
 * time in 10 ms steps through System_Poll and keeps the keep-alives sent since the station was
 * last heard. Test_ReadAtTheLossLimit stops one step short of the loss point and checks that a
 * late answer is still taken.
 */
#include "sim/link_watch_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/vk40_sim.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"

void Test_ForEachLinkFault(const std::function<void(int lossPercent, bool frozen)>& one) {
  const struct {
    const char* what;
    int percent;
    bool frozen;
  } faults[] = {{"30 % of the answers lost", 30, false}, {"station frozen", 0, true}};
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    one(f.percent, f.frozen);
  }
}

void Test_RunLinkWatch(bool frozen, int keepAliveMs, const std::function<int()>& keepAlives) {
  const int64_t t0 = FakeClock::now_ms;
  int64_t heard = CS_Interface.heard_tick;
  std::vector<int64_t> probes;  // keep-alives sent since the station was last heard
  // The loop ends when the link drops or after 30 minutes (30 * 60000 ms) of fake time.
  while (CS_Interface.online == 1 && FakeClock::now_ms - t0 < 30 * 60000) {
    const int before = keepAlives();
    FakeClock::now_ms += 10;
    System_Poll(0, 0);
    if (CS_Interface.online != 1) break;
    // A new heard_tick means an answer came in, so the count of unanswered keep-alives starts
    // over.
    if (CS_Interface.heard_tick != heard) probes.clear();
    heard = CS_Interface.heard_tick;
    if (keepAlives() != before) probes.push_back(FakeClock::now_ms);
  }
  if (!frozen) {
    EXPECT_EQ(CS_Interface.online, 1) << "lost after " << (FakeClock::now_ms - t0) / 1000 << " s";
    return;
  }
  ASSERT_EQ(CS_Interface.online, 0);
  EXPECT_GT(FakeClock::now_ms - heard, kLinkLostPeriods * keepAliveMs);
  EXPECT_LE(FakeClock::now_ms - heard, kLinkLostPeriods * keepAliveMs + 100);
  ASSERT_GE(probes.size(), size_t(kLinkLostPeriods));
  // The keep-alive at index kLinkLostPeriods - 1 must have waited a whole period before the loss.
  EXPECT_GE(FakeClock::now_ms - probes[kLinkLostPeriods - 1], keepAliveMs);
}

void Test_ReadAtTheLossLimit(int keepAliveMs, const std::function<void(int frozen)>& freeze,
                             const std::function<void()>& resume, const std::function<int(int& value)>& read) {
  const int64_t heard = CS_Interface.heard_tick;
  freeze(1);
  // Stops one 10 ms step before kLinkLostPeriods keep-alive periods have passed since the last
  // answer.
  while (FakeClock::now_ms - heard < kLinkLostPeriods * keepAliveMs - 10) {
    FakeClock::now_ms += 10;
    System_Poll(0, 0);
  }
  ASSERT_EQ(CS_Interface.online, 1);
  freeze(0);
  resume();
  int value = 0;
  EXPECT_EQ(read(value), 1);
  EXPECT_EQ(value, 13);
  System_Poll(0, 0);
  EXPECT_EQ(CS_Interface.online, 1);
}
